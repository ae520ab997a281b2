/*
 * Decides whether a client may join and under which subject. `admit` first checks that the client
 * holds the key it names, by its signature over this server's fingerprint and the challenge's
 * nonce. Without a grant demand the subject then comes from the key; otherwise it comes from a
 * grant that must be signed and match this server, this session and that same key.
 */
#include "admission/policy.hpp"

#include "admission/signature.hpp"
#include "support/base64.hpp"
#include "support/crypto.hpp"

namespace engine::admission {
namespace {

Result<void, GrantError> check_claim(bool holds, std::string_view claim) {
  if (!holds) return std::unexpected(GrantError{GrantError::Kind::InvalidClaim, claim});
  return {};
}

Result<std::string, GrantError> granted_subject(const AdmissionPolicy& policy, const AdmissionRequest& request,
                                                UtcTime now) {
  const GrantClaims claims = QM_TRY(policy.grants->verifier.verify(*request.grant));
  QM_TRY(check_claim(claims.aud == policy.grants->audience, "audience"));
  QM_TRY(check_account_subject(claims.sub));
  // A grant is already expired in the second that `exp` names: with `exp` 1000 it passes at 999
  // and fails at 1000.
  if (claims.exp <= now.unix_s) return std::unexpected(GrantError{GrantError::Kind::Expired});
  QM_TRY(check_claim(claims.server_binding == policy.server_binding, "server_binding"));
  QM_TRY(check_claim(claims.session_binding == policy.grants->session_binding, "session_binding"));
  // `admit` has already proved that the client holds the request's key, so this comparison stops a
  // grant from being used with another key.
  QM_TRY(check_claim(claims.public_key == request.public_key, "public_key"));
  return claims.sub;
}

/// A client that pads its base64url learns so, and not only that its proof failed.
Result<Bytes> decoded(std::string_view name, std::string_view text) {
  Result<Bytes> bytes = base64::decode_url(text);
  if (bytes) return bytes;
  if (text.ends_with('=')) return failure("the {} is padded with =, which base64url here never is", name);
  return failure("the {} is not base64url", name);
}

}  // namespace

std::string fresh_token() { return base64::encode_url(crypto::random_bytes<32>()); }

Result<std::string> AdmissionPolicy::admit(const AdmissionChallenge& challenge, const AdmissionRequest& request,
                                           UtcTime now) const {
  const Bytes key = QM_TRY(decoded("public_key", request.public_key));
  const Bytes proof = QM_TRY(decoded("proof", request.proof));
  if (!is_signed_by(key, join_proof_message(server_binding, challenge.nonce), proof)) {
    return failure("the join proof is not valid");
  }

  // The prefix and the 64 hex digits of the hash make 68 characters, all of them allowed in an
  // account subject.
  if (!grants) return "key:" + to_hex(crypto::sha256(key));
  if (!request.grant) return failure("this server requires a join grant");
  return QM_TRY(granted_subject(*this, request, now));
}

}  // namespace engine::admission
