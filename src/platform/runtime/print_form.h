#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The runtime's print form of a number, as a print statement writes it: a blank where the minus
// sign would stand when the number is not negative, the digits, and one blank behind them
// (" 5 ", "-2 ").
std::string PrintForm(std::int32_t value);

// A double prints its 15 significant digits in fixed notation from 0.0001 up to below 1E+15 and
// in scientific notation ("1E+20", "1E-05") otherwise, with the user's decimal separator and
// without a zero in front of it (" .5 ", "-.25 ").
std::string PrintForm(double value);

}  // namespace platform
