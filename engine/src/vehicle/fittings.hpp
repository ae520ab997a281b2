#pragma once

#include <cstdint>

#include "vehicle/block_layout.hpp"

// The parts that push a vehicle along or steer it, in the assembly frame. `block` is the part's anchor.
namespace engine::vehicle {

struct WheelDefinition {
  static WheelDefinition of(const ResolvedBlock& block, std::uint32_t body);

  Cell block;
  std::uint32_t body = 0;
  glm::vec3 axle;
  Cell axle_cell;  ///< just outside the middle of its inner face
  float contact_radius_m = 0.0f;
  float contact_width_m = 0.0f;
};

enum class PropulsorKind : std::uint8_t { Propeller, FluidJet, AirPropeller, Rotor, TailRotor };

struct PropulsorDefinition {
  static PropulsorDefinition of(const ResolvedBlock& block, std::uint32_t body);

  Cell block;
  std::uint32_t body = 0;
  glm::vec3 axis;  ///< of the thrust
  float disk_area_m2 = 0.0f;
  PropulsorKind kind = PropulsorKind::Propeller;
  bool water = false;  ///< works under water only, and otherwise in air only
};

/// A wing, a flap or a rudder.
struct ControlSurfaceDefinition {
  static ControlSurfaceDefinition of(const ResolvedBlock& block, std::uint32_t body);

  Cell block;
  std::uint32_t body = 0;
  glm::vec3 chord_axis;
  glm::vec3 span_axis;  ///< zero for a wing that points straight up or down
  float surface_area_m2 = 0.0f;
  bool water = false;
};

constexpr bool is_control_surface(parts::Adapter adapter) {
  return adapter == parts::Adapter::Wing || adapter == parts::Adapter::ControlSurface ||
         adapter == parts::Adapter::Rudder;
}

}  // namespace engine::vehicle
