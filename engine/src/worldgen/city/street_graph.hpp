#pragma once

#include <optional>
#include <string>
#include <vector>

#include "worldgen/city/compiled_city.hpp"

namespace engine::worldgen {

struct CityStreetNode {
  std::string id;
  glm::vec2 position;
  CityStreetNodeKind kind = CityStreetNodeKind::Street;
};

struct CityStreetEdge {
  std::string id;  ///< without the city's prefix
  std::size_t from = 0;
  std::size_t to = 0;
};

/// Whether the first kind stays when it meets the second in one node.
bool outranks(CityStreetNodeKind kind, CityStreetNodeKind other);

/// Points within a metre of each other are one place to a street.
inline bool are_apart(const glm::vec2& a, const glm::vec2& b) { return length_squared(b - a) > 1.0f; }

/// A city's streets as straight lines between named points. There are a few dozen, so every search is a scan.
struct CityStreetGraph {
  /// A crossroads takes no further street.
  static constexpr std::size_t most_streets_at_node = 4;

  std::vector<CityStreetNode> nodes;
  std::vector<CityStreetEdge> edges;
  PlanetSettlementId city_id;

  /// The index of the node of that id. One that is already there stays where it is, but may rise in kind.
  std::size_t ensure_node(std::string id, const glm::vec2& position, CityStreetNodeKind kind);

  /// False, and nothing is added, unless the two nodes are apart.
  bool add_edge(std::string id, std::size_t from, std::size_t to);

  /// How many streets end at each node.
  std::vector<std::size_t> degrees() const;

  /// The best node for a new street from `point`: near, and not yet busy. `outer_only` rules out the middle of a city
  /// of that length and width.
  std::optional<std::size_t> attachment_node(const glm::vec2& point, float length_m, float width_m,
                                             bool outer_only) const;

  /// The same drawing as a clean network: close nodes are one, streets meet only at nodes, none is doubled, and
  /// separate parts are joined.
  CityStreetGraph planarized() &&;
};

}  // namespace engine::worldgen
