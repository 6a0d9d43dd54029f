// The progress dialog of a run, and the files of grids read in more than one block.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com/class_table.h"
#include "platform/raster/pixel_block_cursor.h"
#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"
#include "tests/support/zmap_lines.h"

namespace exports_test {
namespace {

using Ranges = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Cell values 0, 1, 2, ... row-major from the top row.
std::vector<double> Counting(std::int32_t cells) {
    // With three columns, row r starts at 3r, so a row that is lost or repeated shows in the
    // numbers.
    std::vector<double> values;
    for (std::int32_t i = 0; i < cells; ++i) values.push_back(i);
    return values;
}

// `count` copies of `message`, then the same for the next pair.
std::vector<std::string> Repeated(const std::vector<std::pair<std::string, int>>& runs) {
    std::vector<std::string> messages;
    // Runs are appended in the order given: {{a, 2}, {b, 1}} gives a, a, b.
    for (const auto& [message, count] : runs) messages.insert(messages.end(), static_cast<std::size_t>(count), message);
    return messages;
}

// The message each step shows: the one put right after the step, or "(none)".
std::vector<std::string> MessageOfEachStep(const headless::ProgressLog& log) {
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < log.events.size(); ++i) {
        // Other events are passed over, so a message put before the first step is not counted for
        // a step.
        if (log.events[i].change != platform::ProgressChange::Step) continue;
        // The bound comes first, so a step that is the last event gives "(none)" and nothing is
        // read past the end.
        const bool next_is_message =
            i + 1 < log.events.size() && log.events[i + 1].change == platform::ProgressChange::Message;
        messages.push_back(next_is_message ? log.events[i + 1].text : "(none)");
    }
    return messages;
}

TEST(ProgressTest, EveryExportShowsTheConverterDialogAndHidesIt) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        ASSERT_TRUE(session.ConvertTo(choice, "out.txt", TinyWindowBoxes()));
        const auto& dialogs = session.Host().Progress().Dialogs();
        ASSERT_EQ(dialogs.size(), 1u);
        const headless::ProgressLog& log = *dialogs[0];
        EXPECT_EQ(log.window, session.Host().App()->hWnd());
        EXPECT_EQ(log.last.title, "Tallowmere Converter");
        EXPECT_EQ(log.last.description, "Exporting an ASCII file from the selected grid layer");
        EXPECT_TRUE(log.last.cancel_enabled);
        EXPECT_EQ(log.last.animation, 0);
        // The last state is read after the run: the dialog is hidden and, as the next check shows,
        // closed as well.
        EXPECT_FALSE(log.last.shown);
        EXPECT_TRUE(log.closed);
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // recorded.
        ASSERT_FALSE(log.events.empty());
        EXPECT_EQ(log.events.back().change, platform::ProgressChange::Hide);
        // Shown before the first step.
        std::size_t show = log.events.size();
        // Both positions start one past the last event, which stands for "not found". If the
        // dialog is not shown at all, show keeps that value and the comparison below fails.
        std::size_t first_step = log.events.size();
        // Walking backwards leaves the earliest match in each variable. The test i-- > 0 ends the
        // loop at index 0 without wrapping the unsigned counter.
        for (std::size_t i = log.events.size(); i-- > 0;) {
            if (log.events[i].change == platform::ProgressChange::Show) show = i;
            if (log.events[i].change == platform::ProgressChange::Step) first_step = i;
        }
        EXPECT_LT(show, first_step);
    }
}

// An application object that is not the one its document belongs to, with a window of its own.
class OtherApplication final : public platform::ComObject<platform::IApplication> {
public:
    explicit OtherApplication(platform::ComPtr<platform::IApplication> application)
        : application_(std::move(application)) {}
    // Passes on the real document, so the layers and the selection are those of the host; just the
    // application object differs.
    platform::ComPtr<platform::IDocument> Document() override { return application_->Document(); }
    // The test needs this to differ from the window of the host's application, or it couldn't tell
    // which of the two the dialog was made for.
    std::int32_t hWnd() override { return 0x2000; }

private:
    platform::ComPtr<platform::IApplication> application_;
};

