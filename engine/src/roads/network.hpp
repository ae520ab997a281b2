#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "roads/compiled_road.hpp"
#include "roads/junction.hpp"
#include "roads/surface.hpp"
#include "support/spatial_index.hpp"

namespace engine::roads {

/// Roads and their junctions in one local frame. It never changes, so any number of threads may ask it at once.
class RoadNetwork {
 public:
  /// Fails as a whole, with the first fault of the first faulty road or else the first conflict between roads.
  static Result<RoadNetwork> compile(std::vector<RoadDefinition> definitions);

  /// In the order of their definitions.
  std::span<const CompiledRoad> roads() const { return roads_; }
  std::span<const CompiledJunction> junctions() const { return junctions_; }
  const SpatialIndex& road_index() const { return road_index_; }
  const SpatialIndex& junction_index() const { return junction_index_; }

  /// Tells this network from every other of the process, past or present, for those who remember its answers.
  std::uint64_t serial() const { return serial_; }

  /// The surface with the greatest blend weight. Of equals the later one wins, and junctions come after roads.
  std::optional<RoadSurfaceSample> road_surface_at(float x, float z) const;

  /// The ground once the roads that lie on it have cut and filled it.
  float shape_terrain_height(float terrain_height_m, float x, float z) const;

 private:
  static constexpr float cell_size_m = 256.0f;

  enum class Structures { Included, Ignored };

  void build_indexes();
  std::optional<RoadSurfaceSample> strongest_surface(const glm::vec2& point, Structures structures) const;

  std::vector<CompiledRoad> roads_;
  std::vector<CompiledJunction> junctions_;
  SpatialIndex road_index_{cell_size_m};
  SpatialIndex junction_index_{cell_size_m};
  std::uint64_t serial_ = 0;
};

}  // namespace engine::roads
