/*
 * Keeps the process-wide byte limit for pixel blocks in one atomic, where zero selects a default
 * of half the physical memory, worked out on first use and then cached.
 */
#include "platform/raster/pixel_block_limit.h"

#include <unistd.h>

#include <atomic>
#include <limits>

namespace platform {
namespace {

constexpr std::size_t kUnknownMachineLimit = std::size_t{2} << 30;

std::size_t HalfThePhysicalMemory() noexcept {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_bytes = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_bytes <= 0) return kUnknownMachineLimit;
    const auto count = static_cast<std::size_t>(pages);
    const auto size = static_cast<std::size_t>(page_bytes);
    // The product of pages and page size would wrap here, so half the largest size_t stands in for
    // it.
    if (count > std::numeric_limits<std::size_t>::max() / size) return std::numeric_limits<std::size_t>::max() / 2;
    return count * size / 2;
}

std::atomic<std::size_t> g_limit{0};  // 0: the machine's default

}  // namespace

std::size_t PixelBlockByteLimit() noexcept {
    const std::size_t set = g_limit.load(std::memory_order_relaxed);
    if (set != 0) return set;
    static const std::size_t machine = HalfThePhysicalMemory();
    return machine;
}

// Takes effect from the next PixelBlockByteLimit call.
void SetPixelBlockByteLimit(std::size_t bytes) noexcept { g_limit.store(bytes, std::memory_order_relaxed); }

}  // namespace platform
