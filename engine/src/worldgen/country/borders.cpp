/*
 * Draws the borders of a finished country field and picks map colours for the countries. Borders
 * are gathered tile edge by tile edge under the pair of countries that meet there, and each edge
 * is worked out from the directions of the two tile centres. Colouring is a separate, greedy pass
 * over a list of neighbours, and its outcome depends on the order in which countries are served.
 */
#include "worldgen/country/borders.hpp"

#include <algorithm>
#include <set>

#include "support/functional.hpp"
#include "worldgen/sphere.hpp"

namespace engine::worldgen {
namespace {

using Polyline = std::vector<planet::GeodeticCoord>;

// Of pi / 128, how far a border's edge reaches to either side of its middle.
constexpr double half_edge_cosine = 0.9996988186962042;
constexpr double half_edge_sine = 0.024541228522912288;

constexpr std::array<MapColor, 12> palette{{{128, 151, 143},
                                            {164, 137, 116},
                                            {124, 139, 166},
                                            {157, 145, 103},
                                            {138, 121, 147},
                                            {112, 151, 119},
                                            {168, 126, 132},
                                            {119, 148, 161},
                                            {151, 132, 99},
                                            {132, 129, 158},
                                            {145, 157, 116},
                                            {158, 126, 105}}};

Polyline edge_between(std::size_t tile, std::size_t neighbor) {
  const glm::dvec3 here = PlanetCountryField::tile_at(tile).center_direction();
  const glm::dvec3 there = PlanetCountryField::tile_at(neighbor).center_direction();
  const glm::dvec3 middle = glm::normalize(here + there) * half_edge_cosine;
  // The cross product is at right angles to both centres, so it runs along the border. Swapping
  // the two tiles only swaps the two ends of the edge.
  const glm::dvec3 along = glm::normalize(glm::cross(here, there)) * half_edge_sine;
  return {geodetic_of(glm::normalize(middle + along)), geodetic_of(glm::normalize(middle - along))};
}

}  // namespace

std::vector<PlanetCountryBoundary> extract_boundaries(const PlanetCountryField& field) {
  std::map<CountryPair, std::vector<Polyline>> edges;
  for (std::size_t tile = 0; tile < PlanetCountryField::tile_count; ++tile) {
    const std::optional<CountryId> owner = field.owners[tile];
    if (!owner) continue;
    for (const std::size_t next : {field.neighbor_of(tile, 1, 0), field.neighbor_of(tile, 0, 1)}) {
      const std::optional<CountryId> other = field.owners[next];
      if (!other || other == owner) continue;
      // With the lower id first, an edge found from either side lands under the same pair. The
      // map's order then leaves the boundaries sorted by pair.
      edges[{std::min(*owner, *other), std::max(*owner, *other)}].push_back(edge_between(tile, next));
    }
  }

  std::vector<PlanetCountryBoundary> boundaries;
  for (auto& [pair, polylines] : edges) boundaries.push_back({pair, std::move(polylines)});
  return boundaries;
}

std::map<CountryId, MapColor> color_countries(std::vector<CountryId> countries,
                                              std::span<const PlanetCountryNeighbor> neighbors) {
  std::map<CountryId, std::set<CountryId>> adjacent;
  for (const auto& [pair, shared_edges] : neighbors) {
    adjacent[pair[0]].insert(pair[1]);
    adjacent[pair[1]].insert(pair[0]);
  }
  // Countries with the most neighbours choose first, while the palette is still open to them; the
  // lower id goes first among equals. Looking up a country without neighbours adds an empty set
  // for it.
  std::ranges::stable_sort(countries, {}, [&](CountryId id) { return std::pair(-std::ssize(adjacent[id]), id); });

  std::map<CountryId, MapColor> colors;
  for (const CountryId country : countries) {
    std::set<MapColor> taken;
    for (const CountryId neighbor : adjacent[country]) {
      if (const MapColor* color = find_value(colors, neighbor)) taken.insert(*color);
    }
    // The first colour in palette order that no neighbour has taken yet. Neighbours later in the
    // order have none so far and will avoid this one in turn.
    const auto free = std::ranges::find_if(palette, [&](const MapColor& color) { return !taken.contains(color); });
    // With all twelve colours taken the id decides, even if a neighbour then looks the same: id 30
    // gets entry 30 % 12 = 6.
    colors[country] = free != palette.end() ? *free : palette[country.value % palette.size()];
  }
  return colors;
}

}  // namespace engine::worldgen
