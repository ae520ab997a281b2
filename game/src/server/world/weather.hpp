#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "atmosphere/system.hpp"
#include "planet/local_frame.hpp"
#include "server/world/tile_cache.hpp"
#include "vehicle/fluids.hpp"

namespace game::server {

inline constexpr std::uint8_t patch_tile_level = 7;

/// A patch tile and those around it, in tile order: nine, or fewer at a corner of the cube.
std::vector<planet::PlanetTileId> atmosphere_halo(const planet::PlanetTileId& tile);

enum class SampleHeight { NearSurface, AtAltitude };

/// The weather of the places that are in play: one patch for each tile, overlapping and blended into its neighbours.
class Weather {
 public:
  static constexpr std::size_t patch_cache_floor = 48;

  explicit Weather(std::uint64_t seed) : seed_(seed) {}

  Result<> restore(std::vector<atmosphere::CoupledAtmosphereCheckpoint> checkpoints);

  /// The patches sorted by centre: at most `limit`, the most recently needed.
  std::vector<atmosphere::CoupledAtmosphereCheckpoint> checkpoints(std::size_t limit) const;

  /// Makes sure of the patches around these region tiles.
  void provide_around(const TileSet& regions, std::uint64_t tick);

  /// One tick of weather around these region tiles. A patch that fails starts afresh.
  void advance_around(const TileSet& regions, float environment_time_s);

  /// The patches that cover the point, each fading out toward its edge. Near the poles the squares leave gaps, which
  /// take the edge of the nearest patch; so there is a sample wherever the point is valid and any patch exists.
  std::optional<atmosphere::CoupledAtmosphereSample> sample_atmosphere_blended(const planet::GeodeticCoord& point,
                                                                               SampleHeight height) const;

  /// The air at a local point's own altitude.
  std::optional<atmosphere::CoupledAtmosphereSample> air_at(const planet::PlanetLocalFrame& frame,
                                                            const glm::vec3& local_m) const;

  std::optional<vehicle::WaveSample> wave_sample_at_world(const planet::PlanetLocalFrame& frame,
                                                          const glm::vec3& local_m, double environment_time_s) const;

  /// Wind and waves for many points of one frame. It borrows the frame, and serves one thread.
  vehicle::PlanetFluids fluids_in(const planet::PlanetLocalFrame& frame, double environment_time_s) const {
    return {frame, *this, seed_, environment_time_s};
  }

  /// Makes this a `vehicle::WeatherAt`.
  std::optional<atmosphere::CoupledAtmosphereSample> operator()(const planet::GeodeticCoord& point) const {
    return sample_atmosphere_blended(point, SampleHeight::AtAltitude);
  }

  std::size_t patch_count() const { return patches_.entries().size(); }

 private:
  struct Patch {
    atmosphere::CoupledAtmosphere atmosphere;
    std::vector<planet::PlanetTileId> halo;
  };

  Patch new_patch(const planet::PlanetTileId& tile) const;
  TileSet patch_tiles_around(const TileSet& regions) const;
  std::vector<planet::PlanetTileId> halo_of(const planet::PlanetTileId& tile) const;
  std::optional<atmosphere::CoupledAtmosphereSample> sample_nearest_edge(const planet::GeodeticCoord& point,
                                                                         SampleHeight height) const;

  std::uint64_t seed_;
  TileCache<Patch> patches_{patch_cache_floor};
};

}  // namespace game::server
