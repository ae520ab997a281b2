/*
 * Carries the operator's sign-in from stored or fresh tokens to a verdict on publishing. New or
 * still valid tokens pass through `accept_tokens`, which keeps them, stores them and then checks
 * the session; expiring ones are refreshed first. Results leave as events, and the tokens in
 * memory and in the vault are dropped together once the service rejects them.
 */
#include "executable_api/runtime/account.hpp"

namespace game::executable_api {

void Account::resume() {
  Result<std::optional<TokenSet>> stored = vault_.load();
  if (!stored) return events_.send(AuthorizationFailed{stored.error()});
  if (!*stored) return events_.send(AuthorizationRequired{"Sign in to continue."});
  // Tokens inside the renewal margin are refreshed now, as they could expire during the work that
  // follows.
  if ((*stored)->remaining_s(client_.clock()) > renewal_margin_s) return accept_tokens(**std::move(stored));
  tokens_ = *std::move(stored);
  renew("Saved OAuth authorization expired");
}

void Account::sign_in(const std::stop_token& stop) {
  const auto show = [this](DeviceAuthorizationPrompt prompt) { events_.send(std::move(prompt)); };
  Result<TokenSet> tokens = device_sign_in(client_, show, stop);
  if (!tokens) return events_.send(AuthorizationFailed{tokens.error()});
  accept_tokens(*std::move(tokens));
}

void Account::renew(std::string_view if_expired) {
  // `require_tokens` has already sent the refusal, so a second event here would break the promise
  // of one outcome.
  if (!require_tokens()) return;
  OAuthResult<TokenSet> renewed = refresh(client_, *tokens_);
  if (renewed) return accept_tokens(*std::move(renewed));

  const OAuthError& error = renewed.error();
  // Only an error that ends the sign-in discards the tokens. After others they stay, so that a
  // later `renew` can succeed.
  if (error.ends_sign_in()) {
    forget();
    return events_.send(PublishingRefused{fmt::format("{}: {}", if_expired, error)});
  }
  events_.send(PublishingRefused{.message = fmt::format("OAuth refresh is temporarily unavailable: {}", error),
                                 .may_pass = error.error != "invalid_configuration"});
}

void Account::check_session() {
  if (!require_tokens()) return;
  ApiResult<SessionResponse> session = client_.session(*tokens_);
  if (session) {
    // The session is valid but does not permit publishing, so the tokens are kept.
    if (const Result<> allowed = decide_publishing(*session); !allowed) {
      return events_.send(PublishingRefused{allowed.error()});
    }
    return events_.send(PublishingAuthorized{*std::move(session), tokens_->remaining_s(client_.clock())});
  }

  const ApiError& error = session.error();
  // A 401 means the token itself is refused, so it is forgotten; a 403 refuses publishing but
  // leaves the sign-in. Other failures are marked as ones that may pass.
  if (error.status == http_status::unauthorized) forget();
  if (error.status == http_status::unauthorized || error.status == http_status::forbidden) {
    return events_.send(PublishingRefused{error.message});
  }
  events_.send(PublishingRefused{.message = "Session API temporarily unavailable: " + error.message, .may_pass = true});
}

void Account::forget() {
  tokens_.reset();
  vault_.clear();
}

void Account::accept_tokens(TokenSet tokens) {
  tokens_ = std::move(tokens);
  store_tokens();
  check_session();
}

// A failed write does not stop the sign-in: `tokens_` stays usable for this process, and the
// notice comes before the outcome that `check_session` sends.
void Account::store_tokens() {
  const Result<> stored = vault_.store(*tokens_);
  if (stored) return;
  // What the vault still holds has a refresh token that is spent.
  const Result<> cleared = vault_.try_clear();
  events_.send(RegistryNotice{fmt::format(
      "OAuth authorization is active only for this process because the rotated credential could not be persisted: "
      "{}.{}",
      stored.error(), cleared ? "" : " The obsolete credential also could not be removed: " + cleared.error())});
}

bool Account::require_tokens() {
  if (!tokens_) events_.send(PublishingRefused{"The server is not signed in; a new sign-in is needed."});
  return tokens_.has_value();
}

}  // namespace game::executable_api
