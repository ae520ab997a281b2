#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "admission/grant_error.hpp"
#include "support/bytes.hpp"
#include "support/schema.hpp"

namespace engine::admission {

/// What the account service vouches for: that this account may join one run of one server, holding one key.
struct GrantClaims {
  std::string aud;
  std::string sub;
  std::int64_t exp = 0;  ///< in Unix seconds
  std::string server_binding;
  std::string session_binding;
  std::string public_key;
};

constexpr auto schema_of(schema::Of<GrantClaims>) {
  using Self = GrantClaims;
  return schema::record("GrantClaims", QM_FIELD(aud), QM_FIELD(sub), QM_FIELD(exp), QM_FIELD(server_binding),
                        QM_FIELD(session_binding), QM_FIELD(public_key));
}

/// Checks who signed a join grant, which is a compact JWS.
struct GrantVerifier {
  std::map<std::string, Bytes> keys;  ///< Ed25519 public keys by key id

  /// With the account service's key, if this build was given one.
  static Result<GrantVerifier> built_in();

  /// The claims of a grant that one of the keys signed. What they say is for the caller to judge.
  Result<GrantClaims, GrantError> verify(std::string_view grant) const;
};

}  // namespace engine::admission
