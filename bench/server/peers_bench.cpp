/*
 * Runs a listener and a simulation thread in this process and lets 32 clients join over loopback,
 * each playing on a thread of its own for 30 seconds. The clients wait for one another before they
 * start to measure. The snapshot rate and dropped ticks reported are those of the worst-off
 * player, while the reply times of all players are pooled for the percentile.
 */
#include <future>
#include <latch>

#include <benchmark/benchmark.h>

#include "figures.hpp"
#include "kit/folders.hpp"
#include "kit/results.hpp"
#include "network/listener.hpp"
#include "network_fixtures/client.hpp"
#include "network_fixtures/snapshot_view.hpp"
#include "server/persistence/engine_names.hpp"
#include "server/simulation_thread.hpp"
#include "support/stopwatch.hpp"

namespace game::server {
namespace {

using namespace network;
using kit::value_of;

constexpr double duration_s = 30.0;

struct Experience {
  double snapshots_per_s = 0.0;
  std::uint64_t dropped_ticks = 0;
  std::vector<double> replies_ms;
};

/// Walks in a circle, and five times a second sends a command that is answered.
Experience play(Client& client, std::latch& all_in_game) {
  const auto joined = std::get<Joined>(value_of(json::read<ServerEvent>(value_of(client.receive()).body)));
  value_of(client.send(StartSandbox{joined.world_identity}));
  // Counts down once, then goes on receiving until the last player is in, so that frames do not
  // pile up unread meanwhile.
  for (all_in_game.count_down(); !all_in_game.try_wait();) value_of(client.receive());

  Experience experience;
  std::optional<Stopwatch> asked;
  std::string latest;
  int snapshots = 0;
  const Stopwatch run;
  while (run.elapsed_s() < duration_s) {
    Frame frame = value_of(client.receive());
    if (frame.kind == FrameKind::Event) {
      // The first event after a request is taken as its reply. The exchange clears the stopwatch,
      // so later events are ignored until the next request.
      if (asked) experience.replies_ms.push_back(std::exchange(asked, std::nullopt)->elapsed_ms());
      continue;
    }
    latest = std::move(frame.body);
    const float yaw_rad = 0.02f * static_cast<float>(++snapshots) + static_cast<float>(joined.peer_id);
    value_of(client.send(SetCharacterInput{.forward = 1.0f, .yaw_rad = yaw_rad}));
    // No new request goes out while one is pending, so each time measured belongs to a single
    // request.
    if (snapshots % 5 == 0 && !asked) {
      asked.emplace();
      value_of(client.send(SaveWorld{}));
    }
  }
  experience.snapshots_per_s = snapshots / run.elapsed_s();
  // Only the last snapshot is parsed, after the run, which keeps parsing out of the measured rate.
  experience.dropped_ticks = value_of(read_snapshot(latest)).server_performance.dropped_ticks;
  return experience;
}

void peers(benchmark::State& state) {
  // Declared before the simulation thread and so destroyed after it.
  const kit::TemporaryFolder folder;
  const tls::TlsIdentity identity = tls::TlsIdentity::generate("localhost");
  ServerHandle handle;
  // Port 0 lets the system pick a free port, so the invite is made from the listener's address
  // afterwards.
  const SecureListener listener = value_of(SecureListener::bind(
      {"127.0.0.1", 0}, {value_of(tls::TlsContext::for_server(identity)), {identity.fingerprint()}, handle}));
  const SimulationThread simulation = value_of(spawn_with_config({.session_root = folder.path()}, handle));
  const Invite invite = Invite::to(describe(listener.address()), identity);

  // Starts at infinity so that the first player's rate replaces it in the minimum.
  Experience worst{.snapshots_per_s = infinity<double>};
  for (auto _ : state) {
    std::latch all_in_game(state.range(0));
    std::vector<std::future<Experience>> players;
    while (std::ssize(players) < state.range(0)) {
      // The capture is evaluated on this thread, so the clients join one after another, each
      // before its own thread starts.
      players.push_back(std::async(std::launch::async, [&, client = value_of(Client::join(invite, {}))]() mutable {
        return play(client, all_in_game);
      }));
    }
    for (auto& player : players) {
      const Experience experience = player.get();
      worst.snapshots_per_s = std::min(worst.snapshots_per_s, experience.snapshots_per_s);
      worst.dropped_ticks = std::max(worst.dropped_ticks, experience.dropped_ticks);
      std::ranges::copy(experience.replies_ms, std::back_inserter(worst.replies_ms));
    }
  }
  state.counters = {{"snapshots_per_s", worst.snapshots_per_s},
                    {"dropped_ticks", static_cast<double>(worst.dropped_ticks)},
                    {"reply_p99_ms", percentile(worst.replies_ms, 0.99)}};
}
BENCHMARK(peers)->Name("server/peers")->Arg(32)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace game::server
