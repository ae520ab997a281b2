#pragma once

#include <string>

#include "support/bytes.hpp"
#include "support/platform/files.hpp"
#include "support/secret.hpp"

namespace engine::tls {

/// Who a server is. Clients pin the certificate itself, so it needs no issuer.
struct TlsIdentity {
  Bytes certificate_der;
  Secret private_key_der;
  std::string server_name;

  /// A new self-signed ECDSA P-256 certificate for that name.
  static TlsIdentity generate(std::string server_name);

  /// A certificate and its PKCS#8 key, from two DER files. Whether they belong together shows in `TlsContext`.
  static Result<TlsIdentity> load(const platform::Path& certificate, const platform::Path& key,
                                  std::string server_name);

  /// The SHA-256 of the certificate, in base64url.
  std::string fingerprint() const;
};

}  // namespace engine::tls
