/*
 * Gives each kind of generated thing its own 64-bit id type, with ordering, a schema and a hash,
 * so that ids of different kinds cannot be mixed. The tag types need only be declared, since an
 * `Id` holds no `Thing`.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

#include "support/schema.hpp"

namespace engine::worldgen {

/// The hash that names a generated thing. It is stored as a plain number.
template <class Thing>
struct Id {
  std::uint64_t value = 0;

  auto operator<=>(const Id&) const = default;
};

template <class Thing>
constexpr auto schema_of(schema::Of<Id<Thing>>) {
  return schema::wrapper("Id", &Id<Thing>::value);
}

using PlanetSettlementId = Id<struct PlanetSettlementRecord>;
using PlanetFacilityId = Id<struct PlanetFacilityRecord>;
using CountryId = Id<struct PlanetCountryRecord>;
using PlanetTransportLinkId = Id<struct PlanetTransportLink>;
using PlanetTransportCrossingId = Id<struct PlanetTransportCrossing>;

}  // namespace engine::worldgen

template <class Thing>
struct std::hash<engine::worldgen::Id<Thing>> {
  // The value is a hash already, so it is not mixed again.
  std::size_t operator()(engine::worldgen::Id<Thing> id) const { return id.value; }
};
