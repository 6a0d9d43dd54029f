#include "export/number_text/significant_digits.h"

#include <array>
#include <bit>
#include <charconv>
#include <stdexcept>
#include <system_error>

#include "export/number_text/power_of_ten_table.h"
#include "export/number_text/uint128.h"

namespace tallowmere::number_text {
namespace {

template <std::size_t N>
constexpr std::array<std::uint64_t, N> PowersOf(std::uint64_t base) {
    std::array<std::uint64_t, N> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= base;
    }
    return powers;
}

constexpr auto kPowersOfTen64 = PowersOf<kMaxSignificantDigits + 1>(10);
// 5^27 is the largest power of five below 2^63, so a 53-bit mantissa times it fits in 128 bits.
constexpr auto kPowersOfFive = PowersOf<28>(5);

// A finite positive double as mantissa * 2^exponent.
struct BinaryValue {
    std::uint64_t mantissa;
    int exponent;
};

BinaryValue Decompose(double magnitude) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased_exponent = static_cast<int>(bits >> 52);
    if (biased_exponent == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased_exponent - 1075};
}

// floor(e * log10(2)), exact for |e| below 2620.
constexpr int FloorLog10OfPowerOfTwo(int e) { return (e * 315653) >> 20; }

// Where the part of a scaled value below its last kept unit lies, measured against one half.
enum class Tail { kBelowHalf, kHalf, kAboveHalf, kUndecided };

struct ScaledValue {
    std::uint64_t whole;  // the scaled value rounded down
    Tail tail;
};

// Whether value * 10^k, k < 0, lies exactly halfway between `whole` and whole + 1, that is
// whether 2 * value == (2 * whole + 1) * 5^j * 2^j with j = -k. Such a tie has the odd part
// (2 * whole + 1) * 5^j of a double, below 2^53, so j stays below 23.
bool IsExactHalf(BinaryValue value, int k, std::uint64_t whole) {
    const int j = -k;
    if (j >= static_cast<int>(kPowersOfFive.size())) return false;
    const Uint128 odd_part = Uint128{2 * whole + 1} * kPowersOfFive[static_cast<std::size_t>(j)];
    // 2 * value / 2^j = mantissa * 2^shift
    const int shift = value.exponent + 1 - j;
    if (shift >= 0) return shift < 64 && (Uint128{value.mantissa} << shift) == odd_part;
    if (shift <= -64) return false;
    const std::uint64_t kept = value.mantissa >> -shift;
    return (kept << -shift) == value.mantissa && kept == odd_part;
}

// value * 10^k through a 128-bit approximation of the power. Any k of the table.
ScaledValue ScaleApproximately(BinaryValue value, int k) {
    const PowerOfTen& power = PowerOfTenFor(k);
    const int leading_zeros = std::countl_zero(value.mantissa);
    const std::uint64_t mantissa = value.mantissa << leading_zeros;
    // The 192-bit product word2:word1:(word0, unused) of mantissa and the power's mantissa.
    const Uint128 low = Uint128{mantissa} * power.low;
    const Uint128 high = Uint128{mantissa} * power.high;
    const Uint128 middle = (low >> 64) + static_cast<std::uint64_t>(high);
    const auto word1 = static_cast<std::uint64_t>(middle);
    const auto word2 = static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64);
    // The product is at least 2^190 and the scaled value below 2 * 10^15 < 2^51, so the binary
    // point lies 11 to 63 bits inside word2.
    const int shift = -(value.exponent - leading_zeros + power.exponent) - 128;
    const std::uint64_t whole = word2 >> shift;
    const std::uint64_t fraction = (word2 << (64 - shift)) | (word1 >> shift);
    // The truncated power and the dropped low words make the product err low, by less than 1.5
    // units of `fraction`: the exact fraction lies in [fraction, fraction + 1.5) units. When it
    // passes 1, the true whole part is one more, which rounds to the same result.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (fraction < kHalf - 1) return {whole, Tail::kBelowHalf};
    if (fraction > kHalf) return {whole, Tail::kAboveHalf};
    // Exact ties here are whole numbers with a 5 after the last kept digit (k < 0); tiny values
    // (k > 27) have too many binary places to end on a decimal 5.
    if (k < 0 && IsExactHalf(value, k, whole)) return {whole, Tail::kHalf};
    return {whole, Tail::kUndecided};
}

// value * 10^k, exactly where value * 5^k fits in 128 bits, which covers about 1e-13 to 1e15 at
// 15 digits, the values data mostly holds. The power of two is then a right shift by 1 to 115
// bits: the scaled value, from 1 to below 2 * 10^15, is mantissa * 5^k (below 2^116) / 2^shift,
// and with no shift it would be at least a normal mantissa, 2^52 > 2 * 10^15.
ScaledValue Scale(BinaryValue value, int k) {
    if (k < 0 || k >= static_cast<int>(kPowersOfFive.size())) return ScaleApproximately(value, k);
    const int shift = -(value.exponent + k);
    const Uint128 product = Uint128{value.mantissa} * kPowersOfFive[static_cast<std::size_t>(k)];
    const Uint128 remainder = product & ((Uint128{1} << shift) - 1);
    const Uint128 half = Uint128{1} << (shift - 1);
    const Tail tail = remainder < half ? Tail::kBelowHalf : remainder == half ? Tail::kHalf : Tail::kAboveHalf;
    return {static_cast<std::uint64_t>(product >> shift), tail};
}

}  // namespace

SignificantDigits RoundThroughCharconv(double magnitude, int count) {
    std::array<char, 40> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                            std::chars_format::scientific, count - 1);
    if (error != std::errc{}) throw std::logic_error("to_chars failed on a finite double");
    // The text is "d.ddde+xx", or "de+xx" for one digit.
    const char* p = text.data();
    std::uint64_t digits = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    }
    const bool negative_exponent = p[1] == '-';
    int exponent = 0;
    for (p += 2; p != end; ++p) exponent = exponent * 10 + (*p - '0');
    return {digits, negative_exponent ? -exponent : exponent};
}

SignificantDigits RoundToSignificantDigits(double magnitude, int count) {
    const BinaryValue value = Decompose(magnitude);
    const int top_bit = value.exponent + 63 - std::countl_zero(value.mantissa);
    // 2^top_bit <= magnitude < 2^(top_bit+1): the first digit's power is this or one more.
    int exponent = FloorLog10OfPowerOfTwo(top_bit);
    const std::uint64_t limit = kPowersOfTen64[static_cast<std::size_t>(count)];
    ScaledValue scaled = Scale(value, count - 1 - exponent);
    if (scaled.whole >= limit) {
        ++exponent;
        scaled = Scale(value, count - 1 - exponent);
    }
    if (scaled.tail == Tail::kUndecided) return RoundThroughCharconv(magnitude, count);
    const bool round_up =
        scaled.tail == Tail::kAboveHalf || (scaled.tail == Tail::kHalf && (scaled.whole & 1) != 0);
    const std::uint64_t digits = scaled.whole + (round_up ? 1 : 0);
    if (digits == limit) return {kPowersOfTen64[static_cast<std::size_t>(count - 1)], exponent + 1};
    return {digits, exponent};
}

}  // namespace tallowmere::number_text
