#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/light_emitter.hpp"
#include "planet/local_frame.hpp"
#include "roads/definition.hpp"
#include "world_objects/instance.hpp"
#include "worldgen/settlements.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen {

enum class CityStreetLayout : std::uint8_t { MainStreet, Valley, Waterfront, Grid, Industrial, Mountain };

enum class CityStreetNodeKind : std::uint8_t { Junction, Gateway, Street, FacilityAccess };

/// What a parcel is for. The engineering parcel is left empty.
enum class ParcelKind : std::uint8_t { Tall, Low, Works, Engineering };

/// A plot between the streets.
struct PlanetCityParcel {
  std::string id;
  float half_width_m = 0.0f;
  float half_depth_m = 0.0f;
  glm::vec3 position;  ///< of its middle, on the ground
  float yaw_rad = 0.0f;
  ParcelKind kind = ParcelKind::Low;

  bool operator==(const PlanetCityParcel&) const = default;
};

struct PlanetCityLight {
  std::string id;
  mesh::LightEmitterDefinition emitter;

  bool operator==(const PlanetCityLight&) const = default;
};

/// The room set aside for a building. What things collide with is the building's mesh, not this.
struct PlanetCityCollisionBox {
  std::size_t object_index = 0;
  glm::vec3 center;
  glm::vec3 half_extents;
  float yaw_rad = 0.0f;

  bool operator==(const PlanetCityCollisionBox&) const = default;
};

/// A facility as it stands in its city.
struct PlanetCityFacility {
  PlanetFacilityId facility_id;
  glm::vec3 local_position;  ///< as high as the highest ground under it
  float yaw_rad = 0.0f;
  FacilityKind kind = FacilityKind::Workshop;

  bool operator==(const PlanetCityFacility&) const = default;
};

/// Where a transport link enters a city.
struct PlanetTransportGateway {
  std::string node_id;
  PlanetTransportLinkId link_id;
  glm::vec3 position;
  glm::vec3 direction;  ///< out of the city
  PlanetTransportMode mode = PlanetTransportMode::Road;

  bool operator==(const PlanetTransportGateway&) const = default;
};

/// One end of a street.
struct PlanetCityRoadEndpoint {
  std::string road_id;
  std::string node_id;
  bool at_start = false;
  CityStreetNodeKind kind = CityStreetNodeKind::Street;

  bool operator==(const PlanetCityRoadEndpoint&) const = default;
};

/// The streets and buildings of one settlement, in the coordinates of `frame`.
struct CompiledPlanetCity {
  std::vector<roads::RoadDefinition> roads;
  std::vector<PlanetCityParcel> parcels;
  std::vector<world_objects::WorldObjectInstance> objects;  ///< the parcels' buildings, then the facilities'
  std::vector<PlanetCityLight> lights;
  std::vector<PlanetCityCollisionBox> collision_boxes;  ///< one for each object
  std::vector<PlanetCityFacility> facilities;
  std::vector<PlanetTransportGateway> gateways;  ///< by link id
  std::vector<PlanetCityRoadEndpoint> road_endpoints;
  PlanetSettlementId settlement_id;
  planet::PlanetLocalFrame frame;
  float orientation_rad = 0.0f;  ///< the bearing of its long axis
  float radius_m = 0.0f;
  CityStreetLayout layout = CityStreetLayout::Grid;

  /// Expresses everything in another frame nearby.
  void move_to_frame(const planet::PlanetLocalFrame& target);

  bool operator==(const CompiledPlanetCity&) const = default;
};

}  // namespace engine::worldgen