// The progress dialog is made for the document's own application, its Parent, whatever object
// the dialog was handed.
TEST(ProgressTest, TheProgressDialogBelongsToTheDocumentsApplication) {
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        // Has to come before the conversion, which then starts from the substitute application.
        session.HandTheDialog(platform::MakeObject<OtherApplication>(session.Host().App()));
        // The file must be unchanged too, so the substitute affects neither the reading of the
        // raster nor the text.
        ASSERT_EQ(session.ConvertTo(choice, "out.txt", TinyWindowBoxes()), TinyGolden(choice));
        ASSERT_EQ(session.Host().Progress().Dialogs().size(), 1u);
        EXPECT_EQ(session.Host().Progress().Dialogs()[0]->window, session.Host().App()->hWnd());
    }
}

// A raster size with optional window boxes, and the progress events its export must give.
struct ProgressCase {
    const char* what;
    ExportChoice choice;
    std::int32_t columns;
    std::int32_t rows;
    ExtentBoxes boxes;
    // One pair for each range set, both ends included: {0, 999} stands for 1000 steps.
    Ranges ranges;
    std::vector<std::string> messages;  // one per step, put after it
};

// Whole-grid exports set a new range for each block of up to 1000 columns in ZMAP or 1000 rows in
// GXF, so 2500 columns give ranges ending at 999, 999 and 499. Subsets set one range for the whole
// window.
TEST(ProgressTest, RangesAndMessagesFollowTheBlocksOrTheWindow) {
    // The two blanks after "of" belong to the text, which is compared exactly.
    const std::string of2_1 = "Finishing 1 of  2 grid blocks......";
    const std::string of2_2 = "Finishing 2 of  2 grid blocks......";
    // The sizes sit around the block limit: 999 and 1000 lines fit in one block, and 1001 need a
    // second with a single step. The subset boxes 0 to 3.5 and 0 to 2.5 snap outwards to 4 x 3
    // cells, so the ZMAP formats take four steps and GXF takes three.
    const std::vector<ProgressCase> cases = {
        {"ZMAP grid of 2000 columns: two blocks",
         kZmapGrid,
         2000,
         1,
         {},
         {{0, 999}, {0, 999}},
         Repeated({{of2_1, 1000}, {of2_2, 1000}})},
        {"ZMAP XYZ of 2500 columns: three blocks",
         kZmapXyz,
         2500,
         1,
         {},
         {{0, 999}, {0, 999}, {0, 499}},
         Repeated({{"Finishing 1 of  3 grid blocks......", 1000},
                   {"Finishing 2 of  3 grid blocks......", 1000},
                   {"Finishing 3 of  3 grid blocks......", 500}})},
        {"ZMAP grid of 999 columns: one block",
         kZmapGrid,
         999,
         2,
         {},
         {{0, 998}},
         Repeated({{"Finishing 1 of  1 grid blocks......", 999}})},
        {"GXF of 1000 rows: one block",
         kGxf,
         2,
         1000,
         {},
         {{0, 999}},
         Repeated({{"Finishing 1 of  1 grid blocks......", 1000}})},
        {"GXF of 1001 rows: two blocks, the second one row high",
         kGxf,
         2,
         1001,
         {},
         {{0, 999}, {0, 0}},
         Repeated({{of2_1, 1000}, {of2_2, 1}})},
        {"ZMAP grid subset of 4 x 3 cells: one step a column",
         kZmapGridSubset,
         10,
         10,
         {"0", "3.5", "0", "2.5"},
         {{0, 3}},
         Repeated({{"Exporting Zmap Z subset...", 4}})},
        {"ZMAP XYZ subset of 4 x 3 cells: one step a column",
         kZmapXyzSubset,
         10,
         10,
         {"0", "3.5", "0", "2.5"},
         {{0, 3}},
         Repeated({{"Exporting a xyz subset...", 4}})},
        {"GXF subset of 4 x 3 cells: one step a row",
         kGxfSubset,
         10,
         10,
         {"0", "3.5", "0", "2.5"},
         {{0, 2}},
         Repeated({{"Exporting a gxf subset...", 3}})},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExportSession session;
        session.SelectGrid(GridOf(c.columns, c.rows),
                           std::vector<double>(static_cast<std::size_t>(c.columns * c.rows), 1));
        ASSERT_TRUE(session.ConvertTo(c.choice, "out.txt", c.boxes));
        ASSERT_EQ(session.Host().Progress().Dialogs().size(), 1u);
        const headless::ProgressLog& log = *session.Host().Progress().Dialogs()[0];
        EXPECT_EQ(log.Ranges(), c.ranges);
        // This ties each message to the step before it. The next check compares the full list, so
        // a message put without a step fails there.
        EXPECT_EQ(MessageOfEachStep(log), c.messages);
        EXPECT_EQ(log.Messages(), c.messages);
        EXPECT_EQ(log.last.step_value, 1);
    }
}

