/*
 * Runs a real listener on the loopback address and connects real clients to it. The test thread
 * stands in for the game loop: while it waits, it collects peers and commands from the handle. Why
 * a connection ended is read from the captured log, so most tests wait for a line there before
 * they go on. The last test drives the handle alone, without a network.
 */
#include "network/listener.hpp"

#include <gmock/gmock.h>
#include <sys/socket.h>

#include "kit/captured_log.hpp"
#include "kit/results.hpp"
#include "network_fixtures/client.hpp"

namespace engine::network {
namespace {

using namespace std::chrono_literals;
using admission::SigningKey;
using kit::outcome_of;
using kit::value_of;

class Listener : public testing::Test {
 protected:
  // Port 0 lets the system choose a free port, so the invite can only be made once the listener is
  // bound. It takes the way through its token, as an invite passed to a player would. The default
  // timeouts are longer than the minute that await allows, so they cannot end a connection in a
  // test that is not about them. A second call replaces the listener and the invite, while the log
  // and the handle stay.
  void listen(std::chrono::milliseconds admission_timeout = 5min, std::chrono::milliseconds write_timeout = 5min) {
    listener = value_of(SecureListener::bind({"127.0.0.1", 0}, {value_of(tls::TlsContext::for_server(identity)),
                                                                {identity.fingerprint()},
                                                                handle,
                                                                admission_timeout,
                                                                write_timeout}));
    invite = value_of(parse_invite(Invite::to(describe(listener->address()), identity).token()));
  }

  Client join(const SigningKey& key = {}) { return value_of(Client::join(invite, key)); }
  platform::TcpStream connect_bare() { return value_of(platform::TcpStream::connect(listener->address())); }

  /// Plays the game loop's part until something has come about.
  void await(FunctionRef<bool()> done) {
    // The condition is tested before the first round, so one that already holds collects nothing.
    // Peers are replaced in each round, whereas commands pile up over all waits of a test. When
    // the minute is over, the log becomes the message of the failure.
    for (const auto deadline = platform::deadline_in(1min); !done(); std::this_thread::sleep_for(1ms)) {
      ensure(std::chrono::steady_clock::now() < deadline, log.text());
      peers = handle.connected_peers();
      std::ranges::move(handle.receive_commands(), std::back_inserter(commands));
    }
  }

  void await_log(std::string_view line) {
    await([&] { return log.text().contains(line); });
  }

