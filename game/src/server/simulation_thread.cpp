/*
 * Runs the game on a thread of its own: it starts the server, ticks it on a fixed schedule until
 * asked to stop, and then finishes it. The number of players and the end of the run are published
 * through atomics, while the outcome is handed over by joining the thread.
 */
#include "server/simulation_thread.hpp"

#include "server/fixed_step.hpp"
#include "server/startup.hpp"
#include "support/log.hpp"
#include "support/platform/threads.hpp"

namespace game::server {
namespace {

constexpr Logger logger("game::server");

Result<> simulate(const ServerConfig& config, engine::network::ServerHandle& handle,
                  std::atomic<std::uint16_t>& players_in_game, const std::stop_token& stop) try {
  Result<StubServer> server = start_server(config, handle);
  if (!server) {
    logger.error("{}", server.error());
    return std::unexpected(server.error());
  }

  FixedStep schedule(std::chrono::steady_clock::now());
  while (!stop.stop_requested()) {
    // After a delay several ticks can be due at once, and they are run back to back.
    for (auto due = schedule.take_due_ticks(std::chrono::steady_clock::now()); due > 0; --due) {
      server->tick(schedule.dropped_ticks());
    }
    players_in_game = saturating_cast<std::uint16_t>(server->session().players_in_game());
    std::this_thread::sleep_until(schedule.next_tick_at());
  }
  return server->finish();
} catch (const std::exception& error) {
  // The state that broke an invariant is not saved over the last good one.
  return failure("the simulation stopped: {}", error.what());
}

}  // namespace

Result<SimulationThread> spawn_with_config(ServerConfig config, engine::network::ServerHandle& handle) {
  SimulationThread simulation;
  // `shared` stays valid when `simulation` is moved to the caller, since the struct lives on the
  // heap and only its pointer moves.
  auto run = [config = std::move(config), &handle, &shared = *simulation.shared_](std::stop_token stop) {
    shared.outcome = simulate(config, handle, shared.players_in_game, stop);
    // Set after the outcome is stored, and also when the server failed to start.
    shared.ended = true;
  };
  simulation.thread_ = QM_TRY(platform::start_thread("qm-server", std::move(run)));
  return simulation;
}

Result<> SimulationThread::stop() {
  thread_.request_stop();
  // The join makes the outcome safe to read. A second call finds nothing to join and returns the
  // same outcome.
  if (thread_.joinable()) thread_.join();
  return shared_->outcome;
}

}  // namespace game::server
