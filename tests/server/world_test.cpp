/*
 * Tests the simulation from its parts up to whole play. The first tests drive the tick schedule,
 * the tile cache and the weather on their own with small inputs that can be worked out by hand.
 * The later ones mostly run a test world, where players build, spawn, board and drive through the
 * same commands that a client sends, and then compare positions fixed to the planet. Those
 * positions are the common measure, because local coordinates change meaning whenever a vehicle or
 * player moves to another region tile.
 */
#include <gmock/gmock.h>

#include "designs/designs.hpp"
#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "server/fixed_step.hpp"
#include "server/persistence/document.hpp"
#include "server/sensors.hpp"
#include "server/world/blend.hpp"
#include "server_fixtures/test_world.hpp"
#include "support/binary.hpp"

namespace game::server {
namespace {

using namespace std::chrono_literals;
using kit::value_of;
using planet::PlanetTileId;
using testing::HasSubstr;

planet::PlanetFixedPosition at_degrees(double latitude, double longitude, double altitude_m = 0.0) {
  return value_of(planet::GeodeticCoord{glm::radians(latitude), glm::radians(longitude), altitude_m}.to_fixed());
}

TEST(FixedStep, MakesUpAFewTicksAndSkipsTheRest) {
  const kit::CapturedLog log;
  const FixedStep::Instant start;
  FixedStep schedule(start);
  // The first tick is due at the start itself, and the others follow every 20 ms. At 65 ms those
  // of 20, 40 and 60 ms are due.
  EXPECT_EQ(schedule.take_due_ticks(start), 1u);
  EXPECT_EQ(schedule.take_due_ticks(start + 19ms), 0u);
  EXPECT_EQ(schedule.take_due_ticks(start + 65ms), 3u);
  EXPECT_EQ(log.text(), "");

  // Nine ticks are due, from 80 to 240 ms; four are run and five dropped for good. At 340 ms five
  // more are due and one is dropped, which makes six.
  EXPECT_EQ(schedule.take_due_ticks(start + 240ms), 4u);
  EXPECT_EQ(schedule.take_due_ticks(start + 340ms), 4u);
  EXPECT_EQ(schedule.dropped_ticks(), 6u);
  EXPECT_EQ(schedule.next_tick_at(), start + 360ms);
  // The sixth dropped tick adds no second line, so a server that stays behind does not fill the
  // log.
  EXPECT_EQ(log.text(), "warn game::server::lifecycle: the simulation fell behind; 5 ticks skipped so far\n");
}

// The cache may exceed its floor of three while more tiles are needed at once. Otherwise it evicts
// those whose last need is oldest.
TEST(TileCache, EvictsTheLeastRecentlyNeededDownToItsFloor) {
  TileCache<std::uint32_t> cache(3);
  const auto provide = [&](std::vector<std::uint32_t> columns, std::uint64_t tick) {
    TileSet tiles;
    for (const std::uint32_t x : columns) tiles.insert({.level = 12, .x = x});
    const std::size_t made = cache.provide(tiles, tick, [](const PlanetTileId& tile) { return tile.x; });
    std::vector<std::uint32_t> kept;
    for (const auto& [tile, entry] : cache.entries()) kept.push_back(entry.value);
    return fmt::format("made {}, kept {}", made, fmt::join(kept, ""));
  };
  EXPECT_EQ(provide({1, 2, 3, 4}, 1), "made 4, kept 1234");
  // Tiles 2, 3 and 4 were all last needed at tick 1. One must go to get back to three, and the tie
  // falls on the lowest, 2.
  EXPECT_EQ(provide({1}, 2), "made 0, kept 134");
  // Tile 3 goes next: it shares the oldest tick with 4, while 1 was needed at tick 2 and 5 just
  // now.
  EXPECT_EQ(provide({5}, 3), "made 1, kept 145");
}

TEST(Weather, BlendsByWeightAndKnowsTheSeaOnlyFromTheSea) {
  std::vector<WeightedSample> samples{
      {1.0,
       {.over_water = true, .sea_surface_temperature_k = 280.0, .atmosphere = {.revision = 9, .pressure_pa = 100.0}}},
      {3.0, {.sea_surface_temperature_k = 999.0, .atmosphere = {.revision = 2, .pressure_pa = 200.0}}}};
  const atmosphere::CoupledAtmosphereSample mean = blend(samples);
  // The weights need not add up to one: (1 * 100 + 3 * 200) / 4 = 175.
  EXPECT_EQ(mean.atmosphere.pressure_pa, 175.0);
  // A revision is carried over whole, not averaged, which would have given 3.75.
  EXPECT_EQ(mean.atmosphere.revision, 9u);
  // The 999 K comes from a sample over land and must not count, although that sample weighs three
  // times as much.
  EXPECT_EQ(mean.sea_surface_temperature_k, 280.0);

  // A tile inside its face has a halo of three by three, itself included; at the corner x = 0, y =
  // 0 some neighbours coincide or are absent, so there are fewer.
  EXPECT_EQ(atmosphere_halo({.level = 7, .x = 5, .y = 5}).size(), 9u);
  EXPECT_LT(atmosphere_halo({.level = 7}).size(), 9u);
}

TEST(Weather, APatchThatFailsItsStepStartsAfresh) {
  const TileSet regions{SimulationRegion::for_position(open_sea()).tile};
  Weather sound(1), doomed(1);
  sound.provide_around(regions, 1);
  auto checkpoints = sound.checkpoints(9);
  // Doubling the air mass of one patch makes a state that can be restored but cannot be stepped.
  // The other patches are left as they were.
  for (double& mass_kg_m2 : checkpoints[0].buffer.air_mass_kg_m2) mass_kg_m2 *= 2.0;
  value_of(doomed.restore(checkpoints));

  const kit::CapturedLog log;
  // Eleven ticks are enough for one atmosphere step and too few for a second, as the revision
  // checked below shows.
  for (int tick = 0; tick < 11; ++tick) doomed.advance_around(regions, 0.0f);
  EXPECT_THAT(log.text(), HasSubstr("authoritative atmosphere step failed: "));
  // The failed patch equals one that was newly made and never stepped, while its neighbour has
  // gone on by one revision. One bad patch therefore does not hold up the rest.
  EXPECT_TRUE(doomed.checkpoints(9)[0] == sound.checkpoints(9)[0]);
  EXPECT_EQ(doomed.checkpoints(9)[1].revision, checkpoints[1].revision + 1);
}

TEST(Weather, KeepsTheWavesMovingAfterMonthsOfPlay) {
  const SimulationRegion region = SimulationRegion::for_position(open_sea());
  const glm::vec3 local_m = region.frame.fixed_to_local_f32(open_sea());
  Weather weather(1);
  weather.provide_around({region.tile}, 1);
  Session session{.contracts = ContractDirector(worldgen::canonical_world_seed)};
  for (const std::uint64_t days : {0, 30, 365}) {
    // After 365 days the time is about 31.5 million seconds, where neighbouring 32-bit floats lie
    // 2 s apart. A tick of 0.02 s would vanish if the time were narrowed to a float before the
    // wave phase is taken.
    session.tick = days * 86'400 * ticks_per_second;
    std::set<float> heights_m;
    for (int tick = 0; tick < 50; ++tick, ++session.tick) {
      const auto wave = weather.wave_sample_at_world(region.frame, local_m, session.environment_time_s());
      heights_m.insert(wave.value().surface_height_m);
    }
    // The set drops repeated heights, so 50 entries mean that the surface moved on every tick.
    EXPECT_EQ(heights_m.size(), 50u) << days << " days";
  }
}

TEST(World, GoesOnAndStaysSavableWhereverPlayersGo) {
  // The places strain the geometry: both poles, a corner where three cube faces meet (35.2644
  // degrees north, 45 east), the 180th meridian, 900 km up, 9 km below the surface, and open sea.
  const planet::PlanetFixedPosition places[] = {
      at_degrees(70, 43, 4000), at_degrees(90, 0, 4000),     at_degrees(-90, 0, 4000),    at_degrees(35.2644, 45, 4000),
      at_degrees(0, 180, 4000), at_degrees(10, 10, 900'000), at_degrees(-20, -60, -9000), open_sea()};
  const kit::CapturedLog log;
  TestWorld world;
  std::vector<PeerId> peers;
  for (std::size_t index = 0; index < std::size(places); ++index)
    peers.push_back(world.enter_game(std::to_string(index)));
  for (std::size_t index = 0; index < peers.size(); ++index) world.teleport(peers[index], places[index]);
  // This stops on a tick that ends in 9, and the next line runs a full ten to end on 9 again. The
  // next snapshot then falls on a multiple of ten, when regional weather is included.
  world.tick(static_cast<int>(9 - world.session().tick % 10));
  world.tick(10);

  // Reading fails on any number that is not finite.
  EXPECT_TRUE(world.next_snapshot(peers[0]).regional_weather);
  for (const PeerId peer : peers) EXPECT_GT(world.next_snapshot(peer).world->pressure_hpa, 0.0f);

  const persistence::SessionSave save = world.server().capture_session();
  // So many scattered players need more patches than a save may hold. The surplus is left out with
  // a warning, and the save itself still succeeds.
  EXPECT_EQ(save.atmospheres.size(), persistence::max_saved_patches);
  EXPECT_THAT(log.text(), HasSubstr("a save holds only 54 of the "));
  // The limit is 128 MiB.
  EXPECT_TRUE(binary::encode(save.atmospheres, 128 << 20));
}

TEST(World, CrossingATileEdgeChangesTheNumbersButMovesNothing) {
  TestWorld world;
  const PeerId peer = world.enter_game("walker");
  const VehicleId id = world.add_vehicle(peer, designs::load("cart"), world.yard());
  PlayerState& player = world.player(peer);
  BuildFrame& frame = world.frame(id);
  // Player and vehicle are moved in local coordinates alone, so both still count from the old
  // tile's origin until the regions are refreshed.
  player.body.position.x += 3500.0f;
  player.yaw_rad = 1.0f;
  frame.simulation->bodies[0].position.x += 3500.0f;
  // Captured after the move and just before the refresh, so any difference found later comes from
  // the change of region alone.
  const persistence::SavedPlayer before = world.server().capture_session().players.at(0);
  const planet::PlanetFixedPosition vehicle_before = frame.position();

  Geography geography(worldgen::canonical_planet_inhabited(), {});
  Weather weather(1);
  refresh_simulation_regions(world.session(), geography, weather);

  const persistence::SavedPlayer after = world.server().capture_session().players.at(0);
  EXPECT_EQ(player.region.revision, 1u);
  // The distance from the origin was about 3500 m and is now below 2300 m, since it is counted
  // from the new tile. The planet position below stays within a millimetre.
  EXPECT_LT(glm::length(xz(player.body.position)), 2300.0f);
  EXPECT_LT(straight_distance_m(before.position, after.position), 0.001);
  EXPECT_NEAR(before.facing_yaw_local_rad, after.facing_yaw_local_rad, 1e-6f);
  EXPECT_EQ(frame.region.tile, SimulationRegion::for_position(vehicle_before).tile);
  EXPECT_LT(straight_distance_m(vehicle_before, frame.position()), 0.001);
}

/// Built and spawned at a base's first free frame through the commands of play, with the base and the credits given.
VehicleId spawn_at(TestWorld& world, PeerId owner, const BaseSite& base, const parts::VehicleGrid& grid) {
  world.session().owned_base_ids.insert(base.definition.id);
  world.session().credits = 1'000'000;
  world.teleport(owner, base.ground.player);
  ensure(world.send(owner, network::CreateBuildFrame{base.definition.id, "project"}) == "ok", "the frame is made");
  // Creating a frame also selects it for its owner, which is how the new id is learned.
  const VehicleId id = *world.player(owner).selected_frame_id;
  ensure(world.send(owner, network::SetDesign{id, grid}) == "ok", "the design is taken");
  ensure(world.send(owner, network::SpawnVehicle{id}) == "ok", "the vehicle spawns");
  return id;
}

// Puts the driver at the first seat before asking to enter. The vehicle must already be spawned
// and its design must have a seat. The seat's position is local to the vehicle's region, so it is
// converted to a planet position for the teleport.
void board(TestWorld& world, PeerId driver, VehicleId id) {
  const BuildFrame& frame = world.frame(id);
  const glm::vec3 seat = frame.simulation->part_world_transform(frame.design.seats.at(0))->position;
  world.teleport(driver, frame.region.frame.local_f32_to_fixed(seat));
  ensure(world.send(driver, network::EnterVehicle{id}) == "ok", "the driver takes the seat");
}

TEST(World, TheFirstDriveFromEveryBaseGoesAHundredMetresNorth) {
  TestWorld world;
  const parts::VehicleGrid truck = designs::load("truck");
  std::map<VehicleId, planet::PlanetLocalFrame> starts;
  for (const BaseSite& base : world.session().bases) {
    const PeerId driver = world.enter_game(base.definition.id);
    const VehicleId id = spawn_at(world, driver, base, truck);
    // The player walks to the seat while the truck settles.
    world.tick(150);
    board(world, driver, id);
    ensure(world.send(driver, network::SetControls{{.throttle = 1.0f, .starter = true}}) == "ok", "the truck starts");
    // Each truck gets a level frame of its own at its starting point, with z to the north, so that
    // progress can be measured alike at every base on the globe.
    starts.emplace(id, tangent_frame_at(world.frame(id).position()));
  }
  const auto north_m = [&](VehicleId id) { return starts.at(id).fixed_to_local_f32(world.frame(id).position()).z; };
  // Trucks have up to 40 s, checked once a second, and the loop ends as soon as all have arrived.
  for (int second = 0; second < 40; ++second) {
    world.tick(50);
    if (std::ranges::all_of(starts, [&](const auto& start) { return north_m(start.first) > 100.0f; })) break;
  }
  // Checked again one by one, so that a failure names the base whose truck fell short.
  for (const auto& start : starts) EXPECT_GT(north_m(start.first), 100.0f) << world.frame(start.first).base_id;
}

TEST(World, AVehicleThatNobodyDrivesHoldsItsWheels) {
  TestWorld world;
  const PeerId owner = world.enter_game("owner");
  const VehicleId id = spawn_at(world, owner, world.session().bases.front(), designs::load("truck"));
  // After a second in which it comes down onto the ground, or to a stop.
  const auto moved_m = [&](int ticks) {
    world.tick(50);
    const planet::PlanetFixedPosition before = world.frame(id).position();
    world.tick(ticks);
    return straight_distance_m(before, world.frame(id).position());
  };
  // A minute of standing, at 50 ticks a second.
  EXPECT_LT(moved_m(3000), 0.1) << "just spawned on the yard's slope";

  board(world, owner, id);
  world.send(owner, network::SetControls{{.throttle = 1.0f, .starter = true}});
  const vehicle::RigidBodyState& body = world.frame(id).simulation->bodies[0];
  // The truck gets at most 20 s to reach 10 m/s. The assertion after the loop keeps a slow truck
  // from passing the braking check without having been fast.
  for (int tick = 0; tick < 1000 && glm::length(body.linear_velocity) < 10.0f; ++tick) world.tick();
  ASSERT_GE(glm::length(body.linear_velocity), 10.0f);
  world.send(owner, network::ExitVehicle{});
  // The second that `moved_m` lets pass first is all the truck has to stop from 10 m/s.
  EXPECT_LT(moved_m(500), 0.1) << "left at 10 m/s";

  // After the restart the vehicle comes from the save, so its held wheels must survive saving too.
  // `body` must not be used from here on; `moved_m` looks the frame up by id each time.
  world.stop();
  value_of(world.start());
  world.connect("owner");
  EXPECT_LT(moved_m(1500), 0.1) << "restored";
}

TEST(World, AParkedVehicleSeesNobodyAtItsControls) {
  TestWorld world;
  const PeerId owner = world.enter_game("owner");
  parts::VehicleGrid cart = designs::load("cart");
  const parts::Cell toggle(0, 2, 0);
  cart.blocks.push_back(designs::block("toggle_switch", toggle));
  const BuildFrame& frame = world.frame(spawn_at(world, owner, world.session().bases.front(), cart));
  world.tick(5);
  const systems::LogicNetwork& logic = frame.simulation->systems.logic;
  // Nobody has boarded since the spawn, so the switch must read as off after these five ticks.
  EXPECT_FALSE(logic.flag(logic.find({toggle, 0})));
}

TEST(World, AVehicleKeepsItsBuildSpotWhileItStandsAnywhereOnIt) {
  TestWorld world;
  const PeerId owner = world.enter_game("owner");
  const parts::VehicleGrid truck = designs::load("truck");
  const BaseSite& dock = world.session().bases.back();
  const planet::PlanetFixedPosition& first_spot = dock.ground.build_frames.front();
  // These frames are kept apart from the world's own, so only the parked vehicle can occupy a
  // spot.
  BuildFrames frames;
  BuildFrame& parked = frames[1] = {1, owner, "owner", "parked"};
  parked.return_to(dock, frames);
  parked.simulation.emplace(vehicle::VehicleAssemblyGraph::derive(truck), truck, parked.origin_m);

  BuildFrame& next = frames[2] = {2, owner, "owner", "next"};
  for (const float east_m : {8.0f, -12.0f, 40.0f}) {
    // The vehicle is moved by its bodies while its origin stays on the spot, so occupancy has to
    // follow where it really stands.
    for (vehicle::RigidBodyState& body : parked.simulation->bodies)
      body.position = parked.origin_m + glm::vec3(east_m, 1, 0);
    next.return_to(dock, frames);
    const bool is_on_first_spot = straight_distance_m(next.position(), first_spot) < 1.0;
    // The first spot is free for the next frame only when the parked vehicle is farther off than
    // half the spot's side, in either direction; hence the absolute value.
    EXPECT_EQ(is_on_first_spot, std::abs(east_m) > worldgen::build_spot_half_side_m(dock.definition.workspace))
        << east_m;
  }
}

TEST(World, SensorsMeasureTheirOwnPlace) {
  TestWorld world;
  const PeerId peer = world.connect("pilot");
  const parts::VehicleGrid grid{{designs::block("compass", {0, 0, 0}), designs::block("structural", {1, 0, 0})}};
  BuildFrame& frame = world.frame(world.add_vehicle(peer, grid, TestWorld::above_ground(world.yard(), 0, 0, 3000)));
  vehicle::RigidBodyState& body = frame.simulation->bodies[0];
  body.rotation = glm::angleAxis(-pi<float> / 2, glm::vec3(0, 1, 0));
  body.linear_velocity = {3, 0, 4};

  const systems::SensorSample sample = sample_sensors(frame, world.server().weather()).at({0, 0, 0});
  // Turning by -90 degrees about the vertical swings the nose from north (+z) to west (-x).
  // Headings run from 0 upwards, so the result is 270 degrees, not -90.
  EXPECT_NEAR(sample.heading_rad, 1.5f * pi<float>, 1e-5f);
  // The length of (3, 0, 4) is 5.
  EXPECT_FLOAT_EQ(sample.speed_m_s, 5.0f);
  // At 3000 m the air must be below three quarters of the walker's pressure. The factor 100 turns
  // hectopascals into pascals.
  EXPECT_LT(sample.pressure_pa, 0.75f * 100.0f * world.next_snapshot(world.enter_game("walker")).world->pressure_hpa);
}

}  // namespace
}  // namespace game::server
