/*
 * Prints the help or runs the server, then turns the outcome into an exit status: 0 for success or
 * help, 2 for a failure, which is reported on standard error.
 */
#include <cstdio>

#include "host.hpp"
#include "options.hpp"
#include "support/log.hpp"
#include "support/platform/memory.hpp"
#include "support/text.hpp"

namespace game::bin {
namespace {

constexpr int failure_status = 2;

// The try covers the whole body, so a standard exception from parsing or hosting becomes an
// ordinary failure.
Result<> run(int argc, const char* const* argv) try {
  const auto request = QM_TRY(parse_command_line(argc, argv));
  if (const auto* help = std::get_if<HelpText>(&request)) {
    print_line(help->text);
    return {};
  }
  return host(std::get<Options>(request));
} catch (const std::exception& error) {
  return failure("{}", error.what());
}

}  // namespace
}  // namespace game::bin

int main(int argc, char** argv) {
  platform::keep_freed_memory();
  logging::configure_from_environment();

  const Result<> outcome = game::bin::run(argc, argv);
  if (outcome) return 0;
  std::fprintf(stderr, "quillmarrowden-server: %s\n", text::without_control_characters(outcome.error()).c_str());
  return game::bin::failure_status;
}
