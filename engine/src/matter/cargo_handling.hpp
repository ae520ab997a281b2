#pragma once

#include "support/schema.hpp"

namespace engine::matter {

/// How a consignment gets on board.
enum class CargoHandling { UnitLoad, LooseBulk, PumpedLiquid };

constexpr auto schema_of(schema::Of<CargoHandling>) {
  return schema::enumeration("unit_load", "loose_bulk", "pumped_liquid");
}

}  // namespace engine::matter
