/*
 * Gathers the forces that ground, water and air exert on a vehicle in one tick. Flooding comes
 * first, then the tyres and the hull, and then each control surface and propulsor in turn. For
 * such a fitting the code finds its place in the world, picks the water or air there, turns its
 * axes with its body and hands the flow to the formulas of fluid dynamics. A fitting outside its
 * medium, or without a resulting force, adds nothing to the list. Commands and shaft power come
 * from the last output of the vehicle's systems, matched by the anchor of the block.
 */
#include "vehicle/environment.hpp"

#include "vehicle/fluid_dynamics.hpp"
#include "vehicle/hull_forces.hpp"
#include "vehicle/tire_contacts.hpp"

namespace engine::vehicle {
namespace {

/// What a part works against.
struct Medium {
  // Its fluid density serves the propulsors too, whose own parameters have none.
  FluidSurfaceParameters surface;
  PropulsorParameters propulsor;
  glm::vec3 velocity;
};

const Medium still_water{
    .surface = {.fluid_density_kg_m3 = water_density_kg_m3,
                .lift_slope_per_rad = 5.2f,
                .max_lift_coefficient = 1.1f,
                .zero_lift_drag_coefficient = 0.018f,
                .induced_drag_factor = 0.09f,
                .max_deflection_rad = glm::radians(35.0f),
                .min_speed_m_s = 0.1f},
    .propulsor = {
        .disk_efficiency = 0.64f, .min_disk_area_m2 = 0.01f, .min_power_w = 1.0f, .min_induced_speed_m_s = 0.05f}};

// The density here is only a start: medium_at replaces it with that of the local air, whereas
// water keeps its constant.
const Medium still_air{
    .surface = {.fluid_density_kg_m3 = standard_air_density_kg_m3,
                .lift_slope_per_rad = tau<float>,
                .max_lift_coefficient = 1.4f,
                .zero_lift_drag_coefficient = 0.028f,
                .induced_drag_factor = 0.075f,
                .max_deflection_rad = glm::radians(25.0f),
                .min_speed_m_s = 0.25f},
    .propulsor = {
        .disk_efficiency = 0.72f, .min_disk_area_m2 = 0.01f, .min_power_w = 1.0f, .min_induced_speed_m_s = 0.1f}};

// The angle at a control of 1. A control of -0.5 turns the jet by 12.5 degrees the other way.
constexpr float jet_steering_rad = glm::radians(25.0f);
constexpr float rotor_tilt_rad = glm::radians(12.0f);

/// The water or the air at a point; none if the point is in the other one.
std::optional<Medium> medium_at(const glm::vec3& point, bool in_water, FluidsAround& around) {
  const std::optional<WaveSample> wave = around.wave_reaching(point, point.y);
  // A point counts as under water when a wave reaches it and the surface is at or above it. Both
  // sides of the comparison are truth values, so a water part in air and an air part in water are
  // turned away alike.
  if (in_water != (wave && wave->surface_height_m >= point.y)) return std::nullopt;
  Medium medium = in_water ? still_water : still_air;
  if (in_water) {
    medium.velocity = wave->water_velocity();
  } else if (const std::optional<LocalAir> air = around.fluids.air_at(point)) {
    medium.velocity = air->wind_m_s;
    medium.surface.fluid_density_kg_m3 = air->density_kg_m3;
  } else {
    // Without known air there is no density to work with, so the part gets no force at all.
    return std::nullopt;
  }
  return medium;
}

glm::vec3 position_of(const Cell& anchor, const VehicleAssemblySimulation& simulation) {
  return must(simulation.part_world_transform(anchor), "a fitting rides on a body").position;
}

std::optional<AppliedForce> force_of(const ControlSurfaceDefinition& surface,
                                     const VehicleAssemblySimulation& simulation, FluidsAround& around) {
  const glm::vec3 position = position_of(surface.block, simulation);
  const std::optional<Medium> medium = medium_at(position, surface.water, around);
  if (!medium) return std::nullopt;

  const RigidBodyState& body = simulation.bodies[surface.body];
  // A surface without a control entry still meets the flow, as if held at zero deflection.
  const auto* control = find_by_anchor(simulation.last_systems_output.surface_controls,
                                       &systems::SurfaceControl::block_coord, surface.block);
  // The body's velocity is taken at the surface itself, so its spin counts too. The axes are
  // stored in the assembly frame and have to be turned into the world, where the velocities are.
  const SurfaceFlowInput flow{.relative_velocity = body.velocity_at(position) - medium->velocity,
                              .chord_axis = body.rotation * surface.chord_axis,
                              .span_axis = body.rotation * surface.span_axis,
                              .surface_area_m2 = surface.surface_area_m2,
                              .deflection_command = control ? control->deflection : 0.0f};
  const glm::vec3 force_n = surface_force(flow, medium->surface).force_n;
  // Zero is also the answer to a flow that is too slow or makes no sense, so such surfaces drop
  // out here.
  if (force_n == glm::vec3()) return std::nullopt;
  return AppliedForce{surface.body, force_n, position};
}

/// In the assembly frame.
glm::vec3 steered_axis(const PropulsorDefinition& propulsor, float control) {
  // A jet swings about the vertical axis and a rotor tilts about the z axis. A tail rotor only
  // reverses, as its control also sets its share of the power.
  switch (propulsor.kind) {
    case PropulsorKind::FluidJet:
      return glm::angleAxis(control * jet_steering_rad, glm::vec3(0, 1, 0)) * propulsor.axis;
    case PropulsorKind::Rotor: return glm::angleAxis(control * rotor_tilt_rad, glm::vec3(0, 0, 1)) * propulsor.axis;
    case PropulsorKind::TailRotor: return std::copysign(1.0f, control) * propulsor.axis;
    default: return propulsor.axis;
  }
}

std::optional<AppliedForce> force_of(const PropulsorDefinition& propulsor, const VehicleAssemblySimulation& simulation,
                                     FluidsAround& around) {
  // Unlike a control surface, a propulsor without an entry is skipped, because it has no power to
  // turn into thrust.
  const auto* drive = find_by_anchor(simulation.last_systems_output.propulsor_drives,
                                     &systems::PropulsorDrive::block_coord, propulsor.block);
  const glm::vec3 position = position_of(propulsor.block, simulation);
  const std::optional<Medium> medium = drive ? medium_at(position, propulsor.water, around) : std::nullopt;
  if (!medium) return std::nullopt;

  const RigidBodyState& body = simulation.bodies[propulsor.body];
  const glm::vec3 axis = body.rotation * steered_axis(propulsor, drive->control);
  // A tail rotor at a control of -0.5 gets half its shaft power and pushes against its axis. At 0
  // the sign no longer matters, as there is no power left.
  const float power_share =
      propulsor.kind == PropulsorKind::TailRotor ? std::min(std::abs(drive->control), 1.0f) : 1.0f;
  // The inflow is positive when the body advances through the fluid along the thrust, which is
  // what makes the thrust fall with speed.
  const PropulsorFlowInput flow{.shaft_power_w = drive->shaft_power_w * power_share,
                                .disk_area_m2 = propulsor.disk_area_m2,
                                .fluid_density_kg_m3 = medium->surface.fluid_density_kg_m3,
                                .inflow_speed_m_s = glm::dot(body.velocity_at(position) - medium->velocity, axis)};
  const float thrust_n = propulsor_thrust(flow, medium->propulsor).thrust_n;
  if (thrust_n <= 0.0f) return std::nullopt;
  return AppliedForce{propulsor.body, axis * thrust_n, position};
}

}  // namespace

std::vector<AppliedForce> environment_forces(VehicleAssemblySimulation& simulation, const Ground& ground,
                                             Fluids& fluids) {
  // The highest water is found once for the box around the whole vehicle and then shared by all
  // lookups of this call.
  FluidsAround around{fluids, fluids.highest_water_m(simulation.bounds())};
  flood_through_breaches(simulation, around);

  std::vector<AppliedForce> forces = tire_contact_forces_in_world(simulation, ground);
  simulation.buoyancy_summary = add_hull_forces(simulation, around, forces);
  // The type of the fitting selects the matching force_of, so both lists go through the same loop.
  const auto add_forces_of = [&](const auto& fittings) {
    for (const auto& fitting : fittings) {
      if (const std::optional<AppliedForce> force = force_of(fitting, simulation, around)) forces.push_back(*force);
    }
  };
  add_forces_of(simulation.graph.surfaces);
  add_forces_of(simulation.graph.propulsors);
  return forces;
}

}  // namespace engine::vehicle
