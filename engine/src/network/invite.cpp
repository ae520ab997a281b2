/*
 * Fills an invite from the server's TLS identity and turns it into one string: JSON,
 * base64url-encoded, behind invite_prefix.
 */
#include "network/invite.hpp"

#include "support/base64.hpp"
#include "support/json.hpp"

namespace engine::network {

Invite Invite::to(std::string address, const tls::TlsIdentity& identity) {
  return {std::move(address), identity.server_name, base64::encode_url(identity.certificate_der),
          identity.fingerprint()};
}

std::string Invite::token() const {
  return std::string(invite_prefix) + base64::encode_url(bytes_of(json::write(*this)));
}

}  // namespace engine::network
