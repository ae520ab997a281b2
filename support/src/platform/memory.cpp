/*
 * Raises glibc's mmap and trim thresholds, which also stops malloc from adjusting them by itself.
 */
#include "support/platform/memory.hpp"

#include <malloc.h>

inline namespace support {
namespace platform {

void keep_freed_memory() {
  constexpr int mebibyte = 1 << 20;
  ::mallopt(M_MMAP_THRESHOLD, 16 * mebibyte);
  ::mallopt(M_TRIM_THRESHOLD, 32 * mebibyte);
}

}  // namespace platform
}  // namespace support
