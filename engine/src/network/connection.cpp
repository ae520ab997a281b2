/*
 * Serves one client over TLS and blocks until it is gone. The server sends a challenge, judges the
 * request that comes back, and gives a peer id only to a client that it accepts. A relay loop then
 * alternates between writing what the services handle has ready for the peer and submitting the
 * commands that the peer has sent, and waits on a doorbell between rounds. The handshake and the
 * admission share a single deadline.
 */
#include "network/connection.hpp"

#include "network/frames.hpp"
#include "support/json.hpp"
#include "support/log.hpp"
#include "support/text.hpp"

namespace engine::network {
namespace {

constexpr Logger logger("engine::network");
// Limits what a client can make the server read before it is admitted.
constexpr std::size_t max_admission_request_size = 8192;
// A stop request does not ring the doorbell, so this bounds how long one goes unnoticed during a
// wait. It also bounds the pause before a command that found no room is tried again.
constexpr std::chrono::milliseconds longest_wait{200};

class Connection {
 public:
  Connection(const platform::TcpStream& tcp, FrameStream stream, platform::Doorbell doorbell,
             const ConnectionServices& services)
      : tcp_(tcp), stream_(std::move(stream)), doorbell_(std::move(doorbell)), services_(services) {}
  // The callback given to connect() captures `this`, so the object must stay where it is.
  Connection(const Connection&) = delete;

  // Disconnects while doorbell_ still exists, since the callback given to connect() rings it.
  // There is no peer id if admission failed before or at connect().
  ~Connection() {
    if (peer_id_) services_.handle.disconnect(*peer_id_);
    stream_.close();
  }

  Result<admission::Accepted> admit(platform::Deadline deadline) {
    const admission::AdmissionChallenge challenge = admission::AdmissionPolicy::new_challenge();
    QM_TRY(stream_.write(FrameKind::Challenge, json::write(challenge), deadline));
    Frame request = QM_TRY(stream_.read(deadline, max_admission_request_size));

    const Result<admission::Accepted> accepted = judge(challenge, std::move(request));
    const auto answer = accepted ? admission::AdmissionResult(*accepted) : admission::Rejected{accepted.error()};
    const Result<> answered = stream_.write(FrameKind::AdmissionResult, json::write(answer), deadline);
    // A client that was turned away gets its answer too, but if that write fails the reason for
    // the rejection is still what the caller learns. An accepted client that cannot be told so
    // counts as a failure.
    if (accepted) QM_TRY(answered);
    return accepted;
  }

  /// Carries commands in and events and snapshots out. It only ever ends in a failure, which says why.
  Result<> relay(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      QM_TRY(write_outbound());
      QM_TRY(read_commands());
      // While a command waits for room the socket goes unread, which holds a flooding client back.
      doorbell_.wait(unsubmitted_ ? nullptr : &tcp_.socket, platform::deadline_in(longest_wait));
    }
    return failure("the server is stopping");
  }

 private:
  Result<admission::Accepted> judge(const admission::AdmissionChallenge& challenge, Frame frame) {
    const std::string body = QM_TRY(body_of(std::move(frame), FrameKind::AdmissionRequest));
    const auto request = QM_TRY(with_context(
        "undecodable admission request", json::read<admission::AdmissionRequest>(body, json::Secrecy::Confidential)));
    std::string subject = QM_TRY(services_.policy.admit(challenge, request, UtcTime::now()));
    // Comes after the policy's verdict, so a rejected client never takes up a place among the
    // peers.
    peer_id_ = services_.handle.connect(subject, [this] { doorbell_.ring(); });
    if (!peer_id_) return failure("the server is full");
    return admission::Accepted{*peer_id_, std::move(subject)};
  }

  Result<> write_outbound() {
    const std::optional<Outbound> outbound = services_.handle.take_outbound(*peer_id_);
    if (!outbound) return failure("replaced by a newer connection of the same account");

    // One deadline for all of it: a client that only trickles would otherwise pile up hundreds of large events here.
    const platform::Deadline deadline = platform::deadline_in(services_.write_timeout);
    for (const ServerEvent& event : outbound->events) {
      QM_TRY(stream_.write(FrameKind::Event, json::write(event), deadline));
    }
    return outbound->snapshot ? stream_.write(FrameKind::Snapshot, *outbound->snapshot, deadline) : Result<>();
  }

  /// Reads until the client has no more to say or the inbox no more room.
  Result<> read_commands() {
    // A command left from an earlier round goes first, which keeps commands in order. If it finds
    // no room, the loop ends and the command stays for the next round, so at most one is held
    // here.
    while (!unsubmitted_ || services_.handle.try_submit(*unsubmitted_)) {
      unsubmitted_.reset();
      std::optional<Frame> frame = QM_TRY(stream_.read_available());
      if (!frame) break;
      const std::string body = QM_TRY(body_of(*std::move(frame), FrameKind::Command));
      ReadCommand read = QM_TRY(with_context("undecodable command", decode_command(body, placeholders_)));
      // A refused command is submitted as well, carrying its reason in place of a command. Only a
      // body that cannot be decoded ends the connection.
      unsubmitted_ = {*peer_id_, std::move(read.command), body.size()};
    }
    return {};
  }

  // Held by reference, like services_, so both must outlive the connection.
  const platform::TcpStream& tcp_;
  FrameStream stream_;
  platform::Doorbell doorbell_;
  const ConnectionServices& services_;
  std::optional<PeerId> peer_id_;
  std::optional<ReceivedClientCommand> unsubmitted_;
  // Kept for the whole connection, so the allowance covers all of its commands together rather
  // than each one.
  parts::PlaceholderAllowance placeholders_;
};

/// Fails if the client never became a peer.
Result<> admit_and_relay(const platform::TcpStream& tcp, const ConnectionServices& services,
                         const std::stop_token& stop, FunctionRef<void()> on_admitted) {
  const platform::Deadline deadline = platform::deadline_in(services.admission_timeout);
  FrameStream stream(QM_TRY(with_context("TLS handshake", tls::TlsStream::handshake(services.tls, tcp, deadline))));
  platform::Doorbell doorbell = QM_TRY(platform::Doorbell::create());
  Connection connection(tcp, std::move(stream), std::move(doorbell), services);

  const admission::Accepted peer = QM_TRY(connection.admit(deadline));
  // Runs once the client has been sent its acceptance and before any command is read.
  on_admitted();
  logger.info("peer {} connected from {} as {}", peer.peer_id, tcp.remote, peer.account_subject);
  // relay() returns nothing but failures, so error() can be read without a check. Its end is
  // logged here and not passed on, because the caller reports a failure as a client that was not
  // admitted.
  logger.info("peer {} disconnected: {}", peer.peer_id, text::log_quoted(connection.relay(stop).error()));
  return {};
}

}  // namespace

void serve_connection(const platform::TcpStream& tcp, const ConnectionServices& services, const std::stop_token& stop,
                      FunctionRef<void()> on_admitted) {
  if (const Result<> served = admit_and_relay(tcp, services, stop, on_admitted); !served) {
    logger.warn("connection from {} not admitted: {}", tcp.remote, text::log_quoted(served.error()));
  }
}

}  // namespace engine::network
