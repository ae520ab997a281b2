/*
 * Compiles all that stands around one tile into a single local frame. Cities come first, because
 * the roads between them end at the cities' gateways; streets and strategic roads then go into one
 * network. Transport links are picked by their own test of reach, and the buildings of the cities
 * are gathered last, along with their collision index. The first error ends the compilation and is
 * returned as one of the variants that `describe` turns into text.
 */
#include "worldgen/region/region.hpp"

#include <algorithm>

#include "support/functional.hpp"
#include "support/pool.hpp"
#include "worldgen/region/strategic_roads.hpp"
#include "worldgen/region/vicinity.hpp"

namespace engine::worldgen {
namespace {

/// How far beyond the detail radius cities are built.
constexpr double city_margin_m = 12'000.0;

/// A road may pass much nearer than any point of its polyline, so those count from this much farther away.
constexpr double road_margin_m = 5'000.0;

RegionResult<std::vector<CompiledPlanetCity>> compile_cities(const Vicinity& vicinity,
                                                             const planet::PlanetLocalFrame& frame,
                                                             const PlanetInhabitedRegistry& world) {
  std::vector<const PlanetSettlementRecord*> in_range;
  for (const PlanetSettlementRecord& settlement : world.settlements.settlements()) {
    // Every settlement is checked before the range test, so an invalid position fails the region
    // even when it is far away.
    const auto place = settlement.position.validate();
    if (!place) return std::unexpected(InvalidRegion{place.error()});
    if (vicinity.holds(settlement.position)) in_range.push_back(&settlement);
  }

  return pool::try_map(in_range.size(), [&](std::size_t index) -> RegionResult<CompiledPlanetCity> {
    auto city = compile_planet_city(*in_range[index], CityCompileInputs::of(world));
    if (!city) return std::unexpected(CityExpansion{city.error()});
    // The region's objects, roads and collision index share one set of coordinates, so each city
    // must be in the region's frame before any of its contents are gathered.
    city->move_to_frame(frame);
    return *std::move(city);
  });
}

RegionResult<roads::RoadNetwork> compile_roads(const StrategicRoadSite& site,
                                               std::span<const PlanetTransportLink> links) {
  std::vector<const PlanetTransportLink*> in_range;
  for (const PlanetTransportLink& link : links) {
    if (link.mode == PlanetTransportMode::Road && site.vicinity.meets(link)) in_range.push_back(&link);
  }
  auto strategic_roads = pool::map(
      in_range.size(), [&](std::size_t index) { return compile_strategic_road_sections(*in_range[index], site); });

  // Definitions are joined one after another once the parallel work is done, so their order does
  // not depend on which worker finished first.
  std::vector<roads::RoadDefinition> definitions;
  for (const CompiledPlanetCity& city : site.cities) std::ranges::copy(city.roads, std::back_inserter(definitions));
  for (auto& sections : strategic_roads) std::ranges::move(sections, std::back_inserter(definitions));

  auto network = roads::RoadNetwork::compile(std::move(definitions));
  if (!network) return std::unexpected(RoadCompilation{std::move(network).error()});
  return *std::move(network);
}

// Measures the longest gap between neighbouring points. A leg whose distance cannot be computed
// counts as zero, as does a link with fewer than two points.
double longest_leg_m(const PlanetTransportLink& link) {
  double longest_m = 0.0;
  for (std::size_t point = 1; point < link.polyline.size(); ++point) {
    const auto length_m = planet::great_circle_distance_m(link.polyline[point - 1], link.polyline[point]);
    longest_m = max_number(longest_m, length_m.value_or(0.0));
  }
  return longest_m;
}

// Any place on a leg is within the leg's length of both its ends, so widening by the longest leg
// catches links that pass through between points. With a radius of 20 km, an 80 km leg passing 15
// km from the centre at its middle has its ends about 43 km away, well within the widened 100 km.
// The test by the link's whole length comes first, and the legs are measured only if it passes.
bool reaches(const PlanetTransportLink& link, const Vicinity& detail) {
  if (link.mode == PlanetTransportMode::Road) return detail.widened_by(road_margin_m).meets(link);
  return detail.widened_by(link.length_m).may_meet(link) && detail.widened_by(longest_leg_m(link)).meets(link);
}

std::vector<PlanetTransportLinkId> links_reaching(const Vicinity& detail, std::span<const PlanetTransportLink> links) {
  std::vector<PlanetTransportLinkId> ids;
  for (const PlanetTransportLink& link : links) {
    if (reaches(link, detail)) ids.push_back(link.id);
  }
  std::ranges::sort(ids);
  // `unique` drops only neighbouring duplicates, so the ids have to be sorted first.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

}  // namespace

std::string describe(const PlanetRegionCompileError& error) {
  return match(
      error, [](const InvalidRegion& region) { return fmt::format("invalid planetary region: {}", region.cause); },
      [](const CityExpansion& city) { return fmt::format("could not expand region city: {}", city.cause); },
      [](const RoadCompilation& roads) { return fmt::format("could not compile region roads: {}", roads.cause); },
      [](InvalidDetailRadius) { return std::string("region detail radius must be finite and positive"); });
}

RegionResult<CompiledPlanetRegion> CompiledPlanetRegion::compile(const planet::PlanetTileId& tile,
                                                                 float detail_radius_m,
                                                                 const PlanetInhabitedRegistry& world) {
  const auto frame = planet::PlanetLocalFrame::from_geodetic(tile.center_geodetic());
  if (!frame) return std::unexpected(InvalidRegion{frame.error()});
  return compile_in_frame(tile, detail_radius_m, world, *frame);
}

RegionResult<CompiledPlanetRegion> CompiledPlanetRegion::compile_in_frame(const planet::PlanetTileId& tile,
                                                                          float detail_radius_m,
                                                                          const PlanetInhabitedRegistry& world,
                                                                          const planet::PlanetLocalFrame& frame) {
  // The test for finiteness also turns away NaN, which the comparison with zero would let through.
  if (!std::isfinite(detail_radius_m) || detail_radius_m <= 0.0f) return std::unexpected(InvalidDetailRadius{});
  const Vicinity detail{tile.center_geodetic(), detail_radius_m};
  // Each range builds on the last. For a detail radius of 20 km, cities are built out to 32 km and
  // strategic roads are made from points out to 37 km, while the list of link ids takes road
  // points only out to 25 km.
  const Vicinity settled = detail.widened_by(city_margin_m);

  CompiledPlanetRegion region{.frame = frame, .tile = tile, .detail_radius_m = detail_radius_m};
  // The site below refers to these cities, so they must be complete before it is used to look up
  // gateways.
  region.cities = QM_TRY(compile_cities(settled, frame, world));
  const StrategicRoadSite site{settled.widened_by(road_margin_m), frame, region.cities, world.transport.crossings};
  region.road_network = QM_TRY(compile_roads(site, world.transport.links));
  region.transport_link_ids = links_reaching(detail, world.transport.links);
  // Both collections are filled in the same loop, so that each object listed is also in the
  // collision index, in the same order.
  for (const CompiledPlanetCity& city : region.cities) {
    for (const world_objects::WorldObjectInstance& object : city.objects) {
      region.objects.push_back({object, city.settlement_id});
      region.collision_index.add(object);
    }
  }
  return region;
}

}  // namespace engine::worldgen
