#pragma once

#include <deque>
#include <map>
#include <set>

#include "network/server_handle.hpp"
#include "server/persistence/engine_names.hpp"

namespace game::server {

/// Gets events to the peers in order. What a connection cannot take yet waits here, and newer events wait behind it.
class EventOutbox {
 public:
  static constexpr std::size_t retry_capacity = 256;

  explicit EventOutbox(network::ServerHandle& handle) : handle_(&handle) {}

  void add_peer(network::PeerId peer) { waiting_.try_emplace(peer); }
  void remove_peer(network::PeerId peer) {
    waiting_.erase(peer);
    dropping_.erase(peer);
  }

  void send(network::PeerId peer, network::ServerEvent event);
  void notify(network::PeerId peer, std::string text) { send(peer, network::Notice{std::move(text)}); }
  void broadcast(const network::ServerEvent& event);

  void resend_waiting();

 private:
  /// False if the event has to wait.
  bool hand_over(network::PeerId peer, network::ServerEvent& event) const;

  network::ServerHandle* handle_;
  std::map<network::PeerId, std::deque<network::ServerEvent>> waiting_;
  std::set<network::PeerId> dropping_;  ///< said once, until there is room again, as a flood would fill the log
};

}  // namespace game::server
