#pragma once

#include <vector>

#include "parts/cell.hpp"

namespace engine::systems {

/// For a wheel or a track on a turning shaft.
struct WheelDrive {
  parts::Cell block_coord;
  float drive_torque_nm = 0.0f;
  float angular_speed_rad_s = 0.0f;
  float steering = 0.0f;
  bool brake = false;

  bool operator==(const WheelDrive&) const = default;
};

/// For a propeller, a rotor or a water jet on a turning shaft.
struct PropulsorDrive {
  parts::Cell block_coord;
  float shaft_power_w = 0.0f;
  float angular_speed_rad_s = 0.0f;
  float control = 0.0f;  ///< -1 to 1

  bool operator==(const PropulsorDrive&) const = default;
};

/// For a control surface or a rudder.
struct SurfaceControl {
  parts::Cell block_coord;
  float deflection = 0.0f;  ///< -1 to 1

  bool operator==(const SurfaceControl&) const = default;
};

/// What the systems ask of the physics for one tick. Each list is in `CellOrder` of the anchors.
struct SystemsTickOutput {
  std::vector<WheelDrive> wheel_drives;
  std::vector<PropulsorDrive> propulsor_drives;
  std::vector<SurfaceControl> surface_controls;

  bool operator==(const SystemsTickOutput&) const = default;
};

}  // namespace engine::systems
