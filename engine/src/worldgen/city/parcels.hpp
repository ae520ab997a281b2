#pragma once

#include <span>
#include <vector>

#include "worldgen/city/gateways.hpp"

namespace engine::worldgen {

/// The plots of a jittered grid that no street or facility of the city crowds, and then the engineering parcel, which
/// lies outside the city on the side with the least traffic. They are not yet set on the ground.
std::vector<PlanetCityParcel> lay_out_parcels(const CityPlan& plan, const CompiledPlanetCity& city,
                                              std::span<const TransportApproach> approaches);

}  // namespace engine::worldgen
