#pragma once

inline namespace support {
namespace platform {

/// From now on SIGINT, SIGTERM and the loss of the terminal ask for an orderly shutdown instead of ending the process,
/// and a closed pipe or a file-size limit is an ordinary write error.
void install_shutdown_handler();

bool shutdown_requested();

}  // namespace platform
}  // namespace support
