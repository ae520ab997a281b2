/*
 * Makes one base for each tier by setting the tier's layout of objects down around a chosen
 * workshop. The layout is turned with the city that owns the workshop, and each object is then
 * raised to suit the ground under it. Two frames take part: ground heights are looked up in the
 * city's, while objects are placed in the workshop's.
 */
#include "worldgen/bases/placement.hpp"

#include "world_objects/catalog.hpp"
#include "worldgen/bases/siting.hpp"
#include "worldgen/bases/tiers.hpp"
#include "worldgen/city/compile.hpp"
#include "worldgen/ground.hpp"

namespace engine::worldgen {
namespace {

using world_objects::WorldObjectInstance;

/// The ground around a base, as the streets of its city have shaped it.
struct Yard {
  planet::PlanetLocalFrame frame;
  // A reference, so the city must outlive the yard, as the local one in base_at() does.
  const CompiledPlanetCity& city;
  roads::RoadNetwork streets;

  // The two frames can differ in origin and upward direction, so the point goes through
  // planet-fixed coordinates into the city's frame, gets its height there, and comes back the same
  // way.
  float height_at(const glm::vec2& point) const {
    const glm::vec2 in_city = xz(city.frame.fixed_to_local_f32(frame.local_f32_to_fixed(at_height(point, 0.0f))));
    const glm::vec3 ground = at_height(in_city, developed_height_at(city.frame, streets, in_city));
    return frame.fixed_to_local_f32(city.frame.local_f32_to_fixed(ground)).y;
  }

  /// How far up an object has to go for its lowest point to rest on the highest ground under it.
  float lift_m(const WorldObjectInstance& object) const {
    const auto* definition = world_objects::find_definition(object.object_id);
    if (!definition) return 0.0f;

    const TurnedAxes axes(object.yaw_rad);
    Aabb bounds;
    for (const world_objects::WorldObjectVertex& vertex : definition->model_mesh.vertices) {
      // Scaled before it is turned, as instances are; the turn about the vertical leaves y as it
      // is.
      const glm::vec3 scaled = vertex.position * object.scale;
      bounds.enclose(at_height(axes.to_frame(xz(scaled)), scaled.y));
    }
    const auto height_under = [&](const glm::vec2& offset) { return height_at(xz(object.local_position) + offset); };
    // With ground up to 2 m and a lowest vertex at -0.5 m, the lift is 2.5 m.
    return highest_over(xz(bounds), height_under) - bounds.min.y;
  }

  WorldObjectInstance placed(const BaseLayoutObjectAsset& asset) const {
    const glm::vec2 position = TurnedAxes(city.orientation_rad).to_frame(xz(asset.local_position));
    WorldObjectInstance object{.object_id = asset.object_id,
                               .local_position = at_height(position, asset.local_position.y),
                               .yaw_rad = glm::radians(asset.yaw_degrees) + city.orientation_rad,
                               .scale = asset.scale};
    // Comes last because the lift depends on the position, turn and scale set above. It adds to
    // the layout's own height, so 0.25 there leaves the object 0.25 m above its resting height.
    object.local_position.y += lift_m(object);
    return object;
  }
};

BaseDefinition base_at(const PlanetFacilityRecord& workshop, BaseTier tier, const PlanetInhabitedRegistry& world) {
  const PlanetSettlementRecord* owner = world.settlements.settlement(workshop.settlement);
  ensure(owner != nullptr, "base facility owner must exist");
  const CompiledPlanetCity city =
      must(compile_planet_city(*owner, CityCompileInputs::of(world)), "base settlement must compile");
  const Yard yard{
      must(planet::PlanetLocalFrame::from_geodetic(workshop.position), "base facility must define a valid local frame"),
      city, must(roads::RoadNetwork::compile(city.roads), "generated base city roads must be valid")};

  BaseDefinition base = unplaced_base(tier);
  base.facility_id = workshop.id;
  base.settlement_id = owner->id;
  base.position = yard.frame.origin;
  for (const BaseLayoutObjectAsset& asset : base_layout(tier).objects) base.objects.push_back(yard.placed(asset));
  return base;
}

}  // namespace

std::vector<BaseDefinition> generate_bases_from_registry(const PlanetInhabitedRegistry& world) {
  const std::vector<PlanetFacilityRecord> workshops = choose_base_facilities(world.settlements);
  std::vector<BaseDefinition> bases;
  for (const BaseTier tier : schema::values_of<BaseTier>) {
    // The tier's value is the index, from Starter at 0 to Heavy at 3, so the workshops have to
    // come in the order of the enumeration, one for each tier.
    bases.push_back(base_at(workshops[std::to_underlying(tier)], tier, world));
  }
  return bases;
}

}  // namespace engine::worldgen
