#pragma once

#include "worldgen/settlements.hpp"

namespace engine::worldgen {

/// The settlement's next facility, on the ground around it that suits that kind best. Each stands a little further out
/// than those already among its `facility_ids`.
PlanetFacilityRecord place_facility(const PlanetSettlementRecord& settlement, FacilityKind kind);

}  // namespace engine::worldgen
