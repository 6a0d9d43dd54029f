/*
 * Checks the text PrintForm gives an integer: a sign position, the digits and a closing blank.
 */
#include "platform/runtime/sequential_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace platform {
namespace {

TEST(PrintForm, IntegersReserveTheSignPositionAndEndInABlank) {
    // A blank stands where a minus would, so 5 gives " 5 ". The smallest value is included because
    // its negation doesn't fit in 32 bits.
    const struct {
        std::int32_t value;
        const char* text;
    } cases[] = {{-2, "-2 "},
                 {5, " 5 "},
                 {0, " 0 "},
                 {1000, " 1000 "},
                 {std::numeric_limits<std::int32_t>::min(), "-2147483648 "},
                 {std::numeric_limits<std::int32_t>::max(), " 2147483647 "}};
    for (const auto& c : cases) EXPECT_EQ(PrintForm(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace platform
