#pragma once

#include <thread>

#include "network/connection.hpp"

namespace engine::network {

/// The game's port. It gives each connection a thread of its own, and ends them all when it goes.
class SecureListener {
 public:
  static constexpr std::size_t max_unadmitted = 64;
  static constexpr std::size_t max_unadmitted_of_one_address = 16;

  static Result<SecureListener> bind(const platform::SocketAddress& address, ConnectionServices services);

  const platform::SocketAddress& address() const { return address_; }

 private:
  SecureListener(platform::SocketAddress address, std::jthread thread)
      : address_(std::move(address)), thread_(std::move(thread)) {}

  platform::SocketAddress address_;
  std::jthread thread_;
};

}  // namespace engine::network
