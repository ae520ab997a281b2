#pragma once

#include "worldgen/countries.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen::transport {

/// A link that has been decided on.
struct ChosenLink {
  const PlanetSettlementRecord& a;  ///< the one with the lower id
  const PlanetSettlementRecord& b;
  double demand;
};

/// A road where the ground allows one, else a ferry between two harbours, else an air link.
PlanetTransportLink realize_link(const ChosenLink& chosen, const PlanetSettlementRegistry& settlements,
                                 const PlanetCountryRegistry& countries);

}  // namespace engine::worldgen::transport
