// The boxes and the save-file dialog a person meets in each export.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"

namespace exports_test {
namespace {

// What each export sets apart in its save dialog and boxes.
struct ExportTexts {
    ExportChoice choice;
    const char* filter;
    // The name the dialog offers before a file is chosen.
    const char* suggested;
    const char* fallback_file;  // the fallback path's file, in the temporary directory
    // The box shown when the selected layer is a feature layer. With no layer selected the text is
    // the same for all exports and stands in the test itself.
    const char* not_raster;
    const char* cancel_report;  // the error report of Cancel in the save dialog
};

// The wording is matched to the byte, and it differs between exports that look alike. The
// whole-grid XYZ and GXF reports put two blanks after 32755 where the others break the line, and
// the GXF subset suggests QuillZMapGXF.gxf while the whole-grid GXF suggests QuillGXF.gxf.
const ExportTexts kExportTexts[] = {
    {kZmapGrid, "DATA file (*.dat) | *.dat", "QuillZMapZ.dat", "QuillZMapZ.dat", "You must select one raster layer!",
     "32755\r\nCancel was selected."},
    {kZmapXyz, "DATA file (*.dat) | *.dat", "QuillZMapXYZ.dat", "QuillZMapXYZ.dat", "You must select one raster layer!",
     "32755  Cancel was selected."},
    {kGxf, "DATA file (*.gxf) | *.gxf", "QuillGXF.gxf", "QuillGXF.gxf", "You must select one raster layer!",
     "Grid may be too large resulting in failure\r\n32755  Cancel was selected."},
    {kZmapGridSubset, "DATA file (*.dat) | *.dat", "QuillZMapZ.dat", "QuillZMapZ.dat",
     "You must select one raster layer!", "32755\r\nCancel was selected."},
    {kZmapXyzSubset, "DATA file (*.dat) | *.dat", "QuillZMapXYZ.dat", "QuillZMapXYZ.dat",
     "You must select a raster layer", "32755\r\nCancel was selected."},
    {kGxfSubset, "DATA file (*.gxf) | *.gxf", "QuillZMapGXF.gxf", "QuillZMapGXF.gxf", "You must select a raster layer",
     "32755\r\nCancel was selected."},
};

// The directory itself must exist: is_empty throws for a path that doesn't.
bool DirectoryIsEmpty(const std::string& path) { return std::filesystem::is_empty(path); }

// Checks that the whole session has shown exactly one box, so it suits a session with a single run
// behind it.
void ExpectOneBox(const ExportSession& session, const std::string& text, std::int32_t style) {
    const auto& boxes = session.Shown().MessageBoxes();
    // Guards the index below. A fatal assertion leaves just this helper, so the calling test goes
    // on with its own checks.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].style, style);
    EXPECT_FALSE(boxes[0].title) << "the boxes carry no title of their own";
}

TEST(MessageBoxesTest, WithoutARasterLayerOnlyTheLayerBoxIsShown) {
    for (const ExportTexts& e : kExportTexts) {
        SCOPED_TRACE(e.choice.name);
        for (const bool feature_layer : {false, true}) {
            SCOPED_TRACE(feature_layer ? "a feature layer selected" : "no layer selected");
            ExportSession session;
            // A raster layer is in the map but not selected, so an export that took the first
            // raster it found would go on and fail the checks below.
            session.Host().AddRasterLayer("Unselected",
                                          headless::MemoryRasterSource::FromValues(TinyGrid(), TinyValues()));
            if (feature_layer) session.Host().Map().SelectLayer(session.Host().AddFeatureLayer("Roads"));
            // A file is chosen in advance although no dialog should appear. An export that went
            // too far would then write never.txt and be caught by the directory check.
            session.User().ChooseFile(session.PathOf("never.txt"));
            session.Convert(e.choice, TinyWindowBoxes());
            ExpectOneBox(session, feature_layer ? e.not_raster : "You must select (highlight) a layer first", 48);
            EXPECT_TRUE(session.Shown().SaveDialogs().empty());
            EXPECT_TRUE(session.Host().Progress().Dialogs().empty());
            EXPECT_TRUE(DirectoryIsEmpty(session.PathOf("")));
        }
    }
}

TEST(MessageBoxesTest, CancelInTheSaveDialogGivesTheErrorReportAndNoFile) {
    for (const ExportTexts& e : kExportTexts) {
        SCOPED_TRACE(e.choice.name);
        ExportSession session;
        // The layer is a proper raster, so the run reaches the save dialog and Cancel is the
        // reason it ends.
        const auto raster = session.SelectGrid(TinyGrid(), TinyValues());
        session.User().CancelSaveDialog();
        session.Convert(e.choice, TinyWindowBoxes());
        // The report comes with style 0, unlike the layer boxes, which use 48.
        ExpectOneBox(session, e.cancel_report, 0);
        // One dialog means that Cancel isn't answered by asking again.
        EXPECT_EQ(session.Shown().SaveDialogs().size(), 1u);
        EXPECT_TRUE(session.Host().Progress().Dialogs().empty());
        EXPECT_TRUE(DirectoryIsEmpty(session.PathOf("")));
        EXPECT_TRUE(HasOwnGrid(raster));
    }
}

TEST(MessageBoxesTest, TheSaveDialogIsSetInOrderThenShown) {
    // The six settings come before ShowSave, and the chosen name is read after it. Comparing whole
    // lists also catches a setting that is made twice or left out.
    const std::vector<std::string> order = {
        "CommonDialog.PutFilter",  "CommonDialog.PutDialogTitle", "CommonDialog.PutFileName",
        "CommonDialog.PutInitDir", "CommonDialog.PutCancelError", "CommonDialog.PutFlags",
        "CommonDialog.ShowSave",   "CommonDialog.FileName",
    };
    for (const ExportTexts& e : kExportTexts) {
        SCOPED_TRACE(e.choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        std::vector<std::string> dialog_calls;
        {
            // Used here for its record of calls. The block limits it to the conversion, and the
            // names are copied out before it ends.
            headless::FaultInjector calls;
            ASSERT_TRUE(session.ConvertTo(e.choice, "out.txt", TinyWindowBoxes()));
            for (const std::string& call : calls.Calls()) {
                // Drops the calls made on other objects, so their number and order don't matter
                // here.
                if (call.starts_with("CommonDialog.")) dialog_calls.push_back(call);
            }
        }
        EXPECT_EQ(dialog_calls, order);
        ASSERT_EQ(session.Shown().SaveDialogs().size(), 1u);
        // Title, starting directory and the last two settings are the same for all exports; the
        // filter and the suggested name come from the table.
        const platform::SaveDialogSettings expected{e.filter, "Enter Export File Name", e.suggested, "C:\\Temp\\", true,
                                                    6};
        EXPECT_EQ(session.Shown().SaveDialogs()[0].settings, expected);
    }
}

TEST(MessageBoxesTest, AnEmptyFileNameWritesTheFallbackFileInTheTemporaryDirectory) {
    for (const ExportTexts& e : kExportTexts) {
        SCOPED_TRACE(e.choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        // An empty name is a confirmed dialog, not a cancelled one, so no error report is due and
        // the export goes on.
        session.User().ChooseFile("");
        session.Convert(e.choice, TinyWindowBoxes());
        EXPECT_TRUE(session.MessageTexts().empty());
        // The fallback file must hold the full golden text, the same as a file chosen by name.
        EXPECT_EQ(support::ReadFile(session.PathOf(e.fallback_file)), TinyGolden(e.choice));
    }
}

TEST(MessageBoxesTest, AnExistingFileIsReplacedAfterTheOverwritePrompt) {
    for (const ExportTexts& e : kExportTexts) {
        SCOPED_TRACE(e.choice.name);
        ExportSession session;
        session.SelectGrid(TinyGrid(), TinyValues());
        const std::string kept = session.PathOf("kept.txt");
        const std::string replaced = session.PathOf("replaced.txt");
        // Far longer than a tiny export, so a file overwritten without being cut to its new length
        // would still end in old characters.
        const std::string stale(100000, 'x');
        // Each stream is a temporary that closes at the end of its statement, so the old contents
        // are on disk before the export starts.
        for (const std::string& path : {kept, replaced}) std::ofstream(path, std::ios::binary) << stale;
        // No to the first file returns to the dialog; yes to the second replaces it.
        session.User().ChooseFile(kept);
        session.User().AnswerOverwrite(false);
        session.User().ChooseFile(replaced);
        session.User().AnswerOverwrite(true);
        session.Convert(e.choice, TinyWindowBoxes());
        EXPECT_TRUE(session.MessageTexts().empty());
        ASSERT_EQ(session.Shown().OverwritePrompts().size(), 2u);
        EXPECT_EQ(session.Shown().OverwritePrompts()[0].path, kept);
        EXPECT_EQ(session.Shown().OverwritePrompts()[1].path, replaced);
        // The refused file must keep its old bytes, which shows that it isn't opened for writing
        // before the answer is known.
        EXPECT_EQ(support::ReadFile(kept), stale);
        EXPECT_EQ(support::ReadFile(replaced), TinyGolden(e.choice));
    }
}

// Complex cells are read as their real part: after the warning the file is the one of a
// single- or double-precision raster of the same values.
TEST(MessageBoxesTest, ComplexCellsAreWarnedOfAndTheExportGoesOn) {
    // Each complex type is paired with the real type of the same precision, because precision
    // shows in the text: a single-precision 0.1 is not written like a double one.
    const std::pair<platform::PixelType, platform::PixelType> kinds[] = {
        {platform::PixelType::Complex, platform::PixelType::Float},
        {platform::PixelType::DComplex, platform::PixelType::Double},
    };
    for (const ExportChoice& choice : kAllExports) {
        SCOPED_TRACE(choice.name);
        for (const auto& [complex, real] : kinds) {
            headless::MemoryGrid grid = TinyGrid();
            grid.pixel_type = real;
            std::optional<std::string> expected;
            {
                // The block ends this session before the complex one begins; the expected text
                // outlives it.
                ExportSession plain;
                plain.SelectGrid(grid, TinyValues());
                expected = plain.ConvertTo(choice, "real.txt", TinyWindowBoxes());
            }
            // Without this, two runs that both left no file would compare equal.
            ASSERT_TRUE(expected);

            // Only the pixel type changes, so a difference between the two files can come from
            // nothing else.
            grid.pixel_type = complex;
            ExportSession session;
            const auto raster = session.SelectGrid(grid, TinyValues());
            EXPECT_EQ(session.ConvertTo(choice, "complex.txt", TinyWindowBoxes()), expected);
            // The count covers the whole run, so the warning appears once and no error follows it.
            ExpectOneBox(session, "Complex grid values are not supported!", 48);
            EXPECT_TRUE(HasOwnGrid(raster));
        }
    }
}

}  // namespace
}  // namespace exports_test
