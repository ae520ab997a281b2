/*
 * Passes commands from connection threads to the game loop, and events and snapshots back, through
 * one map of peers under one mutex. The loop lists the peers, then receives their commands, and
 * queues output at will; a connection connects, submits, takes its output and disconnects. The
 * wake callbacks run with the mutex held, so they must be brief and must not call back into the
 * handle, which would lock the mutex twice.
 */
#include "network/server_handle.hpp"

#include <algorithm>
#include <iterator>

#include "network/frames.hpp"
#include "support/functional.hpp"

namespace engine::network {
namespace {

constexpr std::size_t max_inbox_commands_of_one_peer = 32;

}  // namespace

std::vector<ConnectedPeer> ServerHandle::connected_peers() {
  const std::scoped_lock lock(mutex_);
  // A peer that hung up with commands waiting survives this call, has them received, and is erased
  // by the next one.
  std::erase_if(peers_, [](const auto& entry) { return !entry.second.wake && entry.second.inbox.empty(); });
  std::vector<ConnectedPeer> connected;
  for (auto& [id, peer] : peers_) {
    peer.listed = true;
    connected.push_back({id, peer.account_subject});
  }
  return connected;
}

std::vector<ReceivedClientCommand> ServerHandle::receive_commands() {
  const std::scoped_lock lock(mutex_);
  std::vector<ReceivedClientCommand> commands;
  for (auto& [id, peer] : peers_) {
    // A peer that joined after the last listing keeps its commands, so the loop doesn't get one
    // from a peer it hasn't been told of.
    if (!peer.listed) continue;
    std::ranges::move(peer.inbox, std::back_inserter(commands));
    peer.inbox.clear();
    peer.inbox_bytes = 0;
    // Wakes just those connections that had a command turned away, since they have reason to try
    // again.
    if (std::exchange(peer.awaits_room, false) && peer.wake) peer.wake();
  }
  return commands;
}

template <class Place>
TransportSendStatus ServerHandle::send(PeerId id, Place place) {
  const std::scoped_lock lock(mutex_);
  Peer* const peer = find_value(peers_, id);
  if (!peer) return TransportSendStatus::PeerNotFound;
  if (!peer->wake) return TransportSendStatus::Disconnected;
  const bool was_idle = peer->outbound.events.empty() && !peer->outbound.snapshot;
  const TransportSendStatus status = place(peer->outbound);
  // One wake is enough until the output is taken, because take_outbound takes all of it. A full
  // queue was not idle, so a refused event wakes nobody.
  if (was_idle) peer->wake();
  return status;
}

TransportSendStatus ServerHandle::try_send_to(PeerId peer, ServerEvent& event) {
  return send(peer, [&](Outbound& outbound) {
    if (outbound.events.size() == outbound_capacity) return TransportSendStatus::QueueFull;
    outbound.events.push_back(std::move(event));
    return TransportSendStatus::Queued;
  });
}

TransportSendStatus ServerHandle::try_send_snapshot_to(PeerId peer, std::string encoded_snapshot) {
  return send(peer, [&](Outbound& outbound) {
    const bool replaces = outbound.snapshot.has_value();
    outbound.snapshot = std::move(encoded_snapshot);
    return replaces ? TransportSendStatus::ReplacedSnapshot : TransportSendStatus::Queued;
  });
}

std::optional<PeerId> ServerHandle::connect(std::string account_subject, std::function<void()> wake) {
  const std::scoped_lock lock(mutex_);
  const auto earlier =
      std::ranges::find_if(peers_, [&](const auto& entry) { return entry.second.account_subject == account_subject; });
  if (earlier != peers_.end()) {
    // The woken connection finds its id gone in take_outbound and learns that it was replaced.
    // Commands still in its inbox are dropped with it.
    if (earlier->second.wake) earlier->second.wake();
    peers_.erase(earlier);
  }
  // Checked after the erase, so a returning player can take their own place on a full server.
  if (peers_.size() == max_peers) return std::nullopt;
  peers_.emplace(next_peer_id_, Peer{std::move(account_subject), std::move(wake)});
  return next_peer_id_++;
}

bool ServerHandle::has_room_for(const Peer& peer) const {
  std::size_t waiting = 0;
  for (const auto& [id, each] : peers_) waiting += each.inbox.size();
  // A first command may use all 256 places. Further ones stop at 256 - 64 = 192 waiting, which
  // leaves one place for each possible peer.
  if (peer.inbox.empty()) return waiting < inbox_capacity;
  // A place is kept for everyone's first command, so that no flood can crowd a quiet peer out.
  return waiting < inbox_capacity - max_peers && peer.inbox.size() < max_inbox_commands_of_one_peer &&
         peer.inbox_bytes < max_frame_size;
}

bool ServerHandle::try_submit(ReceivedClientCommand& received) {
  const std::scoped_lock lock(mutex_);
  Peer* const peer = find_value(peers_, received.peer_id);
  if (!peer) return false;
  // Remembers the refusal so that receive_commands wakes this connection once there is room.
  peer->awaits_room = !has_room_for(*peer);
  if (peer->awaits_room) return false;
  peer->inbox_bytes += received.wire_size;
  peer->inbox.push_back(std::move(received));
  return true;
}

std::optional<Outbound> ServerHandle::take_outbound(PeerId id) {
  const std::scoped_lock lock(mutex_);
  Peer* const peer = find_value(peers_, id);
  return peer ? std::optional(std::exchange(peer->outbound, {})) : std::nullopt;
}

void ServerHandle::disconnect(PeerId id) {
  const std::scoped_lock lock(mutex_);
  // Clearing wake marks the peer as gone but keeps its last commands. If it was replaced, its id
  // is no longer found and the successor stays untouched.
  if (Peer* const peer = find_value(peers_, id)) peer->wake = nullptr;
}

}  // namespace engine::network
