#include "network/commands.hpp"

#include "support/json.hpp"

namespace engine::network {

Result<ReadCommand> decode_command(std::string_view body, parts::PlaceholderAllowance& placeholders) {
  parts::ReadingNetworkInput from_a_client(placeholders);
  ClientCommand command = QM_TRY(json::read<ClientCommand>(body));
  if (from_a_client.refusal()) return ReadCommand{std::unexpected(*from_a_client.refusal())};
  return ReadCommand{std::move(command)};
}

}  // namespace engine::network
