#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "executable_api/runtime/runtime.hpp"

namespace game::executable_api {

/// The wait before trying again: 5 s, and twice as long after each further failure, up to 5 minutes.
class BackOff {
 public:
  void fail(Instant now);
  void reset() { *this = {}; }

  bool allows(Instant now) const { return now >= not_before_; }

 private:
  Duration delay_{};
  Instant not_before_ = Instant::min();
};

/// Keeps a published server signed in and listed. Whatever the service does, the worst outcome is a server that is
/// not listed. The listing is removed when this ends.
class Publication {
 public:
  using Console = std::function<void(std::string_view line)>;

  /// `listing` is the registration apart from its player counts. Prompts for the operator go to `console`.
  Publication(ApiRuntime runtime, RegisterServerRequest listing, Console console)
      : runtime_(std::move(runtime)), listing_(std::move(listing)), console_(std::move(console)) {}

  /// One pass of the control loop. It never blocks.
  void update(std::uint16_t players_in_game);

  bool is_listed() const { return listing_state_ == Listing::Held; }

 private:
  enum class Authorization { Awaited, Granted, NeedsRenewal, NeedsSignIn };
  enum class Listing { None, Pending, Held };

  HeartbeatRequest heartbeat() const;
  void pursue_authorization();
  void pursue_listing();
  void lose_authorization(Authorization remedy);
  void lose_listing();

  void handle(const DeviceAuthorizationPrompt& prompt);
  void handle(const PublishingAuthorized& authorized);
  void handle(const AuthorizationRequired& required);
  void handle(const AuthorizationFailed& failed);
  void handle(const RegistrationRejected& rejected);
  void handle(const PublishingRefused& refused);
  void handle(const ServerRegistered& registered);
  void handle(const HeartbeatAccepted& accepted);
  void handle(const RegistrationLost& lost);
  void handle(const RegistryNotice& notice);

  ApiRuntime runtime_;
  RegisterServerRequest listing_;
  Console console_;
  Authorization authorization_ = Authorization::Awaited;
  Listing listing_state_ = Listing::None;
  BackOff authorization_back_off_;
  BackOff listing_back_off_;
};

}  // namespace game::executable_api
