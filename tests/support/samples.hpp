/*
 * Supplies sample values for tests of code driven by schemas. Each type has a schema_of overload
 * beside it, found through its schema::Of tag, and Depot nests the others through its list of
 * orders. Their defaulted equality lets a test compare a value with its copy after a round trip.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/schema.hpp"
#include "support/vectors.hpp"

/// Small types that between them use every kind of schema.
namespace samples {

enum class Fuel { Diesel, JetFuel };

// The names stand in the order of the enumerators; keep both lists in step.
constexpr auto schema_of(schema::Of<Fuel>) { return schema::enumeration("Diesel", "JetFuel"); }

struct Tank {
  glm::ivec3 coord;
  std::optional<Fuel> fuel;
  float stored_m3 = 0.5f;

  bool operator==(const Tank&) const = default;
};

constexpr auto schema_of(schema::Of<Tank>) {
  using Self = Tank;
  return schema::record("Tank", QM_FIELD(coord), QM_FIELD(fuel), QM_FIELD(stored_m3).or_default());
}

struct Throttle {
  float value = 0.0f;

  bool operator==(const Throttle&) const = default;
};

constexpr auto schema_of(schema::Of<Throttle>) { return schema::wrapper("Throttle", &Throttle::value); }

struct Stop {
  bool operator==(const Stop&) const = default;
};

constexpr auto schema_of(schema::Of<Stop>) { return schema::record("Stop"); }

using Order = std::variant<Stop, Throttle, Tank>;

struct Depot {
  std::uint64_t id = 0;
  std::string name;
  std::vector<Order> orders;
  std::map<std::string, double> prices;

  bool operator==(const Depot&) const = default;
};

constexpr auto schema_of(schema::Of<Depot>) {
  using Self = Depot;
  return schema::strict_record("Depot", QM_FIELD(id), QM_FIELD(name), QM_FIELD(orders), QM_FIELD(prices).or_default());
}

inline Depot full_depot() {
  // Picks values that are easy to damage: the largest 64-bit integer, which a double cannot hold
  // exactly, text that needs escaping or several bytes, one order of each alternative, and 0.1,
  // which has no exact binary form.
  return {.id = 18'446'744'073'709'551'615u,
          .name = "Å\"\\\n\x01",
          .orders = {Stop{}, Throttle{0.25f}, Tank{{-1, 0, 2}, Fuel::JetFuel, 3.0f}},
          .prices = {{"coal", 0.1}}};
}

}  // namespace samples
