/*
 * Computes the water's surface as a sum of sine trains whose size and period follow from the wind,
 * the fetch and the depth. `wave_sample_from_wind_at` checks its input, has
 * `wave_parameters_from_wind` derive the sea state, and passes that to
 * `wave_sample_from_parameters`, which adds up the trains. The latter two do not check their input
 * themselves. Parameters that have been derived once can be sampled at further times without
 * another look at the ground.
 */
#include "vehicle/waves.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "planet/sampling.hpp"
#include "vehicle/constants.hpp"

namespace engine::vehicle {
namespace {

constexpr float fetch_scale_m = 6000.0f;
constexpr float depth_scale_m = 10.0f;
constexpr float min_period_s = 0.5f;
constexpr float min_depth_m = 0.01f;
constexpr float min_wavenumber = 1e-5f;
constexpr int newton_steps = 6;

/// One of the sine waves that make up the surface, relative to the main one.
struct WaveTrain {
  float wavenumber_factor;
  float turn_cosine;
  float turn_sine;
  float amplitude_share;
  float phase_rad;
};

// The amplitude shares add up to 1, so no crest rises above `amplitude_m`. Each cosine and sine
// belong to one angle, about -0.16 and 0.22 rad for the side trains, so a turned heading keeps its
// length. Change them in pairs.
constexpr std::array<WaveTrain, 3> wave_trains{{
    {1.0f, 1.0f, 0.0f, 0.62f, 0.0f},
    {1.9f, 0.98722726f, -0.15931821f, 0.25f, 1.7f},
    {4.3f, 0.97589743f, 0.21822962f, 0.13f, 4.1f},
}};

/// The hyperbolic tangent of a depth, without the cost where the water is so deep that it rounds to 1.
float depth_factor(float relative_depth) { return relative_depth > 10.0f ? 1.0f : std::tanh(relative_depth); }

// Rejects a direction that is too short to be one, but does not bring others to unit length. The
// trains use the vector as it is, so one of length 2 would halve the distance between crests.
bool is_valid(const WaveWind& wind) {
  const glm::vec2 direction(wind.direction_east, wind.direction_north);
  return std::isfinite(wind.air_temperature_c) && is_finite_non_negative(wind.wind_speed_m_s) && is_finite(direction) &&
         length_squared(direction) > epsilon<float>;
}

float world_phase_rad(std::uint64_t seed) {
  // Only the fraction of a turn counts: seed 100000 gives 3.1 turns, hence a phase of 0.1 turn,
  // about 0.63 rad.
  const float turns = static_cast<float>(seed) * 0.000031f;
  return tau<float> * (turns - std::trunc(turns));
}

/// One plane for the whole planet, so that waves run on from one region into the next. Its coordinates reach thousands
/// of kilometres, which single precision would resolve to half a metre.
glm::dvec2 wave_plane_position_m(const planet::GeodeticCoord& point) {
  const glm::dvec3 position_m = point.direction() * planet::planet_radius_m;
  return {glm::dot(position_m, glm::dvec3(0.81, -0.17, 0.56)), glm::dot(position_m, glm::dvec3(-0.32, 0.88, 0.35))};
}

/// The phase of a train, formed in double precision and brought into one turn before it is narrowed: the distance
/// and the time that it is made of both run into the millions.
float train_phase_rad(float wavenumber, const glm::vec2& heading, const glm::dvec2& position_m, float frequency,
                      double time_s, float offset_rad) {
  const double travelled_rad = static_cast<double>(wavenumber) * glm::dot(glm::dvec2(heading), position_m);
  const double passed_rad = static_cast<double>(frequency) * time_s;
  return static_cast<float>(std::remainder(travelled_rad - passed_rad, tau<double>)) + offset_rad;
}

}  // namespace

float fully_developed_height_m(float wind_speed_m_s) { return 0.21f * squared(wind_speed_m_s) / gravity_m_s2; }

float dispersion_wavenumber(float angular_frequency, float depth_m) {
  // Newton's method on g * k * tanh(k * depth) = frequency². The start is the answer for deep
  // water, which is too small elsewhere because the tangent is below 1. For 1 rad/s and a g near
  // 9.8 it is 0.102 rad/m; at a depth of 5 m the loop raises that to about 0.156.
  float wavenumber = std::max(squared(angular_frequency) / gravity_m_s2, min_wavenumber);
  for (int step = 0; step < newton_steps; ++step) {
    const float relative_depth = std::max(depth_m, min_depth_m) * wavenumber;
    const float factor = depth_factor(relative_depth);
    const float error = gravity_m_s2 * wavenumber * factor - squared(angular_frequency);
    // The derivative of the left side by the product rule, where tanh has the slope 1 - tanh².
    const float slope = gravity_m_s2 * (factor + relative_depth * (1.0f - squared(factor)));
    const float better = std::max(wavenumber - error / std::max(slope, 1e-6f), min_wavenumber);
    // A step that changes nothing would only repeat itself. The fixed number of steps ends the
    // loop if rounding keeps it moving between neighbouring values.
    if (better == wavenumber) break;
    wavenumber = better;
  }
  return wavenumber;
}

WaveParameters wave_parameters_from_wind(std::uint64_t seed, const planet::GeodeticCoord& point, const WaveWind& wind,
                                         FetchSurvey& survey) {
  const planet::PlanetFieldSample ground = planet::planet_sample_without_slope(point.direction());
  WaveParameters sea{.wind = wind, .phase = world_phase_rad(seed)};
  // On land the fetch and the depth stay 0, so both factors below are 0. The height is then 0 and
  // the period rests on its floor.
  if (const std::optional<float> level_m = ground.water_level_m()) {
    sea.fetch_m = survey.upwind_fetch_m(point, {ground.surface_kind, ground.waterbody_id},
                                        {wind.direction_east, wind.direction_north});
    sea.water_depth_m = std::max(*level_m - ground.surface_elevation_m, 0.0f);
    sea.water_level_m = *level_m;
  }

  // The share of the full height that the wind has had room to raise: 0.63 after 6 km, 0.95 after
  // 18 km.
  const float by_fetch = 1.0f - std::exp(-sea.fetch_m / fetch_scale_m);
  const float by_depth = depth_factor(sea.water_depth_m / depth_scale_m);
  const float developed_period_s = 7.2f * wind.wind_speed_m_s / gravity_m_s2;
  sea.significant_height_m = fully_developed_height_m(wind.wind_speed_m_s) * by_fetch * by_depth;
  sea.amplitude_m = 0.5f * sea.significant_height_m;
  // The period takes the square root of each factor where the height takes the whole: a factor of
  // 0.25 quarters the height but halves the period. The floor keeps a calm from dividing by zero
  // in the next line.
  sea.period_s = max_number(std::sqrt(by_fetch) * developed_period_s * std::sqrt(by_depth), min_period_s);
  sea.angular_frequency = tau<float> / sea.period_s;
  sea.wavenumber = dispersion_wavenumber(sea.angular_frequency, sea.water_depth_m);
  return sea;
}

WaveSample wave_sample_from_parameters(const WaveParameters& parameters, const planet::GeodeticCoord& point,
                                       double time_s) {
  const glm::dvec2 position_m = wave_plane_position_m(point);
  const glm::vec2 downwind(parameters.wind.direction_east, parameters.wind.direction_north);
  const float depth_m = std::max(parameters.water_depth_m, min_depth_m);
  float height_m = 0.0f;
  float sinking_m_s = 0.0f;
  glm::vec2 slope;
  for (const WaveTrain& train : wave_trains) {
    const float wavenumber = train.wavenumber_factor * parameters.wavenumber;
    const float amplitude_m = train.amplitude_share * parameters.amplitude_m;
    // Each train gets the frequency that belongs to its own wavenumber, so the trains travel at
    // different speeds. The depth has the same floor as in `dispersion_wavenumber`; otherwise the
    // main train would drift from `angular_frequency` in very shallow water.
    const float frequency = std::sqrt(depth_factor(wavenumber * depth_m) * gravity_m_s2 * wavenumber);
    const glm::vec2 heading = train.turn_cosine * downwind + train.turn_sine * glm::vec2(-downwind.y, downwind.x);
    const float phase_rad =
        train_phase_rad(wavenumber, heading, position_m, frequency, time_s, parameters.phase + train.phase_rad);
    height_m += amplitude_m * std::sin(phase_rad);
    sinking_m_s += amplitude_m * frequency * std::cos(phase_rad);
    slope += amplitude_m * wavenumber * std::cos(phase_rad) * heading;
  }
  // The height goes as sin(k * x - frequency * t), whose derivative in time is negative, hence the
  // sign of the velocity.
  return {parameters, parameters.water_level_m + height_m, -sinking_m_s,
          normalize_or_zero(glm::vec3(-slope.x, 1.0f, -slope.y))};
}

std::optional<WaveSample> wave_sample_from_wind_at(std::uint64_t seed, const planet::GeodeticCoord& point,
                                                   double time_s, const WaveWind& wind, FetchSurvey& survey) {
  const auto place = point.validate();
  if (!place || !std::isfinite(time_s) || !is_valid(wind)) return std::nullopt;
  return wave_sample_from_parameters(wave_parameters_from_wind(seed, *place, wind, survey), *place, time_s);
}

}  // namespace engine::vehicle
