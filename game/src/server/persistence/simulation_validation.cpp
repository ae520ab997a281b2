/*
 * Checks the physical state of one saved vehicle and stops at the first broken rule.
 * validate_simulation bounds the list lengths, then goes through the frame, bodies, systems,
 * reservoirs, damage and flooding, mostly with the small rules for numbers. It sees no grid, so
 * whether the state fits the vehicle is left to validate_restore_topology.
 */
#include "server/persistence/rules.hpp"
#include "server/persistence/validation.hpp"
#include "support/functional.hpp"

namespace game::server::persistence {
namespace {

/// What rounding may add to a full container.
constexpr float capacity_slack = 0.0001f;

// Allows for rounded shares: three of 0.3333 sum to 0.9999 and pass, while three of 0.33 sum to
// 0.99 and fail.
constexpr float fraction_sum_tolerance = 0.001f;
// About 1.8e-15, or eight times the spacing of doubles just above one: room for rounding in the
// last bits and no more.
constexpr double basis_tolerance = 0x1p-49;

Result<> validate_content(const matter::ContentMetadata& content) {
  if (content.composition.empty()) return failure("stored content has no composition");
  QM_TRY(bounded_len("content composition", content.composition.size()));
  float sum = 0.0f;
  for (const matter::ContentFraction& share : content.composition) {
    // Each share is checked before it is added, so the sum cannot become NaN, and a negative share
    // cannot make up for one that is too large.
    QM_TRY(finite_share_f32("content fraction", share.fraction));
    sum += share.fraction;
  }
  if (std::abs(sum - 1.0f) > fraction_sum_tolerance) return failure("content fractions do not sum to one");
  QM_TRY(finite_positive_f32("content temperature", content.temperature_k));
  QM_TRY(finite_share_f32("content contamination", content.contamination));
  return finite_share_f32("content salinity", content.salinity);
}

// Zero capacity is allowed, and then the contents may not exceed the slack. With a capacity of 1,
// a stored 1.00005 passes and 1.001 fails.
Result<> validate_storage(const std::string& label, float stored, float capacity) {
  QM_TRY(finite_nonnegative_f32(label + " stored amount", stored));
  QM_TRY(finite_nonnegative_f32(label + " capacity", capacity));
  if (stored > capacity + capacity_slack) return failure("{} contents exceed capacity", label);
  return {};
}

// The basis follows entirely from the origin, so it is worked out afresh and the saved one must
// agree with it. A frame that is merely orthonormal but turned about its origin is refused.
Result<> validate_local_frame(std::string_view label, const planet::PlanetLocalFrame& frame) {
  QM_TRY(validate_planet_position(fmt::format("{} origin", label), frame.origin));
  // This has to precede the comparison below, where a NaN could get lost in the maximum and pass
  // as a small error.
  if (!is_finite(frame.east) || !is_finite(frame.up) || !is_finite(frame.north)) {
    return failure("{} basis contains a non-finite component", label);
  }
  // Dereferencing without a check relies on validate_planet_position above having built a frame
  // for this very origin.
  const planet::PlanetLocalFrame canonical = *planet::PlanetLocalFrame::at(frame.origin);
  // Reduces the nine component differences to the largest for x, y and z, and then to a single
  // number.
  const glm::dvec3 errors =
      glm::max(glm::abs(frame.east - canonical.east),
               glm::max(glm::abs(frame.up - canonical.up), glm::abs(frame.north - canonical.north)));
  const double largest = std::max({errors.x, errors.y, errors.z});
  if (largest > basis_tolerance) {
    return failure("{} basis is not canonical for its origin (maximum component error {})", label, largest);
  }
  return {};
}

Result<> validate_body(const SavedRigidBody& body) {
  const glm::quat& rotation = body.rotation_local_xyzw;
  QM_TRY(finite_array("body local position", body.position_local_m));
  if (!is_finite(rotation)) return failure("body local rotation is not finite");
  QM_TRY(finite_array("body local linear velocity", body.linear_velocity_local_m_s));
  QM_TRY(finite_array("body local angular velocity", body.angular_velocity_local_rad_s));
  // The bounds are for the squared length, so lengths from 0.5 to 2 pass. The quaternion need not
  // be normalised, but one of zero length, which describes no rotation, is refused.
  const float magnitude_squared = glm::dot(rotation, rotation);
  if (magnitude_squared < 0.25f || magnitude_squared > 4.0f)
    return failure("body rotation quaternion has invalid magnitude");
  return {};
}

Result<> validate_pipes(const systems::PipeNetworkRuntime& pipes) {
  QM_TRY(finite_nonnegative_f32("pipe stored amount", pipes.stored_amount));
  QM_TRY(finite_nonnegative_f32("pipe matter capacity", pipes.matter_capacity_m3));
  QM_TRY(finite_nonnegative_f32("pipe energy capacity", pipes.energy_capacity_j));
  // A network without state has no content to describe what it stores, so its amount must be
  // exactly zero, without any slack. The checks below need the state and would dereference an
  // empty value.
  if (!pipes.state) {
    if (pipes.stored_amount != 0.0f) return failure("empty pipe network has a nonzero stored amount");
    return {};
  }
  QM_TRY(finite_f32("transport effort", pipes.state->effort_flow.effort));
  QM_TRY(finite_f32("transport flow", pipes.state->effort_flow.flow));
  QM_TRY(validate_content(pipes.state->content));
  // The stored amount is in cubic metres or joules depending on the domain, so it has to be
  // compared with the capacity of that same domain.
  const float capacity =
      pipes.holds(matter::TransportDomain::Matter) ? pipes.matter_capacity_m3 : pipes.energy_capacity_j;
  if (pipes.stored_amount > capacity + capacity_slack) return failure("pipe contents exceed network capacity");
  return {};
}

// One `check` for each kind of logic value, component and diagnostic.

Result<> check(const systems::OnOff&) { return {}; }
Result<> check(const systems::Video&) { return {}; }
Result<> check(const systems::Number& number) { return finite_f32("logic number", number.value); }

Result<> check(const systems::Electric& electric) {
  QM_TRY(finite_f32("logic electric effort", electric.value.effort));
  return finite_f32("logic electric flow", electric.value.flow);
}

Result<> check(const systems::Composite& composite) {
  for (const float channel : composite.value) QM_TRY(finite_f32("logic composite", channel));
  return {};
}

// Gain only has to be finite, so zero passes, whereas a pitch of zero is refused.
Result<> check(const systems::Sound& sound) {
  QM_TRY(finite_f32("sound gain", sound.gain));
  return finite_positive_f32("sound pitch", sound.pitch);
}

Result<> check(const systems::ElectricalRelay&) { return {}; }
Result<> check(const systems::Tank& tank) { return validate_storage("tank", tank.stored_m3, tank.capacity_m3); }

// An engine at rest with zero rpm passes; a temperature of zero kelvin does not.
Result<> check(const systems::Engine& motor) {
  QM_TRY(finite_nonnegative_f32("engine rpm", motor.rpm));
  return finite_positive_f32("engine temperature", motor.temperature_k);
}

// The content is checked even if nothing is stored, so an empty radiator still needs a composition
// that sums to one.
Result<> check(const systems::Radiator& radiator) {
  QM_TRY(validate_storage("radiator", radiator.stored_m3, radiator.capacity_m3));
  return validate_content(radiator.content);
}

Result<> check(const systems::Battery& battery) {
  QM_TRY(validate_storage("battery", battery.stored_j, battery.capacity_j));
  QM_TRY(finite_nonnegative_f32("battery voltage", battery.voltage_v));
  QM_TRY(finite_nonnegative_f32("battery maximum current", battery.maximum_current_a));
  QM_TRY(finite_nonnegative_f32("battery remaining output", battery.remaining_output_j));
  return finite_nonnegative_f32("battery charging power", battery.charging_power_w);
}

Result<> check(const systems::Generator& generator) {
  QM_TRY(finite_share_f32("generator efficiency", generator.efficiency));
  QM_TRY(finite_nonnegative_f32("generator voltage", generator.voltage_v));
  return finite_nonnegative_f32("generator maximum current", generator.maximum_current_a);
}

Result<> check(const systems::ElectricalLoad& load) {
  QM_TRY(finite_nonnegative_f32("requested load power", load.requested_power_w));
  QM_TRY(finite_nonnegative_f32("delivered load power", load.delivered_power_w));
  QM_TRY(finite_nonnegative_f32("load intensity", load.intensity));
  QM_TRY(finite_share_f32("electrical load intensity", load.intensity));
  return finite_nonnegative_f32("electrical load time", load.time_s);
}

// Both terms may be negative, as a controller can err to either side, so only finiteness is
// required.
Result<> check(const systems::PidController& controller) {
  QM_TRY(finite_f32("PID integral", controller.integral));
  return finite_f32("PID previous error", controller.previous_error);
}

Result<> check(const systems::Unpowered& load) {
  return finite_nonnegative_f32("requested electrical power", load.requested_power_w);
}

Result<> check(const systems::PowerLimited& load) {
  QM_TRY(finite_nonnegative_f32("requested electrical power", load.requested_power_w));
  return finite_nonnegative_f32("delivered electrical power", load.delivered_power_w);
}

Result<> validate_systems(const systems::SystemsState& state) {
  // The values are fetched once, so that the length check and the loop below see the same ones.
  const systems::LogicNetwork::Values values = state.logic.values();
  QM_TRY(bounded_len("pipe networks", state.pipe_networks.size()));
  QM_TRY(bounded_len("logic values", values.size()));
  QM_TRY(bounded_len("system components", state.components.size()));

  // Overload resolution picks the check for each alternative, so a new kind needs its own
  // overload. It has to be declared above this lambda: argument-dependent lookup searches the
  // namespace of the systems types, not this one.
  const auto by_kind = [](const auto& alternative) { return check(alternative); };
  for (const systems::PipeNetworkRuntime& pipes : state.pipe_networks) QM_TRY(validate_pipes(pipes));
  for (const auto& [port, value] : values) QM_TRY(match(value, by_kind));
  for (const auto& [anchor, component] : state.components) QM_TRY(match(component, by_kind));
  for (const auto& diagnostic : state.electrical_diagnostics) QM_TRY(match(diagnostic, by_kind));
  return {};
}

Result<> validate_reservoir(const vehicle::ReservoirRuntime& reservoir) {
  const vehicle::ReservoirDefinition& definition = reservoir.definition;
  // Unlike a tank, a reservoir must have a capacity above zero.
  QM_TRY(finite_positive_f32("reservoir capacity", definition.capacity_m3));
  QM_TRY(finite_array("reservoir center", definition.center_assembly));
  QM_TRY(bounded_len("reservoir cells", definition.cells.size()));
  QM_TRY(bounded_len("reservoir interfaces", definition.interfaces.size()));
  QM_TRY(bounded_len("reservoir lots", reservoir.lots.size()));
  for (const vehicle::CargoLot& lot : reservoir.lots) {
    // A lot without a contract id passes; an id that is present may not be empty.
    if (lot.contract_id) QM_TRY(validate_nonempty_string("cargo contract id", *lot.contract_id));
    QM_TRY(validate_content(lot.content));
    QM_TRY(finite_nonnegative_f32("cargo lot volume", lot.volume_m3));
  }
  // The capacity is the one in the save itself. That it matches the grid is established by
  // validate_restore_topology, which compares the definitions.
  if (reservoir.stored_volume_m3() > definition.capacity_m3 + capacity_slack) {
    return failure("reservoir contents exceed authored capacity");
  }
  return {};
}

// A damaged cell may carry zero energy, but a breach must have an area above zero.
Result<> validate_damage(const vehicle::VehicleDamageState& damage) {
  for (const auto& [cell, energy_j] : damage.damaged_cells)
    QM_TRY(finite_nonnegative_f32("impact damage energy", energy_j));
  for (const vehicle::HullBreach& breach : damage.breaches) {
    QM_TRY(finite_array("breach position", breach.position));
    QM_TRY(finite_positive_f32("breach area", breach.area_m2));
  }
  return {};
}

}  // namespace

Result<> validate_simulation(const SavedSimulation& simulation) {
  // The lengths come first, so an oversized list is refused before its entries are walked.
  QM_TRY(bounded_len("saved bodies", simulation.bodies.size()));
  QM_TRY(bounded_len("saved reservoirs", simulation.reservoirs.size()));
  QM_TRY(bounded_len("saved flooding", simulation.flooding.size()));
  QM_TRY(validate_local_frame("simulation local frame", simulation.local_frame));
  for (const SavedRigidBody& body : simulation.bodies) QM_TRY(validate_body(body));
  QM_TRY(validate_systems(simulation.systems));
  for (const vehicle::ReservoirRuntime& reservoir : simulation.reservoirs) QM_TRY(validate_reservoir(reservoir));
  QM_TRY(validate_damage(simulation.damage));
  for (const vehicle::CompartmentFloodState& flood : simulation.flooding) {
    QM_TRY(finite_nonnegative_f32("flooded volume", flood.flooded_volume_m3));
  }
  return {};
}

}  // namespace game::server::persistence
