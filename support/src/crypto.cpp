/*
 * Wraps OpenSSL to hash bytes, draw random ones and wipe memory. A hashing or random call that
 * reports failure trips an ensure instead of returning an error.
 */
#include "support/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "support/result.hpp"

inline namespace support {
namespace crypto {

Sha256::Sha256() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
  ensure(context_ && EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) == 1, "SHA-256 must be available");
}

void Sha256::update(ByteView bytes) {
  ensure(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) == 1, "SHA-256 must accept any bytes");
}

// Call it once, after the last update: a finished context takes no more data until it is
// initialised again.
Sha256Digest Sha256::finish() {
  Sha256Digest digest;
  ensure(EVP_DigestFinal_ex(context_.get(), digest.data(), nullptr) == 1, "SHA-256 must finish");
  return digest;
}

Sha256Digest sha256(ByteView bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finish();
}

void fill_random(std::span<std::uint8_t> bytes) {
  ensure(RAND_bytes_ex(nullptr, bytes.data(), bytes.size(), 0) == 1, "the system's random source must be available");
}

// A plain memset on memory that is not read again may be optimised away; this call is not.
void wipe(void* memory, std::size_t size) { OPENSSL_cleanse(memory, size); }

}  // namespace crypto
}  // namespace support
