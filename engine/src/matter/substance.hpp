#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "support/schema.hpp"

namespace engine::matter {

/// Whatever pipes and reservoirs carry. Amounts are cubic metres, except that shaft power is counted in joules.
enum class Substance : std::uint8_t {
  MechanicalPower,
  Diesel,
  JetFuel,
  Air,
  Exhaust,
  FreshWater,
  SeaWater,
  Coolant,
  Oil,
  FireSuppressant,
  Grain,
  Coal,
  Sand,
  PackagedCargo,
  MedicalSupplies,
  ScrapMetal,
};

constexpr auto schema_of(schema::Of<Substance>) {
  return schema::enumeration("MechanicalPower", "Diesel", "JetFuel", "Air", "Exhaust", "FreshWater", "SeaWater",
                             "Coolant", "Oil", "FireSuppressant", "Grain", "Coal", "Sand", "PackagedCargo",
                             "MedicalSupplies", "ScrapMetal");
}

inline constexpr std::size_t substance_count = schema::values_of<Substance>.size();

constexpr float density_kg_m3(Substance substance) {
  constexpr std::array<float, substance_count> densities{0.0f,    832.0f,  804.0f, 1.225f,  1.15f,  1000.0f,
                                                         1025.0f, 1070.0f, 870.0f, 1100.0f, 750.0f, 850.0f,
                                                         1600.0f, 480.0f,  320.0f, 1200.0f};
  return densities[std::to_underlying(substance)];
}

/// The substance that part packages spell exactly so: "jet_fuel".
std::optional<Substance> substance_from_package_name(std::string_view name);

}  // namespace engine::matter
