/*
 * Turns water between vapour, cloud, rain, ice and snow within single parcels of air, and drops
 * what falls out onto the surface. For a patch, each column is unpacked into float parcels, one
 * per layer, run through the scheme and stored back, and its fallout is weighted by the air mass
 * and summed. Ranges of columns are handled separately, and a column touches only its own cells
 * and surface. A lone parcel takes the same path through the scheme. Vapour exchange goes first,
 * then freezing or melting, then precipitation, each working on what the one before left.
 */
#include "atmosphere/microphysics.hpp"

#include "atmosphere/columns.hpp"
#include "atmosphere/layers.hpp"
#include "atmosphere/quantize.hpp"
#include "atmosphere/system.hpp"

namespace engine::atmosphere {
namespace {

constexpr SaturationCurve<float> saturation_over_ice{611.2f, 22.46f, 272.62f};
constexpr float slope_probe_k = 0.1f;
// Below freezing, liquid may fill only this share of what it otherwise could, which leaves the
// rest of the deficit to ice.
constexpr float icy_evaporation_share = 0.25f;
constexpr float full_freezing_k = 8.0f;  ///< this far below the freezing point, water freezes at the full rate
constexpr float full_melting_k = 5.0f;

void sanitize_water(MicrophysicsParcel& parcel) {
  // A NaN fails both comparisons, so it becomes zero just as negative and infinite ratios do.
  const auto clean = [](auto&... ratios) {
    ((ratios = ratios > 0.0f && ratios < infinity<float> ? ratios : 0.0f), ...);
  };
  clean(parcel.vapour, parcel.cloud_liquid, parcel.rain, parcel.cloud_ice, parcel.snow);
}

bool holds_condensate(const MicrophysicsParcel& parcel) {
  return parcel.cloud_liquid + parcel.rain + parcel.cloud_ice + parcel.snow > 0.0f;
}

float saturation_ratio(const SaturationCurve<float>& curve, float temperature_k, float pressure_pa) {
  const float temperature_c = std::clamp(temperature_k, 180.0f, 330.0f) - 273.15f;
  // The cap keeps the divisor below at no less than a twentieth of the pressure, so the ratio
  // cannot blow up in thin, warm air.
  const float vapour_pa = std::min(curve.pressure_pa(temperature_c), 0.95f * pressure_pa);
  return 0.622f * vapour_pa / (pressure_pa - vapour_pa);
}

/// Returns the amount.
float transfer(float& from, float& to, float amount) {
  from -= amount;
  to += amount;
  return amount;
}

/// Takes up to `budget` out of a cloud and then out of what falls from it, of which only a share is within reach.
float consume(float& cloud, float& falling, float budget, float falling_share) {
  // The result can fall short of the budget. With a cloud of 2, 10 falling, a budget of 3 and a
  // share of 0.05, the cloud gives 2 and the falling water 0.5 of the 1 still wanted.
  const float from_cloud = std::min(cloud, budget);
  const float from_falling = std::min(budget - from_cloud, falling * falling_share);
  cloud -= from_cloud;
  falling -= from_falling;
  return from_cloud + from_falling;
}

float excess(float value, float limit) { return std::max(value - limit, 0.0f); }

/// The scheme for one step length, with each rate turned into the share of its source that a step converts.
class CloudScheme {
 public:
  CloudScheme(float dt_s, const MicrophysicsParameters& parameters)
      : parameters_(parameters), dt_s_(std::max(finite_or_zero(dt_s), 0.0f)) {}

  /// Each process runs over all the parcels before the next, so that the processor can overlap their long divisions.
  template <std::size_t Count>
  std::array<MicrophysicsTendencies, Count> step(std::array<MicrophysicsParcel, Count>& parcels) const {
    std::array<MicrophysicsTendencies, Count> done;
    for (MicrophysicsParcel& parcel : parcels) sanitize(parcel);
    // A step of no length still leaves the parcels cleaned and clamped.
    if (dt_s_ == 0.0f) return done;

    std::array<float, Count> saturation;
    // Saturation is taken from the cleaned parcels, before any process changes their temperature.
    std::ranges::transform(parcels, saturation.begin(), [&](const MicrophysicsParcel& parcel) {
      return saturation_ratio(curve_for(parcel), parcel.temperature_k, parcel.pressure_pa);
    });
    for (std::size_t index = 0; index < Count; ++index) exchange_vapour(parcels[index], saturation[index], done[index]);
    for (std::size_t index = 0; index < Count; ++index) freeze_or_melt(parcels[index], done[index]);
    for (std::size_t index = 0; index < Count; ++index) precipitate(parcels[index], done[index]);
    return done;
  }

