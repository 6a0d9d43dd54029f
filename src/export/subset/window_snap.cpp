/*
 * Snaps window edges to a lattice of cells and counts the cells in a span, raising a ComError
 * where a quotient or count cannot be used.
 */
#include "export/subset/window_snap.h"

#include <cmath>

#include "platform/com/com_error.h"

namespace tallowmere {
namespace {

using platform::ComError;

double Quotient(double dividend, double divisor) {
    // Floating-point division by zero would not raise an error by itself.
    if (divisor == 0.0) throw ComError(platform::kDivisionByZero);
    const double q = dividend / divisor;
    if (!std::isfinite(q)) throw ComError(platform::kOverflow);
    return q;
}

// The whole number of cells from the origin to `value`, as a 32-bit count.
double WholeCells(double value, double origin, double cell) {
    const double cells = std::floor(Quotient(value - origin, cell));
    if (cells < -2147483648.0 || cells > 2147483647.0) throw ComError(platform::kOverflow);
    return cells;
}

}  // namespace

// With origin 10 and cell 4, 17 lies 1.75 cells in and snaps to 14.
double SnapMinimum(double value, double origin, double cell) {
    return WholeCells(value, origin, cell) * cell + origin;
}

// On that lattice 17 snaps to 18, the next border up.
double SnapMaximum(double value, double origin, double cell) {
    return (WholeCells(value, origin, cell) + 1.0) * cell + origin;
}

std::int32_t CellCount(double span, double cell) {
    const double count = std::nearbyint(Quotient(span, cell));
    // Tested before the cast, which is undefined for a double outside the 32-bit range.
    if (count < -2147483648.0 || count > 2147483647.0) throw ComError(platform::kOverflow);
    return static_cast<std::int32_t>(count);
}

}  // namespace tallowmere
