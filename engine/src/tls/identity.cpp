/*
 * Makes or loads the certificate and private key that a server presents, both held as DER. A
 * generated identity signs its own certificate with a fresh key, while a loaded one is read from
 * two files and not parsed here. Both ways pass the key through `take_secret`, so that the plain
 * buffer is wiped.
 */
#include "tls/identity.hpp"

#include <bit>

#include <openssl/x509v3.h>

#include "support/base64.hpp"
#include "support/owned.hpp"

namespace engine::tls {
namespace {

using Certificate = Owned<X509, X509_free>;
using Key = Owned<EVP_PKEY, EVP_PKEY_free>;

constexpr std::uint64_t max_file_size = 1 << 20;

void require(bool succeeded) { ensure(succeeded, "a self-signed certificate must be possible"); }

Certificate self_signed_certificate(const Key& key, const std::string& server_name) {
  constexpr int valid_days_back = 1;  // for clients whose clocks run behind
  constexpr int valid_days_ahead = 3650;
  Certificate certificate(X509_new());
  X509* const x509 = certificate.get();
  require(x509 && X509_set_version(x509, X509_VERSION_3) && X509_set_pubkey(x509, key.get()));

  const auto serial = std::bit_cast<std::uint64_t>(crypto::random_bytes<8>());
  // Setting the lowest bit keeps the serial from being zero.
  require(ASN1_INTEGER_set_uint64(X509_get_serialNumber(x509), serial | 1));
  require(X509_time_adj_ex(X509_getm_notBefore(x509), -valid_days_back, 0, nullptr));
  require(X509_time_adj_ex(X509_getm_notAfter(x509), valid_days_ahead, 0, nullptr));

  X509_NAME* const subject = X509_get_subject_name(x509);
  require(
      X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8, bytes_of("QuillMarrowden server").data(), -1, -1, 0));
  // Subject and issuer being equal marks the certificate as self-signed. The name is copied, so
  // the CN has to be in it by now.
  require(X509_set_issuer_name(x509, subject));

  const Owned<X509_EXTENSION, X509_EXTENSION_free> names(
      X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, ("DNS:" + server_name).c_str()));
  // Signing comes last because the signature covers all the fields set above. X509_sign returns
  // the signature's length, hence the test against zero.
  require(names && X509_add_ext(x509, names.get(), -1) && X509_sign(x509, key.get(), EVP_sha256()) > 0);
  return certificate;
}

template <class Object>
Bytes to_der(int (*encode)(const Object*, std::uint8_t**), const Object* object) {
  // Called with null, an i2d function only reports the length. The second call moves the pointer
  // it is given past the output, so it gets a separate one.
  const int size = encode(object, nullptr);
  require(size > 0);
  Bytes der(size);
  std::uint8_t* out = der.data();
  encode(object, &out);
  return der;
}

Secret take_secret(Bytes bytes) {
  Secret secret(text_of(bytes));
  // The buffer still holds the key after the copy, and would otherwise go back to the heap
  // readable.
  crypto::wipe(bytes.data(), bytes.size());
  return secret;
}

Result<Bytes> read_der(std::string_view what, const platform::Path& path) {
  return with_context(fmt::format("could not read the TLS {} {}", what, path.string()),
                      platform::read_file(path, max_file_size));
}

}  // namespace

TlsIdentity TlsIdentity::generate(std::string server_name) {
  const Key key(EVP_EC_gen("P-256"));
  require(key != nullptr);
  const Owned<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free> pkcs8(EVP_PKEY2PKCS8(key.get()));
  // Braces evaluate from left to right, so the name is used for the certificate before it is moved
  // away.
  return {to_der(i2d_X509, self_signed_certificate(key, server_name).get()),
          take_secret(to_der(i2d_PKCS8_PRIV_KEY_INFO, pkcs8.get())), std::move(server_name)};
}

Result<TlsIdentity> TlsIdentity::load(const platform::Path& certificate, const platform::Path& key,
                                      std::string server_name) {
  Bytes certificate_der = QM_TRY(read_der("certificate", certificate));
  Secret private_key_der = take_secret(QM_TRY(read_der("key", key)));
  return TlsIdentity{std::move(certificate_der), std::move(private_key_der), std::move(server_name)};
}

std::string TlsIdentity::fingerprint() const { return base64::encode_url(crypto::sha256(certificate_der)); }

}  // namespace engine::tls
