/*
 * Runs TLS 1.3 over a TCP socket that belongs to someone else. A context is built once from an
 * identity, and each handshake makes a session from it. Blocking operations go through `complete`,
 * which repeats an OpenSSL call until it succeeds, fails or runs past its deadline;
 * `read_available` tries just once.
 */
#include "tls/stream.hpp"

#include <cerrno>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include "support/owned.hpp"

namespace engine::tls {
namespace {

std::unexpected<std::string> connection_failure(int ssl_error) {
  if (ssl_error == SSL_ERROR_SYSCALL && errno != 0) return failure("{}", platform::IoError::last());
  // The reason may be null even for a protocol error, and then the general text serves.
  const char* reason = ssl_error == SSL_ERROR_SSL ? ERR_reason_error_string(ERR_peek_last_error()) : nullptr;
  return failure("{}", reason ? reason : "connection closed");
}

bool must_wait(int ssl_error) { return ssl_error == SSL_ERROR_WANT_READ || ssl_error == SSL_ERROR_WANT_WRITE; }

}  // namespace

TlsContext::TlsContext(SSL_CTX* context) : context_(context, SSL_CTX_free) {
  ensure(context && SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION) == 1, "TLS 1.3 must be available");
  // Frames carry their own lengths, so a connection that just ends cannot pass a part off as a whole.
  SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
}

Result<TlsContext> TlsContext::for_server(const TlsIdentity& identity) {
  TlsContext tls(SSL_CTX_new(TLS_server_method()));
  SSL_CTX* const context = tls.context_.get();
  // Without session tickets, a returning client has to go through a full handshake again.
  SSL_CTX_set_num_tickets(context, 0);

  const Bytes& certificate = identity.certificate_der;
  if (SSL_CTX_use_certificate_ASN1(context, static_cast<int>(certificate.size()), certificate.data()) != 1) {
    return failure("the TLS certificate is not a usable X.509 certificate in DER form");
  }
  const ByteView key_der = bytes_of(identity.private_key_der.expose());
  // The d2i function advances the pointer it is given, so it works on a copy.
  const std::uint8_t* cursor = key_der.data();
  const Owned<EVP_PKEY, EVP_PKEY_free> key(d2i_AutoPrivateKey(nullptr, &cursor, std::ssize(key_der)));
  if (!key) return failure("the TLS key is not a PKCS#8 private key in DER form");
  // The check compares the key with the certificate already in the context, so the certificate
  // must be loaded first. The context takes its own reference to the key.
  if (SSL_CTX_use_PrivateKey(context, key.get()) != 1 || SSL_CTX_check_private_key(context) != 1) {
    return failure("the TLS key does not belong to the TLS certificate");
  }
  return tls;
}

// Only the address of the socket is kept, so the descriptor must outlive the stream and stay where
// it is.
TlsStream::TlsStream(SSL* session, const platform::Descriptor& socket)
    : session_(session, SSL_free), socket_(&socket) {}

template <class Call>
Result<> TlsStream::complete(Call call, platform::Deadline deadline) {
  using enum platform::Readiness;
  while (true) {
    // SSL_get_error also looks at the thread's error queue, where a leftover entry would make a
    // mere wait look like a failure.
    ERR_clear_error();
    const int status = call();
    if (status == 1) return {};
    const int error = SSL_get_error(session_.get(), status);
    if (!must_wait(error)) return connection_failure(error);
    // Tested after the attempt, so a call that can finish at once succeeds even when the deadline
    // has passed.
    if (std::chrono::steady_clock::now() >= deadline) return failure("timed out");
    platform::wait_until_ready(*socket_, error == SSL_ERROR_WANT_READ ? Readable : Writable, deadline);
  }
}

Result<TlsStream> TlsStream::handshake(const TlsContext& context, const platform::TcpStream& tcp,
                                       platform::Deadline deadline) {
  SSL* const session = SSL_new(context.context_.get());
  TlsStream stream(session, tcp.socket);
  if (!session || SSL_set_fd(session, tcp.socket.number()) != 1) return failure("out of memory");
  // The context's method decides the role, so one handshake function serves both ends.
  SSL_is_server(session) ? SSL_set_accept_state(session) : SSL_set_connect_state(session);
  QM_TRY(stream.complete([&] { return SSL_do_handshake(session); }, deadline));
  return stream;
}

Result<std::size_t> TlsStream::read_available(std::span<char> buffer) {
  ERR_clear_error();
  std::size_t count = 0;
  if (SSL_read_ex(session_.get(), buffer.data(), buffer.size(), &count) == 1) return count;
  const int error = SSL_get_error(session_.get(), 0);
  if (!must_wait(error)) return connection_failure(error);
  // Zero means that nothing can be read yet; a closed connection is reported as a failure instead.
  return 0;
}

Result<std::size_t> TlsStream::read(std::span<char> buffer, platform::Deadline deadline) {
  std::size_t count = 0;
  QM_TRY(complete([&] { return SSL_read_ex(session_.get(), buffer.data(), buffer.size(), &count); }, deadline));
  return count;
}

Result<> TlsStream::write(std::string_view bytes, platform::Deadline deadline) {
  std::size_t count = 0;
  // Partial writes are not enabled, so success means that all bytes were taken and the count can
  // be ignored. Retries repeat the same buffer and length, as OpenSSL demands.
  return complete([&] { return SSL_write_ex(session_.get(), bytes.data(), bytes.size(), &count); }, deadline);
}

// Sends the closing alert without waiting for the peer's, and leaves the socket open.
void TlsStream::close() { SSL_shutdown(session_.get()); }

}  // namespace engine::tls
