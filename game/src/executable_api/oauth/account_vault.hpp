#pragma once

#include <optional>

#include "executable_api/oauth/tokens.hpp"
#include "support/platform/vault.hpp"

namespace game::executable_api {

/// Keeps the operator's sign-in across restarts.
class AccountCredentialVault {
 public:
  explicit AccountCredentialVault(platform::Vault vault) : vault_(std::move(vault)) {}

  /// Clears a record that was read and is of no use. One that could not be read may be fine, and stays.
  Result<std::optional<TokenSet>> load() const;

  Result<> store(const TokenSet& tokens) const;
  Result<> try_clear() const;

  /// Like `try_clear`, with a failure logged.
  void clear() const;

 private:
  Result<platform::VaultEntry> open() const;

  platform::Vault vault_;
};

}  // namespace game::executable_api
