#pragma once

#include <optional>
#include <string>
#include <variant>

#include "server/config.hpp"
#include "support/platform/sockets.hpp"

namespace game::bin {

/// The operator's own certificate and key.
struct TlsFiles {
  platform::Path certificate;
  platform::Path key;
  std::string server_name;
};

/// A command line that passed every check.
struct Options {
  platform::SocketAddress bind;
  std::optional<std::string> advertise;
  server::WorldLoad world;
  std::optional<TlsFiles> tls;  ///< always there when `publish` is set

  bool publish = false;
  std::string name = "QuillMarrowden Dedicated Server";
  std::string description = "Dedicated engineering sandbox";
  std::optional<std::string> region;
  std::string world_name = "Archipelago";
};

struct HelpText {
  std::string text;
};

/// A failure is one line for the operator.
Result<std::variant<Options, HelpText>> parse_command_line(int argc, const char* const* argv);

}  // namespace game::bin
