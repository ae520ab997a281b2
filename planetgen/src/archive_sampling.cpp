/*
 * Combines the macro grid's sample of a point with the monthly values of the cell that contains
 * it, which are not blended with those of its neighbours.
 */
#include "planetgen/archive.hpp"

namespace planetgen {

PlanetArchiveSample PlanetArchive::sample_lat_lon(double latitude_rad, double longitude_rad) const {
  PlanetArchiveSample sample = macro.sample_lat_lon(latitude_rad, longitude_rad);
  // The months of a cell lie together: cell 5 starts at 60.
  const std::size_t first = macro.cell_containing({latitude_rad, longitude_rad}) * month_count;
  for (std::size_t month = 0; month < month_count; ++month) {
    // A stored 1,234 becomes 12.34 here.
    sample.monthly_temperature[month] = seasonal_temperature[first + month] * 0.01f;
    sample.monthly_amount[month] = seasonal_amount[first + month] * 0.0001f;
    sample.monthly_fraction[month] = seasonal_fraction[first + month] / 65'535.0f;
  }
  return sample;
}

PlanetArchiveSample PlanetArchive::sample_direction(const glm::dvec3& direction) const {
  const LatLon place = LatLon::of(direction);
  return sample_lat_lon(place.latitude_rad, place.longitude_rad);
}

}  // namespace planetgen
