#include "planet/surface_class.hpp"

#include <algorithm>
#include <array>

#include "planet/canonical.hpp"
#include "planet/sampling.hpp"

namespace engine::planet {
namespace {

using planetgen::GridPoint;
using planetgen::LayerQuantity;
using planetgen::MacroGrid;

/// Keeps the proof clear of the rounding in single-precision layers.
constexpr double rounding_share = 1e-5;
constexpr double rounding_m = 1.0;

/// Four by four cell centres with a point among the middle four: all that shapes the grid within a cell's width of it.
class Neighbourhood {
 public:
  Neighbourhood(const MacroGrid& grid, const GridPoint& point) : grid_(grid) {
    const std::size_t north_west = point.north_west / planetgen::layer_count;
    for (std::size_t row = 0; row < side; ++row) {
      const std::size_t grid_row = std::clamp<std::size_t>(north_west / grid.width + row, 1, grid.height) - 1;
      for (std::size_t column = 0; column < side; ++column) {
        cells_[row * side + column] = grid_row * grid.width + (north_west + grid.width + column - 1) % grid.width;
      }
    }
  }

  /// The most that a layer changes from one cell to the next: eastward, southward.
  glm::dvec2 steepest(LayerQuantity layer) const {
    std::array<float, side * side> values;
    std::ranges::transform(cells_, values.begin(), [&](std::size_t cell) {
      return grid_.values[cell * planetgen::layer_count + std::to_underlying(layer)];
    });
    glm::vec2 steepest;
    for (std::size_t index = 0; index < values.size(); ++index) {
      if (index % side > 0) steepest.x = std::max(steepest.x, std::abs(values[index] - values[index - 1]));
      if (index >= side) steepest.y = std::max(steepest.y, std::abs(values[index] - values[index - side]));
    }
    return steepest;
  }

 private:
  static constexpr std::size_t side = 4;

  const MacroGrid& grid_;
  std::array<std::size_t, side * side> cells_;
};

/// The least width and the height of the cells around a latitude. At a pole they have no width.
glm::dvec2 cell_size_m(const MacroGrid& grid, double latitude_rad) {
  const double height_rad = pi<double> / grid.height;
  const double narrowing = std::cos(std::min(std::abs(latitude_rad) + 2.0 * height_rad, 0.5 * pi<double>));
  return planet_radius_m * glm::dvec2(narrowing * tau<double> / grid.width, height_rad);
}

}  // namespace

SurfaceClass planet_surface_class(const glm::dvec3& direction) {
  const SurfaceKind kind = planet_surface_kind(direction);
  if (kind == SurfaceKind::Land || kind == SurfaceKind::Ocean) return {kind};
  return {kind, PlanetRuntime::canonical().surface.locate(direction).category(LayerQuantity::WaterbodyId)};
}

double planet_surface_clearance_m(const glm::dvec3& direction) {
  const MacroGrid& grid = PlanetRuntime::canonical().archive.macro;
  const planetgen::LatLon place = planetgen::LatLon::of(direction);
  const GridPoint point = grid.locate(place);
  const Neighbourhood around(grid, point);
  const glm::dvec2 cell_m = cell_size_m(grid, place.latitude_rad);

  // A lake ends at the border of a cell, which lies half-way between two centres.
  const bool has_lake_shore = around.steepest(LayerQuantity::WaterbodyId) != glm::dvec2(0.0);
  const glm::dvec2 reach_m =
      has_lake_shore ? cell_m * glm::abs(glm::dvec2(point.eastward, point.southward) - 0.5) : cell_m;

  // Short of that, elevation tells land from ocean and rainfall tells fresh from salt.
  const bool is_lake = point.category(LayerQuantity::WaterbodyId) != 0;
  const LayerQuantity layer = is_lake ? LayerQuantity::Precipitation : LayerQuantity::Elevation;
  const double threshold = is_lake ? planetgen::min_fresh_precipitation_m : 0.0;
  const glm::dvec2 steepest = around.steepest(layer) + rounding_share;
  const double margin =
      std::abs(point.interpolated(layer) - threshold) - rounding_share * (1.0 + steepest.x + steepest.y);
  return std::max(std::min({reach_m.x, reach_m.y, margin / glm::length(steepest / cell_m)}) - rounding_m, 0.0);
}

}  // namespace engine::planet
