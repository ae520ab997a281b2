#pragma once

namespace engine::vehicle {

/// What vehicles, characters and waves fall with. The atmosphere has a gravity of its own.
inline constexpr float gravity_m_s2 = 24.0f;

inline constexpr float tick_s = 0.02f;
inline constexpr float water_density_kg_m3 = 1025.0f;
inline constexpr float standard_air_density_kg_m3 = 1.225f;

}  // namespace engine::vehicle
