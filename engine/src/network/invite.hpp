#pragma once

#include <string>
#include <string_view>

#include "support/schema.hpp"
#include "tls/identity.hpp"

namespace engine::network {

inline constexpr std::string_view invite_prefix = "quillmarrowden://direct/";

/// All that a client needs to reach a private server and to know that it is the right one.
struct Invite {
  std::string address;
  std::string tls_server_name;
  std::string certificate_der_base64url;
  std::string certificate_sha256_base64url;

  static Invite to(std::string address, const tls::TlsIdentity& identity);

  /// The text that the operator hands out.
  std::string token() const;
};

constexpr auto schema_of(schema::Of<Invite>) {
  using Self = Invite;
  return schema::record("Invite", QM_FIELD(address), QM_FIELD(tls_server_name), QM_FIELD(certificate_der_base64url),
                        QM_FIELD(certificate_sha256_base64url));
}

}  // namespace engine::network
