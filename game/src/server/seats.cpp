/*
 * Seats and unseats characters, setting and clearing the driver on the vehicle together with the
 * seat on the player. A seat's place and motion are worked out in the vehicle's region and
 * converted to the player's before they are compared or applied. Every way out of a seat goes
 * through `leave_seat`, which needs the vehicle to be still in the session.
 */
#include "server/seats.hpp"

#include "server/world/vehicle_obstacles.hpp"

namespace game::server {
namespace {

constexpr vehicle::CharacterConfig character;

/// A seat as a player's region sees it.
struct SeatState {
  glm::vec3 position;
  glm::vec3 velocity;
};

// Needs a running simulation. Gives nothing if the simulation has no transform for the seat's
// cell.
std::optional<SeatState> vehicle_seat_state(const BuildFrame& frame, const parts::Cell& seat,
                                            const SimulationRegion& seen_from) {
  const std::optional<vehicle::Pose> pose = frame.simulation->part_world_transform(seat);
  if (!pose) return std::nullopt;
  const vehicle::RigidBodyState& body = frame.simulation->bodies[*frame.simulation->graph.body_at(seat)];
  const FrameChange change(frame.region.frame, seen_from.frame);
  // The velocity is that of the body at the seat's own point, so a seat far from the middle of a
  // turning vehicle moves differently from one near it.
  return SeatState{change.point(pose->position), change.direction(body.velocity_at(pose->position))};
}

/// The nearest place above or beside a seat where a character has room to stand; failing that, on top of it all.
glm::vec3 room_near(const glm::vec3& seat, const VehicleObstacles& vehicles, const planet::PlanetLocalFrame& frame) {
  constexpr float spacing_m = parts::cell_size_m;
  constexpr int most_steps = 64;
  constexpr float seat_top_m = parts::cell_size_m + 0.05f;
  // Upwards comes last, so when nothing is free the place left over is the highest one tried.
  const glm::vec3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}};

  // The middle of the capsule. Its lower end starts one cell and 5 cm above the seat's position.
  const glm::vec3 on_the_seat = seat + glm::vec3(0.0f, seat_top_m + character.half_height, 0.0f);
  glm::vec3 place;
  // The search widens by one cell a step. Step 3 tries three cells away along +x, -x, +z and -z,
  // then three cells up. At step 0 all five ways are the same spot.
  for (int step = 0; step <= most_steps; ++step) {
    for (const glm::vec3& way : ways) {
      place = on_the_seat + way * (spacing_m * static_cast<float>(step));
      const world_collision::Capsule capsule{place, character.radius, character.half_height};
      // No push from any vehicle means that the capsule overlaps none of them.
      if (vehicles.strongest_push(frame, capsule, {place, place}) == glm::vec3(0.0f)) return place;
    }
  }
  return place;
}

}  // namespace

Result<> take_seat(Session& session, PlayerState& player, VehicleId vehicle_id, float reach_m) {
  BuildFrame* const frame = find_value(session.frames, vehicle_id);
  if (!frame || !frame->simulation) return failure("There is no such spawned vehicle");
  if (frame->driver) return failure("That vehicle already has a driver");

  std::optional<parts::Cell> nearest;
  // Starting at the reach makes one comparison serve for both tests. With a reach of 3 m and seats
  // at 4, 2 and 2.5 m, the first is skipped, the second taken and the third skipped. Of two
  // equally near seats, the later one wins.
  float nearest_m = reach_m;
  for (const parts::Cell& seat : frame->design.seats) {
    const std::optional<SeatState> state = vehicle_seat_state(*frame, seat, player.region);
    const float distance_m = state ? glm::distance(state->position, player.body.position) : infinity<float>;
    if (distance_m > nearest_m) continue;
    nearest = seat;
    nearest_m = distance_m;
  }
  if (!nearest) return failure("Move within {} m of a vehicle seat to enter", reach_m);

  frame->driver = player.peer_id;
  player.driving = {vehicle_id, *nearest};
  // Reads `player.driving`, so that has to be set first.
  ride_along(session, player);
  return {};
}

void leave_seat(Session& session, PlayerState& player) {
  if (!player.driving) return;
  BuildFrame& frame = session.frames.at(player.driving->vehicle_id);
  frame.driver.reset();
  frame.controls = {};
  player.driving.reset();
  // The vehicle just left counts as an obstacle too, so the character is not put down inside it
  // while there is room elsewhere. The velocity from the ride is kept.
  player.body.exit_vehicle_at(room_near(player.body.position, VehicleObstacles(session.frames), player.region.frame),
                              player.body.velocity);
}

void unseat_driver(Session& session, BuildFrame& frame) {
  // The driver must still be in `session.players`, or the lookup throws.
  if (frame.driver) leave_seat(session, session.players.at(*frame.driver));
}

// Call only for a player whose `driving` is set and whose vehicle is running.
void ride_along(const Session& session, PlayerState& driver) {
  const BuildFrame& frame = session.frames.at(driver.driving->vehicle_id);
  const SeatState seat =
      must(vehicle_seat_state(frame, driver.driving->seat, driver.region), "a taken seat is part of its vehicle");
  driver.body.occupy_vehicle_seat(seat.position, seat.velocity);
}

}  // namespace game::server
