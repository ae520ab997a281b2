#pragma once

#include "worldgen/city/compiled_city.hpp"

namespace engine::worldgen {

/// Half the width and depth of the part of a parcel that may be built on.
glm::vec2 built_half_size(const PlanetCityParcel& parcel);

/// Half the width and depth of the ground that a facility takes.
glm::vec2 facility_half_footprint(FacilityKind kind);

/// Puts a building and its box on each ordinary parcel of the city, and then on each facility.
void add_buildings(CompiledPlanetCity& city, const PlanetSettlementRecord& settlement);

/// Puts a light on either side of the middle of every second street.
void add_street_lights(CompiledPlanetCity& city);

}  // namespace engine::worldgen
