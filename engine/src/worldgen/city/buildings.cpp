/*
 * Fills a laid-out city with its buildings and street lamps. Parcels get a building picked, scaled
 * and turned by a hash of the parcel's index and the settlement's name seed, while facilities get
 * the fixed building of their kind. Both go through one helper that adds an object and its box
 * together, so the two lists stay in step. Positions are copied from parcels and facilities, which
 * must therefore already stand at their final height, and lamps are placed from the roads' end
 * knots.
 */
#include "worldgen/city/buildings.hpp"

#include "worldgen/hashing.hpp"

namespace engine::worldgen {
namespace {

using world_objects::WorldObjectInstance;

constexpr float built_share = 0.72f;
constexpr float least_scale = 0.86f;
constexpr float scale_range = 0.32f;
constexpr float low_building_m = 8.0f;
constexpr float least_tall_building_m = 12.0f;
constexpr float tall_building_range_m = 10.0f;

constexpr float light_offset_m = 8.5f;
constexpr float light_height_m = 6.2f;  ///< above the city's origin, whatever the ground does

struct FacilityBuilding {
  std::string_view object_id;
  glm::vec3 half_extents;  ///< across, up and along
};

/// By `FacilityKind`.
const FacilityBuilding facility_buildings[facility_kind_count] = {
    {"core:workshop-small", {9.0f, 4.0f, 13.0f}},  // workshop
    {"core:warehouse", {12.0f, 5.0f, 18.0f}},      // depot
    {"core:office-small", {8.0f, 4.5f, 11.0f}},    // clinic
    {"core:fuel-canopy", {7.0f, 2.75f, 10.0f}},    // fuel terminal
    {"core:warehouse", {12.0f, 5.0f, 18.0f}},      // harbour
    {"core:warehouse", {14.0f, 5.0f, 21.0f}},      // airfield
    {"core:workshop-small", {9.0f, 4.0f, 13.0f}},  // mine
    {"core:workshop-small", {9.0f, 4.0f, 13.0f}},  // sawmill
};

std::span<const std::string_view> building_types(SettlementKind kind) {
  static constexpr std::string_view urban[] = {"core:apartment-midrise", "core:shop-house", "core:office-small",
                                               "core:row-house"};
  static constexpr std::string_view maritime[] = {"core:warehouse", "core:shop-house", "core:row-house"};
  static constexpr std::string_view industrial[] = {"core:warehouse", "core:workshop-small", "core:office-small"};
  static constexpr std::string_view rural[] = {"core:row-house", "core:shop-house", "core:office-small"};
  switch (kind) {
    case SettlementKind::Metropolis:
    case SettlementKind::City: return urban;
    case SettlementKind::Port: return maritime;
    case SettlementKind::Highland: return industrial;
    default: return rural;
  }
}

void add_building(CompiledPlanetCity& city, WorldObjectInstance building, const glm::vec3& half_extents,
                  float box_yaw_rad) {
  // The index is taken before the object is appended, so it names the object added below; swapping
  // the two pushes would make it one too high.
  city.collision_boxes.push_back({.object_index = city.objects.size(),
                                  .center = building.local_position + glm::vec3(0.0f, half_extents.y, 0.0f),
                                  .half_extents = half_extents,
                                  .yaw_rad = box_yaw_rad});
  city.objects.push_back(std::move(building));
}

void build_on(const PlanetCityParcel& parcel, std::span<const std::string_view> types, std::uint64_t hash,
              CompiledPlanetCity& city) {
  // The rotation gives the scale a different hash from the one for height. A unit value of 0.5
  // gives 0.5 * 0.32 + 0.86 = 1.02.
  const float scale = hash_unit(mix64(std::rotl(hash, 17))) * scale_range + least_scale;
  const float height_m = parcel.kind == ParcelKind::Tall
                             ? hash_unit(mix64(hash)) * tall_building_range_m + least_tall_building_m
                             : low_building_m;
  const WorldObjectInstance building{.object_id = std::string(types[hash % types.size()]),
                                     .local_position = parcel.position,
                                     .yaw_rad = parcel.yaw_rad + (hash & 1 ? pi<float> : 0.0f),
                                     .scale = glm::vec3(scale)};
  const glm::vec2 half_size = built_half_size(parcel);
  // The box's ground area is the built share of the parcel whatever the scale; only its height
  // follows the scale. A low building at 1.02 gets a half height of 8 * 1.02 / 2 = 4.08 m.
  add_building(city, building, {half_size.x, height_m * scale / 2, half_size.y}, parcel.yaw_rad);
}

mesh::LightEmitterDefinition street_lamp(const glm::vec2& position) {
  return {.kind = mesh::LightEmitterKind::Point,
          .local_position_m = {position.x, light_height_m, position.y},
          .local_direction = {0.0f, -1.0f, 0.0f},
          .color_temperature_k = 3'200.0f,
          .luminous_flux_lm = 5'800.0f,
          .range_m = 34.0f,
          .emissive_radius_m = 0.12f,
          .night_only = true};
}

}  // namespace

glm::vec2 built_half_size(const PlanetCityParcel& parcel) {
  return glm::vec2(parcel.half_width_m, parcel.half_depth_m) * built_share;
}

glm::vec2 facility_half_footprint(FacilityKind kind) {
  return xz(facility_buildings[std::to_underlying(kind)].half_extents);
}

void add_buildings(CompiledPlanetCity& city, const PlanetSettlementRecord& settlement) {
  for (std::size_t index = 0; index < city.parcels.size(); ++index) {
    if (city.parcels[index].kind == ParcelKind::Engineering) continue;
    // The hash uses the index among all parcels, skipped ones included, so adding or reordering
    // parcels changes the buildings on those that move.
    build_on(city.parcels[index], building_types(settlement.kind), mix64(index ^ settlement.name_seed), city);
  }
  for (const PlanetCityFacility& facility : city.facilities) {
    const auto& [object_id, half_extents] = facility_buildings[std::to_underlying(facility.kind)];
    add_building(city, {std::string(object_id), facility.local_position, facility.yaw_rad}, half_extents,
                 facility.yaw_rad);
  }
}

void add_street_lights(CompiledPlanetCity& city) {
  for (std::size_t street = 0; street < city.roads.size(); street += 2) {
    // Both ends are read from the knots, so a road needs at least one. The middle is that of the
    // straight line between the ends, even if the road curves.
    const auto& knots = city.roads[street].spline.knots;
    const glm::vec2 start = xz(knots.front().position), end = xz(knots.back().position);
    const glm::vec2 heading = normalize_or_zero(end - start);
    // A heading of (0, 1) gives (8.5, 0), a quarter turn to the side. Ends that coincide give a
    // zero heading and put both lamps on the same spot.
    const glm::vec2 to_right = light_offset_m * glm::vec2(heading.y, -heading.x);
    const glm::vec2 middle = (start + end) / 2.0f;

    const std::string id = fmt::format("planet:light:{:016x}:{:02}", city.settlement_id.value, street);
    city.lights.push_back({id + ":l", street_lamp(middle - to_right)});
    city.lights.push_back({id + ":r", street_lamp(middle + to_right)});
  }
}

}  // namespace engine::worldgen
