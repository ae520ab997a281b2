#pragma once

#include <glm/vec2.hpp>

namespace engine::atmosphere {

/// A surface and the air just above it.
struct BulkExchangeInput {
  double surface_temperature_k = 0.0;
  double air_temperature_k = 0.0;
  double pressure_pa = 0.0;
  double specific_humidity = 0.0;
  glm::vec2 wind_m_s;
  double moisture_availability = 0.0;  ///< 0 for dry ground, 1 for open water
  bool ice_surface = false;
};

/// What eddies carry from the surface up into the air.
struct BulkExchangeFluxes {
  double sensible_heat_w_m2 = 0.0;
  double latent_heat_w_m2 = 0.0;
  double evaporation_kg_m2_s = 0.0;  ///< negative for dew
  glm::vec2 stress_n_m2;             ///< on the surface, along the wind
};

BulkExchangeFluxes bulk_surface_exchange(const BulkExchangeInput& input);

}  // namespace engine::atmosphere
