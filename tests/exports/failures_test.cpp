// Bad input and failing files: the error report, the file left behind and the raster given back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"

namespace exports_test {
namespace {

// Drives exports into errors, from bad extent boxes to files that cannot be written and a window
// too large to read, and checks the message box, the raster's grid and, once a file has been
// chosen, that no progress dialog stays open. The place of the error decides what is left: bad
// boxes end the run before the save dialog, so there is no file, while a refused read leaves the
// header on disk. The helper compares the whole report, so cases whose description is the host's
// own check just the number on its first line.
void ExpectOneReport(const ExportSession& session, const std::string& text) {
    const auto& boxes = session.Shown().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].style, 0);
    EXPECT_FALSE(boxes[0].title);
}

void ExpectNoDialogLeftOpen(ExportSession& session) {
    for (const auto& dialog : session.Host().Progress().Dialogs()) EXPECT_TRUE(dialog->closed);
}

struct BoxCase {
    const char* what;
    // Typed text in the order left, right, bottom, top.
    ExtentBoxes boxes;
    std::string number;
    std::string description;  // empty: the host's own, not checked
};

TEST(FailuresTest, ExtentBoxesThatGiveNoWindowEndTheSubsetBeforeTheSaveDialog) {
    // 1e999 is beyond the largest double, about 1.8e308, and fails as a number; 1e12 fits a double
    // and fails only as a 32-bit count, whose limit is 2147483647.
    const std::vector<BoxCase> cases = {
        {"a box that holds no number", {"1030", "east", "5010", "5060"}, "13", "Type mismatch"},
        {"an empty box", {"1030", "1090", "5010", ""}, "13", "Type mismatch"},
        {"a comma where English settings have a point", {"1030,5", "1090", "5010", "5060"}, "13", "Type mismatch"},
        {"a number beyond a double", {"1030", "1e999", "5010", "5060"}, "6", "Overflow"},
        {"a window too wide for a 32-bit size", {"1030", "1e12", "5010", "5060"}, "6", "Overflow"},
        {"a window too far west for a 32-bit count", {"-1e12", "1090", "5010", "5060"}, "6", "Overflow"},
        {"a maximum below its minimum, which the host refuses", {"1090", "1030", "5010", "5060"}, "-2147024809", ""},
    };
    for (const ExportChoice& choice : {kZmapGridSubset, kZmapXyzSubset, kGxfSubset}) {
        SCOPED_TRACE(choice.name);
        for (const BoxCase& c : cases) {
            SCOPED_TRACE(c.what);
            ExportSession session;
            const auto raster = session.SelectGrid(TinyGrid(), TinyValues());
            // A choice is ready although no dialog should open: if one did, the run would have a
            // path to write to and the checks on the dialog and the file would show it.
            session.User().ChooseFile(session.PathOf("never.txt"));
            session.Convert(choice, c.boxes);
            const auto& boxes = session.Shown().MessageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            if (c.description.empty()) {
                // The line end after the number makes the match exact, so a longer number with the
                // same start does not pass.
                EXPECT_TRUE(boxes[0].text.starts_with(c.number + "\r\n")) << boxes[0].text;
            } else {
                ExpectOneReport(session, ErrorReport(choice, c.number, c.description));
            }
            EXPECT_TRUE(session.Shown().SaveDialogs().empty());
            EXPECT_FALSE(support::ReadFile(session.PathOf("never.txt")));
            EXPECT_TRUE(HasOwnGrid(raster));
        }
    }
}

struct FileCase {
    const char* what;
    std::string path;  // "@" stands for the scratch directory
    std::string number;
    std::string description;
    bool exists = false;  // the save dialog asks before replacing it
};

TEST(FailuresTest, AFileThatCannotBeWrittenEndsTheRunInTheErrorReport) {
    // /dev/full can be opened but refuses the bytes written to it, so that case fails at writing,
    // while a missing folder already fails at opening.
    const std::vector<FileCase> cases = {
        {"a missing folder", "@/missing/out.txt", "76", "Path not found"},
        {"another drive", "D:\\Exports\\out.txt", "76", "Path not found"},
        {"a full disk", "/dev/full", "61", "Disk full", true},
    };
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        for (const FileCase& c : cases) {
            SCOPED_TRACE(c.what);
            ExportSession session;
            const auto raster = session.SelectGrid(TinyGrid(), TinyValues());
            std::string path = c.path;
            // Dropping two characters removes the @ and its slash: @/missing/out.txt becomes
            // missing/out.txt under the scratch directory.
            if (path.starts_with("@")) path = session.PathOf(path.substr(2));
            session.User().ChooseFile(path);
            if (c.exists) session.User().AnswerOverwrite(true);
            session.Convert(choice, TinyWindowBoxes());
            ExpectOneReport(session, ErrorReport(choice, c.number, c.description));
            EXPECT_TRUE(HasOwnGrid(raster));
            ExpectNoDialogLeftOpen(session);
            // The raster is whole again: a whole-grid export writes all of it.
            EXPECT_EQ(session.ConvertTo(WholeTwin(choice), "next.txt"), TinyGolden(WholeTwin(choice)));
        }
    }
}

// The host refuses to read a window of 40 million by 40 million cells in one block: the file
// keeps its header and nothing after it.
TEST(FailuresTest, AWindowTooLargeToReadEndsInTheHostsErrorAfterTheHeader) {
    const std::pair<ExportChoice, std::string> cases[] = {
        {kZmapGridSubset, "@\n"}, {kZmapXyzSubset, "@\n"}, {kGxfSubset, "#GRID\r\n"}};
    for (const auto& [choice, last_header_line] : cases) {
        SCOPED_TRACE(choice.name);
        ExportSession session;
        const auto raster = session.SelectGrid(TinyGrid(), TinyValues());
        // A side of 40 million cells still fits 32 bits, so the window gets past the overflow that
        // ends the 1e12 cases; it is the product, 1.6e15 cells, that the host refuses.
        const std::optional<std::string> file = session.ConvertTo(choice, "huge.txt", {"1000", "1e9", "5000", "1e9"});
        const auto& boxes = session.Shown().MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].text.starts_with(std::to_string(platform::E_OUTOFMEMORY) + "\r\n")) << boxes[0].text;
        ASSERT_TRUE(file);
        // Ending in the last header line also shows that no data line followed it.
        EXPECT_TRUE(file->ends_with(last_header_line)) << *file;
        EXPECT_TRUE(HasOwnGrid(raster));
        ExpectNoDialogLeftOpen(session);
    }
}

}  // namespace
}  // namespace exports_test
