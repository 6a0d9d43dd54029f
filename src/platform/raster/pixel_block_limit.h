#pragma once

#include <cstddef>

namespace platform {

// The most memory one pixel block may take, process-wide: a request beyond it is refused
// before anything is allocated. 2 GiB unless set.
inline constexpr std::size_t kDefaultPixelBlockByteLimit = std::size_t{2} << 30;

std::size_t PixelBlockByteLimit() noexcept;
void SetPixelBlockByteLimit(std::size_t bytes) noexcept;

}  // namespace platform
