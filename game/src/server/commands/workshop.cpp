/*
 * Sells bases and lets players create, redesign and spawn vehicles at them. A frame starts without
 * blocks, SetDesign replaces its grid and settles the difference in price, and SpawnVehicle turns
 * the grid into a simulation. Credits and owned bases belong to the session, so all its players
 * draw on the same ones. Each command makes its checks first and changes the session only after
 * the last of them.
 */
#include <algorithm>

#include "parts/blueprint.hpp"
#include "server/commands/handlers.hpp"
#include "server/persistence/rules.hpp"
#include "server/persistence/validation.hpp"
#include "server/save_room.hpp"
#include "server/seats.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

constexpr double base_reach_m = 100.0;
constexpr std::size_t max_frames_of_one_account = 16;

/// Deriving a vehicle, or stopping one.
Work work_for_design(const parts::VehicleGrid& grid) { return static_cast<Work>(grid.blocks.size() / 16); }

Result<const BaseSite*> find_base(const Session& session, std::string_view id) {
  const BaseSite* base = session.find_base(id);
  if (!base) return failure("There is no such base");
  return base;
}

/// The base, if the player is standing at it.
Result<const BaseSite*> base_at_hand(const CommandContext& context, std::string_view id) {
  QM_TRY(require_in_game(context.player));
  const BaseSite* base = QM_TRY(find_base(context.session, id));
  // The player's own distance counts, not that of the frame, and exactly 100 m is still near
  // enough.
  if (surface_distance_m(context.player.position(), base->definition.position) > base_reach_m) {
    return failure("Move within {} m of {} to build there", base_reach_m, base->definition.name);
  }
  return base;
}

// The result points into the session's own frames, so what a command writes through it changes the
// frame itself.
Result<BuildFrame*> own_frame(const CommandContext& context, VehicleId id) {
  BuildFrame* frame = find_value(context.session.frames, id);
  if (!frame) return failure("There is no such build frame");
  if (frame->owner_peer_id != context.player.peer_id) return failure("Only its owner can work on a build frame");
  return frame;
}

Result<> check_room_for_frame(const Session& session, const PlayerState& owner, std::string_view project_name) {
  std::size_t own = std::ranges::count_if(
      session.frames, [&](const auto& entry) { return entry.second.owner_peer_id == owner.peer_id; });
  // Parked projects count along with the frames of this connection: ten here and six parked make
  // 16, and another is refused.
  if (const auto* parked = find_value(session.parked_projects, owner.account_subject)) own += parked->size();
  if (own >= max_frames_of_one_account)
    return failure("An account has at most {} build frames", max_frames_of_one_account);
  // The estimate is for an empty grid, since a new frame has no blocks; check_room_for_design
  // accounts for them later. The id that the frame would get must also be one that a save accepts.
  if (!has_room_in_save(session, estimate_saved_size(project_name, {})) ||
      !persistence::is_vehicle_id(session.next_vehicle_id)) {
    return failure("This world has no room for another build frame");
  }
  return {};
}

Result<> check_room_for_design(const Session& session, const BuildFrame& frame, const parts::VehicleGrid& grid) {
  // The subtraction stops at zero instead of wrapping. Going from 900 bytes to 1200 needs room for
  // 300, while going from 900 to 700 needs none, so a design can be made smaller even in a world
  // that is full.
  const std::uint64_t growth = saturating_sub(estimate_saved_size(frame.project_name, grid),
                                              estimate_saved_size(frame.project_name, frame.design.grid));
  if (growth > 0 && !has_room_in_save(session, growth)) return failure("This world has no room for a larger design");
  return {};
}

/// What even an unfinished design must meet: it can be saved and priced, it fits the workspace, and nothing in it
/// that is already there would stop it from being spawned.
Result<> check_design(const parts::VehicleGrid& grid, const BaseSite& base) {
  QM_TRY(persistence::validate_grid(grid));
  parts::CellSet covered;
  std::size_t logic_ports = 0;
  for (const parts::PlacedBlock& block : grid.blocks) {
    // The kind and the rotation are checked before the block is asked for its cells or its
    // definition.
    if (!block.kind.is_installed()) return failure("part {} is not installed", text::quoted(block.kind.canonical_id()));
    if (block.rotation >= parts::orientation_count) {
      return failure("block {} ({}) has rotation {}, and a block turns only by rotations 0 to {}",
                     parts::cell_text(block.coord), block.kind.canonical_id(), block.rotation,
                     parts::orientation_count - 1);
    }
    const std::vector<parts::Cell> cells = block.occupied_cells();
    // A block without cells has to be refused here, because the overlap check below would never
    // see it.
    if (cells.empty() || !base.definition.workspace.contains_all(cells)) {
      return failure("block {} lies outside the workspace of {}", parts::cell_text(block.coord), base.definition.name);
    }
    for (const parts::Cell& cell : cells) {
      // `insert` reports false for a cell that is already in the set, which is shared by all the
      // blocks of the grid.
      if (!covered.insert(cell).second) return failure("blocks overlap at {}", parts::cell_text(cell));
    }
    logic_ports += block.kind.definition().logic_ports.size();
  }
  // The limit is on the whole design, so the ports are added up over all blocks first.
  QM_TRY(persistence::bounded_len("its list of logic ports", logic_ports));
  return parts::validate_unfinished_design(grid);
}

