/*
 * Defines the answers of the OAuth endpoints, their error type and the token set that is kept
 * between calls. The response types carry lifetimes in seconds, while `TokenSet` carries an
 * absolute Unix time, so that it still holds after a restart. `from_response` makes that step and
 * `remaining_s` reads it back against the same kind of clock.
 */
#pragma once

#include <cstdint>
#include <string>

#include "executable_api/clock.hpp"
#include "support/schema.hpp"
#include "support/secret.hpp"

namespace game::executable_api {

struct OAuthError {
  std::string error;  ///< the service's OAuth error code, or one of ours
  std::string message;
  // Stays 0 when no HTTP answer lies behind the error.
  std::uint16_t status = 0;

  /// Whether no later renewal of the same tokens can succeed.
  bool ends_sign_in() const {
    // Other codes, such as "transport_error", say nothing final about the tokens, so a later
    // renewal may still work.
    return error == "invalid_grant" || error == "invalid_client" || error == "unauthorized_client";
  }
};

inline const std::string& describe(const OAuthError& error) { return error.message; }

template <class T>
using OAuthResult = Result<T, OAuthError>;

struct DeviceAuthorizationResponse {
  // Secret because it is what the polls exchange for tokens. The user code, by contrast, is meant
  // to be shown.
  Secret device_code;
  std::string user_code;
  std::string verification_uri;
  // When empty, the prompt uses `verification_uri` instead.
  std::string verification_uri_complete;
  std::uint64_t expires_in = 0;
  // Seconds between polls; the sign-in raises 0 to 1.
  std::uint64_t interval = 0;
};

constexpr auto schema_of(schema::Of<DeviceAuthorizationResponse>) {
  using Self = DeviceAuthorizationResponse;
  return schema::strict_record("DeviceAuthorizationResponse", QM_FIELD(device_code), QM_FIELD(user_code),
                               QM_FIELD(verification_uri), QM_FIELD(verification_uri_complete), QM_FIELD(expires_in),
                               QM_FIELD(interval));
}

struct OAuthTokenResponse {
  std::string token_type;
  std::uint64_t expires_in = 0;
  Secret access_token;
  Secret refresh_token;
};

constexpr auto schema_of(schema::Of<OAuthTokenResponse>) {
  using Self = OAuthTokenResponse;
  return schema::strict_record("OAuthTokenResponse", QM_FIELD(token_type), QM_FIELD(expires_in), QM_FIELD(access_token),
                               QM_FIELD(refresh_token));
}

/// The operator's sign-in.
struct TokenSet {
  // `from_response` and `decode` fill this struct by position, so a new order of the fields must
  // be carried over to both.
  Secret access_token;
  Secret refresh_token;
  std::string client_id;
  std::string token_endpoint;
  std::uint64_t expires_at_unix = 0;

  static Result<TokenSet> from_response(OAuthTokenResponse response, std::string client_id, std::string token_endpoint,
                                        const ServiceClock& clock);

  // Stops at 0 for an expired token. With an expiry of 4,600, the time 4,560 leaves 40 s, which is
  // within the renewal margin, and 5,000 leaves 0.
  std::uint64_t remaining_s(const ServiceClock& clock) const {
    return saturating_sub(expires_at_unix, clock.unix_now_s());
  }
};

/// An access token is renewed when it has this long left.
inline constexpr std::uint64_t renewal_margin_s = 60;

}  // namespace game::executable_api
