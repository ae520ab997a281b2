#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "support/schema.hpp"

// The three messages between the TLS handshake and the game. Byte strings travel as base64url.
namespace engine::admission {

struct AdmissionChallenge {
  std::uint32_t protocol_version = 1;
  std::string nonce;
};

constexpr auto schema_of(schema::Of<AdmissionChallenge>) {
  using Self = AdmissionChallenge;
  return schema::record("AdmissionChallenge", QM_FIELD(protocol_version), QM_FIELD(nonce));
}

struct AdmissionRequest {
  std::string public_key;  ///< the client's own Ed25519 key
  std::string proof;       ///< its signature of `join_proof_message`
  std::optional<std::string> grant;
};

constexpr auto schema_of(schema::Of<AdmissionRequest>) {
  using Self = AdmissionRequest;
  return schema::record("AdmissionRequest", QM_FIELD(public_key), QM_FIELD(proof), QM_FIELD(grant));
}

struct Accepted {
  std::uint64_t peer_id = 0;
  std::string account_subject;
};

constexpr auto schema_of(schema::Of<Accepted>) {
  using Self = Accepted;
  return schema::record("Accepted", QM_FIELD(peer_id), QM_FIELD(account_subject));
}

struct Rejected {
  std::string reason;
};

constexpr auto schema_of(schema::Of<Rejected>) {
  using Self = Rejected;
  return schema::record("Rejected", QM_FIELD(reason));
}

using AdmissionResult = std::variant<Accepted, Rejected>;

/// Naming the server and the nonce makes a proof worthless at any other server and on any other connection.
inline std::string join_proof_message(std::string_view server_fingerprint, std::string_view nonce) {
  return fmt::format("quillmarrowden join v1\n{}\n{}", server_fingerprint, nonce);
}

}  // namespace engine::admission
