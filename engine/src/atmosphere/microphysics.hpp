#pragma once

#include "atmosphere/state.hpp"

namespace engine::atmosphere {

/// The air of one cell, with its water in kg per kg of air.
struct MicrophysicsParcel {
  float temperature_k = 0.0f;
  float pressure_pa = 0.0f;
  float vapour = 0.0f;
  float cloud_liquid = 0.0f;
  float rain = 0.0f;
  float cloud_ice = 0.0f;
  float snow = 0.0f;
};

/// The water that each process moved in one step, in kg per kg of air.
struct MicrophysicsTendencies {
  float condensation = 0.0f;
  float deposition = 0.0f;
  float evaporation = 0.0f;
  float sublimation = 0.0f;
  float freezing = 0.0f;
  float melting = 0.0f;
  float rain_out = 0.0f;
  float snow_out = 0.0f;
  float latent_heating = 0.0f;  ///< J/kg
};

/// The constants of the cloud scheme, with the values that every patch uses.
struct MicrophysicsParameters {
  float heat_capacity_j_kg_k = 1004.0f;
  float latent_heat_vaporization_j_kg = 2'500'000.0f;
  float latent_heat_fusion_j_kg = 334'000.0f;
  float freezing_temperature_k = 273.15f;
  float min_temperature_k = 180.0f;
  float max_temperature_k = 330.0f;
  float cloud_liquid_threshold = 0.0005f;  ///< more than this turns into rain
  float cloud_ice_threshold = 0.0002f;     ///< more than this turns into snow
  float condensate_cap = static_cast<float>(max_condensate);
  float rain_formation_rate_per_s = 0.0015f;
  float snow_formation_rate_per_s = 0.0008f;
  float rain_evaporation_rate_per_s = 0.08f;
  float snow_sublimation_rate_per_s = 0.025f;
  float phase_change_rate_per_s = 0.08f;
  float rain_fall_rate_per_s = 0.018f;
  float snow_fall_rate_per_s = 0.006f;
};

/// Turns a parcel's water between vapour, cloud, rain, ice and snow for one step, and lets some of it fall out.
MicrophysicsTendencies step_microphysics(MicrophysicsParcel& parcel, float dt_s,
                                         const MicrophysicsParameters& parameters);

}  // namespace engine::atmosphere
