#include "tests/number_text/value_samples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace tallowmere::testing_samples {
namespace {

using Random = std::mt19937_64;

// The significant-digit counts the texts round to: single 7, ZMAP negative 8 and positive 9,
// double 15.
constexpr int kPrecisions[] = {7, 8, 9, 15};

std::uint64_t PowerOf(std::uint64_t base, int exponent) {
    std::uint64_t power = 1;
    for (int i = 0; i < exponent; ++i) power *= base;
    return power;
}

std::uint64_t Between(Random& random, std::uint64_t lowest, std::uint64_t highest) {
    return std::uniform_int_distribution<std::uint64_t>(lowest, highest)(random);
}

int Between(Random& random, int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random);
}

double WithRandomSign(Random& random, double value) { return (random() & 1) != 0 ? -value : value; }

// A decimal number of `digits` digits, not starting with zero; now and then all nines, where
// rounding up carries into a new digit.
std::string DecimalDigits(Random& random, int digits) {
    if (Between(random, 0, 7) == 0) return std::string(static_cast<std::size_t>(digits), '9');
    return std::to_string(Between(random, PowerOf(10, digits - 1), PowerOf(10, digits) - 1));
}

// Appends a value and the nearest doubles on either side of it.
void AddWithNeighbours(std::vector<double>& values, double value) {
    values.push_back(value);
    values.push_back(std::nextafter(value, -std::numeric_limits<double>::infinity()));
    values.push_back(std::nextafter(value, std::numeric_limits<double>::infinity()));
}

void AddWithFloatNeighbours(std::vector<double>& values, float value) {
    values.push_back(value);
    values.push_back(std::nextafter(value, -std::numeric_limits<float>::infinity()));
    values.push_back(std::nextafter(value, std::numeric_limits<float>::infinity()));
}

}  // namespace

