#include "support/platform/signals.hpp"

#include <atomic>
#include <csignal>

inline namespace support {
namespace platform {
namespace {

std::atomic<bool> shutdown_flag = false;

void request_shutdown(int) { shutdown_flag = true; }

}  // namespace

void install_shutdown_handler() {
  std::signal(SIGINT, request_shutdown);
  std::signal(SIGTERM, request_shutdown);
  // A server that was started under nohup is meant to outlive its terminal.
  if (std::signal(SIGHUP, SIG_IGN) != SIG_IGN) std::signal(SIGHUP, request_shutdown);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool shutdown_requested() { return shutdown_flag; }

}  // namespace platform
}  // namespace support
