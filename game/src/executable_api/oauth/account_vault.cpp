/*
 * Keeps one token set in the platform's credential vault as a JSON record with a version number.
 * `store` wraps the tokens and writes them; `load` reads, decodes and checks them, and removes a
 * record that fails to decode. Each operation opens the entry afresh, so an unavailable vault
 * shows up as an error of that call.
 */
#include "executable_api/oauth/account_vault.hpp"

#include "support/json/secrets.hpp"
#include "support/log.hpp"

namespace game::executable_api {
namespace {

constexpr Logger logger("game::executable_api::oauth");
// Written by `store` and required by `decode`. Raising it makes `load` clear the records saved
// before, so that the operator has to sign in again.
constexpr std::uint16_t current_schema_version = 1;

struct StoredTokenSet {
  std::uint16_t schema_version = 0;
  Secret access_token;
  Secret refresh_token;
  std::uint64_t expires_at_unix = 0;
  std::string client_id;
  std::string token_endpoint;
};

constexpr auto schema_of(schema::Of<StoredTokenSet>) {
  using Self = StoredTokenSet;
  return schema::record("StoredTokenSet", QM_FIELD(schema_version), QM_FIELD(access_token), QM_FIELD(refresh_token),
                        QM_FIELD(expires_at_unix), QM_FIELD(client_id), QM_FIELD(token_endpoint));
}

Result<TokenSet> decode(const Secret& secret) {
  const Result<StoredTokenSet> stored = json::read_secret<StoredTokenSet>(secret);
  if (!stored) return failure("Stored OAuth credentials were invalid.");
  // Only an exact match passes, so a record from a newer schema is refused as well.
  if (stored->schema_version != current_schema_version) {
    return failure("Stored OAuth credentials used an unsupported schema.");
  }
  // The values go in by position, and `expires_at_unix` comes last here but fourth in
  // `StoredTokenSet`. The two tokens have the same type, so swapping them would still compile.
  return TokenSet{stored->access_token, stored->refresh_token, stored->client_id, stored->token_endpoint,
                  stored->expires_at_unix};
}

}  // namespace

Result<platform::VaultEntry> AccountCredentialVault::open() const {
  // `load`, `store` and `try_clear` find the same entry through these two names. Changing either
  // would leave a saved sign-in behind under the old ones.
  return with_context("Credential vault unavailable",
                      vault_.open("QuillMarrowden OAuth v1", "dedicated-server-publisher"));
}

Result<std::optional<TokenSet>> AccountCredentialVault::load() const {
  const platform::VaultEntry entry = QM_TRY(open());
  const std::optional<Secret> secret = QM_TRY(with_context("Could not read credential vault", entry.read()));
  // An entry without a record is a success with no tokens, which callers must tell apart from an
  // error.
  if (!secret) return std::nullopt;
  Result<TokenSet> tokens = decode(*secret);
  // `clear` only logs its own failure, so the caller still gets the reason why decoding failed.
  if (!tokens) clear();
  return QM_TRY(std::move(tokens));
}

Result<> AccountCredentialVault::store(const TokenSet& tokens) const {
  const Secret secret =
      json::write_secret(StoredTokenSet{current_schema_version, tokens.access_token, tokens.refresh_token,
                                        tokens.expires_at_unix, tokens.client_id, tokens.token_endpoint});
  // Nothing is written if the entry cannot be opened.
  const platform::VaultEntry entry = QM_TRY(open());
  return with_context("Could not update credential vault", entry.write(secret));
}

Result<> AccountCredentialVault::try_clear() const {
  const platform::VaultEntry entry = QM_TRY(open());
  return with_context("Could not clear credential vault", entry.remove());
}

void AccountCredentialVault::clear() const {
  if (const Result<> cleared = try_clear(); !cleared) {
    logger.warn("could not clear OAuth credential vault: {}", cleared.error());
  }
}

}  // namespace game::executable_api
