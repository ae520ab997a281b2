#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/platform/descriptor.hpp"

inline namespace support {
namespace platform {

using Deadline = std::chrono::steady_clock::time_point;

inline Deadline deadline_in(std::chrono::milliseconds delay) { return std::chrono::steady_clock::now() + delay; }

/// An IPv4 or IPv6 address with a port.
struct SocketAddress {
  std::string ip;  ///< in its canonical text form
  std::uint16_t port = 0;

  /// From "192.0.2.1:28080" or "[2001:db8::1]:28080".
  static std::optional<SocketAddress> parse(std::string_view text);

  bool is_ipv6() const { return ip.contains(':'); }

  /// Whether it stands for every address of this machine, and so tells nobody where to connect.
  bool is_unspecified() const { return ip == "0.0.0.0" || ip == "::"; }
};

std::string describe(const SocketAddress& address);

std::optional<std::uint16_t> parse_port(std::string_view digits);

/// One end of a TCP connection. It never blocks and does not delay small writes.
struct TcpStream {
  Descriptor socket;
  SocketAddress remote;

  static IoResult<TcpStream> connect(const SocketAddress& address);

  /// Makes every read and write fail from now on, and wakes whichever thread waits for one.
  void shut_down() const;
};

class TcpListener {
 public:
  static IoResult<TcpListener> bind(const SocketAddress& address);

  /// With the port that the system chose, if the choice was left to it.
  const SocketAddress& address() const { return address_; }

  /// The next connection, or none if there is none by the deadline.
  std::optional<TcpStream> accept(Deadline deadline) const;

 private:
  TcpListener(Descriptor socket, SocketAddress address) : socket_(std::move(socket)), address_(std::move(address)) {}

  Descriptor socket_;
  SocketAddress address_;
};

/// Lets one thread end another's wait on a socket. A ring with nobody waiting ends the next wait.
class Doorbell {
 public:
  static IoResult<Doorbell> create();

  void ring() const;

  /// Waits for a ring, for the deadline, or for `socket`, if there is one, to become readable.
  void wait(const Descriptor* socket, Deadline deadline) const;

 private:
  explicit Doorbell(Descriptor event) : event_(std::move(event)) {}

  Descriptor event_;
};

enum class Readiness { Readable, Writable };

/// False if the deadline came first.
bool wait_until_ready(const Descriptor& socket, Readiness readiness, Deadline deadline);

}  // namespace platform
}  // namespace support
