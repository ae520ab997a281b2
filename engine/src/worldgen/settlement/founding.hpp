#pragma once

#include "worldgen/settlement/sites.hpp"
#include "worldgen/settlements.hpp"

namespace engine::worldgen {

/// A new settlement with the records behind its `facility_ids`.
struct FoundedSettlement {
  PlanetSettlementRecord record;
  std::vector<PlanetFacilityRecord> facilities;
};

/// The settlement that grows on a site. Its id depends on the seed and the position alone.
FoundedSettlement found_settlement(std::uint64_t seed, const SiteCandidate& site);

}  // namespace engine::worldgen
