#pragma once

#include <cstddef>

namespace platform {

// The most memory one pixel block may take, process-wide: a request beyond it is refused
// before anything is allocated. Unless set, half the machine's physical memory, so that a block
// of any raster this machine can hold is allowed and one it cannot hold is refused rather than
// left to the kernel's out-of-memory killer. Where the machine's memory cannot be learnt, 2 GiB.
std::size_t PixelBlockByteLimit() noexcept;

// Sets the limit; 0 puts the machine's default back.
void SetPixelBlockByteLimit(std::size_t bytes) noexcept;

}  // namespace platform
