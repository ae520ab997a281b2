#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "worldgen/country_field.hpp"
#include "worldgen/road_doctrine.hpp"
#include "worldgen/settlements.hpp"

namespace engine::worldgen {

/// The letters that a country's name is made of.
struct NamingStyle {
  std::uint16_t index = 0;
  std::string_view onsets;
  std::string_view vowels;
  std::string_view codas;
  std::string_view suffix;

  bool operator==(const NamingStyle&) const = default;
};

using MapColor = std::array<std::uint8_t, 3>;

/// A country, grown from its capital.
struct PlanetCountryRecord {
  CountryId id;
  std::string name;  ///< not unique
  std::string adjective;
  PlanetSettlementId capital;
  std::uint64_t culture_hash = 0;
  NamingStyle naming_style;
  RoadDoctrine road_doctrine;
  MapColor color_rgb{};
  std::uint64_t population = 0;
  double land_area_m2 = 0.0;
  planet::GeodeticCoord center;  ///< within its territory, whatever shape that has

  bool operator==(const PlanetCountryRecord&) const = default;
};

struct SettlementCountry {
  PlanetSettlementId settlement;
  CountryId country;

  bool operator==(const SettlementCountry&) const = default;
};

constexpr auto schema_of(schema::Of<SettlementCountry>) {
  using Self = SettlementCountry;
  return schema::record("SettlementCountry", QM_FIELD(settlement), QM_FIELD(country));
}

/// The lower id first.
using CountryPair = std::array<CountryId, 2>;

/// The border between two countries. A coast is no border.
struct PlanetCountryBoundary {
  CountryPair countries;
  std::vector<std::vector<planet::GeodeticCoord>> polylines;  ///< two points for each shared tile edge

  bool operator==(const PlanetCountryBoundary&) const = default;
};

/// Two countries that touch, and along how many tile edges.
struct PlanetCountryNeighbor {
  CountryPair countries;
  std::uint32_t shared_edges = 0;

  bool operator==(const PlanetCountryNeighbor&) const = default;
};

/// A world's countries, and which of them holds each settlement and each tile.
struct PlanetCountryRegistry {
  std::vector<PlanetCountryRecord> countries;           ///< by id
  std::vector<SettlementCountry> settlement_countries;  ///< by settlement
  PlanetCountryField field;
  std::vector<PlanetCountryBoundary> boundaries;  ///< by pair
  std::vector<PlanetCountryNeighbor> neighbors;   ///< by pair
  std::uint64_t seed = 0;

  static PlanetCountryRegistry generate(std::uint64_t seed, std::span<const PlanetSettlementRecord> settlements);

  std::optional<CountryId> country_of_settlement(PlanetSettlementId id) const;

  /// Null for an unknown id.
  const PlanetCountryRecord* country(CountryId id) const;

  /// The record of the settlement's country, or null.
  const PlanetCountryRecord* country_holding(PlanetSettlementId id) const;

  bool operator==(const PlanetCountryRegistry&) const = default;
};

}  // namespace engine::worldgen
