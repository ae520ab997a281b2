#pragma once

#include <optional>
#include <stop_token>

#include "executable_api/client.hpp"
#include "executable_api/oauth/account_vault.hpp"
#include "executable_api/runtime/messages.hpp"

namespace game::executable_api {

/// The operator's sign-in, as the service thread keeps it. Each operation but `forget` ends in one event that says
/// whether the server may publish.
class Account {
 public:
  Account(ApiClient& client, platform::Vault vault, ApiEvents& events)
      : client_(client), vault_(std::move(vault)), events_(events) {}

  const std::optional<TokenSet>& tokens() const { return tokens_; }

  /// Takes up the sign-in of an earlier run.
  void resume();

  void sign_in(const std::stop_token& stop);
  void renew() { renew("OAuth authorization expired"); }
  void check_session();

  /// Drops a sign-in that the service no longer accepts.
  void forget();

 private:
  void renew(std::string_view if_expired);
  void accept_tokens(TokenSet tokens);
  void store_tokens();
  bool require_tokens();

  ApiClient& client_;
  AccountCredentialVault vault_;
  ApiEvents& events_;
  std::optional<TokenSet> tokens_;
};

}  // namespace game::executable_api
