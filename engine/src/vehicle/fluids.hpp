#pragma once

#include <cstdint>
#include <optional>

#include "atmosphere/sample.hpp"
#include "planet/local_frame.hpp"
#include "support/functional.hpp"
#include "vehicle/waves.hpp"

namespace engine::vehicle {

/// The air at a point, with its wind in the axes of the local frame.
struct LocalAir {
  glm::vec3 wind_m_s;
  float density_kg_m3 = 0.0f;
};

/// The water and the air of one tick, at points of a local frame. Where there is no weather there is neither.
class Fluids {
 public:
  virtual ~Fluids() = default;

  virtual std::optional<WaveSample> wave_at(const glm::vec3& point) = 0;
  virtual std::optional<LocalAir> air_at(const glm::vec3& point) = 0;

  /// A height that the water's surface does not exceed at any point of the box.
  virtual float highest_water_m(const Aabb& box) = 0;
};

/// The weather at a coordinate's own altitude.
using WeatherAt = FunctionRef<std::optional<atmosphere::CoupledAtmosphereSample>(const planet::GeodeticCoord&)>;

/// The planet's seas and lakes under a given weather. It is cheap to make, serves one thread, and borrows the frame and
/// the weather.
class PlanetFluids final : public Fluids {
 public:
  PlanetFluids(const planet::PlanetLocalFrame& frame, WeatherAt weather_at, std::uint64_t seed,
               double environment_time_s)
      : frame_(frame), weather_at_(weather_at), seed_(seed), time_s_(environment_time_s) {}

  std::optional<WaveSample> wave_at(const glm::vec3& point) override;
  std::optional<LocalAir> air_at(const glm::vec3& point) override;
  float highest_water_m(const Aabb& box) override;

 private:
  struct Conditions {
    planet::GeodeticCoord place;
    atmosphere::AtmospherePointSample air;
  };

  std::optional<Conditions> conditions_at(const glm::vec3& point) const;

  const planet::PlanetLocalFrame& frame_;
  WeatherAt weather_at_;
  std::uint64_t seed_;
  double time_s_;
  FetchSurvey survey_;
};

}  // namespace engine::vehicle
