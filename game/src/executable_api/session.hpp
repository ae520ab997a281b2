#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/result.hpp"

namespace game::executable_api {

/// What the account service knows of the session behind an access token.
struct SessionResponse {
  std::uint16_t contract_version = 0;
  bool authenticated = false;
  std::string subject;
  std::vector<std::string> scopes;
  std::string token_expires_at;
  std::int64_t server_time_unix_s = 0;
};

inline constexpr std::uint16_t supported_contract_version = 1;
inline constexpr std::string_view publish_scope = "server:publish";

/// Whether the session may list a server, by the service's clock rather than ours.
Result<> decide_publishing(const SessionResponse& session);

}  // namespace game::executable_api
