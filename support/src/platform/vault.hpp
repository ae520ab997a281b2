#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/platform/files.hpp"
#include "support/secret.hpp"

inline namespace support {
namespace platform {

/// One credential: an owner-only file, sealed with AES-256-GCM and bound to the entry's name.
class VaultEntry {
 public:
  /// None when there is no entry, or one that this key did not seal.
  Result<std::optional<Secret>> read() const;

  Result<> write(const Secret& secret) const;

  /// Succeeds too when there is no entry.
  Result<> remove() const;

 private:
  friend class Vault;

  VaultEntry(Path path, std::string name, Secret key)
      : path_(std::move(path)), name_(std::move(name)), key_(std::move(key)) {}

  Path path_;
  std::string name_;
  Secret key_;
};

/// Keeps credentials between runs. A headless server has no keyring to unlock, so the entries are sealed under a key
/// derived from a secret that the operator keeps anyway.
class Vault {
 public:
  Vault(Path folder, const Secret& key_material);

  static Path default_folder() { return application_data_folder() / "vault"; }

  Result<VaultEntry> open(std::string_view service, std::string_view user) const;

 private:
  Path folder_;
  Secret key_;
};

}  // namespace platform
}  // namespace support