// The ZMAP value text of a whole number from 0 to 99999999: its digits after the first become
// the decimals, padded with zeros to eight.
std::string ZmapTextOfWholeNumber(std::int32_t number) {
    const std::string digits = std::to_string(number);
    // For a single digit this is an empty text, which is allowed because the position equals the
    // length; 0 then becomes 0.00000000E+00.
    std::string decimals = digits.substr(1);
    // Pads a short text but would cut one of more than eight digits, hence the upper limit on the
    // number.
    decimals.resize(8, '0');
    return digits.substr(0, 1) + "." + decimals + "E+0" + std::to_string(digits.size() - 1);
}

TEST(ProgressTest, ZmapGridOf2500ColumnsWritesEveryColumnOnceInOrder) {
    ExportSession session;
    session.SelectGrid(GridOf(2500, 1), Counting(2500), "Wide");
    std::string expected = support::ZmapGridStamp("Wide") +
                           support::ZmapGridHeader("Wide", "1, 2500, 0.5, 2499.5, 0.5, 0.5", "1, 0. , 0.");
    // With one row, each column has a single node and a line of its own. Its value is its column
    // number, so a column skipped or repeated where blocks meet at 1000 or 2000 changes the text.
    for (std::int32_t column = 0; column < 2500; ++column) expected += " " + ZmapTextOfWholeNumber(column) + "\n";
    EXPECT_EQ(session.ConvertTo(kZmapGrid, "wide.dat"), expected);
}

TEST(ProgressTest, ZmapXyzOf2500ColumnsGivesEveryColumnItsOwnEasting) {
    ExportSession session;
    session.SelectGrid(GridOf(2500, 1), Counting(2500));
    const std::optional<std::string> file = session.ConvertTo(kZmapXyz, "wide.dat");
    ASSERT_TRUE(file);
    std::vector<std::string> lines;
    // The loop has no step of its own: start moves past each line break, and the file must end
    // with one or the check inside stops the test.
    for (std::size_t start = 0; start < file->size();) {
        const std::size_t end = file->find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(file->substr(start, end - start));
        start = end + 1;
    }
    // Ten header lines come before the points. The exact count also makes the indexes below valid.
    ASSERT_EQ(lines.size(), 10u + 2500u);
    // Columns 999 and 1000 lie on either side of the first block boundary. The easting must run on
    // from 999.5 to 1000.5 and not start again at 0.5.
    EXPECT_EQ(lines[10 + 999], "9.99500000E+02 5.00000000E-01 9.99000000E+02");
    EXPECT_EQ(lines[10 + 1000], "1.00050000E+03 5.00000000E-01 1.00000000E+03");
    EXPECT_EQ(lines[10 + 2499], "2.49950000E+03 5.00000000E-01 2.49900000E+03");
    std::set<std::string> eastings;
    // The easting is the first 14 characters of a line. The set drops repeats, so 2500 entries
    // mean that no two columns share one.
    for (std::size_t i = 10; i < lines.size(); ++i) eastings.insert(lines[i].substr(0, 14));
    EXPECT_EQ(eastings.size(), 2500u);
}

// A host's cursor that hands over one cell at a time, whatever block size is asked for: a grid of
// one line of cells then takes as many blocks as it has cells.
class CellByCellCursor final : public platform::ComObject<platform::IPixelBlockCursor> {
public:
    // The block size is set on the inner cursor right after it gets its raster, so the first block
    // is already a single cell.
    void InitByRaster(platform::IRaster* raster) override {
        cursor_->InitByRaster(raster);
        cursor_->UpdateBlockSize(1, 1);
    }
    // Ignores the size asked for, which would otherwise replace the 1 x 1 blocks.
    void UpdateBlockSize(std::int32_t, std::int32_t) override {}
    platform::ComPtr<platform::IPixelBlock> NextBlock(std::int32_t& column, std::int32_t& row, std::int32_t& width,
                                                      std::int32_t& height) override {
        return cursor_->NextBlock(column, row, width, height);
    }

private:
    // The real cursor does the reading. Each object has its own, so two cursors don't share a
    // position.
    platform::ComPtr<platform::IPixelBlockCursor> cursor_ = platform::NewPixelBlockCursor();
};

