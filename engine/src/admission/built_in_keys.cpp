/*
 * Turns the key text set at build time into a verifier: empty text gives one without keys, which
 * rejects every grant, and text that does not decode to exactly 32 bytes is an error.
 */
#include "admission/grant.hpp"
#include "support/base64.hpp"

namespace engine::admission {

Result<GrantVerifier> GrantVerifier::built_in() {
  constexpr std::string_view setting = QM_GRANT_KEY;
  constexpr std::size_t key_size = 32;
  if (setting.empty()) return GrantVerifier{};

  const Result<Bytes> key = base64::decode_url(setting);
  if (!key || key->size() != key_size) return failure("the built-in grant key is not {} bytes in base64url", key_size);
  return GrantVerifier{{{"2026-alpha-a", *key}}};
}

}  // namespace engine::admission
