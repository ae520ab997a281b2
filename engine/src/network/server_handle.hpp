#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "network/commands.hpp"
#include "network/events.hpp"

namespace engine::network {

using PeerId = std::uint64_t;

struct ConnectedPeer {
  PeerId id = 0;
  std::string account_subject;
};

struct ReceivedClientCommand {
  PeerId peer_id = 0;
  Result<ClientCommand> command;  ///< or why it is refused unheard, worded for the player
  std::size_t wire_size = 0;      ///< bytes of its frame, as a measure of the memory it holds and the work it asks for
};

enum class TransportSendStatus { Queued, ReplacedSnapshot, QueueFull, Disconnected, PeerNotFound };

/// What waits to be written to one peer: events first, since the snapshot may already show their effects.
struct Outbound {
  std::deque<ServerEvent> events;
  std::optional<std::string> snapshot;
};

/// Where the game loop and the connection threads meet. Neither ever waits for the other, and all queues are bounded.
class ServerHandle {
 public:
  static constexpr std::size_t max_peers = 64;
  static constexpr std::size_t inbox_capacity = 256;
  static constexpr std::size_t outbound_capacity = 256;

  // For the game loop.

  /// In id order. A peer that has hung up stays listed until its last commands have been received.
  std::vector<ConnectedPeer> connected_peers();

  /// Empties the inbox of the commands of the peers listed so far, each peer's in order.
  std::vector<ReceivedClientCommand> receive_commands();

  /// Takes the event only if the answer is `Queued`.
  TransportSendStatus try_send_to(PeerId peer, ServerEvent& event);

  /// Replaces any snapshot that the peer has not been sent yet.
  TransportSendStatus try_send_snapshot_to(PeerId peer, std::string encoded_snapshot);

  // For a connection.

  /// Adds a peer in place of any other with the same subject; none if the server is full. Until `disconnect`, `wake` is
  /// called whenever something has changed for it.
  std::optional<PeerId> connect(std::string account_subject, std::function<void()> wake);

  /// Takes the command if the inbox has room for it.
  bool try_submit(ReceivedClientCommand& received);

  /// None once another connection has taken this one's place.
  std::optional<Outbound> take_outbound(PeerId peer);

  void disconnect(PeerId peer);

 private:
  struct Peer {
    std::string account_subject;
    std::function<void()> wake;  ///< empty once the connection has ended
    bool listed = false;
    std::vector<ReceivedClientCommand> inbox;
    std::size_t inbox_bytes = 0;
    bool awaits_room = false;
    Outbound outbound;
  };

  template <class Place>
  TransportSendStatus send(PeerId peer, Place place);
  bool has_room_for(const Peer& peer) const;

  std::mutex mutex_;
  std::map<PeerId, Peer> peers_;
  PeerId next_peer_id_ = 1;
};

}  // namespace engine::network
