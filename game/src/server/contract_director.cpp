/*
 * Keeps a market with a fixed number of contract slots and moves each contract through its life.
 * An offer is claimed, collected and delivered, or it runs out; then its slot counts down and gets
 * a new contract. `advance` handles what depends on time, and the other methods make the changes
 * that players cause. Sequence numbers only go up, so a replacement never reuses one.
 */
#include "server/contract_director.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "contracts/generation.hpp"
#include "server/fixed_step.hpp"
#include "support/numbers.hpp"
#include "support/text.hpp"

namespace game::server {
namespace {

using contracts::Contract;
using contracts::contract_market_size;
using enum contracts::ContractStatus;

bool is_under_way(const Contract& contract) { return contract.status == ToPickup || contract.status == ToDestination; }

// The contract stays in its slot with its final status while the countdown set here runs.
void end(Contract& contract, contracts::ContractStatus status) {
  contract.status = status;
  contract.respawn_remaining_s = contract.respawn_delay_s;
}

/// True when the offer has just run out.
bool age_offer(Contract& contract) {
  contract.offer_age_s = std::min(contract.offer_age_s + tick_s, contract.offer_lifetime_s);
  // Comparing floats for equality works here because `min` returns the lifetime itself once the
  // age reaches it.
  if (contract.offer_age_s == contract.offer_lifetime_s) end(contract, Expired);
  return contract.status == Expired;
}

/// The time under way at the end of the tick. Added to a time of a day or more, a tick's 0.02 s would be rounded to a
/// step that is a fifth too long or short, and after six days to nothing. So the time moves by the steps of its own
/// resolution that the server's clock has passed, which keeps its pace and needs nothing that the save lacks.
float time_under_way_s(float elapsed_s, std::uint64_t tick) {
  // Tick 0 has no tick before it, and `tick - 1` would wrap around.
  if (tick == 0) return elapsed_s;
  const double resolution_s = std::nextafter(elapsed_s, std::numeric_limits<float>::infinity()) - elapsed_s;
  // Counts the whole steps that the clock has passed by a given tick. At 100,000 s a float moves
  // in steps of 0.0078125 s, and a tick is 2.56 of them. The first tick adds floor(2.56) = 2 steps
  // and the second 5 - 2 = 3, so that 25 ticks add 64 steps, exactly half a second.
  const auto steps_by = [&](std::uint64_t at) {
    return std::floor(static_cast<double>(at) / ticks_per_second / resolution_s);
  };
  return elapsed_s + static_cast<float>((steps_by(tick) - steps_by(tick - 1)) * resolution_s);
}

/// True when the slot is due for a new contract.
bool count_down_respawn(Contract& contract) {
  contract.respawn_remaining_s = std::max(contract.respawn_remaining_s - tick_s, 0.0f);
  return contract.respawn_remaining_s <= epsilon<float>;
}

}  // namespace

// The first market uses up the sequences from 1 to contract_market_size, so the next to give out
// is the one after them.
ContractDirector::ContractDirector(std::uint64_t seed)
    : ContractDirector(seed,
                       must(contracts::generate_contracts(seed, 1, contract_market_size),
                            "the initial contract market request is bounded and nonzero"),
                       1 + contract_market_size) {}

Result<ContractDirector> ContractDirector::restore(std::uint64_t seed, std::vector<Contract> market,
                                                   std::uint64_t next_sequence) {
  if (market.size() != contract_market_size) {
    return failure("it holds {} contracts instead of {}", market.size(), contract_market_size);
  }
  // The views point into the strings of `market`, which is not moved until the checks are over.
  std::set<std::string_view> ids;
  std::uint64_t highest_sequence = 0;
  for (const Contract& contract : market) {
    QM_TRY(with_context("invalid contract " + text::quoted(contract.id), contract.validate(seed)));
    if (!ids.insert(contract.id).second) return failure("duplicate contract id {}", text::quoted(contract.id));
    highest_sequence = std::max(highest_sequence, QM_TRY(contract.generator_sequence()));
  }
  // The newest contract is always still in its slot, because only a newer one can replace it. So a
  // highest sequence of 12 must come with a next one of 13. Zero is tested first, as subtracting 1
  // from it would wrap.
  if (next_sequence == 0 || next_sequence - 1 != highest_sequence) {
    return failure("its next sequence {} does not follow its highest, {}", next_sequence, highest_sequence);
  }
  return ContractDirector(seed, std::move(market), next_sequence);
}

// Returns the contracts that ran out or were replaced in this tick, but not those whose time
// merely moved on. The pointers lead into the market itself, where a later call may overwrite a
// slot with another contract.
std::vector<const Contract*> ContractDirector::advance(std::uint64_t tick) {
  std::vector<const Contract*> changed;
  for (Contract& contract : market_) {
    if (is_under_way(contract)) {
      contract.elapsed_active_s = time_under_way_s(contract.elapsed_active_s, tick);
    } else if (contract.status == Available) {
      if (age_offer(contract)) changed.push_back(&contract);
    } else if (count_down_respawn(contract)) {
      // The new contract is written over the old one, which keeps the market at its fixed size.
      contract = must(contracts::generate_contracts(seed_, next_sequence_++, 1),
                      "market replacement count and sequence are maintained within bounds")
                     .front();
      changed.push_back(&contract);
    }
  }
  return changed;
}

Result<Contract*> ContractDirector::find(std::string_view id) {
  const auto found = std::ranges::find(market_, id, &Contract::id);
  if (found == market_.end()) return failure("That contract is not on the market");
  return &*found;
}

Result<> ContractDirector::claim(std::string_view id) {
  Contract& contract = *QM_TRY(find(id));
  if (contract.status != Available) return failure("That contract is no longer available");
  contract.status = ToPickup;
  return {};
}

Result<> ContractDirector::abandon(std::string_view id) {
  Contract& contract = *QM_TRY(find(id));
  if (!is_under_way(contract)) return failure("That contract is not under way");
  // The offer's age is left as it was, and it stood still while the contract was under way. An
  // offer claimed at an age of 40 s is back at 40 s and runs on from there.
  contract.status = Available;
  contract.elapsed_active_s = 0.0f;
  return {};
}

void ContractDirector::mark_collected(std::string_view id) {
  // The id must be on the market; `must` treats anything else as a broken invariant, not as a
  // refusal.
  must(find(id), "a collected contract is on the market")->status = ToDestination;
}

std::uint64_t ContractDirector::mark_delivered(std::string_view id) {
  Contract& contract = *must(find(id), "a delivered contract is on the market");
  // The payout is worked out before the status changes, and kept with the contract. The caller
  // gets the amount back, since no credits are added here.
  contract.paid_credits = contract.current_payout_credits();
  end(contract, Completed);
  return contract.paid_credits;
}

}  // namespace game::server
