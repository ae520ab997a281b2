#pragma once

#include <optional>

#include "executable_api/registry/credential_store.hpp"
#include "executable_api/runtime/account.hpp"

namespace game::executable_api {

/// The server's listing, as the service thread keeps it. It starts with whichever one an earlier run left behind.
class PublisherRuntime {
 public:
  PublisherRuntime(ApiClient& client, Account& account, platform::Vault vault, ApiEvents& events)
      : client_(client), account_(account), store_(std::move(vault)), events_(events), registration_(store_.load()) {}

  void register_server(const RegisterServerRequest& request);

  /// Registers again when the registry turns out to have forgotten the listing.
  void send_heartbeat(const HeartbeatRequest& request);

  /// Tries once. If that fails, the stored credential lets the next run try again.
  void remove();

 private:
  ApiResult<> perform_registration(const RegisterServerRequest& request);
  void replace_lost_listing(const ApiError& loss);

  ApiClient& client_;
  Account& account_;
  ServerCredentialStore store_;
  ApiEvents& events_;
  std::optional<PublisherRegistration> registration_;
  std::optional<RegisterServerRequest> request_;  ///< the last that succeeded
};

}  // namespace game::executable_api
