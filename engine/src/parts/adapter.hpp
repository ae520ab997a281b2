/*
 * Names the part behaviours that the simulation tells apart, gives each its text form, and sorts
 * some of them into groups through stateless constexpr predicates. The enumerators and the names
 * in schema_of are paired by position alone, so both lists have to change together. No adapter is
 * in two groups, and many, such as Battery, are in none. A new adapter joins a group only when it
 * is added to that predicate.
 */
#pragma once

#include <cstdint>

#include "support/schema.hpp"

namespace engine::parts {

/// The simulation adapters that have a behaviour or a rule. A manifest may name any text; the rest are `Other`.
enum class Adapter : std::uint8_t {
  // Stands first, so that zero and a value-initialised Adapter mean no special behaviour.
  Other,
  AirIntake,
  AirPropeller,
  Altimeter,
  BallastTank,
  Battery,
  Beacon,
  BooleanLogic,
  BulkHopper,
  Clutch,
  Compass,
  Connector,
  ControlSurface,
  ElectricMotor,
  ElectricalRelay,
  Engine,
  Exhaust,
  FluidJet,
  FluidPipe,
  FluidPump,
  FluidValve,
  FuelTank,
  Gearbox,
  Generator,
  Gps,
  Hinge,
  Light,
  NumericLogic,
  PidController,
  PilotSeat,
  PowerPipe,
  PoweredHinge,
  PoweredSlider,
  PressureSensor,
  Propeller,
  PushButton,
  Radiator,
  ReservoirPort,
  ReservoirVolume,
  Rotor,
  Rudder,
  Seat,
  Slider,
  SpeedSensor,
  Spring,
  SteeringLever,
  TailRotor,
  TemperatureSensor,
  ThrottleLever,
  ToggleSwitch,
  TorqueSensor,
  Track,
  Wheel,
  WheelLarge,
  Wing
};

// There are 55 names for 55 enumerators, from Other to Wing. A name inserted in one list alone
// would shift all the later ones onto the wrong adapter.
constexpr auto schema_of(schema::Of<Adapter>) {
  // These strings are the outside form of the values, so their exact spelling matters:
  // PidController is "pidcontroller", in one word.
  return schema::enumeration("other", "air_intake", "air_propeller", "altimeter", "ballast_tank", "battery", "beacon",
                             "boolean_logic", "bulk_hopper", "clutch", "compass", "connector", "control_surface",
                             "electric_motor", "electrical_relay", "engine", "exhaust", "fluid_jet", "fluid_pipe",
                             "fluid_pump", "fluid_valve", "fuel_tank", "gearbox", "generator", "gps", "hinge", "light",
                             "numeric_logic", "pidcontroller", "pilot_seat", "power_pipe", "powered_hinge",
                             "powered_slider", "pressure_sensor", "propeller", "push_button", "radiator",
                             "reservoir_port", "reservoir_volume", "rotor", "rudder", "seat", "slider", "speed_sensor",
                             "spring", "steering_lever", "tail_rotor", "temperature_sensor", "throttle_lever",
                             "toggle_switch", "torque_sensor", "track", "wheel", "wheel_large", "wing");
}

/// A joint belongs to no rigid body: it splits a vehicle into bodies and holds them together.
constexpr bool is_joint(Adapter adapter) {
  using enum Adapter;
  return adapter == Connector || adapter == Hinge || adapter == PoweredHinge || adapter == Slider ||
         adapter == PoweredSlider || adapter == Spring;
}

// Only the conduits count; FluidPump and FluidValve do not.
constexpr bool is_pipe(Adapter adapter) { return adapter == Adapter::FluidPipe || adapter == Adapter::PowerPipe; }

constexpr bool is_seat(Adapter adapter) { return adapter == Adapter::Seat || adapter == Adapter::PilotSeat; }

/// Whatever rolls on the ground, tracks included.
constexpr bool is_wheel(Adapter adapter) {
  // The same three adapters must have a contact patch in validate_adapter_interface.
  return adapter == Adapter::Wheel || adapter == Adapter::WheelLarge || adapter == Adapter::Track;
}

constexpr bool is_propulsor(Adapter adapter) {
  using enum Adapter;
  // Covers what pushes the vehicle through water or air. Engine and ElectricMotor are not among
  // them.
  return adapter == Propeller || adapter == FluidJet || adapter == AirPropeller || adapter == Rotor ||
         adapter == TailRotor;
}

/// A sensor that measures the world around the vehicle.
constexpr bool is_sensor(Adapter adapter) {
  using enum Adapter;
  // TorqueSensor is left out, as it sits between two shafts of the vehicle itself.
  return adapter == Gps || adapter == Compass || adapter == Altimeter || adapter == SpeedSensor ||
         adapter == PressureSensor || adapter == TemperatureSensor;
}

}  // namespace engine::parts
