#pragma once

#include <functional>
#include <stop_token>
#include <string>
#include <thread>

#include "support/result.hpp"

inline namespace support {
namespace platform {

/// Starts a named thread, which is asked to stop and is joined when its handle goes. An exception that escapes `body`
/// is logged and ends that thread alone. The system shows the first 15 characters of the name.
Result<std::jthread> start_thread(std::string name, std::move_only_function<void(std::stop_token)> body);

}  // namespace platform
}  // namespace support