  kit::CapturedLog log;
  tls::TlsIdentity identity = tls::TlsIdentity::generate("localhost");
  ServerHandle handle;
  // Declared after the log, the identity and the handle, so that it is destroyed before them.
  std::optional<SecureListener> listener;
  Invite invite;
  std::vector<ConnectedPeer> peers;
  std::vector<ReceivedClientCommand> commands;
};

TEST_F(Listener, CarriesCommandsInAndEventsAndSnapshotsOut) {
  listen();
  const SigningKey key;
  Client client = join(key);
  EXPECT_EQ(client.peer().account_subject, key.subject());

  value_of(
      client.send(FrameKind::Command, R"({"SetControls":{"throttle":1,"starter":true,"steering":0,"brake":false}})"));
  await([&] { return commands.size() == 1; });
  EXPECT_TRUE(std::get<SetControls>(*commands[0].command).controls.starter);

  ServerEvent notice = Notice{"hello"};
  const std::string largest(max_frame_size - 1, 'x');
  handle.try_send_to(client.peer().peer_id, notice);
  handle.try_send_snapshot_to(client.peer().peer_id, largest);
  EXPECT_EQ(value_of(body_of(value_of(client.receive()), FrameKind::Event)), R"({"Notice":{"text":"hello"}})");
  // A plain comparison keeps a failure from printing the whole snapshot.
  EXPECT_TRUE(value_of(body_of(value_of(client.receive()), FrameKind::Snapshot)) == largest);
}

TEST_F(Listener, KeepsEveryCommandOfAFloodInOrderEvenAfterTheClientHasGone) {
  listen();
  {
    Client client = join();
    for (std::uint64_t id = 0; id < 1000; ++id) value_of(client.send(SpawnVehicle{id}));
  }
  // The client is gone by now, with commands possibly still on their way. Waiting for both
  // conditions shows that its departure discards none of them.
  await([&] { return commands.size() == 1000 && peers.empty(); });
  for (std::uint64_t id = 0; id < 1000; ++id) ASSERT_EQ(std::get<SpawnVehicle>(*commands[id].command).vehicle_id, id);
}

TEST_F(Listener, ABadFrameEndsThatConnectionAlone) {
  listen();
  Client bystander = join();
  // The third body pads an empty text to 200 spaces, which makes a part id that is too long in an
  // otherwise readable command.
  const std::tuple<FrameKind, std::string, std::string> cases[] = {
      {FrameKind::Event, "{}", "frame of kind 2 where kind 1 is due"},
      {FrameKind::Command, R"("Fly")", "undecodable command: unknown variant `Fly`"},
      {FrameKind::Command, fmt::format(R"({{"SaveBlueprint":["",[[[[0,0,0],"{:200}",0]],[],[],0]]}})", ""),
       "part id exceeds"},
  };
  for (const auto& [kind, body, reason] : cases) {
    Client client = join();
    value_of(client.send(kind, body));
    client.ending();
    await_log(reason);
  }
  value_of(bystander.send(ExitVehicle{}));
  // A count of exactly one also shows that none of the bad frames was passed on as a command.
  await([&] { return commands.size() == 1; });
}

TEST_F(Listener, QuotesWhatTheClientSentWhereItReachesTheLog) {
  listen();
  Client client = join();
  // The raw string keeps the backslashes, so they travel as JSON escapes and become a text
  // direction override, an escape character and a bell only when the server decodes them.
  const std::string hostile = R"(\u202e\u001b[31mred\u0007)" + std::string(1000, 'x');
  value_of(client.send(FrameKind::Command, fmt::format(R"("{}")", hostile)));
  client.ending();
  await_log("disconnected: ");
  const std::string said = log.text();
  const std::string line = said.substr(said.find("disconnected: "));
  EXPECT_THAT(line, testing::StartsWith(
                        R"(disconnected: "undecodable command: unknown variant `\u{202e}\u{1b}[31mred\u{7}xx)"));
  EXPECT_THAT(line, testing::HasSubstr("\" (cut to 200 of "));
  // The line taken here runs to the end of the log, so the bound covers whatever follows the
  // quoted text as well.
  EXPECT_LT(line.size(), 300u);
}

TEST_F(Listener, TurnsAwayWhoeverDoesNotCompleteTheAdmission) {
  listen();
  const platform::TcpStream plain = connect_bare();
  ASSERT_EQ(::send(plain.socket.number(), "GET / HTTP/1.1\r\n\r\n", 18, 0), 18);
  await_log(R"(not admitted: "TLS handshake)");

  const platform::TcpStream tcp = connect_bare();
  tls::TlsStream stream = value_of(tls::TlsStream::handshake(pinned_context(invite), tcp, Client::patience()));
  // The length prefix is big-endian: 00 00 20 01 is 8193, one more than allowed. The size is given
  // explicitly because the text begins with zero bytes and would otherwise count as empty.
  value_of(stream.write({"\0\0\x20\x01", 4}, Client::patience()));
  await_log("frame length 8193 is not from 1 to 8192");

  Invite misled = invite;
  misled.certificate_sha256_base64url = "another server";
  // The altered fingerprint comes to light in the server's check of the join proof.
  EXPECT_EQ(outcome_of(Client::join(misled, {})), "rejected: the join proof is not valid");
  // This invite names the certificate of another identity, so the client itself gives up while
  // connecting.
  EXPECT_FALSE(Client::connect(Invite::to(invite.address, tls::TlsIdentity::generate("localhost"))));
  EXPECT_TRUE(handle.connected_peers().empty());
}

TEST_F(Listener, DropsClientsThatFallSilentOrStopReading) {
  listen(100ms, 5min);
  const platform::TcpStream silent = connect_bare();
  await_log(R"(not admitted: "TLS handshake: timed out")");

  // Admission gets its long timeout back, so that only the write timeout can end the next
  // connection.
  listen(5min, 500ms);
  const Client deaf = join();
  await([&] {
    // The client never reads, so megabyte snapshots fill the buffers between the two until a write
    // stalls for 500 ms. Sending within the condition repeats this on each round of the wait.
    handle.try_send_snapshot_to(deaf.peer().peer_id, std::string(1 << 20, 'x'));
    return log.text().contains(R"(disconnected: "timed out")");
  });
}

TEST_F(Listener, BoundsItsConnections) {
  listen();
  const SigningKey returning;
  std::vector<Client> players;
  players.push_back(join(returning));
  while (players.size() < ServerHandle::max_peers) players.push_back(join());
  EXPECT_EQ(outcome_of(Client::join(invite, {})), "rejected: the server is full");

  // The server is still full, but a key that is already connected takes over its own place instead
  // of needing a new one.
  const Client successor = join(returning);
  players[0].ending();
  await_log("replaced by a newer connection");

  std::vector<Client> waiting;
  while (waiting.size() < SecureListener::max_unadmitted_of_one_address) {
    // Connecting without joining leaves a connection unadmitted. The clients are kept in the
    // vector because a destroyed one would no longer occupy its place, and a failed attempt is
    // simply repeated.
    if (Result<Client> client = Client::connect(invite)) waiting.push_back(*std::move(client));
  }
  EXPECT_FALSE(Client::connect(invite));
}

TEST(ServerHandle, BoundsWhatWaitsAndKeepsRoomForAQuietPeer) {
  ServerHandle handle;
  const auto connect = [&](int number) { return *handle.connect(std::to_string(number), [] {}); };
  const auto submit = [&](PeerId peer) {
    ReceivedClientCommand received{peer};
    return handle.try_submit(received);
  };
  for (int flooder = 0; flooder < 20; ++flooder) {
    // The peer connects once, then submits until the handle refuses.
    for (const PeerId peer = connect(flooder); submit(peer);) continue;
  }
  const PeerId quiet = connect(20);
  EXPECT_TRUE(submit(quiet));
  // Twenty peers have submitted all they could, yet what is handed over at once stays within the
  // capacity of the inbox.
  handle.connected_peers();
  EXPECT_LE(handle.receive_commands().size(), ServerHandle::inbox_capacity);

  EXPECT_EQ(handle.try_send_snapshot_to(quiet, "old"), TransportSendStatus::Queued);
  // Only the latest snapshot waits for a peer, so a slow one skips old states instead of queueing
  // them.
  EXPECT_EQ(handle.try_send_snapshot_to(quiet, "new"), TransportSendStatus::ReplacedSnapshot);
  EXPECT_EQ(handle.take_outbound(quiet)->snapshot, "new");
}

}  // namespace
}  // namespace engine::network
