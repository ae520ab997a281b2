#pragma once

#include <string>
#include <string_view>

#include "worldgen/city/compiled_city.hpp"
#include "worldgen/ground.hpp"
#include "worldgen/road_doctrine.hpp"

namespace engine::worldgen {

/// The rectangle that a city fills, centred on its settlement.
struct CityFootprint {
  float orientation_rad = 0.0f;  ///< the bearing of its long axis
  float width_m = 0.0f;          ///< across that axis
  float depth_m = 0.0f;          ///< along it
  int divisions_across = 0;      ///< lines between its parcels
  int divisions_along = 0;

  static CityFootprint of(const PlanetSettlementRecord& settlement, float orientation_rad);

  /// The horizontal unit vector of a bearing.
  glm::vec2 direction_of(float bearing_rad) const;

  /// Where a line from the centre on that bearing leaves the rectangle.
  glm::vec2 edge_point(float bearing_rad) const;

  /// How far from the centre the engineering parcel lies.
  float outskirts_m() const;
};

/// What is settled about a city before its first street is drawn.
struct CityPlan {
  const PlanetSettlementRecord& settlement;
  const RoadDoctrine* doctrine = nullptr;  ///< null outside any country
  planet::PlanetLocalFrame frame;
  CityFootprint footprint;
  CityStreetLayout layout = CityStreetLayout::Grid;
};

/// Its trade decides first, then the lie of the land, then its size, and last the taste of its country.
CityStreetLayout choose_street_layout(const PlanetSettlementRecord& settlement, float slope,
                                      const RoadDoctrine* doctrine);

/// The planet-wide id of a city's street or node.
std::string city_scoped_id(PlanetSettlementId city, std::string_view local_name);

}  // namespace engine::worldgen