 private:
  void sanitize(MicrophysicsParcel& parcel) const {
    sanitize_water(parcel);
    parcel.pressure_pa = std::clamp(parcel.pressure_pa, 1000.0f, 120'000.0f);
    parcel.temperature_k = bounded(parcel.temperature_k);
  }

  void exchange_vapour(MicrophysicsParcel& parcel, float saturation, MicrophysicsTendencies& done) const {
    // A parcel exactly at saturation goes to the second branch with a deficit of zero, so nothing
    // moves.
    if (parcel.vapour > saturation) {
      condense(parcel, saturation, done);
    } else if (holds_condensate(parcel)) {
      evaporate(parcel, saturation - parcel.vapour, done);
    }
  }

  // The exact decay over the step, so a long step cannot convert more than there is: a rate of
  // 0.001 per second over 1000 s converts 63 percent. Two half steps leave as much as one whole
  // step.
  float share_of(float rate_per_s) const { return std::clamp(1.0f - std::exp(-rate_per_s * dt_s_), 0.0f, 1.0f); }

  float bounded(float temperature_k) const {
    return std::clamp(temperature_k, parameters_.min_temperature_k, parameters_.max_temperature_k);
  }

  bool is_icy(const MicrophysicsParcel& parcel) const {
    // A parcel exactly at the freezing point counts as warm, and then melts a share of zero.
    return parcel.temperature_k < parameters_.freezing_temperature_k;
  }

  const SaturationCurve<float>& curve_for(const MicrophysicsParcel& parcel) const {
    return is_icy(parcel) ? saturation_over_ice : saturation_over_water<float>;
  }

  float sublimation_heat_j_kg() const {
    return parameters_.latent_heat_vaporization_j_kg + parameters_.latent_heat_fusion_j_kg;
  }

  void heat(MicrophysicsParcel& parcel, float heat_j_kg, MicrophysicsTendencies& done) const {
    // Positive heat warms the parcel. The tendency records the full amount even where the bounds
    // hold the temperature back.
    parcel.temperature_k = bounded(parcel.temperature_k + heat_j_kg / parameters_.heat_capacity_j_kg_k);
    done.latent_heating += heat_j_kg;
  }

  /// Less than the whole surplus condenses, because the heat it sets free lets the air hold more.
  void condense(MicrophysicsParcel& parcel, float saturation, MicrophysicsTendencies& done) const {
    const bool icy = is_icy(parcel);
    const float latent_j_kg = icy ? sublimation_heat_j_kg() : parameters_.latent_heat_vaporization_j_kg;
    // The probe uses the curve of the parcel's present phase even if the warmer temperature
    // crosses freezing; otherwise the gap between the curves would pass for a slope. At the upper
    // temperature bound the probe cannot move, the slope is zero and the whole surplus condenses.
    const float warmer =
        saturation_ratio(curve_for(parcel), bounded(parcel.temperature_k + slope_probe_k), parcel.pressure_pa);
    const float slope_per_k = std::max((warmer - saturation) / slope_probe_k, 0.0f);
    // One linear step towards the new balance. For a surplus of 0.002, a slope of 0.0005 per K and
    // 2500 K of warming per unit condensed, the divisor is 2.25 and about 0.00089 condenses.
    const float amount =
        (parcel.vapour - saturation) / (1.0f + slope_per_k * latent_j_kg / parameters_.heat_capacity_j_kg_k);
    (icy ? done.deposition : done.condensation) =
        transfer(parcel.vapour, icy ? parcel.cloud_ice : parcel.cloud_liquid, amount);
    heat(parcel, amount * latent_j_kg, done);
  }

  void evaporate(MicrophysicsParcel& parcel, float deficit, MicrophysicsTendencies& done) const {
    // With a deficit of 0.001 and 0.002 of liquid, an icy parcel may evaporate 0.00025, which
    // leaves up to 0.00075 for its ice.
    const float liquid_budget =
        std::min(deficit, parcel.cloud_liquid + parcel.rain) * (is_icy(parcel) ? icy_evaporation_share : 1.0f);
    done.evaporation = consume(parcel.cloud_liquid, parcel.rain, liquid_budget, rain_evaporation_);
    heat(parcel, -done.evaporation * parameters_.latent_heat_vaporization_j_kg, done);

    const float ice_budget = std::min(parcel.cloud_ice + parcel.snow, excess(deficit, done.evaporation));
    done.sublimation = consume(parcel.cloud_ice, parcel.snow, ice_budget, snow_sublimation_);
    heat(parcel, -done.sublimation * sublimation_heat_j_kg(), done);
    // The two budgets together never exceed the deficit, so the vapour rises at most to the
    // saturation found at the start of the step.
    parcel.vapour += done.evaporation + done.sublimation;
  }

  void freeze_or_melt(MicrophysicsParcel& parcel, MicrophysicsTendencies& done) const {
    if (!holds_condensate(parcel)) return;
    const float above_freezing_k = parcel.temperature_k - parameters_.freezing_temperature_k;
    if (is_icy(parcel)) {
      // The share grows with the distance from the freezing point: 4 K below it, half of the full
      // rate applies. Cloud turns to ice and rain to snow in the same proportion.
      const float share = std::min(-above_freezing_k / full_freezing_k, 1.0f) * phase_change_;
      done.freezing = transfer(parcel.cloud_liquid, parcel.cloud_ice, share * parcel.cloud_liquid) +
                      transfer(parcel.rain, parcel.snow, share * parcel.rain);
    } else {
      const float share = std::min(above_freezing_k / full_melting_k, 1.0f) * phase_change_;
      done.melting = transfer(parcel.cloud_ice, parcel.cloud_liquid, share * parcel.cloud_ice) +
                     transfer(parcel.snow, parcel.rain, share * parcel.snow);
    }
    // Only one of the two amounts is set above, so the difference carries the sign: freezing warms
    // the parcel and melting cools it.
    heat(parcel, (done.freezing - done.melting) * parameters_.latent_heat_fusion_j_kg, done);
  }

  void precipitate(MicrophysicsParcel& parcel, MicrophysicsTendencies& done) const {
    if (!holds_condensate(parcel)) return;
    const float cap = parameters_.condensate_cap;
    // Each kind of water moves down the chain before the next link is worked out, so cloud above
    // the threshold can become rain and partly fall out in the same step.
    transfer(parcel.cloud_liquid, parcel.rain,
             rain_formation_ * excess(parcel.cloud_liquid, parameters_.cloud_liquid_threshold));
    transfer(parcel.cloud_liquid, parcel.rain, excess(parcel.cloud_liquid, cap));
    transfer(parcel.rain, done.rain_out, rain_fall_ * parcel.rain);
    transfer(parcel.rain, done.rain_out, excess(parcel.rain, cap));

    transfer(parcel.cloud_ice, parcel.snow,
             snow_formation_ * excess(parcel.cloud_ice, parameters_.cloud_ice_threshold));
    transfer(parcel.cloud_ice, parcel.snow, excess(parcel.cloud_ice, cap));
    transfer(parcel.snow, done.snow_out, snow_fall_ * parcel.snow);
    // Cloud ice is already within the cap here, so the excess of the sum is never more than the
    // snow it is taken from. The sum then fits the single ice field of a patch.
    transfer(parcel.snow, done.snow_out, excess(parcel.cloud_ice + parcel.snow, cap));
    // Subtracting in floats can leave tiny negative ratios, which are set to zero here.
    sanitize_water(parcel);
  }

  // The order of these members matters: the shares below are initialised from the parameters and
  // the step length, which must come first.
  MicrophysicsParameters parameters_;
  float dt_s_;
  float rain_formation_ = share_of(parameters_.rain_formation_rate_per_s);
  float snow_formation_ = share_of(parameters_.snow_formation_rate_per_s);
  float rain_evaporation_ = share_of(parameters_.rain_evaporation_rate_per_s);
  float snow_sublimation_ = share_of(parameters_.snow_sublimation_rate_per_s);
  float phase_change_ = share_of(parameters_.phase_change_rate_per_s);
  float rain_fall_ = share_of(parameters_.rain_fall_rate_per_s);
  float snow_fall_ = share_of(parameters_.snow_fall_rate_per_s);
};

constexpr MicrophysicsParameters patch_parameters;

MicrophysicsParcel parcel_of(const AtmosphereBuffer& air, std::size_t cell, double pressure_pa, double exner) {
  return {.temperature_k = static_cast<float>(air.potential_temperature_k[cell] * exner),
          .pressure_pa = static_cast<float>(pressure_pa),
          .vapour = static_cast<float>(air.specific_humidity[cell]),
          .cloud_liquid = static_cast<float>(air.cloud_liquid[cell]),
          .rain = static_cast<float>(air.rain_water[cell]),
          .cloud_ice = static_cast<float>(air.cloud_ice[cell])};
}

/// A patch has no field for snow: what does not fall out in the step it forms in is kept as cloud ice.
void store(const MicrophysicsParcel& parcel, AtmosphereBuffer& air, std::size_t cell, double exner) {
  // The top layers are colder than the scheme's range. Taking its clamped temperature would heat them from nothing.
  double& potential_k = air.potential_temperature_k[cell];
  if (potential_k * exner < patch_parameters.min_temperature_k) {
    // Such a parcel entered the scheme at the minimum, so only its rise above that is added. If
    // the scheme ends 0.3 K above the minimum, the cell warms by 0.3 K from its own colder
    // temperature.
    potential_k += (parcel.temperature_k - patch_parameters.min_temperature_k) / exner;
  } else {
    potential_k = parcel.temperature_k / exner;
  }
  air.specific_humidity[cell] = parcel.vapour;
  air.cloud_liquid[cell] = parcel.cloud_liquid;
  air.rain_water[cell] = parcel.rain;
  air.cloud_ice[cell] = std::min(parcel.cloud_ice + parcel.snow, patch_parameters.condensate_cap);
}

void collect_fallout(CoupledSurfaceCell& cell, double rain_kg_m2, double snow_kg_m2, double dt_s) {
  // `dt_s` must be positive, since the rates below divide by it. The total rate is rounded from
  // the unrounded sum, so it can differ slightly from the sum of the two rounded rates.
  cell.rain_accumulated_kg_m2 = quantized(cell.rain_accumulated_kg_m2 + rain_kg_m2, precipitation_quantum);
  cell.snow_accumulated_kg_m2 = quantized(cell.snow_accumulated_kg_m2 + snow_kg_m2, precipitation_quantum);
  cell.rain_rate_kg_m2_s = quantized(rain_kg_m2 / dt_s, precipitation_quantum);
  cell.snow_rate_kg_m2_s = quantized(snow_kg_m2 / dt_s, precipitation_quantum);
  cell.precipitation_rate_kg_m2_s = quantized((rain_kg_m2 + snow_kg_m2) / dt_s, precipitation_quantum);
}

/// The top layer lies between interfaces that do not follow the ground, so its pressure and its Exner factor are the
/// same in every column: the power is taken once for the patch, not once for each column.
class ExnerFactors {
 public:
  double at(double pressure_pa) const {
    // Exact comparison is enough: a pressure that misses by a bit only costs the power, and the
    // result is still right.
    return pressure_pa == top_pressure_pa_ ? top_factor_ : exner_factor(pressure_pa);
  }

