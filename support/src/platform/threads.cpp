/*
 * Starts a named `std::jthread` whose wrapper sets the system name, runs the body and logs a
 * `std::exception` that escapes it.
 */
#include "support/platform/threads.hpp"

#include <system_error>

#include <pthread.h>

#include "support/log.hpp"

inline namespace support {
namespace platform {
namespace {

constexpr Logger logger("support::platform");
// Linux refuses a name of more than 15 bytes plus the null, rather than cutting it.
constexpr std::size_t max_name_size = 15;

}  // namespace

Result<std::jthread> start_thread(std::string name, std::move_only_function<void(std::stop_token)> body) {
  // `name` is copied, since the failure message below still needs it.
  auto run = [name, body = std::move(body)](std::stop_token stop) mutable {
    ::pthread_setname_np(::pthread_self(), name.substr(0, max_name_size).c_str());
    try {
      body(std::move(stop));
    } catch (const std::exception& error) {
      logger.error("thread {} stopped: {}", name, error.what());
    }
  };
  try {
    return std::jthread(std::move(run));
  } catch (const std::system_error& error) {
    return failure("could not start thread {}: {}", name, error.what());
  }
}

}  // namespace platform
}  // namespace support
