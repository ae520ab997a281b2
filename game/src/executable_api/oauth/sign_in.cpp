/*
 * Obtains tokens through the device flow and renews them later. `device_sign_in` validates
 * discovery first, asks for a device code, shows the prompt and then blocks in
 * `poll_for_approval`, which sleeps in short slices between polls. `refresh` needs no discovery:
 * it uses the endpoint saved with the tokens, after checking it against the base URL. Both end in
 * `TokenSet::from_response`, which turns the lifetime into an expiry time.
 */
#include "executable_api/oauth/sign_in.hpp"

#include <algorithm>

namespace game::executable_api {
namespace {

using namespace std::chrono_literals;

// The step that RFC 8628 lays down for a "slow_down" answer.
constexpr std::uint64_t slow_down_step_s = 5;
// Bounds how long a stop request can go unnoticed during a wait.
constexpr Duration longest_sleep = 100ms;

// Sleeps in slices up to a fixed wake time, so delays between slices do not add up. An interval of
// 5 s takes about 50 slices, with the stop token checked before each.
Result<> wait_to_poll(const ServiceClock& clock, Duration interval, const std::stop_token& stop) {
  const Instant wake_at = clock.now() + interval;
  for (Instant now = clock.now(); now < wake_at; now = clock.now()) {
    if (stop.stop_requested()) return failure("OAuth authorization was cancelled.");
    clock.sleep(std::min(wake_at - now, longest_sleep));
  }
  return {};
}

Result<OAuthTokenResponse> poll_for_approval(ApiClient& client, const Url& endpoint, std::string_view client_id,
                                             const DeviceAuthorizationResponse& device, const std::stop_token& stop) {
  // `service_seconds` cuts the lifetime to ten years, since a huge number from the service could
  // overflow the sum.
  const Instant deadline = client.clock().now() + service_seconds(device.expires_in);
  // An interval of 0 would poll without a pause, so it counts as one second.
  std::uint64_t interval_s = std::max<std::uint64_t>(device.interval, 1);
  while (client.clock().now() < deadline) {
    // Comes before the request, so the first poll also waits one interval for the operator to act.
    QM_TRY(wait_to_poll(client.clock(), service_seconds(interval_s), stop));
    auto answer = client.oauth_token(
        endpoint,
        {{"grant_type", device_code_grant}, {"client_id", client_id}, {"device_code", device.device_code.expose()}});
    if (answer) return *std::move(answer);
    if (answer.error().error == "slow_down") {
      // The longer interval stays for the remaining polls: 5 s becomes 10, and 15 after a second
      // such answer.
      interval_s = saturating_add(interval_s, slow_down_step_s);
    } else if (answer.error().error != "authorization_pending") {
      // Any other code is final, the client's own "transport_error" included.
      return failure("{}", answer.error());
    }
  }
  return failure("The device authorization code expired.");
}

// The endpoint comes from the vault and is about to receive the refresh token, so it must pass the
// same test as one from discovery.
OAuthResult<Url> stored_token_endpoint(const ApiClient& client, const TokenSet& tokens) {
  const auto unusable = [](std::string message) {
    return std::unexpected(OAuthError{"invalid_configuration", std::move(message)});
  };
  std::optional<Url> endpoint = Url::parse(tokens.token_endpoint);
  if (!endpoint) return unusable("Stored OAuth token endpoint was invalid.");
  if (!endpoint->is_endpoint_of(client.base_url(), token_endpoint_path)) {
    return unusable("Stored OAuth token endpoint was outside the production account service.");
  }
  return *std::move(endpoint);
}

}  // namespace

Result<TokenSet> device_sign_in(ApiClient& client, FunctionRef<void(DeviceAuthorizationPrompt)> show,
                                const std::stop_token& stop) {
  const OAuthDiscovery discovery = QM_TRY(client.discovery());
  const SignInEndpoints endpoints = QM_TRY(validate_discovery(client.base_url(), discovery));
  // Refers into `discovery`, which therefore has to stay alive until the end of the function.
  const std::string& client_id = discovery.clients.dedicated_server.client_id;

  const DeviceAuthorizationResponse device = QM_TRY(client.device_authorization(
      endpoints.device_authorization, {{"client_id", client_id}, {"scope", publish_scope}}));
  // The complete address already carries the user code. Without one the operator types the code at
  // the plain address, so the prompt passes on both.
  const bool has_complete_uri = !device.verification_uri_complete.empty();
  show({device.user_code, has_complete_uri ? device.verification_uri_complete : device.verification_uri});

  OAuthTokenResponse approved = QM_TRY(poll_for_approval(client, endpoints.token, client_id, device, stop));
  // The endpoint is kept as text because `TokenSet` stores it that way for the next `refresh`.
  return TokenSet::from_response(std::move(approved), client_id, discovery.token_endpoint, client.clock());
}

OAuthResult<TokenSet> refresh(ApiClient& client, const TokenSet& tokens) {
  const Url endpoint = QM_TRY(stored_token_endpoint(client, tokens));
  OAuthTokenResponse response = QM_TRY(client.oauth_token(endpoint, {{"grant_type", "refresh_token"},
                                                                     {"client_id", tokens.client_id},
                                                                     {"refresh_token", tokens.refresh_token.expose()},
                                                                     {"scope", publish_scope}}));
  auto renewed = TokenSet::from_response(std::move(response), tokens.client_id, tokens.token_endpoint, client.clock());
  // The status is 200 because the service did answer; the contents of the answer were unusable.
  if (!renewed) return std::unexpected(OAuthError{"invalid_response", renewed.error(), http_status::ok});
  return *std::move(renewed);
}

}  // namespace game::executable_api
