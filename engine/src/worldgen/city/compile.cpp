/*
 * Turns a settlement record into a finished city, in the tangent frame at the settlement's
 * position. Transport links become approaches and clusters, which feed the plan and the streets;
 * facilities, streets and parcels then follow in that order. Heights are settled only once the
 * roads exist, and gateways and buildings take their positions afterwards. A bad coordinate or a
 * facility reference that doesn't hold returns an error before any streets are laid out.
 */
#include "worldgen/city/compile.hpp"

#include "planet/sampling.hpp"
#include "support/functional.hpp"
#include "worldgen/city/buildings.hpp"
#include "worldgen/city/parcels.hpp"
#include "worldgen/city/street_layouts.hpp"
#include "worldgen/city/street_roads.hpp"

namespace engine::worldgen {
namespace {

/// How far the city's radius reaches beyond the middle of its engineering parcel.
constexpr float radius_margin_m = 80.0f;

CityPlan plan_city(const PlanetSettlementRecord& settlement, const planet::PlanetLocalFrame& frame,
                   float orientation_rad, const PlanetCountryRegistry& countries) {
  const PlanetCountryRecord* country = countries.country_holding(settlement.id);
  // A settlement that no country holds leaves the doctrine null. Otherwise it points into the
  // country registry, which must outlive the plan.
  const RoadDoctrine* doctrine = country ? &country->road_doctrine : nullptr;
  const float slope = planet::planet_slope_direction(settlement.position.direction());
  return {.settlement = settlement,
          .doctrine = doctrine,
          .frame = frame,
          .footprint = CityFootprint::of(settlement, orientation_rad),
          .layout = choose_street_layout(settlement, slope, doctrine)};
}

Result<std::vector<PlanetCityFacility>, PlanetCityCompileError> facilities_of(
    const CityPlan& plan, const PlanetSettlementRegistry& registry) {
  std::vector<PlanetCityFacility> facilities;
  for (const PlanetFacilityId id : plan.settlement.facility_ids) {
    const PlanetFacilityRecord* record = registry.facility(id);
    // The first bad reference ends the compilation, so a city is never built with only some of its
    // facilities.
    if (!record) return std::unexpected(MissingFacility{id});
    if (record->settlement != plan.settlement.id) return std::unexpected(ForeignFacility{id});
    // The height here is that of the recorded position; `set_on_ground` replaces it.
    const glm::vec3 position = plan.frame.fixed_to_local_f32(QM_TRY(record->position.to_fixed()));
    facilities.push_back({id, position, plan.footprint.orientation_rad, record->kind});
  }
  return facilities;
}

/// A parcel takes the height of the ground at its middle, and a facility the highest under its footprint.
void set_on_ground(CompiledPlanetCity& city) {
  // The streets are compiled first because the heights below are those of the ground as developed
  // by them, not of the bare planet.
  const roads::RoadNetwork streets = must(roads::RoadNetwork::compile(city.roads),
                                          "generated city roads must form a valid terrain-development network");
  const auto ground_m = [&](const glm::vec2& point) { return developed_height_at(city.frame, streets, point); };

  for (PlanetCityParcel& parcel : city.parcels) parcel.position.y = ground_m(xz(parcel.position));
  for (PlanetCityFacility& facility : city.facilities) {
    const TurnedAxes axes(facility.yaw_rad);
    const glm::vec2 half_size = facility_half_footprint(facility.kind);
    // Offsets run along the building's own axes and are turned into the city's before the ground
    // is sampled, so a rotated footprint is measured where it really lies.
    facility.local_position.y = highest_over({-half_size, half_size}, [&](const glm::vec2& offset) {
      return ground_m(xz(facility.local_position) + axes.to_frame(offset));
    });
  }
}

}  // namespace

std::string describe(const PlanetCityCompileError& error) {
  return match(
      error, [](planet::CoordinateError cause) { return fmt::format("invalid settlement coordinate: {}", cause); },
      [](MissingFacility missing) {
        return fmt::format("settlement references missing facility {:016x}", missing.id.value);
      },
      [](ForeignFacility foreign) {
        return fmt::format("settlement references facility {:016x} owned by another settlement", foreign.id.value);
      });
}

Result<CompiledPlanetCity, PlanetCityCompileError> compile_planet_city(const PlanetSettlementRecord& settlement,
                                                                       const CityCompileInputs& inputs) {
  const planet::PlanetLocalFrame frame = QM_TRY(planet::PlanetLocalFrame::from_geodetic(settlement.position));
  const std::vector<TransportApproach> approaches = transport_approaches(settlement, inputs.transport.links);
  const std::vector<ApproachCluster> clusters = cluster_approaches(approaches);
  const CityPlan plan = plan_city(settlement, frame, city_orientation_rad(settlement, approaches), inputs.countries);

  CompiledPlanetCity city{.settlement_id = settlement.id,
                          .frame = frame,
                          .orientation_rad = plan.footprint.orientation_rad,
                          .radius_m = plan.footprint.outskirts_m() + radius_margin_m,
                          .layout = plan.layout};
  city.facilities = QM_TRY(facilities_of(plan, inputs.settlements));
  // The same clusters go to the streets here and to the gateways below, whose node ids contain the
  // cluster's index.
  CityStreets streets = compile_streets(plan, lay_out_streets(plan, clusters, city.facilities));
  city.roads = std::move(streets.roads);
  city.road_endpoints = std::move(streets.endpoints);
  // Parcels come after the roads and facilities, which they receive through the city.
  city.parcels = lay_out_parcels(plan, city, approaches);

  // Terminal gateways and buildings copy positions from facilities and parcels, so heights must be
  // set before both.
  set_on_ground(city);
  city.gateways = city_gateways(plan, approaches, clusters, city.facilities);
  add_buildings(city, settlement);
  add_street_lights(city);
  return city;
}

}  // namespace engine::worldgen
