/*
 * Keeps the registry credential of the held listing in the platform vault as one JSON secret.
 * Writing wraps the id and token in a record with a schema version, and reading unwraps them only
 * if that version matches. The three operations open the vault entry anew through `open`, so no
 * handle is kept between calls. Failures are treated by their cost: `store` returns them, `load`
 * turns them into "nothing stored", and `clear` at most logs them.
 */
#include "executable_api/registry/credential_store.hpp"

#include "support/json/secrets.hpp"
#include "support/log.hpp"

namespace game::executable_api {
namespace {

constexpr Logger logger("game::executable_api::runtime::credentials");
constexpr std::uint16_t current_schema_version = 1;

struct StoredServerCredential {
  // Zero is no valid version, so a record counts as current only once 1 has been set explicitly.
  std::uint16_t schema_version = 0;
  std::string uuid;
  Secret token;
};

constexpr auto schema_of(schema::Of<StoredServerCredential>) {
  using Self = StoredServerCredential;
  return schema::strict_record("StoredServerCredential", QM_FIELD(schema_version), QM_FIELD(uuid), QM_FIELD(token));
}

}  // namespace

std::optional<PublisherRegistration> ServerCredentialStore::load() const {
  const Result<platform::VaultEntry> entry = open();
  // A failed open, a failed read and an empty entry all end up as the same empty optional here.
  const std::optional<Secret> secret = entry ? entry->read().value_or(std::nullopt) : std::nullopt;
  if (!secret) return std::nullopt;
  const auto stored = json::read_secret<StoredServerCredential>(*secret);
  if (!stored || stored->schema_version != current_schema_version) return std::nullopt;
  return PublisherRegistration{stored->uuid, stored->token};
}

Result<> ServerCredentialStore::store(const PublisherRegistration& registration) const {
  const StoredServerCredential stored{current_schema_version, registration.server_id, registration.server_token};
  const platform::VaultEntry entry = QM_TRY(with_context("credential vault unavailable", open()));
  return with_context("could not update credential vault", entry.write(json::write_secret(stored)));
}

void ServerCredentialStore::clear() const {
  const Result<platform::VaultEntry> entry = open();
  if (!entry) return;
  if (const Result<> removed = entry->remove(); !removed) {
    logger.warn("could not clear dedicated server credential: {}", removed.error());
  }
}

}  // namespace game::executable_api
