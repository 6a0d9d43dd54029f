/*
 * Checks the conversion between a GUID and its text in both directions. GuidToString writes
 * upper-case hexadecimal digits in braces, grouped 8-4-4-4-12. GuidFromString accepts that form
 * with digits of either case and gives an empty optional for the other texts tried here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/com/guid.h"

namespace {

using platform::GUID;

TEST(GuidTextTest, WritesUpperCaseAndReadsBackTheSameGuid) {
    struct Case {
        GUID guid;
        const char* text;
    };
    // The first two of the eight trailing bytes make the fourth group and the other six the fifth.
    // The number given to PlatformIid fills the first group, padded with zeros: 0x0203 is written
    // 00000203.
    const Case cases[] = {
        {GUID{}, "{00000000-0000-0000-0000-000000000000}"},
        {GUID{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
         "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {GUID{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
        {platform::PlatformIid(0x0203), "{00000203-7A11-4D3E-9B51-3C0E62A417D8}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::GuidToString(c.guid), c.text);
        EXPECT_EQ(platform::GuidFromString(c.text), std::optional<GUID>(c.guid)) << c.text;
    }
}

TEST(GuidTextTest, ReadsLowerCaseDigits) {
    EXPECT_EQ(platform::GuidFromString("{01234567-89ab-cdef-0123-456789abcdef}"),
              platform::GuidFromString("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
}

TEST(GuidTextTest, RejectsAnyOtherForm) {
    // Several texts have the right length and differ in one place only, such as a hyphen moved by
    // one digit. The plus sign stands for input that a general number parser would accept as part
    // of a number.
    const char* const texts[] = {
        "",
        "{}",
        "01234567-89AB-CDEF-0123-456789ABCDEF",
        "(01234567-89AB-CDEF-0123-456789ABCDEF)",
        "{01234567-89AB-CDEF-0123-456789ABCDEF",
        "{0123456789ABCDEF0123456789ABCDEF}",
        "{01234567-89AB-CDEF-0123-456789ABCDE}",
        "{01234567-89AB-CDEF-0123-456789ABCDEF0}",
        "{0123456-789AB-CDEF-0123-456789ABCDEF}",
        "{01234567-89AB-CDEF-0123-456789ABCDE-}",
        "{01234567-89AB-CDEF-0123-456789ABCDEG}",
        "{01234567-89AB-CDEF-0123-456789ABCD F}",
        "{+1234567-89AB-CDEF-0123-456789ABCDEF}",
        " {01234567-89AB-CDEF-0123-456789ABCDEF}",
    };
    for (const char* text : texts) {
        EXPECT_EQ(platform::GuidFromString(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
