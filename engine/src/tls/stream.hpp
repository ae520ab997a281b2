#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "support/platform/sockets.hpp"
#include "tls/identity.hpp"

struct ssl_ctx_st;
struct ssl_st;

namespace engine::tls {

/// The settings that one side's connections share. They allow TLS 1.3 alone.
class TlsContext {
 public:
  /// Takes over an OpenSSL context, of a server or of a client.
  explicit TlsContext(ssl_ctx_st* context);

  /// Fails unless the identity is a certificate with its own key.
  static Result<TlsContext> for_server(const TlsIdentity& identity);

 private:
  friend class TlsStream;

  std::shared_ptr<ssl_ctx_st> context_;
};

/// An encrypted connection, used by one thread. The TCP stream beneath it must outlive it.
class TlsStream {
 public:
  static Result<TlsStream> handshake(const TlsContext& context, const platform::TcpStream& tcp,
                                     platform::Deadline deadline);

  /// Reads what has arrived, without waiting: the number of bytes, which is 0 when there are none yet.
  Result<std::size_t> read_available(std::span<char> buffer);

  /// Reads at least one byte.
  Result<std::size_t> read(std::span<char> buffer, platform::Deadline deadline);

  Result<> write(std::string_view bytes, platform::Deadline deadline);

  /// Tells the other side that nothing more will come, if that can be done at once.
  void close();

 private:
  TlsStream(ssl_st* session, const platform::Descriptor& socket);

  /// Repeats an OpenSSL call, waiting on the socket in between, until it has succeeded.
  template <class Call>
  Result<> complete(Call call, platform::Deadline deadline);

  std::unique_ptr<ssl_st, void (*)(ssl_st*)> session_;
  const platform::Descriptor* socket_;
};

}  // namespace engine::tls
