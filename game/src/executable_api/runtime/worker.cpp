/*
 * Executes the service thread's commands one at a time, so a sign-in, a session check and a
 * listing call never overlap. The account resumes its stored sign-in before the publisher that
 * borrows it is built.
 */
#include "executable_api/runtime/worker.hpp"

#include "executable_api/runtime/account.hpp"
#include "executable_api/runtime/publisher.hpp"

namespace game::executable_api::worker {

void run(ApiClient client, const platform::Vault& vault, ApiCommands& commands, ApiEvents& events,
         const std::stop_token& stop) {
  Account account(client, vault, events);
  account.resume();
  PublisherRuntime publisher(client, account, vault, events);

  for (bool running = true; running;) {
    match(
        commands.receive(),  //
        [&](AuthorizeDevice) { account.sign_in(stop); }, [&](RefreshTokens) { account.renew(); },
        [&](CheckSession) { account.check_session(); },
        [&](const RegisterServer& command) { publisher.register_server(command.request); },
        [&](const SendHeartbeat& command) { publisher.send_heartbeat(command.request); },
        [&](ShutdownWorker) { running = false; });
  }
  // Commands sent before `ShutdownWorker` have been executed by now, so none of them can list the
  // server again afterwards.
  publisher.remove();
}

}  // namespace game::executable_api::worker
