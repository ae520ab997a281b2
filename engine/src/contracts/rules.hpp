#pragma once

#include <span>
#include <string_view>

#include "contracts/contract.hpp"
#include "worldgen/settlements.hpp"

// The tables that the generator draws from and that validation holds a contract against.
namespace engine::contracts {

/// Both ends included.
struct Interval {
  float min;
  float max;

  /// False for NaN.
  bool contains(float value) const { return value >= min && value <= max; }
  float at(float fraction) const { return min + (max - min) * fraction; }
};

inline constexpr Interval offer_lifetimes_s{1'800.0f, 4'500.0f};
inline constexpr Interval respawn_delays_s{120.0f, 480.0f};

struct Cargo {
  std::string_view name;
  matter::Substance substance;
  matter::CargoHandling handling;
};

/// What all contracts of one kind have in common.
struct FamilyRules {
  std::string_view id_prefix;
  std::string_view title_label;
  ContractSiteKind pickup;
  ContractSiteKind destination;
  std::span<const Cargo> cargoes;
  Interval mass_kg;
};

const FamilyRules& rules_of(ContractKind kind);

/// What all sites of one kind have in common.
struct SiteRules {
  std::string_view label;
  std::string_view diagnostic_name;
  worldgen::FacilityKind facility;
  float base_difficulty;
};

const SiteRules& rules_of(ContractSiteKind kind);

/// The distances that a route of this class may have.
Interval distances_km(RouteClass route_class);

}  // namespace engine::contracts
