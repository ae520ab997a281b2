#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/errors.hpp"

// A contract's id ends in the number that it was generated from.
namespace engine::contracts {

/// The number in base 26, as fourteen lowercase letters.
std::string sequence_token(std::uint64_t sequence);

ValidationResult<std::uint64_t> decode_contract_sequence(std::string_view id);

}  // namespace engine::contracts