std::vector<double> AnyFiniteBits(std::size_t count) {
    Random random(1);
    std::vector<double> values;
    while (values.size() < count) {
        const auto value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

std::vector<double> Subnormals(std::size_t count) {
    Random random(2);
    std::vector<double> values;
    while (values.size() < count) {
        const std::uint64_t fraction = (random() & ((std::uint64_t{1} << 52) - 1)) >> Between(random, 0, 51);
        if (fraction != 0) values.push_back(WithRandomSign(random, std::bit_cast<double>(fraction)));
    }
    return values;
}

std::vector<double> WidenedFloats(std::size_t count) {
    Random random(3);
    std::vector<double> values;
    while (values.size() < count) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
    }
    return values;
}

std::vector<double> CellValues(std::size_t count) {
    Random random(4);
    std::uniform_real_distribution<double> base(-1000.0, 10000.0);
    std::vector<double> values;
    while (values.size() < count) {
        const double scaled = base(random) * std::pow(10.0, Between(random, -6, 6));
        // Some cells hold values keyed in with two decimals, the others any float.
        const double value = Between(random, 0, 3) == 0 ? std::round(scaled * 100) / 100 : scaled;
        values.push_back(static_cast<float>(value));
    }
    return values;
}

std::vector<double> Integers(std::size_t count) {
    Random random(5);
    std::vector<double> values;
    while (values.size() < count) {
        const int digits = Between(random, 1, 19);
        const std::uint64_t value = Between(random, PowerOf(10, digits - 1), PowerOf(10, digits) - 1);
        values.push_back(WithRandomSign(random, static_cast<double>(value)));
    }
    return values;
}

std::vector<double> Coordinates(std::size_t count) {
    Random random(6);
    constexpr double kCellSizes[] = {0.5, 1.0, 2.5, 10.0, 12.5, 25.0, 30.0, 100.0};
    std::vector<double> values;
    while (values.size() < count) {
        const auto whole = static_cast<double>(Between(random, std::uint64_t{100000}, std::uint64_t{9999999}));
        double value = whole;
        switch (Between(random, 0, 7)) {
            case 0: break;
            case 1: value += 0.5; break;
            case 2: value += 0.25; break;
            case 3: value += 0.75; break;
            case 4: value += 0.125; break;
            case 5: value += static_cast<double>(Between(random, 0, 99)) / 100; break;
            case 6: value += static_cast<double>(Between(random, 0, 999)) / 1000; break;
            default: {
                // A cell centre as the writers compute it: origin + column * cell + half a cell.
                const double cell = kCellSizes[Between(random, 0, 7)];
                value = whole / 2 + Between(random, 0, 20000) * cell + cell * 0.5;
            }
        }
        values.push_back(Between(random, 0, 3) == 0 ? -value : value);
    }
    return values;
}

std::vector<double> HalfwayLooking(std::size_t count) {
    Random random(7);
    const char* const kTails[] = {"5", "50000000000", "500000000000001", "49999999999999", "4999"};
    std::vector<double> values;
    while (values.size() < count) {
        const int precision = kPrecisions[Between(random, 0, 3)];
        const std::string mantissa = DecimalDigits(random, precision) + kTails[Between(random, 0, 4)];
        if (precision == 7 && Between(random, 0, 1) == 0) {
            // The single text sees floats: the nearest float of the decimal, widened.
            const std::string text = mantissa + "e" + std::to_string(Between(random, -60, 38) - precision);
            const float value = std::strtof(text.c_str(), nullptr);
            if (std::isfinite(value)) values.push_back(WithRandomSign(random, value));
        } else {
            const std::string text = mantissa + "e" + std::to_string(Between(random, -330, 308) - precision);
            const double value = std::strtod(text.c_str(), nullptr);
            if (std::isfinite(value)) values.push_back(WithRandomSign(random, value));
        }
    }
    return values;
}

std::vector<double> ExactTies(std::size_t count) {
    Random random(8);
    std::vector<double> values;
    while (values.size() < count) {
        const int precision = kPrecisions[Between(random, 0, 3)];
        // Floats for the single text, doubles for the rest.
        const bool single = precision == 7 && Between(random, 0, 1) == 0;
        const std::uint64_t limit = std::uint64_t{1} << (single ? 24 : 53);
        // The digits of a tie: precision + 1 of them, the last a 5.
        const std::uint64_t lowest_tie = PowerOf(10, precision);
        const std::uint64_t highest_tie = PowerOf(10, precision + 1) - 1;
        std::uint64_t significand = 0;
        int binary_exponent = 0;
        if (Between(random, 0, 1) == 0) {
            // c / 2^j with c odd has exactly j decimals, the last a 5: its digits are c * 5^j.
            const int j = Between(random, 1, 22);
            const std::uint64_t five_j = PowerOf(5, j);
            if (five_j > highest_tie) continue;
            const std::uint64_t lowest = (lowest_tie + five_j - 1) / five_j;
            const std::uint64_t highest = std::min(highest_tie / five_j, limit - 1);
            if (lowest > highest) continue;
            significand = Between(random, lowest, highest) | 1;
            if (significand > highest) significand -= 2;
            if (significand < lowest) continue;
            binary_exponent = -j;
        } else {
            // d * 10^r = d * 5^r * 2^r with d ending in 5: a whole number halfway at its last digit.
            const int r = Between(random, 0, 12);
            const std::uint64_t five_r = PowerOf(5, r);
            const std::uint64_t highest_t = std::min(PowerOf(10, precision) - 1, (limit / five_r - 5) / 10);
            if (highest_t < PowerOf(10, precision - 1)) continue;
            const std::uint64_t d = 10 * Between(random, PowerOf(10, precision - 1), highest_t) + 5;
            significand = d * five_r;
            binary_exponent = r;
        }
        const double value = std::ldexp(static_cast<double>(significand), binary_exponent);
        if (single) {
            AddWithFloatNeighbours(values, static_cast<float>(WithRandomSign(random, value)));
        } else {
            AddWithNeighbours(values, WithRandomSign(random, value));
        }
    }
    return values;
}

std::vector<double> DenseFloats(std::size_t count) {
    // Cell values, fractions and coordinates; the powers of ten where a text's scaling stops
    // fitting in 64 bits (10^-9 and 10^-10 for the ZMAP texts, 10^-3 and 10^-4 for the double
    // text) or needs a division (10^8, 10^9, 10^15); and a few of the largest and smallest.
    constexpr float kStarts[] = {1000.0F, 0.1F, 499999.0F, 4000000.0F,  9.99999e-10F, 1e-10F, 9.99e-4F,
                                 1e-4F,   1e8F, 999999e3F, 9.99999e14F, 3e38F,        1e-37F, 1.5e-45F};
    const std::size_t run = count / std::size(kStarts) + 1;
    std::vector<double> values;
    for (const float start : kStarts) {
        float value = start;
        for (std::size_t i = 0; i < run && std::isfinite(value); ++i) {
            values.push_back(i % 2 == 0 ? value : -value);
            value = std::nextafter(value, std::numeric_limits<float>::infinity());
        }
    }
    return values;
}

std::vector<double> FloatTies(std::size_t count) {
    Random random(9);
    constexpr int kFloatPrecisions[] = {8, 9, 15};
    constexpr std::uint64_t kFloatSignificands = std::uint64_t{1} << 24;
    std::vector<double> values;
    while (values.size() < count) {
        const int precision = kFloatPrecisions[Between(random, 0, 2)];
        const std::uint64_t lowest_tie = PowerOf(10, precision);
        const std::uint64_t highest_tie = PowerOf(10, precision + 1) - 1;
        // c / 2^j with c odd and below 2^24 is a float whose digits are c * 5^j, the last a 5:
        // a tie when they are one more than the precision.
        const int j = Between(random, 1, 22);
        const std::uint64_t five_j = PowerOf(5, j);
        if (five_j > highest_tie) continue;
        const std::uint64_t lowest = (lowest_tie + five_j - 1) / five_j;
        const std::uint64_t highest = std::min(highest_tie / five_j, kFloatSignificands - 1);
        if (lowest > highest) continue;
        std::uint64_t significand = Between(random, lowest, highest) | 1;
        if (significand > highest) significand -= 2;
        if (significand < lowest) continue;
        const auto tie = static_cast<float>(std::ldexp(static_cast<double>(significand), -j));
        const float value = (random() & 1) != 0 ? -tie : tie;
        AddWithFloatNeighbours(values, value);
        AddWithNeighbours(values, value);
    }
    return values;
}

std::vector<double> PowersOfTenAndLimits() {
    std::vector<double> values;
    for (int n = -323; n <= 308; ++n) {
        const std::string power = "1e" + std::to_string(n);
        AddWithNeighbours(values, std::strtod(power.c_str(), nullptr));
        AddWithNeighbours(values, -std::strtod(power.c_str(), nullptr));
        if (n >= -45 && n <= 38) AddWithFloatNeighbours(values, std::strtof(power.c_str(), nullptr));
    }
    using Double = std::numeric_limits<double>;
    using Float = std::numeric_limits<float>;
    // The doubles around the largest float: up to half its last unit above it they round to it,
    // from there on to infinity.
    const double single_overflow = static_cast<double>(Float::max()) + std::ldexp(1.0, 103);
    for (double limit :
         {Double::max(), Double::min(), Double::denorm_min(), static_cast<double>(Float::max()),
          static_cast<double>(Float::min()), static_cast<double>(Float::denorm_min()), single_overflow, 0.0}) {
        AddWithNeighbours(values, limit);
        AddWithNeighbours(values, -limit);
    }
    return values;
}

}  // namespace tallowmere::testing_samples
