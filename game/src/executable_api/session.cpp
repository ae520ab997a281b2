/*
 * Asks the account service about an access token and decides whether the answer allows publishing.
 * `session` only parses the reply under a strict schema, and hands back an unauthenticated or
 * expired session like any other. The caller has to pass the result to `decide_publishing` before
 * relying on it.
 */
#include "executable_api/session.hpp"

#include <algorithm>

#include "admission/grant_error.hpp"
#include "executable_api/client.hpp"
#include "executable_api/responses.hpp"

namespace game::executable_api {

struct AccountSubjectCodec {
  static void read(json::Reader& reader, std::string& subject) {
    subject = reader.string();
    // The subject is checked while it is read, so a bad one is refused with the admission check's
    // own wording.
    if (const auto checked = engine::admission::check_account_subject(subject); !checked) {
      reader.refuse(describe(checked.error()));
    }
  }
};

constexpr auto schema_of(schema::Of<SessionResponse>) {
  using Self = SessionResponse;
  return schema::strict_record("SessionResponse", QM_FIELD(contract_version), QM_FIELD(authenticated),
                               QM_FIELD(subject).via<AccountSubjectCodec>(), QM_FIELD(scopes),
                               QM_FIELD(token_expires_at), QM_FIELD(server_time_unix_s));
}

ApiResult<SessionResponse> ApiClient::session(const TokenSet& tokens) {
  return parse_json_limited<SessionResponse>(
      QM_TRY(send({.method = "GET", .path = "/auth/session", .bearer_token = tokens.access_token})));
}

Result<> decide_publishing(const SessionResponse& session) {
  if (session.contract_version != supported_contract_version || !session.authenticated) {
    return failure("The API did not authorize this session.");
  }
  if (session.server_time_unix_s < 0) return failure("The API returned an invalid trusted server time.");
  const Result<UtcTime> expiry = UtcTime::from_rfc3339(session.token_expires_at);
  if (!expiry) return failure("The API returned an invalid timestamp.");
  // The expiry second itself is already too late: with an expiry of 1000, a server time of 999
  // passes and 1000 fails.
  if (session.server_time_unix_s >= expiry->unix_s) return failure("The API returned an expired access session.");
  // Scopes are compared whole, so a longer one that merely contains this text does not count.
  if (std::ranges::count(session.scopes, publish_scope) == 0) {
    return failure("The account session lacks the server:publish scope.");
  }
  return {};
}

}  // namespace game::executable_api
