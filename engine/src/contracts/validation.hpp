#pragma once

#include "contracts/contract.hpp"
#include "worldgen/settlements.hpp"

namespace engine::contracts {

/// `Contract::validate` against the facilities of this world. Texts need only be bounded: nothing is generated again.
ValidationResult<> validate_contract(const Contract& contract, const worldgen::PlanetSettlementRegistry& world);

}  // namespace engine::contracts
