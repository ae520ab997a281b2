#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "kit/folders.hpp"
#include "network/invite.hpp"

namespace game::bin {

/// The real executable, run as an operator would, with one folder for its working folder and its data.
class ServerProcess {
 public:
  explicit ServerProcess(const platform::Path& home, std::vector<std::string> arguments = {"127.0.0.1:0"});
  ServerProcess(const ServerProcess&) = delete;
  ~ServerProcess();

  std::string output() const { return kit::read_text(streams_ / "output"); }
  std::string log() const { return kit::read_text(streams_ / "log"); }

  void await_log(std::string_view text);
  engine::network::Invite invite();

  /// Both return the exit status.
  int wait();
  int interrupt();

 private:
  template <class Condition>
  void await(Condition condition);

  kit::TemporaryFolder streams_;
  pid_t id_;
  std::optional<int> status_;
};

}  // namespace game::bin
