/*
 * Turns the description of a shape into flat polygons wound counter-clockwise from outside.
 * facets_of() checks the input, has upright_solid() make the form in a cube from -1 to 1, and
 * moves each corner into the shape's box with placed(). All solids but the inverse corner go
 * through loft(), which drops repeated corners, so an outline shrunk to a line or a point gives
 * ridges and tips without code of their own. Loose triangles skip these steps and keep their
 * points and winding as given.
 */
#include "shapes/facets.hpp"

#include <algorithm>
#include <cmath>

namespace tools::shapes {
namespace {

// Every solid is first made upright in the cube from -1 to 1.

/// A horizontal outline, counter-clockwise from above. Its corners may coincide.
using Ring = std::vector<glm::vec3>;

// The y of each vec2 holds a z. Equal bounds squeeze the outline to a line or a point but still
// give four corners, as loft() needs to pair them with the floor's.
Ring rectangle(float y, glm::vec2 min_xz, glm::vec2 max_xz) {
  return {{min_xz.x, y, min_xz.y}, {min_xz.x, y, max_xz.y}, {max_xz.x, y, max_xz.y}, {max_xz.x, y, min_xz.y}};
}

/// Rounded so that the quarter turns come out exact.
float rounded(double value) { return static_cast<float>(std::round(value * 1e6) / 1e6); }

// Starts at +z and runs towards +x. A radius of 0 gives the same point sides times, which makes a
// tip.
Ring circle(float y, float radius, std::uint32_t sides) {
  Ring ring;
  for (std::uint32_t side = 0; side < sides; ++side) {
    const double angle = tau<double> * side / sides;
    ring.emplace_back(radius * rounded(std::sin(angle)), y, radius * rounded(std::cos(angle)));
  }
  return ring;
}

std::vector<Ring> sphere_rings(std::uint32_t sides) {
  // Always even, so that one ring lies on the equator and the solid reaches the full width of its
  // box: 8 sides give 4 bands, 3 sides give 2.
  const std::uint32_t bands = 2 * ((sides + 3) / 4);
  std::vector<Ring> rings;
  for (std::uint32_t band = 0; band <= bands; ++band) {
    const double angle = pi<double> * band / bands;
    rings.push_back(circle(-rounded(std::cos(angle)), rounded(std::sin(angle)), sides));
  }
  return rings;
}

/// The closed surface through rings of equally many corners, listed from the bottom up.
std::vector<Facet> loft(const std::vector<Ring>& rings) {
  std::vector<Facet> facets;
  const auto add = [&](Facet corners) {
    // Comparison is exact, so tips must coincide to the bit. A pyramid's side {a, b, tip, tip}
    // becomes a triangle; its top of four equal points shrinks to one, then to none, and is
    // dropped.
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.front() == corners.back()) corners.pop_back();
    if (corners.size() >= 3) facets.push_back(std::move(corners));
  };

  // Reversed, because the bottom is seen from below.
  add(Facet(rings.front().rbegin(), rings.front().rend()));
  for (std::size_t level = 1; level < rings.size(); ++level) {
    const Ring& lower = rings[level - 1];
    const Ring& upper = rings[level];
    for (std::size_t corner = 0; corner < lower.size(); ++corner) {
      const std::size_t next = (corner + 1) % lower.size();
      add({lower[corner], lower[next], upper[next], upper[corner]});
    }
  }
  add(rings.back());
  return facets;
}

// The cube without its corner at (1, 1, 1), cut along the plane x + y + z = 1: three squares,
// three triangles and the slanted cut, which comes last.
std::vector<Facet> inverse_corner() {
  return {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}},
          {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
          {{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}},
          {{-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}},
          {{1, -1, -1}, {1, 1, -1}, {1, -1, 1}},
          {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}},
          {{1, -1, 1}, {1, 1, -1}, {-1, 1, 1}}};
}

std::vector<Facet> upright_solid(Form form, std::uint32_t sides) {
  const Ring floor = rectangle(-1, {-1, -1}, {1, 1});
  switch (form) {
    case Form::Box: return loft({floor, rectangle(1, {-1, -1}, {1, 1})});
    case Form::Cylinder: return loft({circle(-1, 1, sides), circle(1, 1, sides)});
    case Form::Cone: return loft({circle(-1, 1, sides), circle(1, 0, sides)});
    case Form::Ellipsoid: return loft(sphere_rings(sides));
    case Form::Pyramid: return loft({floor, rectangle(1, {0, 0}, {0, 0})});
    case Form::Gable: return loft({floor, rectangle(1, {-1, 0}, {1, 0})});
    case Form::Wedge: return loft({floor, rectangle(1, {-1, -1}, {1, -1})});
    // The tip is repeated three times to match the corners of the triangular floor.
    case Form::Corner: return loft({{{-1, -1, -1}, {-1, -1, 1}, {1, -1, -1}}, Ring(3, {-1, 1, -1})});
    case Form::InverseCorner: return inverse_corner();
    case Form::Triangles: break;
  }
  broken_invariant("loose triangles are no solid");
}

/// Turns the axes in a cycle, which keeps the winding, and stretches the cube over the shape's box.
glm::vec3 placed(glm::vec3 point, const Shape& shape) {
  // The upright y becomes x here and z in the next line: a tip at (0, 1, 0) goes to (1, 0, 0) or
  // (0, 0, 1).
  if (shape.axis == Axis::X) point = {point.y, point.z, point.x};
  if (shape.axis == Axis::Z) point = {point.z, point.x, point.y};
  const glm::vec3 share = (point + 1.0f) * 0.5f;
  // The clamp keeps rounding from pushing a corner outside the box.
  return glm::clamp(shape.min * (1.0f - share) + shape.max * share, shape.min, shape.max);
}

Result<std::vector<Facet>> loose_triangles(const std::vector<glm::vec3>& points) {
  if (points.empty() || points.size() % 3 != 0) return failure("triangles take three points each");
  std::vector<Facet> facets;
  for (auto first = points.begin(); first != points.end(); first += 3) facets.emplace_back(first, first + 3);
  return facets;
}

}  // namespace

Result<std::vector<Facet>> facets_of(const Shape& shape) {
  if (shape.form == Form::Triangles) return loose_triangles(shape.points);
  if (shape.sides < 3) return failure("a round form needs at least three sides");
  // A box that is flat along any axis would give facets without area. A NaN fails here too, since
  // no comparison with it holds.
  if (!glm::all(glm::lessThan(shape.min, shape.max))) return failure("a shape's min must lie below its max");

  std::vector<Facet> facets = upright_solid(shape.form, shape.sides);
  for (Facet& facet : facets) {
    for (glm::vec3& corner : facet) corner = placed(corner, shape);
  }
  return facets;
}

}  // namespace tools::shapes
