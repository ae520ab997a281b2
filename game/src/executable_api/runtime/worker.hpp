#pragma once

#include <stop_token>

#include "executable_api/client.hpp"
#include "executable_api/runtime/messages.hpp"
#include "support/platform/vault.hpp"

namespace game::executable_api::worker {

/// The body of the service thread: resumes the stored sign-in, then executes commands in order until `ShutdownWorker`.
/// `stop` only cuts short a sign-in that waits for the operator.
void run(ApiClient client, const platform::Vault& vault, ApiCommands& commands, ApiEvents& events,
         const std::stop_token& stop);

}  // namespace game::executable_api::worker
