/*
 * Checks which export Convert starts for each pairing of format text and extent option, and that a
 * text matching no format starts none. Scripts set the option, the boxes and the format, press
 * Convert and then Cancel so that OnClick can return. The tests then tell the exports apart from
 * outside, by the save-file dialog, the progress messages, the message boxes and the bytes
 * written. The host's records grow over the clicks of a test, so the loops count on from earlier
 * rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/addin/add_in_fixture.h"
#include "tests/support/files.h"

namespace addin_test {
namespace {

using headless::ShownForm;

// In the order XMin, XMax, YMin, YMax. With 10 m cells from (500000, 6000000), x from 12 to 28 m
// falls in columns 1 and 2, and y from 2 to 18 m in the lower two rows.
const std::vector<std::string> kInsideTheGrid = {"500012", "500028", "6000002", "6000018"};

// Takes 1 for "Whole Grid" and 2 for "Subset". The option comes before the texts because the boxes
// are disabled until "Subset" is chosen; for "Whole Grid" there is nothing to type.
void ChooseExtent(ShownForm& dialog, std::int16_t option) {
    EXPECT_TRUE(dialog.Choose("optExportType", option));
    if (option != 2) return;
    const char* boxes[] = {"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(dialog.Type(boxes[i], kInsideTheGrid[i]));
}

// One message with the word is enough. The search respects case, so "Subset" with a capital would
// not count.
bool MentionsSubset(const std::vector<std::string>& messages) {
    return std::any_of(messages.begin(), messages.end(),
                       [](const std::string& m) { return m.find("subset") != std::string::npos; });
}

class AddInDispatchTest : public SmallGridAddInTest {
protected:
    support::ScratchFolder directory_;
};

// The texts differ from a format by case, by a space before, after or inside, by a missing part or
// by a trailing control character; the last one is empty. A comparison that trimmed or ignored
// case would start an export for some of them.
TEST_F(AddInDispatchTest, ATextThatIsNotExactlyAFormatStartsNothing) {
    const std::vector<std::string> texts = {"zmap grid",  "Zmap Grid",  "ZMAP Grid",     " ZMAP GRID",
                                            "ZMAP GRID ", "ZMAP  GRID", "ZMAP",          "ZMAP XYZ\t",
                                            "GXF",        "gxf ascii",  "GXF ASCII\r\n", ""};
    // Both options get a usable extent, so the format text alone is left as the reason why nothing
    // starts.
    for (const std::int16_t option : {std::int16_t{1}, std::int16_t{2}}) {
        SCOPED_TRACE(option == 1 ? "Whole Grid" : "Subset");
        host_.User().WhenShown([&texts, option](ShownForm& dialog) {
            ChooseExtent(dialog, option);
            for (const std::string& text : texts) {
                SCOPED_TRACE("combo text \"" + text + "\"");
                EXPECT_TRUE(dialog.Type("comboDataType", text));
                // Taken after the text is typed, so the comparison covers just what the click on
                // Convert changes.
                const auto before = VisibleState(dialog.Snapshot());
                EXPECT_TRUE(dialog.Click("cmdConvert"));
                EXPECT_EQ(VisibleState(dialog.Snapshot()), before);
                EXPECT_TRUE(dialog.Form().IsShown());
            }
            EXPECT_TRUE(dialog.Click("cmdCancel"));
        });
        ASSERT_EQ(Command().OnClick(), platform::S_OK);
    }
    // Checked once after both rounds, since the records cover every click of the test.
    EXPECT_TRUE(Shown().MessageBoxes().empty());
    EXPECT_TRUE(Shown().SaveDialogs().empty());
    EXPECT_TRUE(host_.Progress().Dialogs().empty());
}

// One way of choosing the format and the extent, and the export it must start: told apart by the
// file name it suggests, the progress it shows and the line ends it writes.
struct MatchCase {
    const char* what;
    // The index of the option button: 1 for "Whole Grid", 2 for "Subset".
    std::int16_t option;
    // Returns whether the combo box took the text or the item, so that a refused choice fails the
    // case before its export is judged.
    std::function<bool(ShownForm&)> choose_format;
    const char* suggested;
    bool subset;
    // True where the file must contain carriage return and line feed pairs, false where it must
    // have none.
    bool gxf;
};

// The suggested name alone can't settle the case: both ZMAP formats suggest the same file for
// "Whole Grid" and "Subset", and there the progress messages make the difference. For GXF ASCII
// the names differ too, "QuillGXF.gxf" against "QuillZMapGXF.gxf".
TEST_F(AddInDispatchTest, EachChoiceStartsItsOwnExport) {
    // The inner lambda copies the pointer, not the characters; that holds because the callers pass
    // string literals, which live as long as the program.
    const auto typed = [](const char* text) { return [text](ShownForm& d) { return d.Type("comboDataType", text); }; };
    const auto picked = [](std::int32_t item) {
        return [item](ShownForm& d) { return d.Pick("comboDataType", item); };
    };
    const std::vector<MatchCase> cases = {
        {"Whole Grid, ZMAP GRID", 1, typed("ZMAP GRID"), "QuillZMapZ.dat", false, false},
        {"Whole Grid, ZMAP XYZ", 1, typed("ZMAP XYZ"), "QuillZMapXYZ.dat", false, false},
        {"Whole Grid, GXF ASCII", 1, typed("GXF ASCII"), "QuillGXF.gxf", false, true},
        {"Subset, ZMAP GRID", 2, typed("ZMAP GRID"), "QuillZMapZ.dat", true, false},
        {"Subset, ZMAP XYZ", 2, typed("ZMAP XYZ"), "QuillZMapXYZ.dat", true, false},
        {"Subset, GXF ASCII", 2, typed("GXF ASCII"), "QuillZMapGXF.gxf", true, true},
        {"Whole Grid, GXF ASCII picked from the list", 1, picked(2), "QuillGXF.gxf", false, true},
        {"Subset, ZMAP XYZ picked from the list", 2, picked(1), "QuillZMapXYZ.dat", true, false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const MatchCase& c = cases[i];
        SCOPED_TRACE(c.what);
        // Each case writes to a file of its own, so the bytes read below can't come from an
        // earlier case.
        const std::string path = directory_.File("export" + std::to_string(i));
        host_.User().ChooseFile(path);
        host_.User().WhenShown([&c](ShownForm& dialog) {
            ChooseExtent(dialog, c.option);
            EXPECT_TRUE(c.choose_format(dialog));
            EXPECT_TRUE(dialog.Click("cmdConvert"));
            EXPECT_TRUE(dialog.Click("cmdCancel"));
        });
        ASSERT_EQ(Command().OnClick(), platform::S_OK);
        EXPECT_TRUE(Shown().MessageBoxes().empty());
        // Counts from the start of the test: after the third case, i = 2, there must be three
        // save-file dialogs. One more or less means that a click started no export or two.
        ASSERT_EQ(Shown().SaveDialogs().size(), i + 1);
        EXPECT_EQ(Shown().SaveDialogs().back().settings.file_name, c.suggested);
        ASSERT_EQ(host_.Progress().Dialogs().size(), i + 1);
        EXPECT_EQ(MentionsSubset(host_.Progress().Dialogs().back()->Messages()), c.subset);
        const std::string bytes = support::FileBytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.find("\r\n") != std::string::npos, c.gxf);
    }
}

TEST_F(AddInDispatchTest, ConvertTwiceRunsTheExportTwice) {
    // Two answers are queued, one for each Convert, and the files are expected in the order of the
    // presses.
    host_.User().ChooseFile(directory_.File("first.dat"));
    host_.User().ChooseFile(directory_.File("second.dat"));
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Pick("comboDataType", 1));
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    ASSERT_EQ(Shown().SaveDialogs().size(), 2u);
    // The second export must offer the same settings as the first, so the file chosen before
    // leaves no trace in the dialog.
    EXPECT_EQ(Shown().SaveDialogs()[0].settings, Shown().SaveDialogs()[1].settings);
    EXPECT_EQ(host_.Progress().Dialogs().size(), 2u);
    EXPECT_EQ(support::FileBytes(directory_.File("first.dat")), support::FileBytes(directory_.File("second.dat")));
}

// The dispatch does not look at the boxes: with "Subset" and empty boxes the subset export starts,
// and it is the export that refuses them.
TEST_F(AddInDispatchTest, TheSubsetExportStartsWhateverTheBoxesHold) {
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        EXPECT_TRUE(dialog.Pick("comboDataType", 1));
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    ASSERT_EQ(Shown().MessageBoxes().size(), 1u);
    // rfind with start 0 can match at the very beginning alone, so the result is 0 when the text
    // starts with "13" and npos otherwise.
    EXPECT_EQ(Shown().MessageBoxes()[0].text.rfind("13", 0), 0u) << Shown().MessageBoxes()[0].text;
}

}  // namespace
}  // namespace addin_test
