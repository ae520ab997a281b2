#pragma once

#include <stop_token>
#include <string>

#include "executable_api/client.hpp"
#include "support/functional.hpp"

namespace game::executable_api {

/// What the operator has to do in a browser, on any device.
struct DeviceAuthorizationPrompt {
  std::string user_code;
  std::string verification_uri;
};

/// The device authorization grant of RFC 8628: shows a prompt, then polls until the operator has approved it, the code
/// has expired or `stop` is requested.
Result<TokenSet> device_sign_in(ApiClient& client, FunctionRef<void(DeviceAuthorizationPrompt)> show,
                                const std::stop_token& stop);

/// Trades the refresh token for a new set. The service accepts each refresh token once.
OAuthResult<TokenSet> refresh(ApiClient& client, const TokenSet& tokens);

}  // namespace game::executable_api
