/*
 * Reduces several weighted atmosphere samples to one, field by field. The samples are first sorted
 * in place, and each sum then runs over them in that order before it is divided by a weight. Most
 * quantities are divided by the weight of all samples, but sea surface temperature by that of the
 * water samples alone. Revision and simulated time are not averaged: the greatest of each is
 * taken.
 */
#include "server/world/blend.hpp"

#include <algorithm>
#include <array>

#include "support/numbers.hpp"

namespace game::server {
namespace {

using Air = atmosphere::AtmospherePointSample;
using Sample = atmosphere::CoupledAtmosphereSample;

// The two tables drive the averaging loops below, so a field left out of both keeps its default in
// the result unless it is set by hand.
constexpr std::array air_fields{&Air::pressure_pa,       &Air::temperature_k,     &Air::potential_temperature_k,
                                &Air::specific_humidity, &Air::relative_humidity, &Air::cloud_liquid,
                                &Air::rain_water,        &Air::cloud_ice,         &Air::wind_east_m_s,
                                &Air::wind_north_m_s,    &Air::turbulence,        &Air::air_density_kg_m3};

constexpr std::array surface_fields{&Sample::surface_temperature_k,      &Sample::water_fraction,
                                    &Sample::sea_ice_fraction,           &Sample::surface_elevation_m,
                                    &Sample::precipitation_rate_kg_m2_s, &Sample::downward_shortwave_w_m2,
                                    &Sample::surface_enthalpy_flux_w_m2};

}  // namespace

Sample blend(std::span<WeightedSample> samples) {
  // Rounding makes a floating-point sum depend on its order, hence the sort. Revision leads the
  // key, so the newest sample ends up last, where `samples.back()` reads it.
  std::ranges::stable_sort(samples, {}, [](const WeightedSample& each) {
    return std::pair(each.sample.atmosphere.revision, total_order_key(each.weight));
  });
  const auto weighted_sum = [&](auto value_of) {
    // Negative zero is the true neutral element of addition: starting from 0.0 would turn a sum of
    // negative zeros positive.
    double sum = -0.0;
    for (const auto& [weight, sample] : samples) sum += weight * value_of(sample);
    return sum;
  };

  Sample mean;
  // This is a divisor, so the weights must not add up to zero.
  const double total_weight = weighted_sum([](const Sample&) { return 1.0; });
  for (const auto field : air_fields) {
    mean.atmosphere.*field =
        weighted_sum([&](const Sample& sample) { return sample.atmosphere.*field; }) / total_weight;
  }
  for (const auto field : surface_fields) {
    mean.*field = weighted_sum([&](const Sample& sample) { return sample.*field; }) / total_weight;
  }

  const double water_weight = weighted_sum([](const Sample& sample) { return sample.over_water ? 1.0 : 0.0; });
  mean.over_water = water_weight > 0.0;
  if (mean.over_water) {
    // Land samples add nothing above or below the line. With weight 3 over water at 280 K and
    // weight 1 over land, the result is 840 / 3 = 280 K, where the total weight would give 210 K.
    const auto sea_k = [](const Sample& sample) { return sample.over_water ? sample.sea_surface_temperature_k : 0.0; };
    mean.sea_surface_temperature_k = weighted_sum(sea_k) / water_weight;
  }

  mean.atmosphere.revision = samples.back().sample.atmosphere.revision;
  // The sort does not order the times, so the last sample need not hold the latest one.
  for (const auto& [weight, sample] : samples) {
    mean.atmosphere.simulated_time_ns =
        std::max(mean.atmosphere.simulated_time_ns, sample.atmosphere.simulated_time_ns);
  }
  return mean;
}

}  // namespace game::server
