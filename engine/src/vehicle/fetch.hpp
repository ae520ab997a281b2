#pragma once

#include <optional>
#include <vector>

#include "planet/coordinates.hpp"
#include "planet/surface_class.hpp"

namespace engine::vehicle {

/// Measures how far the wind has blown over the same water: upwind in steps of 100 m, up to 20 km.
///
/// Most steps are far enough from any shore to come out the same for every point of a vehicle. A survey proves that
/// once, and afterwards looks only at the other steps. Its answers do not depend on what it was asked before.
class FetchSurvey {
 public:
  /// `water` is the surface at the point, and `wind` is (east, north). 0 on land and without a direction.
  float upwind_fetch_m(const planet::GeodeticCoord& point, const planet::SurfaceClass& water, const glm::vec2& wind);

 private:
  /// A great circle by the unit vectors of its start and its heading.
  struct Course {
    glm::dvec3 start;
    glm::dvec3 heading;

    glm::dvec3 at(int step) const;
  };

  bool covers(const Course& course, const planet::SurfaceClass& water) const;
  void survey(const Course& course, const planet::SurfaceClass& water);

  std::optional<Course> course_;
  planet::SurfaceClass water_;
  std::vector<int> doubtful_steps_;
  int last_step_ = 0;  ///< certainly off the water, or the end of the search
};

}  // namespace engine::vehicle
