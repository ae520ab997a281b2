/*
 * Checks how cargo gets into, stays in and leaves a vehicle's reservoirs. The cases share the
 * tanker design and follow volumes and masses through contract loading, through single reservoirs
 * and through the exchange between a tank and its pipe. Lots under a contract id have to survive
 * whatever moves the loose ones, and the body's mass has to follow what is stored.
 */
#include <gmock/gmock.h>

#include "kit/results.hpp"
#include "support/json.hpp"
#include "vehicle_fixtures/proving_ground.hpp"

namespace engine::vehicle {
namespace {

using namespace fixtures;
using designs::block;
using matter::CargoHandling;
using matter::ContentMetadata;
using enum matter::Substance;

/// Two enclosed one-cell tanks with a port each, the first with a pipe on it, and an open bin of two cells.
Simulation tanker() {
  // The box is a plate of one layer at y = 1. It closes the tanks below it and carries the bin
  // above its far end, so the reservoirs come out as tank, tank, bin.
  std::vector<parts::PlacedBlock> blocks = solid_box({0, 1, 0}, {1, 1, 4});
  for (const int z : {0, 2}) {
    blocks.push_back(block("reservoir_volume", {0, 0, z}));
    blocks.push_back(block("reservoir_port", {1, 0, z}));
  }
  blocks.push_back(block("fluid_pipe", {2, 0, 0}));
  blocks.push_back(block("reservoir_volume", {0, 2, 4}));
  blocks.push_back(block("reservoir_volume", {0, 3, 4}));
  return spawn(blocks);
}

TEST(Cargo, LoadsWholeOrNotAtAll) {
  // A cell holds 0.12 m³. Water of 200 kg fills one tank and puts 0.08 m³ in the next, while 241
  // kg is more than the 0.24 m³ of both. A unit load is not split: 120 kg takes 0.25 m³, which is
  // more than even the bin has, though all three together could hold it.
  const struct {
    matter::Substance substance;
    float mass_kg;
    CargoHandling handling;
    std::array<float, 3> stored_m3;
  } cases[] = {
      {FreshWater, 200.0f, CargoHandling::PumpedLiquid, {0.12f, 0.08f, 0.0f}},
      {FreshWater, 241.0f, CargoHandling::PumpedLiquid, {}},
      {Sand, 320.0f, CargoHandling::PumpedLiquid, {0.0f, 0.0f, 0.2f}},
      {PackagedCargo, 48.0f, CargoHandling::UnitLoad, {0.1f, 0.0f, 0.0f}},
      {PackagedCargo, 120.0f, CargoHandling::UnitLoad, {}},
      {Sand, 1.0f, CargoHandling::UnitLoad, {}},
      {MechanicalPower, 1.0f, CargoHandling::LooseBulk, {}},
      {Sand, std::nanf(""), CargoHandling::LooseBulk, {}},
  };
  for (const auto& [substance, mass_kg, handling, stored_m3] : cases) {
    Simulation vehicle = tanker();
    const float empty_kg = vehicle.mass_properties().mass_kg;
    // A row without stored volumes expects a refusal.
    const bool fits = stored_m3 != std::array<float, 3>{};
    // The second attempt repeats the same consignment. It has to give the same answer without
    // storing the cargo twice, which the volumes below would show.
    for (int attempt = 0; attempt < 2; ++attempt)
      EXPECT_EQ(vehicle.load_contract_cargo_handled("job", substance, mass_kg, handling), fits) << mass_kg;
    for (std::size_t index = 0; index < 3; ++index)
      EXPECT_NEAR(vehicle.reservoirs[index].stored_volume_m3(), stored_m3[index], 1e-6f);
    EXPECT_EQ(vehicle.has_contract_cargo("job"), fits);
    EXPECT_NEAR(vehicle.mass_properties().mass_kg - empty_kg, fits ? mass_kg : 0.0f, 0.01f);
    EXPECT_NEAR(vehicle.unload_contract_cargo("job"), fits ? mass_kg : 0.0f, 0.01f);
    EXPECT_EQ(vehicle.mass_properties().mass_kg, empty_kg);
  }
}

TEST(Cargo, ShiftsTheCentreOfMassButNotTheVehicle) {
  Simulation vehicle = tanker();
  vehicle.bodies[0].turn({1, 0, 0}, 0.7f);
  const RigidBodyState empty = vehicle.bodies[0];
  ASSERT_TRUE(vehicle.load_contract_cargo("job", Sand, 320.0f));
  EXPECT_FALSE(vehicle.load_contract_cargo("job", Coal, 330.0f)) << "a consignment keeps its substance";
  // The body is turned first, so the shift of its centre of mass has to be carried through the
  // rotation for the assembly's origin to stay put in the world.
  EXPECT_LT(glm::distance(vehicle.assembly_point_world(0, {}), empty.world({})), 1e-5f);
  // The sand takes 0.2 m³: 0.12 m³ or 192 kg in the lower cell and 0.08 m³ or 128 kg in the upper.
  // On a floor of 0.25 m² these stand 0.48 m and 0.32 m high, so their centres are at 0.75 + 0.24
  // = 0.99 m and 1.25 + 0.16 = 1.41 m.
  const float moment = empty.mass_kg() * empty.center_of_mass.y + 192.0f * 0.99f + 128.0f * 1.41f;
  EXPECT_NEAR(vehicle.bodies[0].center_of_mass.y, moment / (empty.mass_kg() + 320.0f), 1e-4f);

  Simulation restored = tanker();
  // This position already belongs to the loaded body, so restoring the mass must not shift it a
  // second time.
  restored.bodies[0].position = vehicle.bodies[0].position;
  restored.bodies[0].rotation = vehicle.bodies[0].rotation;
  restored.reservoirs = kit::value_of(json::read<std::vector<ReservoirRuntime>>(json::write(vehicle.reservoirs)));
  restored.restore_dynamic_mass_properties();
  EXPECT_EQ(restored.assembly_point_world(0, {}), vehicle.assembly_point_world(0, {}));
  EXPECT_EQ(restored.mass_properties().inertia_tensor, vehicle.mass_properties().inertia_tensor);
}

TEST(Reservoir, DrainsLooseLotsOldestFirstAndKeepsItsClass) {
  ReservoirRuntime tank = tanker().reservoirs[0];
  tank.fill_contract("b", Diesel, 0.01f);
  tank.fill(ContentMetadata::pure(Oil), 0.02f);
  tank.fill_contract("a", Diesel, 0.01f);
  EXPECT_EQ(tank.fill(ContentMetadata::pure(Air), 0.01f), 0.0f);
  // Of the 0.12 m³, 0.04 m³ is taken by now, and the fill returns the 0.08 m³ that went in.
  EXPECT_FLOAT_EQ(tank.fill(ContentMetadata::pure(Coolant), 1.0f), 0.08f);

  // All of the oil goes first, then 0.01 m³ of the coolant. The contract lots stay, although "b"
  // is the oldest of all.
  const std::vector<CargoLot> taken = tank.drain_transferable_lots(0.03f);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].content, ContentMetadata::pure(Oil));
  EXPECT_EQ(tank.lots.size(), 3u);
  EXPECT_EQ(tank.primary_substance(), Coolant);
  EXPECT_THAT(tank.contract_ids(), testing::ElementsAre("a", "b"));
}

