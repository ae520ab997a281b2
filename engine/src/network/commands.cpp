#include "network/commands.hpp"

#include "support/json.hpp"

namespace engine::network {

Result<ClientCommand> decode_command(std::string_view body) {
  const parts::ReadingNetworkInput from_a_client;
  return json::read<ClientCommand>(body);
}

}  // namespace engine::network
