/*
 * Lays a square grid of columns on the sphere around a centre, and maps between directions,
 * patch-local metres and columns. The constructor passes each column's local point through
 * `unproject` to get its coordinate, and `project` goes the opposite way. To sample at a
 * coordinate, `local_xz_at` gives the local point and `sample_stencil` then picks the columns and
 * weights.
 */
#include "atmosphere/topology.hpp"

#include <algorithm>

#include "support/result.hpp"

namespace engine::atmosphere {
namespace {

constexpr std::size_t max_side = 65'535;

/// A direction this close to the centre's axis (some nanometres on the ground) has no bearing but rounding noise.
constexpr double min_axis_distance = 8 * epsilon<double>;

constexpr std::string_view valid_center = "atmosphere patch center must be valid";

// The frame's origin then stands at sea level, like the columns around it, which `unproject` puts
// at the planet's radius.
planet::GeodeticCoord at_sea_level(planet::GeodeticCoord coord) {
  coord.altitude_m = 0.0;
  return coord;
}

planet::GeodeticCoord unproject(const planet::PlanetLocalFrame& frame, const glm::dvec2& local_xz_m) {
  planet::PlanetFixedPosition position = frame.origin;
  // At the centre the bearing would divide by zero, so the frame's origin is used as it is. A grid
  // with an odd side has such a column.
  if (const double distance_m = glm::length(local_xz_m); distance_m > epsilon<double>) {
    // The distance is an arc along the surface, so dividing it by the radius gives the angle at
    // the planet's centre.
    const double angle_rad = distance_m / planet::planet_radius_m;
    const glm::dvec3 bearing = (local_xz_m.x * frame.east + local_xz_m.y * frame.north) / distance_m;
    const glm::dvec3 direction = std::cos(angle_rad) * frame.up + std::sin(angle_rad) * bearing;
    position = planet::PlanetFixedPosition::from_vector(direction / glm::length(direction) * planet::planet_radius_m);
  }
  return must(position.to_geodetic(), "atmosphere column must be geodetic");
}

/// The two column centres around a position along one axis of the grid.
struct Bracket {
  std::size_t low;
  std::size_t high;
  double toward_high;
};

Bracket bracket(const RegionalAtmosphereTopology& topology, double local_m) {
  // Column centres lie at whole positions. With 48 columns over 100 km, local 0 gives 23.5:
  // columns 23 and 24, half and half. The east edge gives 47.5, clamped to 47, so both indices are
  // 47 and `toward_high` is 0. The outer half cell thus takes the outermost column's value instead
  // of extrapolating.
  const double position = std::clamp((0.5 * topology.patch_size_m + local_m) / topology.cell_size_m - 0.5, 0.0,
                                     static_cast<double>(topology.side - 1));
  const auto low = static_cast<std::size_t>(position);
  return {low, std::min(low + 1, topology.side - 1), position - static_cast<double>(low)};
}

}  // namespace

// Members are initialized in the order they are declared, and `frame` is built from `center`, so
// `center` must stay declared before it.
RegionalAtmosphereTopology::RegionalAtmosphereTopology(std::size_t columns_per_side, double size_m,
                                                       const planet::GeodeticCoord& around)
    : side(columns_per_side),
      patch_size_m(size_m),
      cell_size_m(size_m / static_cast<double>(columns_per_side)),
      center(at_sea_level(must(around.validate(), valid_center))),
      frame(must(planet::PlanetLocalFrame::from_geodetic(center), valid_center)) {
  ensure(side >= 2 && side <= max_side, "atmosphere patch side must be from 2 to 65535 columns");
  ensure(std::isfinite(size_m) && size_m > 0.0, "atmosphere patch size must be finite and positive");

  const auto offset_m = [&](std::size_t index) {
    // Column centres sit half a cell inside the edges: 48 columns over 100 km run from about
    // -48,958 m to 48,958 m.
    return (static_cast<double>(index) + 0.5) * cell_size_m - 0.5 * size_m;
  };
  cells.reserve(side * side);
  // Rows outside and columns inside put a cell at row * side + column, the index that
  // `sample_stencil` computes.
  for (std::size_t row = 0; row < side; ++row) {
    for (std::size_t column = 0; column < side; ++column) {
      const glm::dvec2 local_m(offset_m(column), offset_m(row));
      const planet::GeodeticCoord geodetic = unproject(frame, local_m);
      cells.push_back({local_m.x, local_m.y, geodetic, geodetic.latitude_rad, squared(cell_size_m)});
    }
  }
}

std::optional<glm::dvec2> RegionalAtmosphereTopology::project(const glm::dvec3& direction) const {
  // Rounding can push the dot product just past 1, where `std::acos` would give NaN.
  const double cosine = std::clamp(glm::dot(direction, frame.up), -1.0, 1.0);
  const glm::dvec3 off_axis = direction - frame.up * cosine;
  const double axis_distance = glm::length(off_axis);
  // On the centre's side such a direction is the centre itself. On the far side every bearing
  // leads to the same point, so there is no single answer.
  if (axis_distance <= min_axis_distance) return cosine > 0.0 ? std::optional(glm::dvec2(0.0)) : std::nullopt;

  const glm::dvec3 bearing = off_axis / axis_distance;
  const double distance_m = std::acos(cosine) * planet::planet_radius_m;
  return distance_m * glm::dvec2(glm::dot(bearing, frame.east), glm::dot(bearing, frame.north));
}

bool RegionalAtmosphereTopology::covers(const glm::dvec2& local_xz_m) const {
  return std::abs(local_xz_m.x) <= 0.5 * patch_size_m && std::abs(local_xz_m.y) <= 0.5 * patch_size_m;
}

glm::dvec2 RegionalAtmosphereTopology::clamp_to_patch(const glm::dvec2& local_xz_m) const {
  return glm::clamp(local_xz_m, -0.5 * patch_size_m, 0.5 * patch_size_m);
}

// An invalid coordinate and the antipode give none, just as a point outside the patch does.
std::optional<glm::dvec2> RegionalAtmosphereTopology::local_xz_at(const planet::GeodeticCoord& coord) const {
  const auto valid = coord.validate();
  const std::optional<glm::dvec2> local_xz_m = valid ? project(valid->direction()) : std::nullopt;
  return local_xz_m && covers(*local_xz_m) ? local_xz_m : std::nullopt;
}

std::optional<AtmosphereSampleStencil> RegionalAtmosphereTopology::sample_stencil(const glm::dvec2& local_xz_m) const {
  // NaN fails the comparisons in `covers`, so it is turned away here and is not cast to an index
  // in `bracket`.
  if (!covers(local_xz_m)) return std::nullopt;
  const auto [west, east, eastward] = bracket(*this, local_xz_m.x);
  const auto [south, north, northward] = bracket(*this, local_xz_m.y);
  // Cells and weights share one order: south-west, south-east, north-west, north-east. The weights
  // add up to 1; with `eastward` 0.25 and `northward` 0.5 they are 0.375, 0.125, 0.375 and 0.125.
  // Along an edge the same column can appear twice.
  return AtmosphereSampleStencil{
      .cells = {south * side + west, south * side + east, north * side + west, north * side + east},
      .weights = {(1.0 - eastward) * (1.0 - northward), eastward * (1.0 - northward), (1.0 - eastward) * northward,
                  eastward * northward}};
}

}  // namespace engine::atmosphere
