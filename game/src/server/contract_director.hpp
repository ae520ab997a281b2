#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "contracts/contract.hpp"
#include "server/persistence/engine_names.hpp"

namespace game::server {

/// The market that all players share: ten slots, each refilled a while after its contract ends. Every change goes
/// through here, so that the contracts always pass the validation of a save.
class ContractDirector {
 public:
  explicit ContractDirector(std::uint64_t seed);

  static Result<ContractDirector> restore(std::uint64_t seed, std::vector<contracts::Contract> market,
                                          std::uint64_t next_sequence);

  const std::vector<contracts::Contract>& market() const { return market_; }
  std::uint64_t next_sequence() const { return next_sequence_; }

  /// Runs the clocks for the tick of that number. Returns the contracts that have just expired or come on offer.
  std::vector<const contracts::Contract*> advance(std::uint64_t tick);

  // A failure is worded for the player.
  Result<> claim(std::string_view id);
  Result<> abandon(std::string_view id);

  void mark_collected(std::string_view id);

  /// Returns the credits earned.
  std::uint64_t mark_delivered(std::string_view id);

 private:
  ContractDirector(std::uint64_t seed, std::vector<contracts::Contract> market, std::uint64_t next_sequence)
      : seed_(seed), market_(std::move(market)), next_sequence_(next_sequence) {}

  Result<contracts::Contract*> find(std::string_view id);

  std::uint64_t seed_;
  std::vector<contracts::Contract> market_;
  std::uint64_t next_sequence_;
};

}  // namespace game::server
