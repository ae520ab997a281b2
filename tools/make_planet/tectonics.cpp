/*
 * Draws a fixed set of moving plates and works out what they do to each cell. A cell's direction
 * is warped first, then compared with all plate centres; the alignments become soft shares, which
 * give the crust type and the strength of collisions and rifts. Plates come from one random
 * stream, so the order of draws decides the planet. A plate's id is also its index in the list and
 * in PlateValues, and must stay so.
 */
#include "tectonics.hpp"

#include <algorithm>

namespace make_planet {
namespace {

using planetgen::PlateKind;
using planetgen::PlateRecord;

constexpr std::uint16_t plate_count = 22;
// The first nine ids are continental, the rest oceanic.
constexpr std::uint16_t continental_plate_count = 9;
constexpr double fastest_plate_mm_a_year = 90.0;

// How far a plate's influence reaches beyond its edge, as a loss of alignment with its centre.
constexpr double shelf_reach = 0.22;
constexpr double belt_reach = 0.065;

using PlateValues = std::array<double, plate_count>;

// Keeps the top 53 bits, as many as a double holds exactly, and scales them into [0, 1).
double draw_fraction(SplitMix64& random) { return static_cast<double>(random.next() >> 11) * 0x1p-53; }

glm::dvec3 draw_direction(SplitMix64& random) {
  for (;;) {
    glm::dvec3 point;
    for (int axis = 0; axis < 3; ++axis) point[axis] = 2.0 * draw_fraction(random) - 1.0;
    // Points outside the unit ball are drawn again, since the corners of the cube would otherwise
    // attract directions. Points near the middle go too, as they are poor to normalise.
    if (length_squared(point) > 0.01 && length_squared(point) <= 1.0) return glm::normalize(point);
  }
}

/// A centre that is not too near any other, so that no plate is a sliver.
glm::dvec3 draw_center(SplitMix64& random, const std::vector<PlateRecord>& plates) {
  // The cosine of about 28 degrees. The loop ends only when a free spot turns up, so more plates
  // or a lower limit need room left on the sphere.
  constexpr double max_alignment = 0.88;
  for (;;) {
    const glm::dvec3 center = draw_direction(random);
    const auto is_near = [&](const PlateRecord& plate) { return glm::dot(plate.center, center) > max_alignment; };
    if (std::ranges::none_of(plates, is_near)) return center;
  }
}

std::vector<PlateRecord> draw_plates() {
  SplitMix64 random{seed_for("plates")};
  std::vector<PlateRecord> plates;
  for (std::uint16_t id = 0; id < plate_count; ++id) {
    const glm::dvec3 center = draw_center(random, plates);
    // The cross product is at right angles to the centre, so the plate moves along the surface
    // there.
    const glm::dvec3 heading = glm::normalize(glm::cross(center, draw_direction(random)));
    // From 0.45 up to 1, so magnitudes run from 40.5 to 90 mm a year.
    const double pace = 0.45 + 0.55 * draw_fraction(random);
    plates.push_back({.id = id,
                      .kind = id < continental_plate_count ? PlateKind::Continental : PlateKind::Oceanic,
                      .center = center,
                      .motion = heading * pace,
                      .magnitude = static_cast<float>(pace * fastest_plate_mm_a_year)});
  }
  return plates;
}

/// Bends the straight edges between plates.
glm::dvec3 warped(const glm::dvec3& direction) {
  constexpr Noise along_x{seed_for("warp x"), 2.2, 5};
  constexpr Noise along_y{seed_for("warp y"), 2.2, 5};
  constexpr Noise along_z{seed_for("warp z"), 2.2, 5};
  // Only the plate lookup uses the bent direction. Normalising brings the shifted point back onto
  // the sphere, as the alignments are cosines only for unit vectors.
  return glm::normalize(direction + 0.36 * glm::dvec3(along_x(direction), along_y(direction), along_z(direction)));
}

/// Each plate's share of a point: all of it well inside the plate, half of it on an edge.
PlateValues shares_within(double reach, PlateValues alignments) {
  // Taken before the loop overwrites the values. The best plate scores 1, so total is never zero.
  // With a reach of 0.22, alignments of 0.90 and 0.79 score 1 and 0.25, which makes shares of 0.8
  // and 0.2.
  const double best = std::ranges::max(alignments);
  double total = 0.0;
  for (double& value : alignments) total += value = squared(ramp(best - reach, best, value));
  for (double& value : alignments) value /= total;
  return alignments;
}

// Positive when the plates approach along the line between their centres. Swapping them flips both
// factors, so the order does not matter.
double closing_speed(const PlateRecord& a, const PlateRecord& b) {
  return glm::dot(a.motion - b.motion, glm::normalize(b.center - a.center));
}

Crust crust_at(const glm::dvec3& point, const std::vector<PlateRecord>& plates) {
  PlateValues alignments;
  for (const PlateRecord& plate : plates) alignments[plate.id] = glm::dot(plate.center, point);
  const PlateValues shelf = shares_within(shelf_reach, alignments);
  const PlateValues belt = shares_within(belt_reach, alignments);

  Crust crust{.plate_id = static_cast<std::uint16_t>(std::ranges::max_element(alignments) - alignments.begin())};
  for (const PlateRecord& plate : plates) {
    if (plate.kind == PlateKind::Continental) crust.continental += shelf[plate.id];
    if (belt[plate.id] == 0.0) continue;
    // Stopping below the plate's own id counts each pair once.
    for (std::uint16_t other = 0; other < plate.id; ++other) {
      if (belt[other] == 0.0) continue;
      // 4 * 0.5 * 0.5 = 1 on an edge between two plates, falling to 0 where one plate holds the
      // whole share.
      const double contact = 4.0 * belt[plate.id] * belt[other];
      const double speed = closing_speed(plate, plates[other]);
      // Plates that merely slide past each other still collide a little: speed 0 gives 0.3 / 0.8 =
      // 0.375. Rifting starts below -0.3, where collision has ended, so a pair never does both.
      crust.collision += contact * ramp(-0.3, 0.5, speed);
      crust.rifting += contact * ramp(-0.3, -1.0, speed);
    }
  }
  // Where three plates meet with shares of 1/3, the three contacts of 4/9 add up to 4/3, hence the
  // cap.
  crust.collision = std::min(crust.collision, 1.0);
  crust.rifting = std::min(crust.rifting, 1.0);
  return crust;
}

}  // namespace

Tectonics make_tectonics() {
  const std::vector<PlateRecord> plates = draw_plates();
  return {plates, map_cells<Crust>([&](Cell cell) { return crust_at(warped(direction_of(cell)), plates); })};
}

}  // namespace make_planet
