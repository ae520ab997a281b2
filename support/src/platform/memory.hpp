#pragma once

inline namespace support {
namespace platform {

/// Has the allocator keep a few megabytes of what is freed. Left alone it hands large buffers straight back to the
/// system, and faulting them in again every tick costs more than filling them. Called before any other thread exists.
void keep_freed_memory();

}  // namespace platform
}  // namespace support
