/*
 * Converts sequence numbers to the fixed-width base-26 tokens that end contract ids, and back.
 */
#include "contracts/sequence.hpp"

#include <algorithm>
#include <limits>
#include <ranges>

#include "contracts/contract.hpp"

namespace engine::contracts {
namespace {

// Thirteen letters would fall short of the largest 64-bit number, while fourteen go beyond it, so
// decoding needs a range check.
constexpr std::size_t token_size = 14;
constexpr std::uint64_t base = 26;

}  // namespace

std::string sequence_token(std::uint64_t sequence) {
  std::string token(token_size, 'a');
  // Fills in the lowest digit first, from the right: 27 is 1 * 26 + 1 and ends in "bb", with
  // leading places left at "a".
  for (char& letter : token | std::views::reverse) {
    letter += static_cast<char>(sequence % base);
    sequence /= base;
  }
  return token;
}

ValidationResult<std::uint64_t> decode_contract_sequence(std::string_view id) {
  QM_TRY(require(id.contains(':'), "id", "is missing a namespace separator"));
  const std::string_view token = id.substr(id.rfind(':') + 1);
  const auto is_digit = [](char letter) { return letter >= 'a' && letter <= 'z'; };
  QM_TRY(require(token.size() == token_size && std::ranges::all_of(token, is_digit), "id",
                 "has an invalid generator sequence token"));
  // At equal length, alphabetical order is numerical order. This must come before the loop below,
  // where a larger token would wrap around unnoticed.
  QM_TRY(require(token <= sequence_token(std::numeric_limits<std::uint64_t>::max()), "id",
                 "generator sequence token exceeds u64"));

  std::uint64_t sequence = 0;
  for (const char letter : token) sequence = sequence * base + (letter - 'a');
  QM_TRY(require(sequence > 0, "id", "generator sequence must be at least one"));
  return sequence;
}

ValidationResult<std::uint64_t> Contract::generator_sequence() const { return decode_contract_sequence(id); }

}  // namespace engine::contracts
