/*
 * Checks the conversion of UTF-8 text to Windows-1252 bytes. A table of cases covers plain text,
 * characters without a byte and malformed sequences; loops then cover the upper half of the code
 * page and the offsets where the fast ASCII scan hands over. ToWindows1252 returns a string, while
 * EncodeWindows1252 writes into the caller's buffer and returns the count of bytes written. Most
 * inputs beyond ASCII in the loops are built from code points by a small encoder in the test,
 * independent of the code under test.
 */
#include "platform/runtime/windows1252.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Encodes one code point in one to four bytes, the lead byte taking the top bits and each later
// byte six more. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, which is
// E2 82 AC. Surrogates and numbers above 0x10FFFF are not refused, so callers must pass real
// characters.
std::string Utf8(char32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (code >> 18));
        s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

std::string Hex(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// The texts are std::string so that a case can hold a NUL byte; such a case must give the length,
// since a bare literal would end at the NUL.
struct ConversionCase {
    const char* name;
    std::string utf8;
    std::string expected;
};

class Windows1252Conversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(Windows1252Conversion, GivesTheCodePageBytes) { EXPECT_EQ(ToWindows1252(GetParam().utf8), GetParam().expected); }

// Malformed input gives one question mark for each longest piece that could still have begun a
// character. E6 97 before "A" is such a piece and gives a single mark, while E0 80 AF gives three,
// because 80 can never follow E0. Literals are split after some escapes because \x takes in as
// many hex digits as follow: "\xA5B" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(Cases, Windows1252Conversion,
                         ::testing::Values(ConversionCase{"Empty", "", ""},
                                           ConversionCase{"Ascii", "#GRID -1e32 0.5\r\n", "#GRID -1e32 0.5\r\n"},
                                           ConversionCase{"NulKept", std::string("a\0b", 3), std::string("a\0b", 3)},
                                           ConversionCase{"LatinSmallEAcute", "caf\xC3\xA9", "caf\xE9"},
                                           ConversionCase{"EuroSign", "\xE2\x82\xAC 5", "\x80 5"},
                                           ConversionCase{"CjkIsOneQuestionMark",
                                                          "A\xE6\x97\xA5"
                                                          "B",
                                                          "A?B"},
                                           ConversionCase{"OutsideTheBasicPlane", "\xF0\x9F\x98\x80", "?"},
                                           ConversionCase{"NoBestFitForLatinExtended", "\xC4\x80", "?"},
                                           ConversionCase{"StrayContinuationByte",
                                                          "a\x80"
                                                          "b",
                                                          "a?b"},
                                           ConversionCase{"ByteNeverInUtf8", "\xFF\xFE", "??"},
                                           ConversionCase{"SequenceCutShortByAscii",
                                                          "\xE6\x97"
                                                          "A",
                                                          "?A"},
                                           ConversionCase{"SequenceCutShortAtTheEnd", "abc\xC3", "abc?"},
                                           ConversionCase{"SequenceCutShortByALeadByte", "\xE6\xC3\xA9", "?\xE9"},
                                           ConversionCase{"OverlongTwoByteForm", "\xC0\xAF", "??"},
                                           ConversionCase{"OverlongThreeByteForm", "\xE0\x80\xAF", "???"},
                                           ConversionCase{"Surrogate", "\xED\xA0\x80", "???"},
                                           ConversionCase{"BeyondTheLastCodePoint", "\xF4\x90\x80\x80", "????"},
                                           ConversionCase{"LeadByteBeyondTheLastCodePoint", "\xF5\x80", "??"},
                                           ConversionCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", "?"},
                                           ConversionCase{"ControlCharacterWithoutAByte", Utf8(0x80), "?"},
                                           ConversionCase{"ControlCharacterOfAnUndefinedByte", Utf8(0x81), "\x81"}),
                         [](const ::testing::TestParamInfo<ConversionCase>& c) { return std::string(c.param.name); });

// From A0 to FF the code page agrees with Latin-1, so the expected byte is the code point itself:
// U+00E9 gives E9.
TEST(Windows1252, LatinOneRangeKeepsItsNumbers) {
    for (char32_t code = 0xA0; code <= 0xFF; ++code) {
        EXPECT_EQ(ToWindows1252(Utf8(code)), std::string(1, static_cast<char>(code))) << Hex(code);
    }
}

// Holds the 27 bytes of this range that have a character. The other five, 81, 8D, 8F, 90 and 9D,
// are undefined in the code page and so not in the table.
TEST(Windows1252, CharactersOfTheBytes80To9F) {
    const std::vector<std::pair<char32_t, unsigned char>> table{
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87},
        {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98},
        {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    for (const auto& [code, byte] : table) {
        EXPECT_EQ(ToWindows1252(Utf8(code)), std::string(1, static_cast<char>(byte))) << Hex(code);
    }
}

// The ASCII scan goes 32 and 8 bytes at a time: a character beyond ASCII at any offset, and text
// that ends inside or after a word, must still be found.
TEST(Windows1252, FindsACharacterAtEveryOffsetOfTheAsciiScan) {
    const struct {
        const char* utf8;
        const char* byte;
    } characters[] = {{"\xC3\xA9", "\xE9"}, {"\xFF", "?"}};
    for (const auto& character : characters) {
        // Offsets 0 to 71 place the character throughout two blocks of 32 and one word of 8; tails
        // of 0 to 9 end the text before, at and after a word boundary.
        for (std::size_t offset = 0; offset < 72; ++offset) {
            for (std::size_t tail = 0; tail < 10; ++tail) {
                const std::string utf8 = std::string(offset, 'a') + character.utf8 + std::string(tail, 'z');
                const std::string expected = std::string(offset, 'a') + character.byte + std::string(tail, 'z');
                EXPECT_EQ(ToWindows1252(utf8), expected) << "offset " << offset << ", tail " << tail;
            }
        }
    }
}

TEST(Windows1252, EncodeWritesNoMoreThanTheTextIsLong) {
    const std::string utf8 = "x\xE6\x97\xA5y\xC3\xA9z\xF0\x9F\x98\x80";
    // The text is 12 bytes long and its result 6. The four extra '#' lie past the text's length
    // and must survive, which shows that a buffer as long as the input is enough.
    std::string out(utf8.size() + 4, '#');
    const std::size_t written = EncodeWindows1252(utf8, out.data());
    EXPECT_EQ(out.substr(0, written), "x?y\xE9z?");
    EXPECT_EQ(out.substr(utf8.size()), "####");
}

}  // namespace
}  // namespace platform
