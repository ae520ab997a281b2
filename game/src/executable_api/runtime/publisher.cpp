/*
 * Holds the server's listing on the service thread: registers it, sends its heartbeats, replaces
 * it when the registry has lost it, and removes it at the end. The credential in memory and the
 * one in the store move together, and results go out as events. `perform_registration` announces
 * its own success but returns its failures, so each caller chooses the event that fits.
 */
#include "executable_api/runtime/publisher.hpp"

namespace game::executable_api {
namespace {

constexpr std::uint64_t heartbeat_retry_s = 15;

}  // namespace

void PublisherRuntime::register_server(const RegisterServerRequest& request) {
  if (!account_.tokens()) {
    return events_.send(RegistrationLost{"Online server:publish authorization is required to publish."});
  }
  const ApiResult<> registered = perform_registration(request);
  if (registered) {
    // Remembered only after success, so that a lost listing is replaced with details the registry
    // has accepted before.
    request_ = request;
  } else if (registered.error().status == http_status::unauthorized) {
    events_.send(AuthorizationFailed{registered.error().message});
    // The registry refused the access token, so the whole sign-in is dropped, and publishing needs
    // a new one.
    account_.forget();
  } else if (registered.error().status == http_status::forbidden) {
    events_.send(RegistrationRejected{registered.error().message});
  } else {
    events_.send(RegistrationLost{registered.error().message});
  }
}

ApiResult<> PublisherRuntime::perform_registration(const RegisterServerRequest& request) {
  auto [created, response] = QM_TRY(client_.register_server(account_.tokens()->access_token, request));
  if (!response.heartbeat_url.starts_with("https://")) {
    return api_failure("The registry returned an insecure heartbeat URL.");
  }
  // The id is copied because `response.data` is moved into the event further down.
  PublisherRegistration registration{response.data.id, std::move(response.server_token)};
  // Stored before it is adopted: a listing whose token exists only in memory could not be removed
  // by the next run after a crash.
  if (const Result<> stored = store_.store(registration); !stored) {
    return api_failure("Could not persist the rotated server credential: {}", stored.error());
  }
  registration_ = std::move(registration);
  events_.send(ServerRegistered{std::move(response.data), response.next_heartbeat_seconds, created});
  return {};
}

void PublisherRuntime::send_heartbeat(const HeartbeatRequest& request) {
  if (!registration_) return events_.send(RegistrationLost{"Dedicated server registration is missing."});
  const ApiResult<HeartbeatResponse> answer = client_.heartbeat(*registration_, request);
  if (answer)
    return events_.send(HeartbeatAccepted{answer->next_heartbeat_seconds, answer->approved, answer->published});

  const ApiError& error = answer.error();
  if (error.status == http_status::unauthorized || error.status == http_status::not_found) {
    return replace_lost_listing(error);
  }
  events_.send(RegistryNotice{"Server heartbeat failed: " + error.message});
  // Sent although the heartbeat failed, because a notice alone does not end the heartbeat in
  // `ApiRuntime`. Without this, the in-flight flag would stay set and no further heartbeat would
  // go out; with it, the next follows in 15 s.
  events_.send(HeartbeatAccepted{heartbeat_retry_s});
}

void PublisherRuntime::replace_lost_listing(const ApiError& loss) {
  registration_.reset();
  store_.clear();
  // `request_` is empty if nothing was registered in this run, as with a listing taken over from
  // an earlier one.
  if (!account_.tokens() || !request_) return events_.send(RegistrationLost{loss.message});
  if (const ApiResult<> registered = perform_registration(*request_); !registered) {
    events_.send(RegistrationLost{fmt::format("{} Re-registration failed: {}", loss, registered.error())});
  }
}

void PublisherRuntime::remove() {
  // Emptying the member first makes a second call do nothing. The store is cleared only after the
  // registry confirms.
  const std::optional<PublisherRegistration> registration = std::exchange(registration_, std::nullopt);
  if (registration && client_.remove_server(*registration)) store_.clear();
}

}  // namespace game::executable_api
