#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <thread>

#include "executable_api/client.hpp"
#include "executable_api/runtime/messages.hpp"
#include "support/platform/vault.hpp"

namespace game::executable_api {

/// The control loop's handle on the service thread. It knows when a session check, a renewal or a heartbeat is due,
/// but never retries a failure, and nothing but `shutdown` blocks.
class ApiRuntime {
 public:
  static ApiResult<ApiRuntime> production_server_publisher(platform::Vault vault);
  static ApiResult<ApiRuntime> spawn(ApiClient client, platform::Vault vault);

  ApiRuntime(ApiRuntime&&) = default;
  ~ApiRuntime() { shutdown(); }

  const ServiceClock& clock() const { return clock_; }

  /// Sends whatever is due. `heartbeat` is dropped unless one is.
  void tick(HeartbeatRequest heartbeat);

  /// The events since the last call, in order.
  std::deque<ApiEvent> drain();

  /// These two do nothing while an earlier sign-in, check or renewal has no outcome yet.
  void authorize_device() { begin_authorization(AuthorizeDevice{}); }
  void refresh_tokens() { begin_authorization(RefreshTokens{}); }

  void register_server(RegisterServerRequest request) { channels_->commands.send(RegisterServer{std::move(request)}); }

  /// Waits for the commands already sent and for the removal of the listing.
  void shutdown();

 private:
  struct Channels {
    ApiCommands commands;
    ApiEvents events;
  };

  explicit ApiRuntime(ServiceClock clock) : clock_(std::move(clock)) {}

  void begin_authorization(ApiCommand command);
  void note(const ApiEvent& event);
  void end_authorization(const PublishingAuthorized* authorized);
  void end_heartbeat(std::optional<std::uint64_t> next_heartbeat_seconds);

  ServiceClock clock_;
  std::unique_ptr<Channels> channels_ = std::make_unique<Channels>();
  std::optional<Instant> session_check_at_;
  std::optional<Instant> refresh_at_;
  std::optional<Instant> heartbeat_at_;
  bool authorization_in_flight_ = false;
  bool heartbeat_in_flight_ = false;
  std::jthread worker_;
};

}  // namespace game::executable_api
