/*
 * Keeps each secret in a file of its own, sealed under a key that is derived once, when the vault
 * is built. `open` turns a service and a user into a path and a bound name, and hands both to an
 * entry with a copy of the key. The entry then seals and unseals through a short-lived `Cipher`,
 * which has to take the bound name first, then the text, then the tag.
 */
#include "support/platform/vault.hpp"

#include <algorithm>
#include <array>

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include "support/owned.hpp"

inline namespace support {
namespace platform {
namespace {

// An entry's file is a fresh nonce, the encrypted secret, and the tag.
constexpr std::size_t key_size = 32;
// GCM's default nonce length, so `Cipher` need not set one.
constexpr std::size_t nonce_size = 12;
constexpr std::size_t tag_size = 16;
constexpr std::uint64_t max_entry_size = 16 << 20;

int size_of(ByteView bytes) { return static_cast<int>(bytes.size()); }

// The same material gives the same key on every run, which is what lets a later run read the
// entries. `purpose` keeps this key apart from others derived from that material; with another
// text, `read` would find none of the existing entries.
Secret derive_key(ByteView material) {
  const ByteView purpose = bytes_of("QuillMarrowden vault v1");
  const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> hkdf(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
  std::string key(key_size, '\0');
  std::size_t size = key.size();
  ensure(hkdf && EVP_PKEY_derive_init(hkdf.get()) == 1 && EVP_PKEY_CTX_set_hkdf_md(hkdf.get(), EVP_sha256()) == 1 &&
             EVP_PKEY_CTX_set1_hkdf_key(hkdf.get(), material.data(), size_of(material)) == 1 &&
             EVP_PKEY_CTX_add1_hkdf_info(hkdf.get(), purpose.data(), size_of(purpose)) == 1 &&
             EVP_PKEY_derive(hkdf.get(), reinterpret_cast<std::uint8_t*>(key.data()), &size) == 1,
         "HKDF must be available");
  return Secret::take(std::move(key));
}

/// One message through AES-256-GCM, in either direction.
class Cipher {
 public:
  enum Direction { Decrypt, Encrypt };

  // The name goes in as associated data: it is not encrypted, but the tag covers it. GCM takes
  // such data only before the text.
  Cipher(Direction direction, const Secret& key, ByteView nonce, std::string_view bound_name) {
    ensure(context_ && EVP_CipherInit_ex(context_.get(), EVP_aes_256_gcm(), nullptr, bytes_of(key.expose()).data(),
                                         nonce.data(), direction) == 1,
           "AES-256-GCM must be available");
    transform(bytes_of(bound_name), nullptr);
  }

  // A null `out` marks the input as associated data. `out` may equal `in.data()`, as it does in
  // `read`.
  void transform(ByteView in, std::uint8_t* out) {
    int size = 0;
    ensure(in.empty() || EVP_CipherUpdate(context_.get(), out, &size, in.data(), size_of(in)) == 1,
           "AES-256-GCM must accept any bytes");
  }

  void write_tag(std::span<std::uint8_t> tag) {
    // The tag exists only once the message is finished, so `finish` comes first here;
    // `matches_tag` needs the opposite order, because finishing is what compares the tags.
    ensure(finish() && control(EVP_CTRL_GCM_GET_TAG, tag), "AES-256-GCM must give a tag");
  }

  bool matches_tag(std::span<std::uint8_t> tag) { return control(EVP_CTRL_GCM_SET_TAG, tag) && finish(); }

 private:
  bool control(int request, std::span<std::uint8_t> tag) {
    return EVP_CIPHER_CTX_ctrl(context_.get(), request, size_of(tag), tag.data()) == 1;
  }

  bool finish() {
    std::array<std::uint8_t, EVP_MAX_BLOCK_LENGTH> nothing;
    int size = 0;
    return EVP_CipherFinal_ex(context_.get(), nothing.data(), &size) == 1;
  }

  Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context_{EVP_CIPHER_CTX_new()};
};

}  // namespace

Vault::Vault(Path folder, const Secret& key_material)
    : folder_(std::move(folder)), key_(derive_key(bytes_of(key_material.expose()))) {}

Result<VaultEntry> Vault::open(std::string_view service, std::string_view user) const {
  QM_TRY(create_folders(folder_));
  // The line break keeps "ab" with "c" apart from "a" with "bc".
  std::string name = fmt::format("{}\n{}", service, user);
  // Hashed, the name may hold a slash or be of any length and still give a valid file name.
  Path path = folder_ / to_hex(crypto::sha256(bytes_of(name)));
  return VaultEntry(std::move(path), std::move(name), key_);
}

Result<std::optional<Secret>> VaultEntry::read() const {
  IoResult<Bytes> file = read_file(path_, max_entry_size);
  if (!file && file.error().kind == IoError::Kind::NotFound) return std::nullopt;
  Bytes sealed = QM_TRY(std::move(file));
  // Less than 28 bytes cannot hold a nonce and a tag, and would make the subtraction below wrap
  // around. Exactly 28 is an empty secret.
  if (sealed.size() < nonce_size + tag_size) return std::nullopt;

  const std::span text = std::span(sealed).subspan(nonce_size, sealed.size() - nonce_size - tag_size);
  Cipher cipher(Cipher::Decrypt, key_, ByteView(sealed).first(nonce_size), name_);
  // Decrypts in place, so `sealed` holds the plain secret until it is wiped below, ahead of either
  // return.
  cipher.transform(text, text.data());
  Secret secret(text_of(text));
  crypto::wipe(text.data(), text.size());
  // The text counts for nothing until the tag matches. Another key, a changed byte or a file moved
  // from another entry's path all end here.
  if (!cipher.matches_tag(std::span(sealed).last(tag_size))) return std::nullopt;
  return secret;
}

Result<> VaultEntry::write(const Secret& secret) const {
  // A secret of 20 bytes makes a file of 12 + 20 + 16 = 48.
  Bytes sealed(nonce_size + secret.size() + tag_size);
  const std::span nonce = std::span(sealed).first(nonce_size);
  // GCM breaks down if a nonce repeats under one key, and all entries share the key, so each write
  // draws a new one.
  crypto::fill_random(nonce);
  Cipher cipher(Cipher::Encrypt, key_, nonce, name_);
  cipher.transform(bytes_of(secret.expose()), &sealed[nonce_size]);
  cipher.write_tag(std::span(sealed).last(tag_size));
  QM_TRY(replace_file(path_, sealed, Access::OwnerOnly));
  return {};
}

Result<> VaultEntry::remove() const {
  QM_TRY(remove_file(path_));
  return {};
}

}  // namespace platform
}  // namespace support