bool carries_contract_cargo(const Session& session, const BuildFrame& frame) {
  // A frame that has not been spawned has no simulation, and so carries nothing.
  return frame.simulation && std::ranges::any_of(session.contracts.market(), [&](const contracts::Contract& contract) {
           return frame.simulation->has_contract_cargo(contract.id);
         });
}

}  // namespace

Result<> execute(CommandContext& context, const network::PurchaseBase& command) {
  Session& session = context.session;
  const BaseSite* base = QM_TRY(find_base(session, command.base_id));
  const worldgen::BaseDefinition& offer = base->definition;
  if (session.owns(*base)) return failure("{} is already owned", offer.name);
  // Bases are sold in a fixed sequence: only the one that the session offers next can be bought.
  // Both pointers come from the session, so comparing them compares the bases.
  if (base != session.next_base_for_sale())
    return failure("Buy {} first", session.next_base_for_sale()->definition.name);
  if (session.credits < offer.purchase_cost_credits) {
    return failure("{} costs {} credits, and there are {}", offer.name, offer.purchase_cost_credits, session.credits);
  }
  session.credits -= offer.purchase_cost_credits;
  session.owned_base_ids.insert(offer.id);
  return {};
}

Result<> execute(CommandContext& context, const network::CreateBuildFrame& command) {
  Session& session = context.session;
  const BaseSite& base = *QM_TRY(base_at_hand(context, command.base_id));
  if (!session.owns(base)) return failure("Buy {} before building there", base.definition.name);
  QM_TRY(with_context("Build frame not created",
                      persistence::validate_nonempty_string("project name", command.project_name)));
  QM_TRY(check_room_for_frame(session, context.player, command.project_name));

  // The id is taken only after every check has passed, so a refused command does not use one up.
  BuildFrame frame{.vehicle_id = session.next_vehicle_id++,
                   .owner_peer_id = context.player.peer_id,
                   .owner_account_subject = context.player.account_subject,
                   .project_name = command.project_name};
  // The frame is not in the map yet, so the frames passed here are the other ones. It must also be
  // placed and selected before the move below empties it.
  frame.return_to(base, session.frames);
  context.player.selected_frame_id = frame.vehicle_id;
  session.frames.emplace(frame.vehicle_id, std::move(frame));
  return {};
}

Result<> execute(CommandContext& context, const network::SetDesign& command) {
  Session& session = context.session;
  BuildFrame& frame = *QM_TRY(own_frame(context, command.vehicle_id));
  const BaseSite& base = *QM_TRY(base_at_hand(context, frame.base_id));
  if (carries_contract_cargo(session, frame)) return failure("Deliver or abandon this vehicle's contract cargo first");
  // Counted before the checks, so a rejected design is charged for too. A grid of 8000 blocks
  // costs 500, a little over 31 ticks of a peer's earnings.
  context.work += work_for_design(command.grid);
  QM_TRY(with_context("Design rejected", check_design(command.grid, base)));
  QM_TRY(check_room_for_design(session, frame, command.grid));

  // The old design is credited in full against the new one. With 300 credits and an old design
  // worth 200, the funds are 500: a design of 450 leaves 50, and one of 510 is refused.
  const std::uint64_t funds = saturating_add(session.credits, parts::design_cost_credits(frame.design.grid));
  const std::uint64_t cost = parts::design_cost_credits(command.grid);
  if (cost > funds) return failure("This design costs {} credits, and there are {}", cost, funds);

  parts::VehicleGrid grid = command.grid;
  // The revision follows the frame's own count, whatever number the command's grid came with.
  grid.revision = frame.design.grid.revision + 1;
  // Nothing from here on can refuse the command, so the payment and the new design go through
  // together.
  session.credits = funds - cost;
  unseat_driver(session, frame);
  frame.design = Design(std::move(grid));
  frame.return_to(base, session.frames);
  return {};
}

Result<> execute(CommandContext& context, const network::SpawnVehicle& command) {
  BuildFrame& frame = *QM_TRY(own_frame(context, command.vehicle_id));
  const BaseSite& base = *QM_TRY(base_at_hand(context, frame.base_id));
  if (frame.simulation) return failure("That vehicle is already spawned");

  const parts::VehicleGrid& grid = frame.design.grid;
  context.work += work_for_design(grid);
  QM_TRY(with_context("Design rejected", check_design(grid, base)));
  vehicle::VehicleAssemblyGraph graph = vehicle::VehicleAssemblyGraph::derive(grid);
  if (graph.clusters.empty()) return failure("Place at least one rigid block before spawning");
  // SetDesign accepts unfinished designs, so this is where the full rules for a blueprint are
  // applied. A design without any rigid cluster has already been turned away with a plainer
  // message.
  QM_TRY(with_context("Design rejected", parts::VehicleBlueprint("spawn submission", grid).validate()));
  if (!graph.diagnostics.empty()) {
    return failure("Design rejected: fix {} invalid physical connection(s)", graph.diagnostics.size());
  }
  // The graph is moved from here, so its clusters and diagnostics have to be read before this.
  // From now on the frame counts as spawned, and a second spawn is refused.
  frame.simulation.emplace(std::move(graph), grid, frame.origin_m);
  return {};
}

}  // namespace game::server
