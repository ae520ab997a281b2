#pragma once

#include "worldgen/countries.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen::transport {

/// Plans and lays out the network that joins all the settlements, and logs how long each stage took.
PlanetTransportRegistry compile_planet_transport(const PlanetSettlementRegistry& settlements,
                                                 const PlanetCountryRegistry& countries);

}  // namespace engine::worldgen::transport
