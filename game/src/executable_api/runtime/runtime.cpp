/*
 * Gives the control loop its side of the service thread: `tick` sends commands that have fallen
 * due, and `drain` collects events and sets the next deadlines from them. Authorization and
 * heartbeats each have an in-flight flag, set when a command is sent and cleared by the event that
 * ends it, so slow work is not queued twice. The loop has to keep calling both, since without
 * `drain` the flags stay set and `tick` falls silent.
 */
#include "executable_api/runtime/runtime.hpp"

#include <algorithm>

#include "executable_api/runtime/worker.hpp"
#include "support/platform/threads.hpp"

namespace game::executable_api {
namespace {

constexpr std::int64_t max_session_check_delay_s = 300;
constexpr std::uint64_t min_heartbeat_interval_s = 5;
constexpr std::uint64_t max_heartbeat_interval_s = 300;

Duration session_check_delay(const SessionResponse& session, UtcTime now) {
  // An unreadable expiry counts as now and gives a delay of 0. An expiry 90 s away gives 90, and
  // one an hour away gives 300.
  const UtcTime expiry = UtcTime::from_rfc3339(session.token_expires_at).value_or(now);
  return std::chrono::seconds(std::clamp<std::int64_t>(now.seconds_until(expiry), 0, max_session_check_delay_s));
}

}  // namespace

ApiResult<ApiRuntime> ApiRuntime::production_server_publisher(platform::Vault vault) {
  ApiClient client = QM_TRY(ApiClient::production());
  return spawn(std::move(client), std::move(vault));
}

ApiResult<ApiRuntime> ApiRuntime::spawn(ApiClient client, platform::Vault vault) {
  // The clock has to be taken before `client` is moved into the thread's closure.
  ApiRuntime runtime(client.clock());
  auto thread =
      platform::start_thread("quill-marrowden-api", [client = std::move(client), vault = std::move(vault),
                                                     &channels = *runtime.channels_](std::stop_token stop) mutable {
        worker::run(std::move(client), vault, channels.commands, channels.events, stop);
      });
  if (!thread) return api_failure("could not start API worker: {}", thread.error());
  runtime.worker_ = *std::move(thread);
  return runtime;
}

void ApiRuntime::tick(HeartbeatRequest heartbeat) {
  const auto is_due = [now = clock_.now()](std::optional<Instant> deadline) { return deadline && *deadline <= now; };
  // If both deadlines have passed, the check goes first and the refresh is skipped for now.
  // Success recomputes `refresh_at_`, which makes the refresh due again once the check is over.
  if (is_due(session_check_at_)) begin_authorization(CheckSession{});
  if (is_due(refresh_at_)) begin_authorization(RefreshTokens{});
  // The flag is touched only when a heartbeat is due, and the deadline stays in the past until an
  // answer arrives, so the flag is what prevents repeats.
  if (is_due(heartbeat_at_) && !std::exchange(heartbeat_in_flight_, true)) {
    channels_->commands.send(SendHeartbeat{std::move(heartbeat)});
  }
}

std::deque<ApiEvent> ApiRuntime::drain() {
  std::deque<ApiEvent> events = channels_->events.take_all();
  // Noted before the caller sees them, so the flags and deadlines are already up to date when it
  // reacts.
  for (const ApiEvent& event : events) note(event);
  return events;
}

void ApiRuntime::shutdown() {
  // Makes a repeated call, or one without a running worker, harmless.
  if (!worker_.joinable()) return;
  worker_.request_stop();
  // The stop request is for work that watches the token, such as a sign-in; the command reaches a
  // worker that is waiting for its next one.
  channels_->commands.send(ShutdownWorker{});
  worker_.join();
}

void ApiRuntime::begin_authorization(ApiCommand command) {
  // A command that arrives while another is in flight is dropped, not queued.
  if (!std::exchange(authorization_in_flight_, true)) channels_->commands.send(std::move(command));
}

// A device prompt leaves the authorization in flight, because the sign-in still owes its outcome.
// A notice likewise ends nothing.
void ApiRuntime::note(const ApiEvent& event) {
  match(
      event,  //
      [&](const PublishingAuthorized& authorized) { end_authorization(&authorized); },
      [&](const AuthorizationRequired&) { end_authorization(nullptr); },
      [&](const AuthorizationFailed&) { end_authorization(nullptr); },
      [&](const RegistrationRejected&) { end_authorization(nullptr); },
      [&](const PublishingRefused&) { end_authorization(nullptr); },
      [&](const ServerRegistered& registered) { end_heartbeat(registered.next_heartbeat_seconds); },
      [&](const HeartbeatAccepted& accepted) { end_heartbeat(accepted.next_heartbeat_seconds); },
      [&](const RegistrationLost&) { end_heartbeat(std::nullopt); },  //
      [](const DeviceAuthorizationPrompt&) {}, [](const RegistryNotice&) {});
}

void ApiRuntime::end_authorization(const PublishingAuthorized* authorized) {
  authorization_in_flight_ = false;
  // Both deadlines go even on failure, so no check or refresh runs until an authorization succeeds
  // again.
  session_check_at_ = refresh_at_ = std::nullopt;
  if (!authorized) return;
  session_check_at_ = clock_.now() + session_check_delay(authorized->session, clock_.utc_now());
  // A token with less time left than the margin gives 0 through the saturating subtraction, so the
  // refresh is due at once.
  refresh_at_ = clock_.now() + service_seconds(saturating_sub(authorized->access_token_remaining, renewal_margin_s));
}

void ApiRuntime::end_heartbeat(std::optional<std::uint64_t> next_heartbeat_seconds) {
  heartbeat_in_flight_ = false;
  heartbeat_at_.reset();
  if (!next_heartbeat_seconds) return;
  // The clamp turns 0 into 5 s and 3600 into 300 s, which prevents both a flood of heartbeats and
  // a very long silence.
  heartbeat_at_ = clock_.now() + service_seconds(std::clamp(*next_heartbeat_seconds, min_heartbeat_interval_s,
                                                            max_heartbeat_interval_s));
}

}  // namespace game::executable_api
