#pragma once

#include <string>
#include <string_view>

#include "support/result.hpp"

namespace engine::admission {

struct GrantError {
  enum class Kind { Malformed, UnsupportedAlgorithm, UnknownKey, InvalidSignature, Expired, InvalidClaim };

  Kind kind;
  std::string_view claim;  ///< the offending one, for `InvalidClaim`
};

std::string describe(const GrantError& error);

/// An account subject keys a player's saved state: 1 to 256 ASCII letters, digits, "-", ".", ":" and "_".
Result<void, GrantError> check_account_subject(std::string_view subject);

}  // namespace engine::admission
