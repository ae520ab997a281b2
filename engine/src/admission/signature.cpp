/*
 * Checks an Ed25519 signature with OpenSSL. The key and context free themselves on every path, and
 * a failure at any stage counts as not signed.
 */
#include "admission/signature.hpp"

#include <openssl/evp.h>

#include "support/owned.hpp"

namespace engine::admission {

bool is_signed_by(ByteView public_key, std::string_view message, ByteView signature) {
  if (public_key.empty() || signature.empty()) return false;
  const Owned<EVP_PKEY, EVP_PKEY_free> key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()));
  const Owned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
  // No digest is named because Ed25519 does its own hashing. OpenSSL reports errors as 0 or as
  // negative numbers, so only 1 counts as success.
  return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), signature.data(), signature.size(), bytes_of(message).data(),
                          message.size()) == 1;
}

}  // namespace engine::admission
