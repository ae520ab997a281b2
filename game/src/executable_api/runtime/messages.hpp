#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "executable_api/oauth/sign_in.hpp"
#include "executable_api/registry/records.hpp"
#include "executable_api/session.hpp"
#include "support/channel.hpp"

// What passes between the control loop and the service thread.
namespace game::executable_api {

struct AuthorizeDevice {};
struct RefreshTokens {};
struct CheckSession {};
struct RegisterServer {
  RegisterServerRequest request;
};
struct SendHeartbeat {
  HeartbeatRequest request;
};
struct ShutdownWorker {};

using ApiCommand =
    std::variant<AuthorizeDevice, RefreshTokens, CheckSession, RegisterServer, SendHeartbeat, ShutdownWorker>;

struct PublishingAuthorized {
  SessionResponse session;
  std::uint64_t access_token_remaining = 0;  ///< in seconds
};

/// There is no stored sign-in.
struct AuthorizationRequired {
  std::string message;
};

/// The stored sign-in is unreadable, a new one failed, or the registry refused its token.
struct AuthorizationFailed {
  std::string message;
};

/// The registry forbids this listing.
struct RegistrationRejected {
  std::string message;
};

/// The session could not be checked or renewed, or does not allow publishing.
struct PublishingRefused {
  std::string message;
  bool may_pass = false;  ///< the service was at fault, and the sign-in is probably still good
};

struct ServerRegistered {
  PublicServer listing;
  std::uint64_t next_heartbeat_seconds = 0;
  bool created = false;
};

/// A heartbeat has ended, perhaps after a `RegistryNotice` of its failure, and the listing is still held.
struct HeartbeatAccepted {
  std::uint64_t next_heartbeat_seconds = 0;
  bool approved = false;
  bool published = false;
};

struct RegistrationLost {
  std::string message;
};

/// A warning that changes nothing.
struct RegistryNotice {
  std::string message;
};

using ApiEvent = std::variant<DeviceAuthorizationPrompt, PublishingAuthorized, AuthorizationRequired,
                              AuthorizationFailed, RegistrationRejected, PublishingRefused, ServerRegistered,
                              HeartbeatAccepted, RegistrationLost, RegistryNotice>;

using ApiCommands = Channel<ApiCommand>;
using ApiEvents = Channel<ApiEvent>;

}  // namespace game::executable_api
