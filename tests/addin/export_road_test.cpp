#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/addin/add_in_fixture.h"
#include "tests/support/files.h"

namespace addin_test {
namespace {

using headless::ShownForm;
using headless::ShownKind;

// The ZMAP value texts of the small grid's cells, column by column from the west, each column
// from the top row down.
const std::vector<std::string> kNodesByColumn = {
    "5.00000000E-01", "1.05000000E+01", "2.05000000E+01",  // column 0
    "1.50000000E+00", "1.15000000E+01", "2.15000000E+01",  // column 1
    "2.50000000E+00", "1.25000000E+01", "2.25000000E+01",  // column 2
    "3.50000000E+00", "1.35000000E+01", "2.35000000E+01",  // column 3
};

class AddInExportRoadTest : public SmallGridAddInTest {
protected:
    // The whole-grid export of the format picked as `item`, of the cells of rows 1 and 2 and
    // columns 1 and 2 of the small grid as a raster layer of its own under the same name: what
    // a subset of just those cells must write.
    std::string ExportOfTheMiddleCells(std::int32_t item) {
        host_.SelectRasterLayer("Depth", SmallGridPart(1, 1, 2, 2));
        const std::string path = directory_.File("middle-cells");
        host_.User().ChooseFile(path);
        host_.User().WhenShown([item](ShownForm& dialog) {
            EXPECT_TRUE(dialog.Choose("optExportType", 1));
            EXPECT_TRUE(dialog.Pick("comboDataType", item));
            EXPECT_TRUE(dialog.Click("cmdConvert"));
            EXPECT_TRUE(dialog.Click("cmdCancel"));
        });
        EXPECT_EQ(Command().OnClick(), platform::S_OK);
        return support::FileBytes(path);
    }

    support::ScratchFolder directory_;
};

// The user leaves "ZMAP GRID" and "Whole Grid" chosen and presses Convert: the save-file dialog
// suggests the file, the grid is written under the progress dialog, the dialog stays open, and
// Cancel ends the click.
TEST_F(AddInExportRoadTest, TheRoadOfOneExport) {
    const std::string path = directory_.File("depth.dat");
    host_.User().ChooseFile(path);
    host_.User().WhenShown([](ShownForm& dialog) {
        const headless::FormSnapshot before = dialog.Snapshot();
        EXPECT_TRUE(before.Control("optExportType", 1).value);
        EXPECT_EQ(before.Control("comboDataType").text, "ZMAP GRID");
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Form().IsShown());
        EXPECT_EQ(VisibleState(dialog.Snapshot()), VisibleState(before));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);

    const std::vector<headless::ShownEntry> order = {{ShownKind::Showing, 0}, {ShownKind::SaveDialog, 0}};
    EXPECT_EQ(Shown().Order(), order);
    EXPECT_FALSE(Shown().Showings()[0].unscripted);
    EXPECT_EQ(Shown().SaveDialogs()[0].settings.file_name, "QuillZMapZ.dat");
    ASSERT_EQ(host_.Progress().Dialogs().size(), 1u);
    EXPECT_TRUE(host_.Progress().Dialogs()[0]->closed);

    const std::string bytes = support::FileBytes(path);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    EXPECT_EQ(bytes.find('\r'), std::string::npos) << "ZMAP lines end with a line feed alone";
    std::size_t at = 0;
    for (const std::string& node : kNodesByColumn) {
        at = bytes.find(node, at);
        ASSERT_NE(at, std::string::npos) << node << " missing or out of order in\n" << bytes;
        at += node.size();
    }
}

// Typed boxes inside cells of columns 1 and 2 and of the lower two rows: the subset export writes
// exactly what the whole-grid export of those cells writes.
TEST_F(AddInExportRoadTest, ASubsetExportWithTypedBoxes) {
    const std::string path = directory_.File("subset.dat");
    host_.User().ChooseFile(path);
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        EXPECT_TRUE(dialog.Type("txtXmin", "500012"));
        EXPECT_TRUE(dialog.Type("txtXmax", "500028"));
        EXPECT_TRUE(dialog.Type("txtYmin", "6000002"));
        EXPECT_TRUE(dialog.Type("txtYmax", "6000018"));
        EXPECT_TRUE(dialog.Pick("comboDataType", 1));
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    EXPECT_TRUE(Shown().MessageBoxes().empty());
    const std::string subset = support::FileBytes(path);
    ASSERT_FALSE(subset.empty());
    EXPECT_EQ(subset, ExportOfTheMiddleCells(1));
}

// The interactive road to the same subset: Interactive, a drag over the map, and Convert in the
// dialog the release shows.
TEST_F(AddInExportRoadTest, ASubsetExportOfADraggedRectangle) {
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        EXPECT_TRUE(dialog.Pick("comboDataType", 0));
        EXPECT_TRUE(dialog.Click("cmdInteractive"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);

    const std::string path = directory_.File("dragged.dat");
    host_.User().ChooseFile(path);
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Press({49, 111}), platform::S_OK);
    ASSERT_EQ(Move({111, 47}), platform::S_OK);
    ASSERT_EQ(Release({111, 47}), platform::S_OK);
    EXPECT_EQ(ExtentBoxes(LastShowing()),
              (std::vector<std::string>{"500012.25", "500027.75", "6000002.25", "6000018.25"}));
    EXPECT_TRUE(Shown().MessageBoxes().empty());
    const std::string subset = support::FileBytes(path);
    ASSERT_FALSE(subset.empty());
    EXPECT_EQ(subset, ExportOfTheMiddleCells(0));
}

// Cancel lets the dialog go of its application, and a drag may come before any click: the
// tool hands the dialog its own application, so that the Convert of the dialog the release shows
// exports the dragged subset as after Interactive.
TEST_F(AddInExportRoadTest, ADragAfterCancelOrBeforeAnyClickExportsTheDraggedSubset) {
    for (const bool cancelled_before : {false, true}) {
        SCOPED_TRACE(cancelled_before ? "after Cancel" : "before the first click");
        if (cancelled_before) {
            SelectSmallGrid();  // the middle cells' layer of the last round is selected
            host_.User().WhenShown([](ShownForm& dialog) { EXPECT_TRUE(dialog.Click("cmdCancel")); });
            ASSERT_EQ(Command().OnClick(), platform::S_OK);
        }
        const std::string path = directory_.File(cancelled_before ? "after-cancel.dat" : "before-click.dat");
        host_.User().ChooseFile(path);
        host_.User().WhenShown([](ShownForm& dialog) {
            EXPECT_TRUE(dialog.Choose("optExportType", 2));
            EXPECT_TRUE(dialog.Pick("comboDataType", 0));
            EXPECT_TRUE(dialog.Click("cmdConvert"));
            EXPECT_TRUE(dialog.Click("cmdCancel"));
        });
        ASSERT_EQ(Press({49, 111}), platform::S_OK);
        ASSERT_EQ(Move({111, 47}), platform::S_OK);
        ASSERT_EQ(Release({111, 47}), platform::S_OK);
        EXPECT_TRUE(Shown().MessageBoxes().empty());
        const std::string subset = support::FileBytes(path);
        ASSERT_FALSE(subset.empty());
        EXPECT_EQ(subset, ExportOfTheMiddleCells(0));
    }
}

}  // namespace
}  // namespace addin_test
