/*
 * Chooses the state in which a newly placed block starts, from the adapter of its part. Tanks and
 * radiators get fixed volumes, while batteries and generators take their ratings from the part's
 * parameters, with defaults for those not given.
 */
#include "systems/components.hpp"

namespace engine::systems {
namespace {

using matter::Substance;

constexpr float fuel_tank_m3 = 0.25f;
constexpr float ballast_tank_m3 = 0.5f;
constexpr float radiator_m3 = 0.04f;
constexpr float default_voltage_v = 24.0f;

// Starts fully charged, since stored and capacity read the same parameter. Negative ratings are
// raised to 0. The output budget for the tick is left at 0, so it must be set before the battery
// can deliver.
Battery full_battery(const parts::PartDefinition& part) {
  const auto rating = [&](std::string_view name, float absent) {
    return max_number(part.parameter(name).value_or(absent), 0.0f);
  };
  return {.stored_j = rating("capacity_j", 0.0f),
          .capacity_j = rating("capacity_j", 0.0f),
          .voltage_v = rating("voltage_v", default_voltage_v),
          .maximum_current_a = rating("maximum_current_a", 0.0f)};
}

}  // namespace

std::optional<ComponentRuntime> initial_component(const parts::PartDefinition& part) {
  using parts::Adapter;
  switch (part.adapter) {
    case Adapter::FuelTank: return Tank{Substance::Diesel, fuel_tank_m3, fuel_tank_m3};
    // Starts empty but already names its substance, whereas the fuel tank above starts full.
    case Adapter::BallastTank: return Tank{Substance::SeaWater, 0.0f, ballast_tank_m3};
    case Adapter::Engine: return Engine{};
    case Adapter::Radiator:
      return Radiator{radiator_m3, radiator_m3, matter::ContentMetadata::pure(Substance::Coolant)};
    case Adapter::Battery: return full_battery(part);
    case Adapter::Generator:
      return Generator{.efficiency = part.parameter("efficiency").value_or(1.0f),
                       .voltage_v = part.parameter("voltage_v").value_or(default_voltage_v),
                       .maximum_current_a = part.parameter("maximum_current_a").value_or(0.0f)};
    case Adapter::ElectricalRelay: return ElectricalRelay{};
    case Adapter::Light: return ElectricalLoad{ElectricalLoadKind::Light};
    case Adapter::Beacon: return ElectricalLoad{ElectricalLoadKind::Beacon};
    case Adapter::PidController: return PidController{};
    // An adapter not listed above yields no state, which callers must expect.
    default: return std::nullopt;
  }
}

}  // namespace engine::systems
