/*
 * Derives the wheels, propulsors and control surfaces of a vehicle from its placed blocks. Each
 * definition takes its directions from the block's axis and its sizes from the part's parameters,
 * with defaults where these are missing. The results stay in the assembly frame, and the force
 * code turns them with their body.
 */
#include "vehicle/fittings.hpp"

#include <array>

namespace engine::vehicle {
namespace {

using parts::Adapter;

constexpr float min_size_m = 0.01f;
const glm::vec3 up(0.0f, 1.0f, 0.0f);

struct PropulsorType {
  Adapter adapter;
  PropulsorKind kind;
  bool water;
  float default_diameter_m;
};

// Looked up by adapter, so each adapter may appear only once. The flag tells water from air.
constexpr std::array<PropulsorType, 5> propulsor_types{{
    {Adapter::Propeller, PropulsorKind::Propeller, true, 0.8f},
    {Adapter::FluidJet, PropulsorKind::FluidJet, true, 0.5f},
    {Adapter::AirPropeller, PropulsorKind::AirPropeller, false, 1.0f},
    {Adapter::Rotor, PropulsorKind::Rotor, false, 5.0f},
    {Adapter::TailRotor, PropulsorKind::TailRotor, false, 1.5f},
}};

}  // namespace

WheelDefinition WheelDefinition::of(const ResolvedBlock& block, std::uint32_t body) {
  const auto size_m = [&](std::string_view name, float default_m) {
    // A missing, non-finite or tiny size gives way to the default and is not raised to the
    // minimum: 0.005 m on a small wheel becomes a radius of 0.25 m.
    const float given_m = finite_or_zero(block.part->parameter(name).value_or(0.0f));
    return given_m >= min_size_m ? given_m : default_m;
  };
  const bool is_large = block.part->adapter == Adapter::WheelLarge;
  return {.block = block.coord,
          .body = body,
          .axle = block.axis(),
          .axle_cell = block.cell_beyond(-block.axis()),
          .contact_radius_m = size_m("contact_radius_m", is_large ? 0.5f : 0.25f),
          .contact_width_m = size_m("contact_width_m", is_large ? 0.75f : 0.5f)};
}

PropulsorDefinition PropulsorDefinition::of(const ResolvedBlock& block, std::uint32_t body) {
  const auto type = std::ranges::find(propulsor_types, block.part->adapter, &PropulsorType::adapter);
  // A new propulsor adapter needs a row in the table before it can get here.
  ensure(type != propulsor_types.end(), "every propulsor has a type");
  // Here a given size that is too small is raised to 1 cm, unlike a wheel's. The default stands in
  // only for a missing one.
  const float diameter_m =
      max_number(block.part->parameter("disk_diameter_m").value_or(type->default_diameter_m), min_size_m);
  // A rotor lifts along the assembly's up axis however its block is turned. A diameter of 0.8 m
  // gives a disk of about 0.5 m2.
  return {.block = block.coord,
          .body = body,
          .axis = type->kind == PropulsorKind::Rotor ? up : glm::vec3(block.axis()),
          .disk_area_m2 = pi<float> * squared(0.5f * diameter_m),
          .kind = type->kind,
          .water = type->water};
}

ControlSurfaceDefinition ControlSurfaceDefinition::of(const ResolvedBlock& block, std::uint32_t body) {
  const bool is_rudder = block.part->adapter == Adapter::Rudder;
  const glm::vec3 chord(block.axis());
  // A rudder stands upright and works in water, and the others lie flat and work in air. A chord
  // that points straight up or down leaves no usable span in either case, and surface_force then
  // gives no force.
  return {.block = block.coord,
          .body = body,
          .chord_axis = chord,
          .span_axis = is_rudder ? up : glm::cross(chord, up),
          .surface_area_m2 = block.part->parameter("surface_area_m2").value_or(0.25f),
          .water = is_rudder};
}

}  // namespace engine::vehicle
