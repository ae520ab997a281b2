#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "atmosphere/solar.hpp"

namespace engine::atmosphere {

/// What the dynamics works on in one step. It is made anew in every step and kept only for its storage, by the thread
/// that runs the step rather than by every patch, so that a step allocates nothing.
struct FluxBuffers {
  std::vector<double> requested_kg;           ///< by edge, then layer: positive from the edge's first column
  std::vector<double> granted_share;          ///< by cell: what the limiter lets its outflows keep
  std::vector<double> sea_level_pressure_pa;  ///< by column
  std::vector<double> density_kg_m3;          ///< by cell
  std::vector<double> column_total_kg;        ///< by column: its part of a total, before the total is summed up
  std::vector<double> column_water_kg;
};

/// What the dynamics keeps between the steps of a patch: what follows from the grid and the configuration alone. A step
/// checks it against those first, so a patch whose grid changed only pays for working it out again.
struct DynamicsWorkspace {
  /// Each column's edges, in the order of the grid's edge list: those of column c are `edge_index[first_edge[c]]` up
  /// to `edge_index[first_edge[c + 1]]`. So a column can gather what its edges bring in the order that a pass over the
  /// edges would have added it, and the columns can be worked on side by side.
  std::vector<std::size_t> first_edge;
  std::vector<std::size_t> edge_index;
  std::vector<std::size_t> edge_ends;  ///< the key: both columns of every edge, in order

  std::vector<double> to_sea_level;      ///< by column: the factor from surface to sea-level pressure
  std::vector<glm::dvec2> turn;          ///< by column: cosine and sine of the Coriolis turn in one step
  std::vector<double> elevation_key_m;   ///< what `to_sea_level` was worked out from
  std::vector<double> latitude_key_rad;  ///< what `turn` was worked out from, with these two
  double rotation_key_rad_s = 0.0;
  std::uint64_t step_key_ns = 0;

  FluxBuffers flux;  ///< empty between steps
};

/// What the surface exchange keeps between the steps of a patch: each column's place under the sun, with the
/// coordinates it was worked out from.
struct SurfaceWorkspace {
  std::vector<SolarPlace> solar_places;
  std::vector<planet::GeodeticCoord> places_of;
};

/// Not part of a patch's weather, nor of its saved form: what its steps keep for the next.
struct StepWorkspace {
  DynamicsWorkspace dynamics;
  SurfaceWorkspace surface;
};

}  // namespace engine::atmosphere
