#pragma once

#include <optional>
#include <string>

#include "support/platform/sockets.hpp"

namespace game::executable_api {

/// Where the online service is, and whom to believe about that.
struct ServiceRoute {
  std::string base_url;                                  ///< an https origin
  std::optional<platform::SocketAddress> fixed_address;  ///< in place of a name lookup
  std::optional<std::string> trust_root_pem;             ///< in place of the system's trust roots

  /// The service that this build was made for. Nothing changes it at run time.
  static ServiceRoute production();
};

}  // namespace game::executable_api
