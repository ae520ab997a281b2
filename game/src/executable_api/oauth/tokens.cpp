/*
 * Posts OAuth forms and turns the answers into tokens or an `OAuthError`. `device_authorization`
 * and `oauth_token` differ only in the record they expect and share `post_form`, which encodes the
 * pairs, sends them once and sorts failures into transport, refusal and unreadable answer.
 * `TokenSet::from_response` then makes a token response fit for storage.
 */
#include "executable_api/oauth/tokens.hpp"

#include "executable_api/client.hpp"
#include "executable_api/responses.hpp"
#include "support/percent.hpp"

namespace game::executable_api {
namespace {

struct OAuthErrorBody {
  std::string error;
  std::optional<std::string> error_description;
};

constexpr auto schema_of(schema::Of<OAuthErrorBody>) {
  using Self = OAuthErrorBody;
  return schema::record("OAuthErrorBody", QM_FIELD(error), QM_FIELD(error_description));
}

// Joins the pairs as "name=value&name=value". Only the values are percent-encoded, so names must
// be plain text already. The result is a `Secret` because it may contain a device code or a
// refresh token.
Secret encode_form(FormPairs form) {
  Secret body;
  for (const auto& [name, value] : form) {
    if (body.size() > 0) body.append("&");
    body.append(name);
    body.append("=");
    percent::append_encoded(body, value);
  }
  return body;
}

OAuthError refusal_in(const HttpResponse& response) {
  // If the body is not a readable OAuth error, the code becomes "oauth_error", which does not end
  // the sign-in, and the message falls back to the HTTP status.
  auto body = parse_json_limited<OAuthErrorBody>(response, max_error_body_size).value_or(OAuthErrorBody{"oauth_error"});
  const std::string fallback = fmt::format("OAuth request failed with HTTP {}.", response.status);
  return {std::move(body.error), service_message(body.error_description.value_or(fallback)), response.status};
}

}  // namespace

// Goes to the HTTP client directly and not through `send`, so nothing is repeated. A refresh token
// works once, and a lost answer does not show whether it was spent.
template <class Record>
OAuthResult<Record> ApiClient::post_form(const Url& endpoint, FormPairs form) {
  const Result<HttpResponse> response = http_client_.execute({.method = "POST",
                                                              .url = endpoint.text,
                                                              .content_type = "application/x-www-form-urlencoded",
                                                              .body = encode_form(form)});
  if (!response)
    return std::unexpected(OAuthError{"transport_error", "OAuth service unavailable: " + response.error()});
  // Other 2xx statuses count as a refusal too.
  if (response->status != http_status::ok) return std::unexpected(refusal_in(*response));

  ApiResult<Record> record = parse_json_limited<Record>(*response);
  if (!record) return std::unexpected(OAuthError{"invalid_response", record.error().message, http_status::ok});
  return *std::move(record);
}

OAuthResult<DeviceAuthorizationResponse> ApiClient::device_authorization(const Url& endpoint, FormPairs form) {
  return post_form<DeviceAuthorizationResponse>(endpoint, form);
}

OAuthResult<OAuthTokenResponse> ApiClient::oauth_token(const Url& endpoint, FormPairs form) {
  return post_form<OAuthTokenResponse>(endpoint, form);
}

Result<TokenSet> TokenSet::from_response(OAuthTokenResponse response, std::string client_id, std::string token_endpoint,
                                         const ServiceClock& clock) {
  // A lifetime of 0 would give a token that has expired on arrival.
  if (response.token_type != "Bearer" || response.expires_in == 0) {
    return failure("OAuth returned an unsupported token response.");
  }
  // Turns the lifetime into a point in time: at 1,000 with `expires_in` 3,600, the token expires
  // at 4,600. A sum too large stops at the maximum instead of wrapping into the past.
  return TokenSet{std::move(response.access_token), std::move(response.refresh_token), std::move(client_id),
                  std::move(token_endpoint), saturating_add(clock.unix_now_s(), response.expires_in)};
}

}  // namespace game::executable_api
