#pragma once

#include <string>
#include <variant>

#include "worldgen/city/compiled_city.hpp"
#include "worldgen/inhabited.hpp"

namespace engine::worldgen {

/// What a city needs to know of the world around it.
struct CityCompileInputs {
  const PlanetSettlementRegistry& settlements;
  const PlanetTransportRegistry& transport;
  const PlanetCountryRegistry& countries;

  static CityCompileInputs of(const PlanetInhabitedRegistry& world) {
    return {world.settlements, world.transport, world.countries};
  }
};

struct MissingFacility {
  PlanetFacilityId id;
};

/// A facility that belongs to another settlement.
struct ForeignFacility {
  PlanetFacilityId id;
};

using PlanetCityCompileError = std::variant<planet::CoordinateError, MissingFacility, ForeignFacility>;

std::string describe(const PlanetCityCompileError& error);

/// The settlement's city in its own tangent frame. The same inputs give the same bits on any thread.
Result<CompiledPlanetCity, PlanetCityCompileError> compile_planet_city(const PlanetSettlementRecord& settlement,
                                                                       const CityCompileInputs& inputs);

}  // namespace engine::worldgen
