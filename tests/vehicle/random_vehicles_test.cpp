/*
 * Runs random vehicles through hostile conditions and demands that their state can be saved after
 * every tick. A known design gets rows of random parts, random wiring and random settings, then
 * extreme fills, damage and speeds, and wild controls on each tick. The captured state then goes
 * through the validation that persistence uses, so a NaN or an out-of-range value that it rejects
 * shows up on the tick that produced it. One Dice is handed down through all of this, so an added
 * or removed draw changes what comes after it.
 */
#include <gtest/gtest.h>

#include "designs/random_designs.hpp"
#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "parts/catalog.hpp"
#include "planet/sampling.hpp"
#include "server/persistence/saved_vehicle.hpp"
#include "server/persistence/validation.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;
using designs::block;
using designs::Dice;
using matter::Substance;
namespace persistence = game::server::persistence;

// Just under the largest float, about 3.4e38: still finite, but doubling it overflows to infinity.
constexpr float huge = 3e38f;

/// A modded copy of a part, with its ratings as large as a package may make them.
parts::BlockKind overrated(parts::BlockKind original) {
  parts::PartDefinition part = original.definition();
  part.id = fmt::format("overrated:{}", part.id);
  // The catalog keeps what was registered, so a part drawn a second time must reuse its entry.
  if (const auto known = parts::BlockKind::from_canonical_id(part.id); known.is_installed()) return known;
  for (auto& [name, value] : part.simulation.parameters) {
    // Values of 1 or less are left as they are, so fractions stay fractions.
    if (value > 1.0f) value = huge;
  }
  // Raises only the upper end; configure_at_random may then pick a setting of up to 3e38.
  for (auto& [name, range] : part.simulation.configuration) range.maximum = huge;
  return kit::value_of(parts::catalog().register_part(std::move(part)));
}

/// Mostly a device or a joint that works along a row, and otherwise any part that is small enough, turned any way.
parts::PlacedBlock any_part(const Cell& anchor, Dice& dice) {
  constexpr std::string_view in_line[] = {
      "battery",    "beacon",      "clutch",        "connector",     "electric_motor", "electric_motor",
      "fluid_pump", "fluid_valve", "fuel_tank",     "gearbox",       "generator",      "electrical_relay",
      "hinge",      "light",       "numeric_logic", "pidcontroller", "powered_hinge",  "powered_slider",
      "propeller",  "radiator",    "seat",          "slider",        "spring",         "torque_sensor"};
  // Filled on the first call, which comes before the first use of overrated, so modded copies are
  // not drawn here and overrated again.
  static const std::vector<parts::BlockKind> built_in = parts::catalog().kinds();
  if (!dice.one_in(4)) return block(dice.pick(in_line), anchor);

  parts::PlacedBlock part{{}, dice.pick(built_in), static_cast<std::uint8_t>(dice.below(parts::orientation_count))};
  // Moves the turned part so that the lowest corner of its bounds lands on the anchor: with a
  // minimum of (-1, 0, 0) and an anchor at x = 3, it is placed at x = 4.
  part.coord = anchor - part.footprint()->bounds().min;
  // A part of more than 16 cells is dropped and another drawn for the same anchor.
  return part.footprint()->cell_count() <= 16 ? part : any_part(anchor, dice);
}

void configure_at_random(parts::VehicleGrid& grid, Dice& dice) {
  for (const parts::PlacedBlock& placed : grid.blocks) {
    parts::PartConfiguration settings{placed.coord};
    for (const auto& [name, range] : placed.kind.definition().simulation.configuration) {
      // The ends of a range are drawn as often as its default, since limits are where sums tend to
      // break.
      settings.values[name] = dice.pick(
          std::array{range.minimum, range.maximum, range.default_value, dice.between(range.minimum, range.maximum)});
    }
    if (!settings.values.empty()) grid.part_configurations.push_back(std::move(settings));
  }
}

/// A row runs from one reservoir to another, with a pipe after each of its parts.
void add_row(parts::VehicleGrid& grid, Cell next, bool is_modded, Dice& dice) {
  const Cell along(1, 0, 0);
  // Advances `next` past the placed part, so the position must be read again for each append.
  const auto append = [&](const parts::PlacedBlock& part) {
    grid.blocks.push_back(part);
    next = part.cell_beyond(along);
  };
  for (const std::string_view name : {"reservoir_volume", "reservoir_port", "fluid_pipe"}) append(block(name, next));
  for (std::size_t count = 1 + dice.below(5); count > 0; --count) {
    parts::PlacedBlock part = any_part(next, dice);
    // The copy has the same shape as its original, so coordinate and rotation still fit.
    if (is_modded && dice.one_in(4)) part.kind = overrated(part.kind);
    append(part);
    append(block("fluid_pipe", next));
  }
  // Turned until its x axis points back along the row, so that it faces the last pipe.
  parts::PlacedBlock port = block("reservoir_port", next);
  while (parts::rotation_basis(port.rotation) * along != -along) ++port.rotation;
  append(port);
  append(block("reservoir_volume", next));
}

