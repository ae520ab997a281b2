#pragma once

#include <cstdint>
#include <string>

#include "contracts/errors.hpp"
#include "matter/cargo_handling.hpp"
#include "matter/substance.hpp"
#include "planet/coordinates.hpp"
#include "support/schema.hpp"
#include "worldgen/ids.hpp"

namespace engine::contracts {

enum class ContractKind : std::uint8_t { Freight, Medical, Fuel, MarineSupply, Salvage };

constexpr auto schema_of(schema::Of<ContractKind>) {
  return schema::enumeration("freight", "medical", "fuel", "marine_supply", "salvage");
}

enum class ContractStatus : std::uint8_t { Available, ToPickup, ToDestination, Completed, Expired };

constexpr auto schema_of(schema::Of<ContractStatus>) {
  return schema::enumeration("available", "to_pickup", "to_destination", "completed", "expired");
}

enum class ContractSiteKind : std::uint8_t { Depot, Clinic, FuelTerminal, Harbor, Outpost, SalvageSite };

constexpr auto schema_of(schema::Of<ContractSiteKind>) {
  return schema::enumeration("depot", "clinic", "fuel_terminal", "harbor", "outpost", "salvage_site");
}

enum class RouteClass : std::uint8_t { Local, Regional, LongHaul, Expedition };

constexpr auto schema_of(schema::Of<RouteClass>) {
  return schema::enumeration("local", "regional", "long_haul", "expedition");
}

/// A facility as one end of a contract.
struct ContractLocation {
  worldgen::PlanetFacilityId facility_id;
  worldgen::PlanetSettlementId settlement_id;
  std::string name;
  planet::PlanetFixedPosition position;
  ContractSiteKind kind = ContractSiteKind::Depot;

  bool operator==(const ContractLocation&) const = default;
};

constexpr auto schema_of(schema::Of<ContractLocation>) {
  using Self = ContractLocation;
  return schema::record("ContractLocation", QM_FIELD(facility_id), QM_FIELD(settlement_id), QM_FIELD(name),
                        QM_FIELD(position), QM_FIELD(kind));
}

/// What a reward is paid for.
struct RewardBreakdown {
  std::uint64_t mobilization_credits = 0;
  std::uint64_t distance_credits = 0;
  std::uint64_t payload_credits = 0;
  std::uint64_t handling_credits = 0;
  std::uint64_t access_credits = 0;
  std::uint64_t urgency_credits = 0;

  std::uint64_t total_credits() const;

  bool operator==(const RewardBreakdown&) const = default;
};

constexpr auto schema_of(schema::Of<RewardBreakdown>) {
  using Self = RewardBreakdown;
  return schema::record("RewardBreakdown", QM_FIELD(mobilization_credits), QM_FIELD(distance_credits),
                        QM_FIELD(payload_credits), QM_FIELD(handling_credits), QM_FIELD(access_credits),
                        QM_FIELD(urgency_credits));
}

/// An offer to carry a cargo from one site to another. Only its status, its three running timers and what was paid
/// change once it is generated.
struct Contract {
  std::string id;
  ContractKind kind = ContractKind::Freight;
  std::string title;
  std::string summary;
  std::string cargo_name;
  matter::Substance cargo_substance = matter::Substance::PackagedCargo;
  float cargo_mass_kg = 0.0f;
  std::uint64_t reward_credits = 0;
  RewardBreakdown reward_breakdown;
  RouteClass route_class = RouteClass::Local;
  matter::CargoHandling cargo_handling = matter::CargoHandling::UnitLoad;
  float access_difficulty = 0.0f;  ///< 0 to 1
  float soft_deadline_s = 0.0f;    ///< after this much active time the payout starts to fall
  float elapsed_active_s = 0.0f;   ///< since it was claimed
  std::uint64_t paid_credits = 0;
  float offer_lifetime_s = 0.0f;
  float offer_age_s = 0.0f;
  float respawn_delay_s = 0.0f;  ///< from its end to its replacement
  float respawn_remaining_s = 0.0f;
  float distance_km = 0.0f;
  ContractLocation pickup;
  ContractLocation destination;
  ContractStatus status = ContractStatus::Available;

  /// The number that it was generated from, read from the end of its id.
  ValidationResult<std::uint64_t> generator_sequence() const;

  /// The share of the reward that a delivery now would earn: all until the deadline, half from twice the deadline.
  float payout_factor() const;
  std::uint64_t current_payout_credits() const;

  /// Whether the generator and the market could have produced it in the world of that seed.
  ValidationResult<> validate(std::uint64_t seed) const;

  bool operator==(const Contract&) const = default;
};

constexpr auto schema_of(schema::Of<Contract>) {
  using Self = Contract;
  return schema::record("Contract", QM_FIELD(id), QM_FIELD(kind), QM_FIELD(title), QM_FIELD(summary),
                        QM_FIELD(cargo_name), QM_FIELD(cargo_substance), QM_FIELD(cargo_mass_kg),
                        QM_FIELD(reward_credits), QM_FIELD(reward_breakdown).or_default(),
                        QM_FIELD(route_class).or_default(), QM_FIELD(cargo_handling).or_default(),
                        QM_FIELD(access_difficulty).or_default(), QM_FIELD(soft_deadline_s).or_default(),
                        QM_FIELD(elapsed_active_s).or_default(), QM_FIELD(paid_credits).or_default(),
                        QM_FIELD(offer_lifetime_s).or_default(), QM_FIELD(offer_age_s).or_default(),
                        QM_FIELD(respawn_delay_s).or_default(), QM_FIELD(respawn_remaining_s).or_default(),
                        QM_FIELD(distance_km), QM_FIELD(pickup), QM_FIELD(destination), QM_FIELD(status));
}

}  // namespace engine::contracts