TEST(PipeExchange, FeedsAPipePastDregsButKeepsContractCargo) {
  Simulation vehicle = tanker();
  ReservoirRuntime& tank = vehicle.reservoirs[0];
  tank.fill_contract("job", Diesel, 0.05f);
  tank.fill(ContentMetadata::pure(Diesel), 5e-7f);
  tank.fill(ContentMetadata::pure(Diesel), 0.0005f);
  const systems::PipeNetworkRuntime& pipe = vehicle.systems.pipe_networks.at(0);
  vehicle.supply_reservoirs_to_pipes(tick_s);
  EXPECT_FLOAT_EQ(pipe.stored_amount, 0.0002f);
  // Ten more ticks at 0.0002 m³ could carry far more than the loose fuel that is left, so it is
  // the contract that ends the flow at 0.0005 m³.
  for (int tick = 0; tick < 10; ++tick) vehicle.supply_reservoirs_to_pipes(tick_s);
  EXPECT_NEAR(pipe.stored_amount, 0.0005f, 1e-6f);
  EXPECT_EQ(tank.stored_volume_m3(), 0.05f);
}

TEST(PipeExchange, TakesFromAPumpWithoutPilingUpLots) {
  Simulation vehicle = tanker();
  ReservoirRuntime& tank = vehicle.reservoirs[0];
  systems::PipeNetworkRuntime& pipe = vehicle.systems.pipe_networks.at(0);
  for (int tick = 0; tick < 500; ++tick) {
    // The contract lot lands between loose lots of the same tank, so later water has to find its
    // way past it.
    if (tick == 100) tank.fill_contract("job", Oil, 0.01f);
    ASSERT_TRUE(pipe.inject(
        {matter::TransportDomain::Matter, {250'000.0f, 0.0f}, ContentMetadata::pure(tick < 250 ? FreshWater : Diesel)},
        0.0002f));
    vehicle.supply_reservoirs_to_pipes(tick_s);
  }
  EXPECT_LT(tank.lots.size(), 100u);
  // Half of the 500 * 0.0002 = 0.1 m³ is water and half is diesel, and the contract adds 0.01 m³
  // of oil at 8.7 kg.
  EXPECT_NEAR(tank.stored_mass_kg(), 0.05f * (1000.0f + 832.0f) + 8.7f, 0.01f);
  EXPECT_EQ(tank.contract_volume_m3("job"), 0.01f);
}

}  // namespace
}  // namespace engine::vehicle
