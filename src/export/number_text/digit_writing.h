#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace tallowmere::number_text {

// "00", "01", ... "99" back to back: writing two digits per division halves the divisions.
inline constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes value (below 100) as two digits.
inline void WriteTwoDigits(char* out, std::uint32_t value) {
    std::memcpy(out, &kDigitPairs[2 * value], 2);
}

// Writes value (below 10^8) as exactly eight digits, leading zeros included. The two halves are
// independent, so their divisions overlap.
inline void WriteEightDigits(char* out, std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    WriteTwoDigits(out, high / 100);
    WriteTwoDigits(out + 2, high % 100);
    WriteTwoDigits(out + 4, low / 100);
    WriteTwoDigits(out + 6, low % 100);
}

// The decimal digits of a number below 10^16, right-aligned in a block with room behind them, so
// that a caller may always copy 16 characters from any digit without reading past the block.
class DigitBlock {
public:
    static constexpr int kMaxDigits = 16;

    // The `count` lowest digits of value (value below 10^count, count from 1 to 16).
    DigitBlock(std::uint64_t value, int count) : count_(count) {
        if (count <= 8) {
            WriteEightDigits(chars_.data() + 8, static_cast<std::uint32_t>(value));
        } else {
            WriteEightDigits(chars_.data(), static_cast<std::uint32_t>(value / 100000000));
            WriteEightDigits(chars_.data() + 8, static_cast<std::uint32_t>(value % 100000000));
        }
    }

    const char* Digits() const { return chars_.data() + kMaxDigits - count_; }
    int Count() const { return count_; }

    // How many digits remain when the trailing zeros are dropped (at least one).
    int CountWithoutTrailingZeros() const {
        const char* digits = Digits();
        int n = count_;
        while (n > 8 && std::memcmp(digits + n - 8, "00000000", 8) == 0) n -= 8;
        while (n > 1 && digits[n - 1] == '0') --n;
        return n;
    }

private:
    std::array<char, 2 * kMaxDigits> chars_{};
    int count_;
};

// Writes value in as many digits as it has, returning the end of what was written.
inline char* WriteUnsigned(char* out, std::uint32_t value) {
    int count = 1;
    for (std::uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) ++count;
    char* end = out + count;
    char* p = end;
    while (value >= 100) {
        p -= 2;
        WriteTwoDigits(p, value % 100);
        value /= 100;
    }
    if (value >= 10) {
        WriteTwoDigits(p - 2, value);
    } else {
        p[-1] = static_cast<char>('0' + value);
    }
    return end;
}

}  // namespace tallowmere::number_text
