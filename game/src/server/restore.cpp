/*
 * Turns saved players and projects into live state, checking the numbers before they are used. A
 * refused record still gives something playable: a player keeps the place that `new_player` chose,
 * and a project stands at its base as a design without a simulation. Accepted state is carried
 * from the frame it was saved in to the frame of the region that now holds it.
 */
#include "server/restore.hpp"

#include <algorithm>

#include "server/persistence/saved_vehicle.hpp"
#include "support/log.hpp"

namespace game::server {
namespace {

using persistence::SavedRigidBody;
using persistence::SavedSimulation;

constexpr Logger logger("game::server::session");

// Far beyond anything that happens in play, and far short of where arithmetic breaks down.
constexpr double most_altitude_m = 2e6;
constexpr float most_speed = 1e5f;

// The distance from the planet's surface, up or down. A NaN distance compares false and so counts
// as implausible.
bool is_plausible(const planet::PlanetFixedPosition& position) {
  return std::abs(planet::robust_length(position.vector()) - planet::planet_radius_m) <= most_altitude_m;
}

// Written with `<=` so that NaN fails, as does a length that overflows to infinity.
bool is_plausible(const SavedRigidBody& body) {
  return glm::length(body.position_local_m) <= most_altitude_m &&
         glm::length(body.linear_velocity_local_m_s) <= most_speed &&
         glm::length(body.angular_velocity_local_rad_s) <= most_speed;
}

// Takes the record by value, so its systems, reservoirs, damage and flooding can be moved into the
// result. The first check that fails ends the restore.
Result<vehicle::VehicleAssemblySimulation> restore_simulation(SavedSimulation saved, const parts::VehicleGrid& grid) {
  if (!is_derivable(grid)) return failure("its design is larger than any workspace");
  if (!is_plausible(saved.local_frame.origin) ||
      !std::ranges::all_of(saved.bodies, [](const SavedRigidBody& body) { return is_plausible(body); })) {
    return failure("its position or speed is out of range");
  }

  // The loop below uses one index for both body lists, so it relies on the saved bodies matching
  // those built for the grid.
  vehicle::VehicleAssemblySimulation simulation = QM_TRY(validate_restore_topology(saved, grid));
  for (std::size_t index = 0; index < saved.bodies.size(); ++index) {
    vehicle::RigidBodyState& body = simulation.bodies[index];
    body.position = saved.bodies[index].position_local_m;
    // Brings the rotation back to unit length: a quaternion of length 2 is scaled to 1.
    body.rotation = glm::normalize(saved.bodies[index].rotation_local_xyzw);
    body.linear_velocity = saved.bodies[index].linear_velocity_local_m_s;
    body.angular_velocity = saved.bodies[index].angular_velocity_local_rad_s;
  }
  simulation.systems = std::move(saved.systems);
  simulation.reservoirs = std::move(saved.reservoirs);
  simulation.damage = std::move(saved.damage);
  simulation.flooding = std::move(saved.flooding);
  // Comes after the contents are moved in, so the centre of mass checked next includes the load.
  // The checks above look only at positions and speeds.
  simulation.restore_dynamic_mass_properties();
  if (!is_finite(simulation.mass_properties().center_of_mass)) return failure("its load is out of range");
  return simulation;
}

}  // namespace

PlayerState new_player(const network::ConnectedPeer& peer, const BaseSite& starter_base) {
  const planet::PlanetFixedPosition& feet = starter_base.ground.player;
  PlayerState player{
      .peer_id = peer.id, .account_subject = peer.account_subject, .region = SimulationRegion::for_position(feet)};
  player.body.position = player.region.frame.fixed_to_local_f32(feet);
  // The body's position is its middle, half a height above the feet.
  player.body.position.y += vehicle::CharacterConfig().half_height;
  return player;
}

void restore_player(PlayerState& player, const persistence::SavedPlayer& saved) {
  // The negated `<=` also refuses a NaN speed, which `>` would let through. Nothing in `player`
  // has been changed yet at this point.
  if (!is_plausible(saved.position) || !(glm::length(saved.velocity_local_m_s) <= most_speed)) {
    return logger.warn("{} starts at the base again: the saved position or speed is out of range",
                       saved.account_subject);
  }
  player.region = SimulationRegion::for_position(saved.position);
  // Velocity and yaw were saved relative to the tangent frame at the player's own position, while
  // the region's frame may have another origin and so other axes. The position is fixed to the
  // planet and needs no such turn.
  const FrameChange change(tangent_frame_at(saved.position), player.region.frame);
  player.body.position = player.region.frame.fixed_to_local_f32(saved.position);
  player.body.velocity = change.direction(saved.velocity_local_m_s);
  player.yaw_rad = change.yaw(saved.facing_yaw_local_rad);
  player.resumed_vehicle_id = saved.active_vehicle_id;
}

BuildFrame restore_project(persistence::SavedProject project, network::PeerId owner, const BaseSite& base,
                           const BuildFrames& others) {
  BuildFrame frame{.vehicle_id = project.vehicle_id,
                   .owner_peer_id = owner,
                   .owner_account_subject = std::move(project.account_subject),
                   .project_name = std::move(project.project_name),
                   .design = Design(std::move(project.grid))};
  // Done first, so both early returns below hand back a project that already has its place at the
  // base.
  frame.return_to(base, others);
  if (!project.simulation) return frame;

  // Copied now, because the next line moves the simulation away.
  const planet::PlanetLocalFrame saved_frame = project.simulation->local_frame;
  auto simulation = restore_simulation(*std::move(project.simulation), frame.design.grid);
  if (!simulation) {
    logger.warn("saved vehicle runtime cannot be restored: {}", simulation.error());
    return frame;
  }
  frame.move_into(SimulationRegion::for_position(saved_frame.origin));
  frame.simulation = *std::move(simulation);
  // Up to here the bodies still have coordinates of the saved frame. When the region uses that
  // same frame, the conversion is skipped and the saved numbers stay as they are.
  if (saved_frame != frame.region.frame) frame.simulation->change_frame({saved_frame, frame.region.frame});
  return frame;
}

}  // namespace game::server
