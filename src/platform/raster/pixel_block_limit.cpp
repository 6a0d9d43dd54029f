#include "platform/raster/pixel_block_limit.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<std::size_t> g_limit{kDefaultPixelBlockByteLimit};
}

std::size_t PixelBlockByteLimit() noexcept { return g_limit.load(std::memory_order_relaxed); }

void SetPixelBlockByteLimit(std::size_t bytes) noexcept { g_limit.store(bytes, std::memory_order_relaxed); }

}  // namespace platform