// The block counter holds 32767 blocks: a grid of that many runs to its end, and the 32768th block
// of a longer one overflows the counter, after the lines of all the blocks before it are written.
TEST(ProgressTest, The32768thBlockOverflowsTheBlockCounter) {
    // Each format runs once at the limit and once a block beyond it. The grid lies along the
    // direction in which the format writes its lines, so each one-cell block gives one line.
    const struct {
        ExportChoice choice;
        bool by_columns;  // the grid is one row of cells, else one column
        std::int32_t blocks;
        // The cells start right after the first place where this text is found.
        const char* last_header_line;
        const char* line;
    } cases[] = {
        {kZmapGrid, true, 32767, "@\n", " 1.00000000E+00\n"},
        {kZmapGrid, true, 32768, "@\n", " 1.00000000E+00\n"},
        {kGxf, false, 32767, "#GRID\r\n", "1 \r\n"},
        {kGxf, false, 32768, "#GRID\r\n", "1 \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.choice.name) + " of " + std::to_string(c.blocks) + " blocks");
        ExportSession session;
        // Takes the place of the platform's cursor class for the conversion that follows, so it
        // has to be registered before ConvertTo.
        platform::RegisterClass<CellByCellCursor>(platform::PixelBlockCursor::clsid,
                                                  platform::PixelBlockCursor::progid);
        session.SelectGrid(GridOf(c.by_columns ? c.blocks : 1, c.by_columns ? 1 : c.blocks),
                           std::vector<double>(static_cast<std::size_t>(c.blocks), 1));
        const std::optional<std::string> file = session.ConvertTo(c.choice, "long.txt");
        const bool overflows = c.blocks > 32767;
        // The longer run ends in exactly one error report, the shorter one in no box at all.
        EXPECT_EQ(session.MessageTexts(), overflows ? std::vector<std::string>{ErrorReport(c.choice, "6", "Overflow")}
                                                    : std::vector<std::string>{});
        // The file is expected in both runs, since the overflow leaves what was written before it.
        ASSERT_TRUE(file);
        const std::size_t header_end = file->find(c.last_header_line) + std::string_view(c.last_header_line).size();
        std::string lines;
        // The loop counts 32767 lines in both runs: with 32768 blocks the line of the last one is
        // missing from the file.
        for (int block = 0; block < 32767; ++block) lines += c.line;
        // The ZMAP lines come to 32767 * 16 = 524272 bytes, so a failure prints just the size and
        // not both texts.
        EXPECT_TRUE(file->substr(header_end) == lines) << file->size() - header_end << " bytes of cells";
        const std::vector<std::string> messages = session.Host().Progress().Dialogs().at(0)->Messages();
        ASSERT_EQ(messages.size(), 32767u);
        // The total of 33 matches 32767 or 32768 cells in blocks of 1000, rounded up. It doesn't
        // follow the one-cell blocks handed over, so the running number goes far past it.
        EXPECT_EQ(messages.back(), "Finishing 32767 of  33 grid blocks......");
    }
}

TEST(ProgressTest, GxfOf1001RowsIsTheFileOfOneBlock) {
    ExportSession session;
    session.SelectGrid(GridOf(3, 1001), Counting(3 * 1001), "Tall");
    std::string expected =
        "#TITLE\r\nTall\r\n#POINTS\r\n3\r\n#ROWS\r\n1001\r\n#PTSEPARATION\r\n1\r\n#RWSEPARATION\r\n1\r\n"
        "#XORIGIN\r\n0.5\r\n#YORIGIN\r\n1000.5\r\n#SENSE\r\n-2 \r\n#DUMMY\r\n-1e32\r\n#GRID\r\n";
    // Row 1000 is alone in the second block and must follow as "3000 3001 3002", with no second
    // header or break before it. YORIGIN is the centre of the top row, 1001 - 0.5 = 1000.5.
    for (int row = 0; row < 1001; ++row) {
        expected +=
            std::to_string(3 * row) + " " + std::to_string(3 * row + 1) + " " + std::to_string(3 * row + 2) + " \r\n";
    }
    EXPECT_EQ(session.ConvertTo(kGxf, "tall.gxf"), expected);
}

}  // namespace
}  // namespace exports_test