/// A working design under rows of random parts, all wired and set at random. It need not hold together.
parts::VehicleGrid random_design(std::string_view base, bool is_modded, Dice& dice) {
  parts::VehicleGrid grid = designs::load(base);
  for (int row = 0; row < 8; ++row) add_row(grid, {0, 10, 16 * row}, is_modded, dice);
  designs::wire_at_random(grid, dice);
  // The base design brings settings of its own; they go first, so that no part is configured
  // twice.
  grid.part_configurations.clear();
  configure_at_random(grid, dice);
  return grid;
}

void load_batter_and_throw(Simulation& vehicle, Dice& dice) {
  for (ReservoirRuntime& reservoir : vehicle.reservoirs) {
    const Substance fluid = dice.pick(std::array{Substance::Diesel, Substance::SeaWater, Substance::Air});
    // From empty, through a trace, to an amount that overflows when doubled.
    reservoir.fill(matter::ContentMetadata::pure(fluid), dice.pick(std::array{0.0f, 2e-6f, 0.001f, 0.1f, huge}));
  }
  vehicle.load_contract_cargo("freight", Substance::Sand, dice.between(1.0f, 500.0f));
  // The reservoirs were filled directly, so the vehicle's masses have to catch up before it moves.
  vehicle.refresh_reservoir_mass_properties();
  for (const CompartmentDefinition& compartment : vehicle.graph.buoyancy.compartments) {
    vehicle.apply_impact_damage(dice.pick(compartment.hull_cells), dice.pick(std::array{1e4f, huge, INFINITY}));
  }
  for (RigidBodyState& body : vehicle.bodies) {
    body.linear_velocity = {dice.between(-20, 20), dice.between(-60, 0), dice.between(-20, 20)};
    body.angular_velocity = {dice.between(-5, 5), dice.between(-5, 5), dice.between(-5, 5)};
  }
}

systems::SystemControlInput wild_controls(Dice& dice) {
  // Full input is listed twice and so comes up twice as often. 1e-42 is a denormal, and NaN and
  // infinity must be survived as well.
  constexpr float levels[] = {0, 0.3f, 1, 1, -1, 1e-42f, huge, -huge, INFINITY, NAN};
  return {dice.pick(levels), !dice.one_in(4), dice.pick(levels), dice.one_in(2)};
}

/// The systems go on from their binary form as they would have without it.
void tick_systems_beside_a_restored_copy(Simulation& vehicle) {
  Simulation restored = vehicle;
  // Only the systems go through the binary form; the rest of the copy is untouched, so a
  // difference after the tick comes from encoding or decoding.
  restored.systems = kit::value_of(binary::decode<systems::VehicleSystemsRuntime>(*binary::encode(vehicle.systems)));
  restored.tick_systems();
  vehicle.tick_systems();
  EXPECT_TRUE(restored.systems == vehicle.systems && restored.last_systems_output == vehicle.last_systems_output);
}

void expect_always_savable(std::string_view base, const planet::GeodeticCoord& place) {
  const planet::PlanetLocalFrame frame =
      kit::value_of(planet::PlanetLocalFrame::at(kit::value_of(planet::PlanetLocalFrame::from_geodetic(place)).origin));
  const auto gale = [](const planet::GeodeticCoord&) {
    return std::optional(atmosphere::CoupledAtmosphereSample{
        .atmosphere = {.temperature_k = 280.0, .wind_north_m_s = -25.0, .air_density_kg_m3 = 1.25}});
  };
  const RegionGround ground({.frame = frame}, nullptr);
  // One metre above the ground or the sea, whichever is higher: over a seabed at -5000 m the start
  // is y = 1.
  const glm::vec3 start(0.0f, std::max(planet::planetary_height_at(frame, 0, 0), 0.0f) + 1.0f, 0.0f);
  // Collects the warnings of runaway vehicles for as long as the function runs.
  const kit::CapturedLog runaways;

  Dice dice;
  for (int design = 0; design < 20; ++design) {
    // Every second design may hold overrated parts.
    Simulation vehicle = spawn(random_design(base, design % 2 == 1, dice), start);
    load_batter_and_throw(vehicle, dice);
    for (int tick = 0; tick < 40; ++tick) {
      vehicle.controls = wild_controls(dice);
      // Ticks 7, 15, 23, 31 and 39 also compare against a restored copy.
      tick % 8 == 7 ? tick_systems_beside_a_restored_copy(vehicle) : vehicle.tick_systems();
      PlanetFluids fluids(frame, gale, 7, static_cast<float>(tick) * tick_s);
      run_physics(vehicle, ground, fluids);

      const Result<> verdict = persistence::validate_simulation(persistence::capture_simulation(vehicle, frame));
      // Stops at the first bad state, since later ticks would only build on it.
      ASSERT_TRUE(verdict) << verdict.error() << " in design " << design << " after tick " << tick;
    }
  }
}

TEST(RandomVehicles, CanBeSavedAfterEveryTickOnLand) {
  expect_always_savable("truck", place_at_elevation(100.0f, 300.0f));
}

TEST(RandomVehicles, CanBeSavedAfterEveryTickAtSea) {
  expect_always_savable("boat", place_at_elevation(-9000.0f, -3000.0f));
}

}  // namespace
}  // namespace engine::vehicle
