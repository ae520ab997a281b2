/*
 * Fetches the service's discovery document and decides whether a sign-in may rely on it.
 * `discovery` only downloads and parses; `validate_discovery` must run before an endpoint is used,
 * and hands back the checked URLs. The first check that fails decides the error message.
 */
#include "executable_api/oauth/discovery.hpp"

#include <algorithm>

#include "executable_api/client.hpp"
#include "executable_api/responses.hpp"

namespace game::executable_api {
namespace {

// Parses the endpoint before comparing it, so that the check and the later request use the same
// parsed `Url`.
Result<Url> checked_endpoint(const std::string& base_url, const std::string& endpoint, std::string_view path) {
  std::optional<Url> url = Url::parse(endpoint);
  if (!url) return failure("OAuth discovery returned an invalid endpoint.");
  if (!url->is_endpoint_of(base_url, path)) {
    return failure("OAuth discovery returned an endpoint outside the production account service.");
  }
  return *std::move(url);
}

}  // namespace

ApiResult<OAuthDiscovery> ApiClient::discovery() {
  // Uses the defaults of `ApiRequest`: up to three attempts, and 200 as the one accepted status.
  return parse_json_limited<OAuthDiscovery>(QM_TRY(send({.method = "GET", .path = "/auth/discovery"})));
}

Result<SignInEndpoints> validate_discovery(const std::string& base_url, const OAuthDiscovery& discovery) {
  if (discovery.contract_version != supported_contract_version) {
    return failure("OAuth discovery used an unsupported wire contract.");
  }
  if (!discovery.refresh_token_rotation) return failure("OAuth discovery did not require refresh-token rotation.");
  if (discovery.issuer != base_url) {
    return failure("OAuth discovery issuer did not match the production account service.");
  }

  // The result is dropped because the device flow does not call this endpoint, but a foreign
  // address here still condemns the document. The same goes for the verification endpoint below.
  QM_TRY(checked_endpoint(base_url, discovery.authorization_endpoint, "/oauth/authorize"));
  Url device = QM_TRY(checked_endpoint(base_url, discovery.device_authorization_endpoint, "/oauth/device/code"));
  QM_TRY(checked_endpoint(base_url, discovery.device_verification_endpoint, "/oauth/device"));
  Url token = QM_TRY(checked_endpoint(base_url, discovery.token_endpoint, token_endpoint_path));

  // Scopes beyond the required one do no harm.
  if (std::ranges::count(discovery.scopes, publish_scope) == 0) {
    return failure("OAuth discovery omitted required scopes.");
  }
  if (discovery.clients.dedicated_server.grant_type != device_code_grant) {
    return failure("OAuth discovery does not support dedicated-server device authorization.");
  }
  return SignInEndpoints{std::move(device), std::move(token)};
}

}  // namespace game::executable_api
