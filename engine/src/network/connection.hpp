#pragma once

#include <chrono>
#include <stop_token>

#include "admission/policy.hpp"
#include "network/server_handle.hpp"
#include "support/functional.hpp"
#include "tls/stream.hpp"

namespace engine::network {

/// What all the connections of one listener work with.
struct ConnectionServices {
  tls::TlsContext tls;
  admission::AdmissionPolicy policy;
  ServerHandle& handle;
  std::chrono::milliseconds admission_timeout{10'000};  ///< for the TLS handshake and the admission together
  std::chrono::milliseconds write_timeout{10'000};
};

/// Serves one client from its TLS handshake to its end, on the calling thread, and logs one line about how it ended.
/// Calls `on_admitted` when the client has become a peer.
void serve_connection(const platform::TcpStream& tcp, const ConnectionServices& services, const std::stop_token& stop,
                      FunctionRef<void()> on_admitted);

}  // namespace engine::network
