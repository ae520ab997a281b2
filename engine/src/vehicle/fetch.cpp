/*
 * Finds how far the same class of surface reaches upwind of a point, by steps along a great
 * circle. A survey of one course separates the steps whose class also holds for neighbouring
 * courses from the doubtful ones near a border. Later calls reuse it while their course and water
 * stay close enough, and test only the doubtful steps.
 */
#include "vehicle/fetch.hpp"

namespace engine::vehicle {
namespace {

constexpr double step_m = 100.0;
constexpr int max_steps = 200;

/// How far another course may start from the surveyed one and turn away from it, and so how far it can stray.
constexpr double max_offset_m = 32.0;
constexpr double max_turn_rad = 0.002;
// At the far end that is 32 m plus 0.002 * 200 * 100 m, or 72 m in all.
constexpr double max_stray_m = max_offset_m + max_turn_rad * max_steps * step_m;

}  // namespace

glm::dvec3 FetchSurvey::Course::at(int step) const {
  const double angle_rad = step * step_m / planet::planet_radius_m;
  return std::cos(angle_rad) * start + std::sin(angle_rad) * heading;
}

float FetchSurvey::upwind_fetch_m(const planet::GeodeticCoord& point, const planet::SurfaceClass& water,
                                  const glm::vec2& wind) {
  const float square = length_squared(wind);
  if (water.kind == planet::SurfaceKind::Land || !std::isfinite(square) || square <= epsilon<float>) return 0.0f;

  const glm::dvec3 up = point.direction();
  const glm::dvec3 east(-std::sin(point.longitude_rad), 0.0, std::cos(point.longitude_rad));
  // Wind points to where the air goes, so upwind is its opposite. The cross product of east and up
  // below is north.
  const glm::dvec2 upwind = -glm::normalize(glm::dvec2(wind));
  const Course course{up, upwind.x * east + upwind.y * glm::cross(east, up)};
  if (!covers(course, water)) survey(course, water);

  // The steps are in ascending order and all lie before the last step, so the first mismatch is
  // the nearest one.
  for (const int step : doubtful_steps_) {
    if (planet::planet_surface_class(course.at(step)) != water) return static_cast<float>(step * step_m);
  }
  return static_cast<float>(last_step_ * step_m);
}

bool FetchSurvey::covers(const Course& course, const planet::SurfaceClass& water) const {
  // Starts are unit vectors, so the allowed offset in metres is divided by the planet's radius.
  return course_ && water == water_ &&
         length_squared(course.start - course_->start) <= squared(max_offset_m / planet::planet_radius_m) &&
         length_squared(course.heading - course_->heading) <= squared(max_turn_rad);
}

void FetchSurvey::survey(const Course& course, const planet::SurfaceClass& water) {
  course_ = course;
  water_ = water;
  doubtful_steps_.clear();
  last_step_ = max_steps;
  // Step 0 is left out, because the caller has already given the class of the surface there.
  for (int step = 1; step < max_steps; ++step) {
    const glm::dvec3 direction = course.at(step);
    const double spare_m = planet::planet_surface_clearance_m(direction) - max_stray_m;
    if (spare_m <= 0.0) {
      doubtful_steps_.push_back(step);
    } else if (planet::planet_surface_class(direction) == water) {
      // With 350 m to spare this skips three steps, which lie within 300 m of here and so on the
      // same water. The loop then adds its own step.
      step += static_cast<int>(spare_m / step_m);
    } else {
      last_step_ = step;
      return;
    }
  }
}

}  // namespace engine::vehicle
