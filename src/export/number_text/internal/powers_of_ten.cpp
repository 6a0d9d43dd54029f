#include "export/number_text/internal/powers_of_ten.h"

#include <bit>

namespace tallowmere::number_text {
namespace {

// An unsigned integer of fixed width, just enough to compute the table at compile time: 10^342
// and 2^1200 / 10^310 both fit in 1280 bits.
class WideUnsigned {
public:
    static constexpr int kLimbs = 40;

    static constexpr WideUnsigned PowerOfTwo(int exponent) {
        WideUnsigned result;
        result.limbs_[static_cast<std::size_t>(exponent / 32)] = std::uint32_t{1} << (exponent % 32);
        return result;
    }

    constexpr void MultiplyByTen() {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }

    // Floor division; floors of successive divisions by ten equal the floor of one division by
    // the power.
    constexpr void DivideByTen() {
        std::uint64_t remainder = 0;
        for (std::size_t i = kLimbs; i-- > 0;) {
            const std::uint64_t dividend = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(dividend / 10);
            remainder = dividend % 10;
        }
    }

    constexpr int BitLength() const {
        for (int i = kLimbs - 1; i >= 0; --i) {
            const std::uint32_t limb = limbs_[static_cast<std::size_t>(i)];
            if (limb != 0) return 32 * i + 32 - std::countl_zero(limb);
        }
        return 0;
    }

    constexpr bool Bit(int index) const {
        if (index < 0) return false;
        return (limbs_[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1U;
    }

    // The 128 bits below bit `top` (exclusive) as a mantissa; bits below zero count as zeros.
    constexpr PowerOfTen Top128Bits(int top, int exponent_of_bit_zero) const {
        PowerOfTen result{0, 0, top - 128 + exponent_of_bit_zero};
        for (int i = top - 1; i >= top - 128; --i) {
            result.high = (result.high << 1) | (result.low >> 63);
            result.low = (result.low << 1) | (Bit(i) ? 1U : 0U);
        }
        return result;
    }

private:
    std::array<std::uint32_t, kLimbs> limbs_{};
};

constexpr std::size_t kTableSize = kPowersOfTen.size();

constexpr std::array<PowerOfTen, kTableSize> BuildTable() {
    std::array<PowerOfTen, kTableSize> table{};
    WideUnsigned power = WideUnsigned::PowerOfTwo(0);
    for (int k = 0; k <= kMaxPowerOfTen; ++k) {
        table[static_cast<std::size_t>(k - kMinPowerOfTen)] = power.Top128Bits(power.BitLength(), 0);
        power.MultiplyByTen();
    }
    // 10^-j = (2^1200 / 10^j) * 2^-1200; the floor's top bits are the floor of 10^-j's mantissa.
    constexpr int kScale = 1200;
    WideUnsigned scaled = WideUnsigned::PowerOfTwo(kScale);
    for (int k = -1; k >= kMinPowerOfTen; --k) {
        scaled.DivideByTen();
        table[static_cast<std::size_t>(k - kMinPowerOfTen)] = scaled.Top128Bits(scaled.BitLength(), -kScale);
    }
    return table;
}

}  // namespace

constexpr std::array<PowerOfTen, kTableSize> kPowersOfTen = BuildTable();

}  // namespace tallowmere::number_text
