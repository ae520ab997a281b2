#pragma once

#include <optional>

#include "executable_api/registry/records.hpp"
#include "support/platform/vault.hpp"

namespace game::executable_api {

/// Remembers the listing that we hold, so that the next process can remove it if this one could not.
class ServerCredentialStore {
 public:
  explicit ServerCredentialStore(platform::Vault vault) : vault_(std::move(vault)) {}

  /// None, in silence, unless a usable record is there.
  std::optional<PublisherRegistration> load() const;

  Result<> store(const PublisherRegistration& registration) const;
  void clear() const;

 private:
  Result<platform::VaultEntry> open() const { return vault_.open("QuillMarrowden registry v1", "dedicated-server"); }

  platform::Vault vault_;
};

}  // namespace game::executable_api
