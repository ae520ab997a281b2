#pragma once

#include <optional>
#include <string>

#include "admission/grant.hpp"
#include "admission/handshake.hpp"
#include "support/utc.hpp"

namespace engine::admission {

/// 32 random bytes in base64url.
std::string fresh_token();

/// What a published server demands of a join grant, beyond its own fingerprint.
struct GrantDemand {
  GrantVerifier verifier;
  std::string audience = "quillmarrowden-game";
  std::string session_binding = fresh_token();  ///< drawn at start, so that no grant outlives this process
};

/// Who may join, and as whom.
struct AdmissionPolicy {
  std::string server_binding;         ///< the certificate's fingerprint
  std::optional<GrantDemand> grants;  ///< none on a private server, where a player is whoever holds their key

  static AdmissionChallenge new_challenge() { return {.nonce = fresh_token()}; }

  /// The account subject that the request proves, or the reason to give the client.
  Result<std::string> admit(const AdmissionChallenge& challenge, const AdmissionRequest& request, UtcTime now) const;
};

}  // namespace engine::admission
