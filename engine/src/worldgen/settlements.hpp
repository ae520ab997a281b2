#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "planet/coordinates.hpp"
#include "worldgen/ids.hpp"

namespace engine::worldgen {

struct PlanetSocietyRegistry;

enum class SettlementKind : std::uint8_t { Metropolis, City, Town, SmallTown, Port, Highland, Village };

constexpr auto schema_of(schema::Of<SettlementKind>) {
  return schema::enumeration("Metropolis", "City", "Town", "SmallTown", "Port", "Highland", "Village");
}

enum class FacilityKind : std::uint8_t { Workshop, Depot, Clinic, FuelTerminal, Harbor, Airfield, Mine, Sawmill };

constexpr auto schema_of(schema::Of<FacilityKind>) {
  return schema::enumeration("Workshop", "Depot", "Clinic", "FuelTerminal", "Harbor", "Airfield", "Mine", "Sawmill");
}

inline constexpr std::size_t facility_kind_count = 8;

/// A place where people live. Its streets and buildings are compiled only when someone comes near.
struct PlanetSettlementRecord {
  std::optional<CountryId> country;            ///< empty as generated: the country registry knows it
  std::string name;                            ///< not unique
  std::vector<PlanetFacilityId> facility_ids;  ///< by ascending kind
  PlanetSettlementId id;
  std::uint64_t name_seed = 0;
  planet::GeodeticCoord position;  ///< on the ground
  std::uint32_t population = 1;
  SettlementKind kind = SettlementKind::Village;

  bool operator==(const PlanetSettlementRecord&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetSettlementRecord>) {
  using Self = PlanetSettlementRecord;
  return schema::record("PlanetSettlementRecord", QM_FIELD(country), QM_FIELD(name), QM_FIELD(facility_ids),
                        QM_FIELD(id), QM_FIELD(name_seed), QM_FIELD(position), QM_FIELD(population), QM_FIELD(kind));
}

/// A place at a settlement that contracts, bases and ferries refer to.
struct PlanetFacilityRecord {
  PlanetFacilityId id;
  PlanetSettlementId settlement;
  planet::GeodeticCoord position;  ///< on the ground
  FacilityKind kind = FacilityKind::Workshop;

  bool operator==(const PlanetFacilityRecord&) const = default;
};

constexpr auto schema_of(schema::Of<PlanetFacilityRecord>) {
  using Self = PlanetFacilityRecord;
  return schema::record("PlanetFacilityRecord", QM_FIELD(id), QM_FIELD(settlement), QM_FIELD(position), QM_FIELD(kind));
}

/// A world's settlements from south to north, and their facilities in the same order.
class PlanetSettlementRegistry {
 public:
  PlanetSettlementRegistry() = default;
  PlanetSettlementRegistry(std::vector<PlanetSettlementRecord> settlements,
                           std::vector<PlanetFacilityRecord> facilities, std::uint64_t seed);

  /// Builds `count` settlements on the best sites of the planet.
  static PlanetSettlementRegistry generate_from_society(std::uint64_t seed, std::size_t count,
                                                        const PlanetSocietyRegistry& society);

  const std::vector<PlanetSettlementRecord>& settlements() const { return settlements_; }
  const std::vector<PlanetFacilityRecord>& facilities() const { return facilities_; }
  std::uint64_t seed() const { return seed_; }

  /// Null for an unknown id.
  const PlanetSettlementRecord* settlement(PlanetSettlementId id) const;
  const PlanetFacilityRecord* facility(PlanetFacilityId id) const;

  /// Their places in `facilities()`, ascending.
  std::span<const std::size_t> facilities_of_kind(FacilityKind kind) const;

  bool has_facility(const PlanetSettlementRecord& settlement, FacilityKind kind) const;

  bool operator==(const PlanetSettlementRegistry&) const = default;

 private:
  std::vector<PlanetSettlementRecord> settlements_;
  std::vector<PlanetFacilityRecord> facilities_;
  std::uint64_t seed_ = 0;

  std::unordered_map<PlanetSettlementId, std::size_t> settlement_places_;
  std::unordered_map<PlanetFacilityId, std::size_t> facility_places_;
  std::array<std::vector<std::size_t>, facility_kind_count> facilities_by_kind_;
};

}  // namespace engine::worldgen
