/*
 * Describes the discovery document, its schema for the JSON parser and the form it takes after
 * validation. The raw `OAuthDiscovery` holds endpoints as plain strings that nobody has checked;
 * `validate_discovery` turns the two needed for a device sign-in into `Url` values. Requests
 * should be sent to those, never to the strings.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "executable_api/url.hpp"
#include "support/schema.hpp"

namespace game::executable_api {

struct OAuthClient {
  std::string client_id;
  std::string grant_type;
  std::optional<std::string> pkce_method;
  // The one field whose schema supplies a default, an empty list.
  std::vector<std::string> redirect_uris;
};

constexpr auto schema_of(schema::Of<OAuthClient>) {
  using Self = OAuthClient;
  return schema::strict_record("OAuthClient", QM_FIELD(client_id), QM_FIELD(grant_type), QM_FIELD(pkce_method),
                               QM_FIELD(redirect_uris).or_default());
}

// The device sign-in uses `dedicated_server` alone, but `native` is part of the document's schema
// too.
struct OAuthClients {
  OAuthClient native;
  OAuthClient dedicated_server;
};

constexpr auto schema_of(schema::Of<OAuthClients>) {
  using Self = OAuthClients;
  return schema::strict_record("OAuthClients", QM_FIELD(native), QM_FIELD(dedicated_server));
}

/// How the account service says that one signs in to it.
struct OAuthDiscovery {
  std::uint16_t contract_version = 0;
  // Has to equal the client's base URL character by character.
  std::string issuer;
  std::string authorization_endpoint;
  std::string device_authorization_endpoint;
  std::string device_verification_endpoint;
  // After validation this string is also saved with the tokens, and a later refresh parses and
  // checks it again.
  std::string token_endpoint;
  OAuthClients clients;
  // Must contain `publish_scope`; the order does not matter.
  std::vector<std::string> scopes;
  // Not consulted by the validation. The expiry of a token comes from the `expires_in` of its own
  // response.
  std::uint64_t access_token_ttl_seconds = 0;
  // Starts as false and is required to be true, so rotation has to be promised expressly.
  bool refresh_token_rotation = false;
};

constexpr auto schema_of(schema::Of<OAuthDiscovery>) {
  using Self = OAuthDiscovery;
  return schema::strict_record("OAuthDiscovery", QM_FIELD(contract_version), QM_FIELD(issuer),
                               QM_FIELD(authorization_endpoint), QM_FIELD(device_authorization_endpoint),
                               QM_FIELD(device_verification_endpoint), QM_FIELD(token_endpoint), QM_FIELD(clients),
                               QM_FIELD(scopes), QM_FIELD(access_token_ttl_seconds), QM_FIELD(refresh_token_rotation));
}

// Serves twice: the dedicated-server client must name it in the document, and each poll sends it
// as the `grant_type`.
inline constexpr std::string_view device_code_grant = "urn:ietf:params:oauth:grant-type:device_code";
// Shared by the discovery check and the check of a stored endpoint, so that both accept the same
// path.
inline constexpr std::string_view token_endpoint_path = "/oauth/token";

/// The endpoints of a discovery document that passed its checks, as they were checked.
struct SignInEndpoints {
  // Where the device code is requested; `token` is then polled with it.
  Url device_authorization;
  Url token;
};

/// Makes sure that a sign-in by this document stays with the service at `base_url`.
Result<SignInEndpoints> validate_discovery(const std::string& base_url, const OAuthDiscovery& discovery);

}  // namespace game::executable_api
