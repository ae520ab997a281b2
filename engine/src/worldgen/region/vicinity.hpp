#pragma once

#include "planet/coordinates.hpp"
#include "worldgen/transport/registry.hpp"

namespace engine::worldgen {

/// The places within some great-circle distance of a centre.
struct Vicinity {
  planet::GeodeticCoord centre;
  double radius_m = 0.0;

  Vicinity widened_by(double margin_m) const { return {centre, radius_m + margin_m}; }

  /// False for a coordinate that is no place.
  bool holds(const planet::GeodeticCoord& place) const;

  /// Whether it holds a point of the link's polyline.
  bool meets(const PlanetTransportLink& link) const;

  /// Rules out most links at a glance: each lies within the cap that its length draws around either of its ends.
  bool may_meet(const PlanetTransportLink& link) const;
};

}  // namespace engine::worldgen
