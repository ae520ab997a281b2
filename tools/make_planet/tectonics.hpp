#pragma once

#include "globe.hpp"
#include "planetgen/archive.hpp"

namespace make_planet {

/// What the plates make of one cell.
struct Crust {
  std::uint16_t plate_id = 0;
  double continental = 0.0;  ///< 0 amid oceanic plates, 1 amid continental ones
  double collision = 0.0;    ///< up to 1 along an edge where plates meet head on
  double rifting = 0.0;      ///< up to 1 along an edge where they part
};

struct Tectonics {
  std::vector<planetgen::PlateRecord> plates;
  std::vector<Crust> crust;
};

Tectonics make_tectonics();

}  // namespace make_planet
