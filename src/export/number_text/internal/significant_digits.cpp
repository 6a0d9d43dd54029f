#include "export/number_text/internal/significant_digits.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

#include "export/number_text/internal/powers_of_ten.h"

namespace tallowmere::number_text {
namespace {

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

}  // namespace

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
    const bool near_half = fraction - (kHalf - 1) <= 1;  // fraction is kHalf - 1 or kHalf
    if (near_half) [[unlikely]] {
        // Exact ties here are whole numbers with a 5 after the last kept digit (k < 0); tiny
        // values (k > 27) have too many binary places to end on a decimal 5.
        if (k < 0 && IsExactHalf(value, k, whole)) return {whole + (whole & 1), false};
        return {whole, true};
    }
    return {whole + (fraction > kHalf ? 1 : 0), false};
}

SignificantDigits RoundThroughCharconv(double magnitude, int count) {
    std::array<char, 40> text{};
    const auto [end, error] =
        std::to_chars(text.data(), text.data() + text.size(), magnitude, std::chars_format::scientific, count - 1);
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

}  // namespace tallowmere::number_text
