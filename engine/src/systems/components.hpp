/*
 * Defines the state records of devices as plain comparable values, gathered in one variant so that
 * a component list can hold them side by side. Beside each type stands a schema_of overload that
 * describes its fields or names for generic code. A change to a type therefore has to be made in
 * its schema as well, because nothing here derives one from the other.
 */
#pragma once

#include <optional>
#include <variant>

#include "matter/content.hpp"
#include "parts/definition.hpp"
#include "support/schema.hpp"

// The states of the devices that remember something from one tick to the next.
namespace engine::systems {

/// A fuel tank or a ballast tank.
struct Tank {
  matter::Substance substance = matter::Substance::Diesel;
  float stored_m3 = 0.0f;
  float capacity_m3 = 0.0f;

  bool operator==(const Tank&) const = default;
};

constexpr auto schema_of(schema::Of<Tank>) {
  using Self = Tank;
  // QM_FIELD relies on the local alias Self to know the struct, so the alias must stay although
  // nothing else here uses it.
  return schema::record("Tank", QM_FIELD(substance), QM_FIELD(stored_m3), QM_FIELD(capacity_m3));
}

enum class EngineFault { NoFuel, NoAir, ExhaustBlocked, NoCooling, NoOutputPipe };

// The call passes names without their enumerators, so the order of the names must match the enum
// above. Inserting a fault in one list alone would shift the meaning of those after it.
constexpr auto schema_of(schema::Of<EngineFault>) {
  return schema::enumeration("NoFuel", "NoAir", "ExhaustBlocked", "NoCooling", "NoOutputPipe");
}

struct Engine {
  bool running = false;
  float rpm = 0.0f;
  float temperature_k = matter::ambient_temperature_k;
  // Empty while there is no fault, so no enumerator is needed for that case.
  std::optional<EngineFault> fault;

  bool operator==(const Engine&) const = default;
};

constexpr auto schema_of(schema::Of<Engine>) {
  using Self = Engine;
  return schema::record("Engine", QM_FIELD(running), QM_FIELD(rpm), QM_FIELD(temperature_k), QM_FIELD(fault));
}

struct Radiator {
  float stored_m3 = 0.0f;
  float capacity_m3 = 0.0f;
  matter::ContentMetadata content;

  bool operator==(const Radiator&) const = default;
};

constexpr auto schema_of(schema::Of<Radiator>) {
  using Self = Radiator;
  return schema::record("Radiator", QM_FIELD(stored_m3), QM_FIELD(capacity_m3), QM_FIELD(content));
}

struct Battery {
  float stored_j = 0.0f;
  float capacity_j = 0.0f;
  float voltage_v = 0.0f;
  float maximum_current_a = 0.0f;
  // Shrinks with each draw, together with stored_j, so that loads served later in the tick find
  // less.
  float remaining_output_j = 0.0f;  ///< what it may still give in this tick
  float charging_power_w = 0.0f;

  // The ceiling on output whatever the charge: 24 V at 10 A gives 240 W, and a rating of 0 in
  // either gives no power.
  float maximum_power_w() const { return voltage_v * maximum_current_a; }

  bool operator==(const Battery&) const = default;
};

constexpr auto schema_of(schema::Of<Battery>) {
  using Self = Battery;
  return schema::record("Battery", QM_FIELD(stored_j), QM_FIELD(capacity_j), QM_FIELD(voltage_v),
                        QM_FIELD(maximum_current_a), QM_FIELD(remaining_output_j), QM_FIELD(charging_power_w));
}

struct Generator {
  // The share of the energy drained from the shaft that becomes electricity: at 0.5, 10 J from the
  // shaft yield 5 J.
  float efficiency = 1.0f;
  float voltage_v = 0.0f;
  float maximum_current_a = 0.0f;

  bool operator==(const Generator&) const = default;
};

constexpr auto schema_of(schema::Of<Generator>) {
  using Self = Generator;
  return schema::record("Generator", QM_FIELD(efficiency), QM_FIELD(voltage_v), QM_FIELD(maximum_current_a));
}

struct ElectricalRelay {
  // Holds the outcome of the last switching. ElectricalSupply compares it with the enable signal
  // to notice a change, and follows sources through closed relays only.
  bool closed = false;

  bool operator==(const ElectricalRelay&) const = default;
};

constexpr auto schema_of(schema::Of<ElectricalRelay>) {
  using Self = ElectricalRelay;
  return schema::record("ElectricalRelay", QM_FIELD(closed));
}

enum class ElectricalLoadKind { Light, Beacon };

// As with the engine faults, the names must keep the order of the enumerators.
constexpr auto schema_of(schema::Of<ElectricalLoadKind>) { return schema::enumeration("Light", "Beacon"); }

struct ElectricalLoad {
  ElectricalLoadKind kind = ElectricalLoadKind::Light;
  float requested_power_w = 0.0f;
  float delivered_power_w = 0.0f;
  float intensity = 0.0f;  ///< 0 to 1
  float time_s = 0.0f;     ///< the clock that a beacon flashes by

  bool operator==(const ElectricalLoad&) const = default;
};

constexpr auto schema_of(schema::Of<ElectricalLoad>) {
  using Self = ElectricalLoad;
  return schema::record("ElectricalLoad", QM_FIELD(kind), QM_FIELD(requested_power_w), QM_FIELD(delivered_power_w),
                        QM_FIELD(intensity), QM_FIELD(time_s));
}

struct PidController {
  float integral = 0.0f;
  float previous_error = 0.0f;
  // Tells a recorded previous_error from the initial 0, which by itself looks just like a real
  // error of zero.
  bool has_previous = false;

  bool operator==(const PidController&) const = default;
};

constexpr auto schema_of(schema::Of<PidController>) {
  using Self = PidController;
  return schema::record("PidController", QM_FIELD(integral), QM_FIELD(previous_error), QM_FIELD(has_previous));
}

using ComponentRuntime =
    std::variant<Tank, Engine, Radiator, Battery, Generator, ElectricalRelay, ElectricalLoad, PidController>;

/// The state in which a new block of this part starts; none for a part that keeps no state.
std::optional<ComponentRuntime> initial_component(const parts::PartDefinition& part);

}  // namespace engine::systems
