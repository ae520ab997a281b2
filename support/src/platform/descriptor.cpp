/*
 * Turns failed system calls into IoError values and closes descriptors when their owner goes.
 */
#include "support/platform/descriptor.hpp"

#include <cerrno>
#include <system_error>

#include <unistd.h>

inline namespace support {
namespace platform {

IoError IoError::last() {
  const int code = errno;
  return {code == ENOENT ? Kind::NotFound : Kind::Other, std::generic_category().message(code)};
}

// Call it straight after the system call, before anything else can change errno.
IoResult<> checked(long status) {
  if (status < 0) return std::unexpected(IoError::last());
  return {};
}

Descriptor::~Descriptor() {
  if (number_ >= 0) ::close(number_);
}

}  // namespace platform
}  // namespace support
