#pragma once

#include <string>

#include "contracts/contract.hpp"

// The public equations of the market. Validation repeats them on saved contracts, so each is evaluated in single
// precision and in one fixed order.
namespace engine::contracts {

/// The distance along the sphere, or infinity if either position is no place on it.
float planet_distance_m(const planet::PlanetFixedPosition& a, const planet::PlanetFixedPosition& b);

inline float planet_distance_km(const planet::PlanetFixedPosition& a, const planet::PlanetFixedPosition& b) {
  return planet_distance_m(a, b) / 1'000.0f;
}

RewardBreakdown reward_breakdown(ContractKind kind, float distance_km, float cargo_mass_kg,
                                 matter::CargoHandling handling, float access_difficulty);

float soft_deadline_s(ContractKind kind, float distance_km, matter::CargoHandling handling);

/// From 0 to 1, by the kind of site and how cold or hot it is there.
float site_access_difficulty(const ContractLocation& location);
float route_access_difficulty(const ContractLocation& pickup, const ContractLocation& destination);

/// "15m" or "1h 05m", counting every started minute.
std::string format_duration(float seconds);

}  // namespace engine::contracts
