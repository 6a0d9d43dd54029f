#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "export/number_text/number_text.h"
#include "tests/support/number_texts.h"

namespace tallowmere {
namespace {

using support::AppendZmapValueText;
using support::TextLine;

// A line far longer than the line's first memory, of characters, words and number texts with a
// one- and a two-byte separator: it must hold what a string built the same way holds.
TEST(TextLine, GrowsWithoutLosingWhatItHolds) {
    for (const std::string_view separator : {std::string_view("."), std::string_view("\xd9\xab")}) {
        TextLine line;
        std::string expected;
        for (int i = 0; i < 200; ++i) {
            const double value = (i % 3 == 0 ? -1.0 : 1.0) * i * 1234.5678;
            line.Append(' ');
            expected += ' ';
            AppendZmapValueText(line, value, separator);
            AppendZmapValueText(expected, value, separator);
            AppendDoubleText(line, value, separator);
            AppendDoubleText(expected, value, separator);
            // Texts of every length from 0 to 20, on both sides of those copied as two words.
            const std::string_view piece =
                std::string_view("abcdefghijklmnopqrst").substr(0, static_cast<std::size_t>(i % 21));
            line.Append(piece);
            expected += piece;
        }
        EXPECT_EQ(line.View(), expected);
        EXPECT_EQ(line.Size(), expected.size());
    }
}

TEST(TextLine, ClearCommitTruncateAndDropFrontSetWhatTheLineHolds) {
    TextLine line;
    line.Append("abc");
    line.Clear();
    EXPECT_EQ(line.View(), "");
    char* at = line.Room(1000);
    at[0] = 'x';
    at[1] = 'y';
    line.Commit(at + 2);
    line.Append('z');
    EXPECT_EQ(line.View(), "xyz");
    line.Truncate(1);
    line.Append("ab");
    EXPECT_EQ(line.View(), "xab");
    line.DropFront(2);
    EXPECT_EQ(line.View(), "b");
    line.DropFront(1);
    EXPECT_EQ(line.View(), "");
}

}  // namespace
}  // namespace tallowmere
