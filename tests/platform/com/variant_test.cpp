#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/runtime/text_to_number.h"
#include "platform/runtime/user_locale.h"

namespace {

using platform::Variant;

// Text conversions follow the user's decimal separator: the tests fix it to '.'.
class VariantToDoubleTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetUserLocale(platform::UserLocale{}); }
    void TearDown() override { platform::SetUserLocale(saved_); }

private:
    // Initialised when the fixture is constructed, which GoogleTest does before SetUp, so it holds
    // the locale from before the test. TearDown also runs after a failed assertion, so a changed
    // locale does not leak into later tests.
    platform::UserLocale saved_ = platform::CurrentUserLocale();
};

TEST_F(VariantToDoubleTest, ConvertsEveryNumericTypeBooleanEmptyAndNumericText) {
    struct Case {
        const char* name;
        Variant value;
        double expected;
    };
    // The integer rows sit at the limits of their types or where a double must round.
    // -9007199254740993 is -(2^53 + 1), which no double holds, so it becomes -9007199254740992;
    // the largest UI8, 2^64 - 1, rounds up to 2^64. The R4 row expects the widened float, which
    // differs from the double 0.1. True is -1, not 1.
    const Case cases[] = {
        {"I1", Variant(std::int8_t{-128}), -128.0},
        {"UI1", Variant(std::uint8_t{255}), 255.0},
        {"I2", Variant(std::int16_t{-32768}), -32768.0},
        {"UI2", Variant(std::uint16_t{65535}), 65535.0},
        {"I4", Variant(std::int32_t{-2147483647 - 1}), -2147483648.0},
        {"UI4", Variant(std::uint32_t{4294967295u}), 4294967295.0},
        {"I8", Variant(std::int64_t{-9007199254740993}), -9007199254740992.0},
        {"UI8", Variant(std::numeric_limits<std::uint64_t>::max()), 18446744073709551616.0},
        {"R4", Variant(0.1f), static_cast<double>(0.1f)},
        {"R8", Variant(-1.5e300), -1.5e300},
        {"true", Variant(true), -1.0},
        {"false", Variant(false), 0.0},
        {"empty", Variant(), 0.0},
        {"text", Variant("2.5"), 2.5},
        {"text with blanks and exponent", Variant(" -1e3 "), -1000.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ValueToDouble(c.value), c.expected) << c.name;
        if (c.value.Type() != platform::VarType::String) {
            EXPECT_EQ(c.value.ToDouble(), c.expected) << c.name;
        }
    }
}

TEST_F(VariantToDoubleTest, RaisesTheRuntimeErrorForWhatHoldsNoNumber) {
    struct Case {
        const char* name;
        Variant value;
        std::int32_t number;
    };
    // Text that holds no number and empty text give the same error, while Null has a number of its
    // own. An empty Variant is not in this table because it converts to 0.
    const Case cases[] = {
        {"text without a number", Variant("x"), 13},
        {"empty text", Variant(""), 13},
        {"null", Variant::Null(), 94},
    };
    for (const Case& c : cases) {
        try {
            static_cast<void>(platform::ValueToDouble(c.value));
            // Reached only when the call above did not throw. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.name << ": no error raised";
        } catch (const platform::ComError& error) {
            EXPECT_EQ(error.Number(), c.number) << c.name;
            EXPECT_EQ(error.Description(), platform::RuntimeErrorText(c.number)) << c.name;
        }
    }
}

TEST_F(VariantToDoubleTest, TextFollowsTheUsersDecimalSeparator) {
    platform::UserLocale german;
    german.decimal_separator = ",";
    platform::SetUserLocale(german);
    EXPECT_EQ(platform::ValueToDouble(Variant("2,5")), 2.5);
    // With ',' as the separator the '.' is refused; it is not skipped as if "2.5" meant 25.
    EXPECT_THROW(static_cast<void>(platform::ValueToDouble(Variant("2.5"))), platform::ComError);
}

// The Variant alone does not know the user's locale: it reads no number from a text.
TEST_F(VariantToDoubleTest, TextIsATypeMismatchForTheVariantAlone) {
    try {
        static_cast<void>(Variant("2.5").ToDouble());
        ADD_FAILURE() << "no error raised";
    } catch (const platform::ComError& error) {
        EXPECT_EQ(error.Number(), 13);
    }
}

TEST(VariantSameNumber, ComparesIntegersExactlyAndRealsOnlyWithWholeNumbers) {
    struct Case {
        const char* name;
        Variant a;
        Variant b;
        bool same;
    };
    // The rows defeat shortcuts. 2^53 and 2^53 + 1 become the same double, so comparing through
    // double would call them equal; the largest UI8 and -1 share the same 64 bits, so comparing
    // after a cast would too. -0x1p63 is exactly the least I8. Empty does not equal 0.0 here,
    // although ValueToDouble turns it into 0.
    const Case cases[] = {
        {"I8 beyond a double's integers", Variant(std::int64_t{9007199254740992}),
         Variant(std::int64_t{9007199254740993}), false},
        {"I8 itself", Variant(std::int64_t{9007199254740993}), Variant(std::int64_t{9007199254740993}), true},
        {"UI8 beside the largest", Variant(std::uint64_t{18446744073709551614u}),
         Variant(std::numeric_limits<std::uint64_t>::max()), false},
        {"UI8 and I8 of one number", Variant(std::uint64_t{5}), Variant(std::int64_t{5}), true},
        {"UI8 above every I8 and -1", Variant(std::numeric_limits<std::uint64_t>::max()), Variant(std::int64_t{-1}),
         false},
        {"least I8 and its double", Variant(std::numeric_limits<std::int64_t>::min()), Variant(-0x1p63), true},
        {"I8 and the double it rounds to", Variant(std::int64_t{9007199254740993}), Variant(9007199254740992.0), false},
        {"I4 and R8", Variant(std::int32_t{-9999}), Variant(-9999.0), true},
        {"I2 and a fraction", Variant(std::int16_t{1}), Variant(1.5), false},
        {"R4 and R8", Variant(0.5f), Variant(0.5), true},
        {"zero and minus zero", Variant(std::int64_t{0}), Variant(-0.0), true},
        {"NaN", Variant(std::numeric_limits<double>::quiet_NaN()), Variant(std::numeric_limits<double>::quiet_NaN()),
         false},
        {"empty", Variant(), Variant(0.0), false},
        {"null", Variant::Null(), Variant::Null(), false},
        {"text", Variant("1"), Variant(1.0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::SameNumber(c.a, c.b), c.same) << c.name;
        // The answer must not depend on which operand comes first, so each pair is also compared
        // the other way round.
        EXPECT_EQ(platform::SameNumber(c.b, c.a), c.same) << c.name << ", reversed";
    }
}

TEST(VariantText, EachTextReadsBackAsItWasGiven) {
    const Variant first("first");
    const Variant copy = first;
    const Variant second(std::string("second"));
    EXPECT_EQ(first.Text(), "first");
    EXPECT_EQ(copy.Text(), "first");
    EXPECT_EQ(second.Text(), "second");
    // A Variant that holds a number is not formatted: its text is empty, not "2".
    EXPECT_EQ(Variant(2.0).Text(), "");
}

}  // namespace
