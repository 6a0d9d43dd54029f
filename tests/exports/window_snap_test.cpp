/*
 * Checks that snapping and counting raise a numbered error instead of returning a cell count that
 * cannot be right: a cell of 0 gives kDivisionByZero, and a quotient that is infinite or beyond 32
 * bits gives kOverflow.
 */
#include "export/run/subset_window.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/com/com_error.h"
#include "tests/support/raised_error.h"

namespace tallowmere {
namespace {

// A raster never has cells of size 0, so these failures are met only here, at the arithmetic.
TEST(WindowSnap, ArithmeticFailuresRaiseTheRuntimesErrors) {
    struct Case {
        const char* what;
        // A plain function pointer, so each lambda must capture nothing and carry its own inputs.
        void (*action)();
        std::int32_t error;
    };
    // For example, 1e12 over 1e-3 is 1e15, far above 2147483647.
    const Case cases[] = {
        {"minimum over a cell of 0", [] { SnapMinimum(1030, 1000, 0); }, platform::kDivisionByZero},
        {"maximum over a cell of 0", [] { SnapMaximum(1030, 1000, 0); }, platform::kDivisionByZero},
        {"count over a cell of 0", [] { CellCount(75, 0); }, platform::kDivisionByZero},
        {"cells beyond 32 bits", [] { SnapMaximum(1e12, 0, 1e-3); }, platform::kOverflow},
        {"count beyond 32 bits", [] { CellCount(1e12, 1e-3); }, platform::kOverflow},
        {"an infinite quotient", [] { SnapMinimum(std::numeric_limits<double>::max(), -1e300, 1e-300); },
         platform::kOverflow},
    };
    for (const Case& c : cases) EXPECT_EQ(support::RaisedErrorNumber(c.action), c.error) << c.what;
}

}  // namespace
}  // namespace tallowmere
