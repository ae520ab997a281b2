/*
 * Puts a grant rejection into words, and checks that an account subject has an allowed length and
 * only allowed characters.
 */
#include "admission/grant_error.hpp"

#include <algorithm>
#include <array>

#include "support/text.hpp"

namespace engine::admission {

std::string describe(const GrantError& error) {
  // Indexed by the value of `Kind`, so the names must stand in the order of that enum.
  constexpr std::array names{"Malformed", "UnsupportedAlgorithm", "UnknownKey", "InvalidSignature",
                             "Expired",   "InvalidClaim"};
  // With the claim "subject" the text ends in `InvalidClaim("subject")`; without a claim the
  // brackets are left out.
  const std::string claim = error.claim.empty() ? "" : fmt::format("(\"{}\")", error.claim);
  return fmt::format("signed grant rejected: {}{}", names[std::to_underlying(error.kind)], claim);
}

Result<void, GrantError> check_account_subject(std::string_view subject) {
  constexpr std::size_t max_size = 256;
  const auto is_allowed = [](char letter) {
    return text::is_ascii_alphanumeric(letter) || std::string_view("-.:_").contains(letter);
  };
  if (subject.empty() || subject.size() > max_size || !std::ranges::all_of(subject, is_allowed)) {
    return std::unexpected(GrantError{GrantError::Kind::InvalidClaim, "subject"});
  }
  return {};
}

}  // namespace engine::admission
