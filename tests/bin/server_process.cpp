/*
 * Starts the server as a child process and follows it through files: its output and log go to a
 * temporary folder and are read again whenever asked for. All waiting goes through await, which
 * polls a condition and also notes when the child ends. The exit status is kept in status_, which
 * doubles as the sign that the child has been reaped.
 */
#include "server_process.hpp"

#include <csignal>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "kit/results.hpp"
#include "network_fixtures/client.hpp"

namespace game::bin {

ServerProcess::ServerProcess(const platform::Path& home, std::vector<std::string> arguments) {
  posix_spawn_file_actions_t setup;
  ::posix_spawn_file_actions_init(&setup);
  ::posix_spawn_file_actions_addchdir_np(&setup, home.c_str());
  ::posix_spawn_file_actions_addopen(&setup, 1, (streams_ / "output").c_str(), O_WRONLY | O_CREAT, 0600);
  ::posix_spawn_file_actions_addopen(&setup, 2, (streams_ / "log").c_str(), O_WRONLY | O_CREAT, 0600);

  // Goes in before the pointers are taken, since inserting may move the strings that argv points
  // into.
  arguments.insert(arguments.begin(), kit::build_path("bin/quillmarrowden-server"));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string data_home = "XDG_DATA_HOME=" + home.string();
  // The child gets this one variable and nothing of the test's own environment.
  char* const environment[] = {data_home.data(), nullptr};

  const int error = ::posix_spawn(&id_, argv[0], &setup, nullptr, argv.data(), environment);
  ::posix_spawn_file_actions_destroy(&setup);
  ensure(error == 0, "the server has been built");
}

ServerProcess::~ServerProcess() {
  // Once reaped, the process id may belong to another process and must not be signalled.
  if (status_) return;
  ::kill(id_, SIGKILL);
  ::waitpid(id_, nullptr, 0);
}

// The condition is tested first, so one that holds after the child has ended still succeeds. If
// the child ends or time runs out without it, the log is shown.
template <class Condition>
void ServerProcess::await(Condition condition) {
  const platform::Deadline deadline = engine::network::Client::patience();
  while (!condition()) {
    if (status_ || std::chrono::steady_clock::now() > deadline)
      broken_invariant("the server did not get there:\n{}", log());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    int ending = 0;
    // A child can be reaped only once, so its status is stored here. Death by a signal counts as
    // -1.
    if (::waitpid(id_, &ending, WNOHANG) == id_) status_ = WIFEXITED(ending) ? WEXITSTATUS(ending) : -1;
  }
}

void ServerProcess::await_log(std::string_view text) {
  await([&] { return log().contains(text); });
}

engine::network::Invite ServerProcess::invite() {
  // Waits for the whole line, as the file may be read while the server is still writing it.
  await([&] { return output().contains('\n'); });
  return kit::value_of(engine::network::parse_invite(output().substr(0, output().find('\n'))));
}

int ServerProcess::wait() {
  await([&] { return status_.has_value(); });
  return *status_;
}

int ServerProcess::interrupt() {
  ::kill(id_, SIGINT);
  return wait();
}

}  // namespace game::bin
