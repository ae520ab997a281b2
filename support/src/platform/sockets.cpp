/*
 * Wraps TCP sockets and an eventfd for threads that wait with deadlines. Addresses are kept as
 * text in SocketAddress and converted to NativeAddress around the system calls. Streams from
 * connect and accept are non-blocking, so waiting is a separate step, through wait_until_ready or
 * a Doorbell, and both of these rest on poll_until.
 */
#include "support/platform/sockets.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <span>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>

#include "support/numbers.hpp"

inline namespace support {
namespace platform {
namespace {

/// An address as the system calls take and give it.
struct NativeAddress {
  union {
    sockaddr_in6 v6{};
    sockaddr_in v4;
    sockaddr any;
  };
  // Starts at the size of the largest member because accept4 and getsockname read it as the room
  // available, then overwrite it with the length used.
  socklen_t size = sizeof v6;
};

std::optional<NativeAddress> to_native(const SocketAddress& address) {
  NativeAddress native;
  if (address.is_ipv6()) {
    native.v6 = {.sin6_family = AF_INET6, .sin6_port = htons(address.port)};
    if (::inet_pton(AF_INET6, address.ip.c_str(), &native.v6.sin6_addr) != 1) return std::nullopt;
  } else {
    native.v4 = {.sin_family = AF_INET, .sin_port = htons(address.port)};
    if (::inet_pton(AF_INET, address.ip.c_str(), &native.v4.sin_addr) != 1) return std::nullopt;
  }
  return native;
}

SocketAddress from_native(const NativeAddress& native) {
  char ip[INET6_ADDRSTRLEN];
  if (native.any.sa_family == AF_INET6) {
    return {::inet_ntop(AF_INET6, &native.v6.sin6_addr, ip, sizeof ip), ntohs(native.v6.sin6_port)};
  }
  return {::inet_ntop(AF_INET, &native.v4.sin_addr, ip, sizeof ip), ntohs(native.v4.sin_port)};
}

void enable(const Descriptor& socket, int level, int option) {
  const int on = 1;
  ::setsockopt(socket.number(), level, option, &on, sizeof on);
}

IoResult<Descriptor> open_socket(const NativeAddress& native, int flags) {
  Descriptor socket(::socket(native.any.sa_family, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
  QM_TRY(checked(socket.number()));
  return socket;
}

bool poll_until(std::span<pollfd> watched, Deadline deadline) {
  const auto left_ms = [&] {
    // Rounding up turns a remaining 0.4 ms into 1 ms; rounding down would give 0 and end the wait
    // before the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A passed deadline must become 0, a check without waiting, since poll takes a negative
    // timeout as no limit.
    return std::max(saturating_cast<int>(left.count()), 0);
  };
  int ready;
  // A signal may interrupt poll, so each retry works out the time left afresh and does not extend
  // the deadline.
  do ready = ::poll(watched.data(), watched.size(), left_ms());
  while (ready < 0 && errno == EINTR);
  return ready > 0;
}

}  // namespace

std::optional<std::uint16_t> parse_port(std::string_view digits) {
  std::uint16_t port = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), port);
  // The whole text must be a number that fits 16 bits: "", "80x" and "65536" all give none, while
  // "0" is accepted.
  return error == std::errc{} && end == digits.end() ? std::optional(port) : std::nullopt;
}

std::optional<SocketAddress> SocketAddress::parse(std::string_view text) {
  const std::size_t colon = text.rfind(':');
  if (colon == text.npos) return std::nullopt;
  const auto port = parse_port(text.substr(colon + 1));
  std::string_view ip = text.substr(0, colon);
  const bool bracketed = ip.starts_with('[') && ip.ends_with(']');
  if (bracketed) ip = ip.substr(1, ip.size() - 2);
  // Brackets must be present exactly when the address holds a colon. Otherwise "2001:db8::1:80"
  // would be split into an address and port 80 by guesswork.
  if (!port || bracketed != ip.contains(':')) return std::nullopt;

  // The round trip through binary form rejects bad addresses and makes the text canonical:
  // "2001:DB8:0:0:0:0:0:1" becomes "2001:db8::1".
  const auto native = to_native({std::string(ip), *port});
  return native ? std::optional(from_native(*native)) : std::nullopt;
}

std::string describe(const SocketAddress& address) {
  return address.is_ipv6() ? fmt::format("[{}]:{}", address.ip, address.port)
                           : fmt::format("{}:{}", address.ip, address.port);
}

IoResult<TcpStream> TcpStream::connect(const SocketAddress& address) {
  const NativeAddress native = must(to_native(address), "a socket address holds an IP address");
  // The socket starts out blocking so that connect returns the final outcome; it becomes
  // non-blocking just after.
  Descriptor socket = QM_TRY(open_socket(native, 0));
  QM_TRY(checked(::connect(socket.number(), &native.any, native.size)));
  QM_TRY(checked(::fcntl(socket.number(), F_SETFL, O_NONBLOCK)));
  enable(socket, IPPROTO_TCP, TCP_NODELAY);
  return TcpStream{std::move(socket), address};
}

// The descriptor stays open until its owner closes it, so its number cannot be reused under a
// thread still waiting on it.
void TcpStream::shut_down() const { ::shutdown(socket.number(), SHUT_RDWR); }

IoResult<TcpListener> TcpListener::bind(const SocketAddress& address) {
  NativeAddress native = must(to_native(address), "a socket address holds an IP address");
  Descriptor socket = QM_TRY(open_socket(native, SOCK_NONBLOCK));
  enable(socket, SOL_SOCKET, SO_REUSEADDR);
  QM_TRY(checked(::bind(socket.number(), &native.any, native.size)));
  QM_TRY(checked(::listen(socket.number(), SOMAXCONN)));
  // If port 0 was asked for, this replaces it with the port the system picked.
  QM_TRY(checked(::getsockname(socket.number(), &native.any, &native.size)));
  return TcpListener(std::move(socket), from_native(native));
}

std::optional<TcpStream> TcpListener::accept(Deadline deadline) const {
  if (!wait_until_ready(socket_, Readiness::Readable, deadline)) return std::nullopt;
  NativeAddress remote;
  // The listener is non-blocking, so a connection that vanished after the poll gives none at once,
  // possibly before the deadline.
  Descriptor socket(::accept4(socket_.number(), &remote.any, &remote.size, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!socket) {
    // Out of descriptors, the connection stays ready to accept, and a caller's loop would spin on it.
    if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_until(deadline);
    return std::nullopt;
  }
  enable(socket, IPPROTO_TCP, TCP_NODELAY);
  return TcpStream{std::move(socket), from_native(remote)};
}

IoResult<Doorbell> Doorbell::create() {
  Descriptor event(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  QM_TRY(checked(event.number()));
  return Doorbell(std::move(event));
}

void Doorbell::ring() const { ::eventfd_write(event_.number(), 1); }

void Doorbell::wait(const Descriptor* socket, Deadline deadline) const {
  // poll skips a negative descriptor, so -1 leaves the second slot idle when there is no socket.
  std::array watched{pollfd{event_.number(), POLLIN}, pollfd{socket ? socket->number() : -1, POLLIN}};
  poll_until(watched, deadline);
  eventfd_t rings;
  // Reading resets the counter to zero, so several rings before a wait end just that one.
  if (watched[0].revents != 0) ::eventfd_read(event_.number(), &rings);
}

bool wait_until_ready(const Descriptor& socket, Readiness readiness, Deadline deadline) {
  pollfd watched{socket.number(), static_cast<short>(readiness == Readiness::Readable ? POLLIN : POLLOUT)};
  // An error or hang-up also counts as ready; the caller's next read or write reveals it.
  return poll_until({&watched, 1}, deadline);
}

}  // namespace platform
}  // namespace support
