#include "platform/runtime/print_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/platform/runtime/locale_override.h"

namespace platform {
namespace {

using runtime_testing::LocaleOverride;
using runtime_testing::WithDecimalSeparator;

TEST(PrintForm, IntegersReserveTheSignPositionAndEndInABlank) {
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

TEST(PrintForm, DoublesPrintFifteenDigitsWithoutALeadingZero) {
    const LocaleOverride english(WithDecimalSeparator("."));
    const struct {
        double value;
        const char* text;
    } cases[] = {{-2.0, "-2 "},
                 {25.0, " 25 "},
                 {0.5, " .5 "},
                 {-0.25, "-.25 "},
                 {0.0, " 0 "},
                 {-0.0, " 0 "},
                 {500012.5, " 500012.5 "},
                 {0.0001, " .0001 "},
                 {0.00001, " 1E-05 "},
                 {1.5e-10, " 1.5E-10 "},
                 {123456789012345.0, " 123456789012345 "},
                 {1e15, " 1E+15 "},
                 {-1e20, "-1E+20 "},
                 {1e100, " 1E+100 "},
                 {123456789.123456789, " 123456789.123457 "},
                 {0.1f, " .100000001490116 "}};
    for (const auto& c : cases) EXPECT_EQ(PrintForm(c.value), c.text) << c.value;
}

TEST(PrintForm, DoublesUseTheUserDecimalSeparator) {
    const LocaleOverride german(WithDecimalSeparator(","));
    EXPECT_EQ(PrintForm(0.5), " ,5 ");
    EXPECT_EQ(PrintForm(-1.25), "-1,25 ");
    EXPECT_EQ(PrintForm(2.5e-7), " 2,5E-07 ");
}

}  // namespace
}  // namespace platform
