/*
 * Moves contracts along as driven vehicles reach their facilities. Each call of `run` walks the
 * market once and takes a contract at most one step, from pickup to under way or from under way to
 * delivered. Contract states change through `session.contracts`, the cargo itself sits in the
 * vehicles' reservoirs, and players learn of both through the outbox. Blocked pickups are
 * remembered from one call to the next, so that a waiting driver is told once.
 */
#include "server/cargo.hpp"

#include <algorithm>

#include "contracts/economics.hpp"

namespace game::server {
namespace {

using contracts::Contract;
using enum contracts::ContractStatus;

constexpr double facility_reach_m = 75.0;

bool is_driven_at(const BuildFrame& frame, const contracts::ContractLocation& facility) {
  // A driver implies a simulation, so `collect` uses `frame.simulation` after this check without
  // testing it.
  return frame.driver && straight_distance_m(frame.position(), facility.position) <= facility_reach_m;
}

std::string_view reservoir_needed_for(matter::CargoHandling handling) {
  switch (handling) {
    case matter::CargoHandling::UnitLoad: return "an enclosed reservoir";
    case matter::CargoHandling::LooseBulk: return "a reservoir with a hopper or an open top";
    case matter::CargoHandling::PumpedLiquid: return "a reservoir with a fluid port";
  }
  std::unreachable();
}

std::string blocked_pickup_text(const Contract& contract) {
  // The space needed is mass over density: 1200 kg at 800 kg/m³ is shown as 1.50 m³.
  return fmt::format("Pickup blocked: {} needs {:.2f} m³ of free space in {}", contract.cargo_name,
                     contract.cargo_mass_kg / matter::density_kg_m3(contract.cargo_substance),
                     reservoir_needed_for(contract.cargo_handling));
}

std::string collected_text(const Contract& contract) {
  // Negative once the soft deadline has passed: 600 s allowed and 660 s elapsed leave -60, worded
  // as overdue.
  const float left_s = contract.soft_deadline_s - contract.elapsed_active_s;
  return fmt::format("Loaded {} for {}; {} {}", contract.cargo_name, contract.destination.name,
                     left_s >= 0.0f ? "due in" : "overdue by", contracts::format_duration(left_s));
}

std::string delivered_text(const Contract& contract) {
  return fmt::format("Delivered {} in {} for {} credits, {:.0f}% of the reward", contract.cargo_name,
                     contracts::format_duration(contract.elapsed_active_s), contract.paid_credits,
                     contract.payout_factor() * 100.0f);
}

bool has_brought(const BuildFrame& frame, const Contract& contract) {
  // Absorbs rounding in the reservoirs: 999.995 kg of 1000 counts as the full load, 999.98 kg does
  // not.
  constexpr float tolerance_kg = 0.01f;
  return frame.driver &&
         frame.simulation->contract_cargo_mass_kg(contract.id) + tolerance_kg >= contract.cargo_mass_kg &&
         is_driven_at(frame, contract.destination);
}

void deliver(Session& session, const Contract& contract, EventOutbox& events) {
  const auto carrier =
      std::ranges::find_if(session.frames, [&](const auto& entry) { return has_brought(entry.second, contract); });
  if (carrier == session.frames.end()) return;
  const std::uint64_t credits = session.contracts.mark_delivered(contract.id);
  // Credits stop at the largest value instead of wrapping round to a small one.
  session.credits = saturating_add(session.credits, credits);
  // Empties the other vehicles too, so no remainder of a paid contract stays aboard anywhere.
  clear_cargo(session, contract.id);
  events.broadcast(network::ContractUpdated{contract.id, Completed});
  events.broadcast(network::Payout{contract.id, credits});
  events.notify(*carrier->second.driver, delivered_text(contract));
}

}  // namespace

void CargoHandler::run(Session& session, EventOutbox& events) {
  std::set<Attempt> blocked;
  for (const Contract& contract : session.contracts.market()) {
    if (contract.status == ToPickup) {
      collect(session, contract, events, blocked);
    } else if (contract.status == ToDestination) {
      deliver(session, contract, events);
    }
  }
  // Replaced rather than added to: a pair that was not blocked this time drops out, so a driver
  // who leaves and comes back is told again.
  blocked_ = std::move(blocked);
}

void CargoHandler::collect(Session& session, const Contract& contract, EventOutbox& events,
                           std::set<Attempt>& blocked) {
  for (auto& [id, frame] : session.frames) {
    if (!is_driven_at(frame, contract.pickup)) continue;
    // The first vehicle that can take the load gets the contract and ends the search; those tried
    // before it are recorded as blocked.
    if (frame.simulation->load_contract_cargo_handled(contract.id, contract.cargo_substance, contract.cargo_mass_kg,
                                                      contract.cargo_handling)) {
      session.contracts.mark_collected(contract.id);
      events.broadcast(network::ContractUpdated{contract.id, ToDestination});
      return events.notify(*frame.driver, collected_text(contract));
    }
    blocked.emplace(contract.id, id);
    // `blocked_` still holds the previous call's pairs here, while the new ones gather in
    // `blocked`.
    if (!blocked_.contains({contract.id, id})) events.notify(*frame.driver, blocked_pickup_text(contract));
  }
}

void clear_cargo(Session& session, const std::string& contract_id) {
  for (auto& [id, frame] : session.frames) {
    if (frame.simulation) frame.simulation->unload_contract_cargo(contract_id);
  }
  for (auto& [subject, projects] : session.parked_projects) {
    for (persistence::SavedProject& project : projects) {
      // A project parked as a design only has no reservoirs to drain.
      if (!project.simulation) continue;
      for (vehicle::ReservoirRuntime& reservoir : project.simulation->reservoirs) reservoir.drain_contract(contract_id);
    }
  }
}

}  // namespace game::server