 private:
  // Any surface pressure would serve for the top layer. This member must stay ahead of the factor,
  // which is computed from it.
  double top_pressure_pa_ = layer_pressure_pa(layer_count - 1, min_surface_pressure_pa);
  double top_factor_ = exner_factor(top_pressure_pa_);
};

[[gnu::flatten]] void step_column(AtmosphereBuffer& air, std::size_t column, CoupledSurfaceCell& surface,
                                  const CloudScheme& scheme, const ExnerFactors& exner_factors, double dt_s) {
  Layers exner;
  std::array<MicrophysicsParcel, layer_count> parcels;
  for (std::size_t layer = 0; layer < layer_count; ++layer) {
    const double pressure_pa = layer_pressure_pa(layer, air.surface_pressure_pa[column]);
    // The factor is kept because `store` must divide by the one that the temperature was
    // multiplied by.
    exner[layer] = exner_factors.at(pressure_pa);
    parcels[layer] = parcel_of(air, cell_index(column, layer), pressure_pa, exner[layer]);
  }
  const auto done = scheme.step(parcels);
  for (std::size_t layer = 0; layer < layer_count; ++layer)
    store(parcels[layer], air, cell_index(column, layer), exner[layer]);

  const LayersView mass_kg_m2 = layers_of(air.air_mass_kg_m2, column);
  // Tendencies are per kilogram of air, so each layer's share is multiplied by its air mass to
  // give kilograms per square metre of ground.
  const auto fallen_kg_m2 = [&](float MicrophysicsTendencies::*out) {
    return sum_of(by_layer([&](std::size_t layer) { return mass_kg_m2[layer] * (done[layer].*out); }));
  };
  collect_fallout(surface, fallen_kg_m2(&MicrophysicsTendencies::rain_out),
                  fallen_kg_m2(&MicrophysicsTendencies::snow_out), dt_s);
}

}  // namespace

MicrophysicsTendencies step_microphysics(MicrophysicsParcel& parcel, float dt_s,
                                         const MicrophysicsParameters& parameters) {
  std::array alone{parcel};
  const auto [done] = CloudScheme(dt_s, parameters).step(alone);
  // The scheme works on a copy in the array, so the changed parcel has to be copied back.
  parcel = alone.front();
  return done;
}

std::size_t CoupledAtmosphere::step_microphysics(double dt_s) {
  for_each_column_range(state.current.columns,
                        [&](std::size_t begin, std::size_t end) { form_clouds(begin, end, dt_s); });
  // Counts the cells worked on, one per layer of each column.
  return state.current.columns * layer_count;
}

void CoupledAtmosphere::form_clouds(std::size_t begin, std::size_t end, double dt_s) {
  // The scheme's exponentials depend only on the step length and the parameters, so they are taken
  // once per range and shared by its columns.
  const CloudScheme scheme(static_cast<float>(dt_s), patch_parameters);
  const ExnerFactors exner_factors;
  for (std::size_t column = begin; column < end; ++column) {
    step_column(state.current, column, surface_cells[column], scheme, exner_factors, dt_s);
  }
}

}  // namespace engine::atmosphere
