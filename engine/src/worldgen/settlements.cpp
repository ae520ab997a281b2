/*
 * Holds the settlements and facilities of a world and answers lookups by id and by kind. The
 * constructor builds the indexes once, and the lookups only read them. The indexes store places in
 * the vectors and not pointers, so they still hold in a copy of the registry.
 */
#include "worldgen/settlements.hpp"

#include <algorithm>

#include "support/functional.hpp"

namespace engine::worldgen {

PlanetSettlementRegistry::PlanetSettlementRegistry(std::vector<PlanetSettlementRecord> settlements,
                                                   std::vector<PlanetFacilityRecord> facilities, std::uint64_t seed)
    : settlements_(std::move(settlements)), facilities_(std::move(facilities)), seed_(seed) {
  // The loops read the members, since the moves above have taken the parameters' contents.
  for (std::size_t place = 0; place < settlements_.size(); ++place) {
    // If an id occurs twice, the first record keeps it.
    settlement_places_.try_emplace(settlements_[place].id, place);
  }
  for (std::size_t place = 0; place < facilities_.size(); ++place) {
    facility_places_.try_emplace(facilities_[place].id, place);
    facilities_by_kind_[std::to_underlying(facilities_[place].kind)].push_back(place);
  }
}

const PlanetSettlementRecord* PlanetSettlementRegistry::settlement(PlanetSettlementId id) const {
  const std::size_t* place = find_value(settlement_places_, id);
  return place ? &settlements_[*place] : nullptr;
}

const PlanetFacilityRecord* PlanetSettlementRegistry::facility(PlanetFacilityId id) const {
  const std::size_t* place = find_value(facility_places_, id);
  return place ? &facilities_[*place] : nullptr;
}

std::span<const std::size_t> PlanetSettlementRegistry::facilities_of_kind(FacilityKind kind) const {
  return facilities_by_kind_[std::to_underlying(kind)];
}

bool PlanetSettlementRegistry::has_facility(const PlanetSettlementRecord& settlement, FacilityKind kind) const {
  return std::ranges::any_of(settlement.facility_ids, [&](PlanetFacilityId id) {
    // An id that the registry does not know counts as no facility.
    const PlanetFacilityRecord* found = facility(id);
    return found && found->kind == kind;
  });
}

}  // namespace engine::worldgen
