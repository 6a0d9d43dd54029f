/*
 * Drives the dialog as a scripted user would and checks what it shows at each showing and what it
 * keeps between showings. A test queues a script with WhenShown, then calls OnClick or releases a
 * drag; the script runs while the dialog is up, and the records of the host are read after the
 * call returns. Cancel and Interactive hide the dialog and keep its choices, while the close box
 * puts it back to its load state. The dialog is shared within the loaded library, so the order of
 * showings inside a test matters, while the fixture gives each test a new one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/addin/add_in_fixture.h"
#include "tests/support/files.h"

namespace addin_test {
namespace {

using headless::ShownForm;
using platform::ControlKind;

// Gives the kind as words so that a mismatch in the design table prints "label" against "frame"
// and not two numbers. The switch has no default, so a compiler can warn about an enumerator added
// later; a value outside the list ends at "?".
const char* KindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Frame: return "frame";
        case ControlKind::ComboBox: return "combo box";
        case ControlKind::OptionButton: return "option button";
        case ControlKind::TextBox: return "text box";
        case ControlKind::CommandButton: return "command button";
        case ControlKind::Label: return "label";
        case ControlKind::CommonDialog: return "common dialog";
    }
    return "?";
}

// The field order is the order of the braces in the design table: {3000, 120, 4695, 615, 17} is
// left 3000, top 120, width 4695, height 615 and tab index 17.
struct Placement {
    std::int32_t left, top, width, height;
    std::int16_t tab_index;
};

// One control as the window is designed: its kind, caption, container (empty for the form) and,
// for a control with a visible area, its place in twips and its tab index.
struct ControlDesignRow {
    const char* name;
    // Empty for a control that stands alone under its name. The two option buttons share the name
    // optExportType and are told apart by 1 and 2.
    std::optional<std::int16_t> index;
    ControlKind kind;
    const char* caption;
    const char* container;
    // Without a value the test leaves place and tab index unchecked, as for dlgCommon.
    std::optional<Placement> placement;
};

// The rows stand in the order in which the snapshot lists the controls, because the test compares
// by position; that is why option 2 comes before option 1. The place of a control in a frame
// counts from that frame: txtXmin at 840 in framSubset at 240 gives 1080, the left edge of
// txtYmin, which sits on the form itself. The space at the end of "Interactive " is part of the
// caption.
const std::vector<ControlDesignRow> kWindowDesign = {
    {"framDataType", {}, ControlKind::Frame, "Data Type", "", Placement{3000, 120, 4695, 615, 17}},
    {"comboDataType", {}, ControlKind::ComboBox, "", "framDataType", Placement{960, 240, 3375, 315, 18}},
    {"framExportType", {}, ControlKind::Frame, "Export Type", "", Placement{240, 120, 2415, 615, 14}},
    {"optExportType", 2, ControlKind::OptionButton, "Subset", "framExportType", Placement{1440, 240, 855, 255, 16}},
    {"optExportType", 1, ControlKind::OptionButton, "Whole Grid", "framExportType", Placement{120, 240, 1095, 255, 15}},
    {"dlgCommon", {}, ControlKind::CommonDialog, "", "", std::nullopt},
    {"txtYmax", {}, ControlKind::TextBox, "", "", Placement{3840, 1800, 1935, 375, 8}},
    {"txtYmin", {}, ControlKind::TextBox, "", "", Placement{1080, 1800, 1935, 375, 7}},
    {"cmdCancel", {}, ControlKind::CommandButton, "Cancel", "", Placement{1800, 2760, 1095, 375, 2}},
    {"cmdConvert", {}, ControlKind::CommandButton, "Convert", "", Placement{240, 2760, 1095, 375, 1}},
    {"framSubset", {}, ControlKind::Frame, "Subset Extent", "", Placement{240, 840, 7455, 1695, 0}},
    {"cmdInteractive",
     {},
     ControlKind::CommandButton,
     "Interactive ",
     "framSubset",
     Placement{5880, 360, 1215, 375, 13}},
    {"txtXmax", {}, ControlKind::TextBox, "", "framSubset", Placement{3600, 360, 1935, 375, 6}},
    {"txtXmin", {}, ControlKind::TextBox, "", "framSubset", Placement{840, 360, 1935, 375, 4}},
    {"Label4", {}, ControlKind::Label, "YMax:", "framSubset", Placement{3120, 1080, 495, 255, 12}},
    {"Label3", {}, ControlKind::Label, "YMin:", "framSubset", Placement{360, 1080, 495, 255, 11}},
    {"Label2", {}, ControlKind::Label, "XMax:", "framSubset", Placement{3120, 480, 495, 255, 5}},
    {"Label1", {}, ControlKind::Label, "XMin:", "framSubset", Placement{360, 480, 495, 255, 3}},
};

// Same order as the result of ExtentBoxes, so one list of four texts serves for typing and for
// comparing.
const std::vector<std::string> kExtentBoxNames = {"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
const std::vector<std::string> kNoExtent = {"", "", "", ""};
// The position in this list is the number Pick takes: 0 is ZMAP GRID, 1 is ZMAP XYZ and 2 is GXF
// ASCII.
const std::vector<std::string> kFormatList = {"ZMAP GRID", "ZMAP XYZ", "GXF ASCII"};

// Types texts[i] into the box kExtentBoxNames[i], so `texts` needs four entries in the order XMin,
// XMax, YMin, YMax. "Subset" must be chosen first, since a disabled box takes no text and each
// refusal is reported with the name of its box.
void TypeExtent(ShownForm& dialog, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < kExtentBoxNames.size(); ++i) {
        EXPECT_TRUE(dialog.Type(kExtentBoxNames[i], texts[i])) << kExtentBoxNames[i];
    }
}

// Whether the four boxes and Interactive can be used.
void ExpectSubsetControlsEnabled(const headless::FormSnapshot& snapshot, bool enabled) {
    for (const std::string& name : kExtentBoxNames) EXPECT_EQ(snapshot.Control(name).enabled, enabled) << name;
    EXPECT_EQ(snapshot.Control("cmdInteractive").enabled, enabled);
}

// Looks at both buttons, so that two chosen at once fail as well as none. `chosen` is 1 for "Whole
// Grid" and 2 for "Subset".
void ExpectChosen(const headless::FormSnapshot& snapshot, std::int16_t chosen) {
    EXPECT_EQ(snapshot.Control("optExportType", 1).value, chosen == 1);
    EXPECT_EQ(snapshot.Control("optExportType", 2).value, chosen == 2);
}

// Builds on the fixture that has the add-in started, the small grid selected and the quarter-metre
// view set, so that pixels turn into known map coordinates.
class AddInDialogTest : public SmallGridAddInTest {
protected:
    // A drag on the view from (500012.25, 6000002.25) to (500027.75, 6000018.25), released.
    void DragAndRelease() {
        // At 0.25 m per pixel, x = 49 gives 500000 + 12.25, and y = 111, counted down from the top
        // edge at 6000030, gives 6000030 - 27.75 = 6000002.25. The release at (111, 47) gives
        // 500027.75 and 6000018.25 in the same way.
        EXPECT_EQ(Press({49, 111}), platform::S_OK);
        EXPECT_EQ(Move({111, 47}), platform::S_OK);
        EXPECT_EQ(Release({111, 47}), platform::S_OK);
    }
    // What ExtentBoxes returns after DragAndRelease: both x values first, then both y values, the
    // smaller before the larger.
    const std::vector<std::string> dragged_ = {"500012.25", "500027.75", "6000002.25", "6000018.25"};
    support::ScratchFolder directory_;
};

TEST_F(AddInDialogTest, TheWindowHasItsCaptionSizeAndControls) {
    // No script is queued here, as the test needs just the state recorded when the showing began.
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    const headless::FormSnapshot& window = LastShowing();
    EXPECT_EQ(window.caption, "Tallowmere Conversion Tool");
    EXPECT_EQ(window.client_width, 8670);
    EXPECT_EQ(window.client_height, 3405);
    // Stops the test on a different count, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(window.controls.size(), kWindowDesign.size());
    for (std::size_t i = 0; i < kWindowDesign.size(); ++i) {
        const ControlDesignRow& row = kWindowDesign[i];
        const headless::ControlSnapshot& control = window.controls[i];
        // Names the row in failures, with the index where there is one, as in "optExportType(2)".
        SCOPED_TRACE(row.name + (row.index ? "(" + std::to_string(*row.index) + ")" : std::string()));
        EXPECT_EQ(control.name, row.name);
        EXPECT_EQ(control.index, row.index);
        EXPECT_STREQ(KindName(control.kind), KindName(row.kind));
        EXPECT_EQ(control.caption, row.caption);
        EXPECT_EQ(control.container, row.container);
        EXPECT_TRUE(control.visible);
        if (!row.placement) continue;
        EXPECT_EQ(control.left, row.placement->left);
        EXPECT_EQ(control.top, row.placement->top);
        EXPECT_EQ(control.width, row.placement->width);
        EXPECT_EQ(control.height, row.placement->height);
        EXPECT_EQ(control.tab_index, row.placement->tab_index);
    }
}

TEST_F(AddInDialogTest, TheFirstShowingStartsFromTheLoadState) {
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    const headless::FormSnapshot& window = LastShowing();
    ExpectChosen(window, 1);
    EXPECT_EQ(window.Control("comboDataType").text, "ZMAP GRID");
    EXPECT_EQ(window.Control("comboDataType").list, kFormatList);
    // The box shows the text of the first item although no item of the list counts as picked, so
    // text and list index have to be checked apart.
    EXPECT_EQ(window.Control("comboDataType").list_index, -1);
    EXPECT_EQ(ExtentBoxes(window), kNoExtent);
    ExpectSubsetControlsEnabled(window, false);
    for (const char* name : {"cmdConvert", "cmdCancel", "comboDataType", "framDataType", "framExportType", "framSubset",
                             "Label1", "Label2", "Label3", "Label4"}) {
        EXPECT_TRUE(window.Control(name).enabled) << name;
    }
    EXPECT_TRUE(window.Control("optExportType", 1).enabled);
    EXPECT_TRUE(window.Control("optExportType", 2).enabled);
    // framSubset has the lowest tab index, 0, but a frame can't take the focus; cmdConvert with 1
    // is next. The pointer is tested first because the following line reads through it.
    ASSERT_NE(window.Active(), nullptr);
    EXPECT_EQ(window.Active()->name, "cmdConvert");
}

TEST_F(AddInDialogTest, SubsetOpensTheExtentAndWholeGridDiscardsIt) {
    host_.User().WhenShown([](ShownForm& dialog) {
        // Type and Click report false for a disabled control, which shows that the user could not
        // have used it, beyond the enabled flag read from a snapshot.
        EXPECT_FALSE(dialog.Type("txtXmin", "500012")) << "a disabled box took a text";
        EXPECT_FALSE(dialog.Click("cmdInteractive")) << "a disabled Interactive was pressed";

        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        ExpectChosen(dialog.Snapshot(), 2);
        ExpectSubsetControlsEnabled(dialog.Snapshot(), true);
        EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), kNoExtent);

        // The boxes are filled so that the emptying by "Whole Grid" can be seen; with empty boxes
        // the check after it would prove nothing.
        TypeExtent(dialog, {"500012", "500028", "6000002", "6000018"});
        EXPECT_TRUE(dialog.Choose("optExportType", 1));
        ExpectChosen(dialog.Snapshot(), 1);
        ExpectSubsetControlsEnabled(dialog.Snapshot(), false);
        EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), kNoExtent);

        // Going back to "Subset" enables the boxes but doesn't bring the typed texts back.
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        ExpectSubsetControlsEnabled(dialog.Snapshot(), true);
        EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), kNoExtent);
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    EXPECT_EQ(Command().OnClick(), platform::S_OK);
    // The expectations above run inside the script. Had the dialog not been shown, none of them
    // would have run, and the unused answer would be the sign of it.
    EXPECT_EQ(host_.User().UnusedAnswers(), 0u);
}

TEST_F(AddInDialogTest, CancelKeepsTheChoicesAndEmptiesTheBoxes) {
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        TypeExtent(dialog, {"500012", "500028", "6000002", "6000018"});
        EXPECT_TRUE(dialog.Type("comboDataType", "ZMAP XYZ"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
        // Checked inside the script: the click on Cancel hides the form at once, before OnClick
        // returns.
        EXPECT_FALSE(dialog.Form().IsShown());
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    EXPECT_FALSE(Shown().Showings().at(0).unscripted);

    // The next click hands the application over again: the kept choices export at once.
    const std::string path = directory_.File("after-cancel.dat");
    // The answers are queued before OnClick, because the save-file dialog comes up while that call
    // is still running.
    host_.User().ChooseFile(path);
    host_.User().WhenShown([](ShownForm& dialog) {
        // Cancel has kept "Subset" with empty boxes, an extent the export refuses with a message,
        // so this script goes to "Whole Grid" before Convert.
        EXPECT_TRUE(dialog.Choose("optExportType", 1));
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    // on_show was recorded before the script ran, so it still has "Subset" chosen although the
    // script then chose "Whole Grid".
    const headless::FormSnapshot& second = Shown().Showings().at(1).on_show;
    ExpectChosen(second, 2);
    EXPECT_EQ(second.Control("comboDataType").text, "ZMAP XYZ");
    EXPECT_EQ(second.Control("comboDataType").list, kFormatList);
    EXPECT_EQ(ExtentBoxes(second), kNoExtent);
    ExpectSubsetControlsEnabled(second, true);

    EXPECT_TRUE(Shown().MessageBoxes().empty());
    ASSERT_EQ(Shown().SaveDialogs().size(), 1u);
    // The suggested name belongs to ZMAP XYZ, which was typed in the first showing and not touched
    // since.
    EXPECT_EQ(Shown().SaveDialogs()[0].settings.file_name, "QuillZMapXYZ.dat");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(AddInDialogTest, InteractiveHidesTheDialogAndKeepsEverything) {
    // Filled by the first script and compared after the second click, so it has to outlive both;
    // the lambda holds it by reference.
    std::vector<std::string> hidden;
    host_.User().WhenShown([&hidden](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        TypeExtent(dialog, {"500012", "500028", "6000002", "6000018"});
        EXPECT_TRUE(dialog.Pick("comboDataType", 2));
        EXPECT_TRUE(dialog.Click("cmdInteractive"));
        EXPECT_FALSE(dialog.Form().IsShown());
        // Taken after the form is hidden, so it holds what Interactive left behind and not what
        // the user saw before pressing it.
        hidden = VisibleState(dialog.Snapshot());
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    EXPECT_FALSE(Shown().Showings().at(0).unscripted);

    // The application stays with the dialog too: the kept subset exports.
    const std::string path = directory_.File("kept.gxf");
    host_.User().ChooseFile(path);
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Click("cmdConvert"));
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    EXPECT_EQ(VisibleState(LastShowing()), hidden);
    EXPECT_TRUE(Shown().MessageBoxes().empty());
    ASSERT_EQ(Shown().SaveDialogs().size(), 1u);
    // The whole-grid export of GXF ASCII suggests "QuillGXF.gxf"; this name shows that "Subset"
    // was kept along with the format.
    EXPECT_EQ(Shown().SaveDialogs()[0].settings.file_name, "QuillZMapGXF.gxf");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(AddInDialogTest, TheCloseBoxBringsBackTheLoadState) {
    host_.User().WhenShown([](ShownForm& dialog) {
        EXPECT_TRUE(dialog.Choose("optExportType", 2));
        // Each choice is moved away from its load value before closing, so that anything kept
        // would show in the comparison of the two showings.
        TypeExtent(dialog, {"1", "2", "3", "4"});
        EXPECT_TRUE(dialog.Type("comboDataType", "something else"));
        EXPECT_TRUE(dialog.PressCloseBox());
    });
    ASSERT_EQ(Command().OnClick(), platform::S_OK);
    EXPECT_FALSE(Shown().Showings().at(0).unscripted);
    ASSERT_EQ(Command().OnClick(), platform::S_OK);

    const headless::FormSnapshot& again = Shown().Showings().at(1).on_show;
    // The first showing began in the load state, which makes its snapshot the measure for the
    // second one.
    EXPECT_EQ(VisibleState(again), VisibleState(Shown().Showings().at(0).on_show));
    ASSERT_NE(again.Active(), nullptr);
    EXPECT_EQ(again.Active()->name, "cmdConvert");
}

// The tool writes the boxes of a dialog that is not loaded, which loads it first; the boxes then
// show the drag although "Whole Grid" is chosen, until "Whole Grid" is chosen again.
TEST_F(AddInDialogTest, TheToolWritesTheBoxesOfADialogThatIsNotLoaded) {
    // The round for a dialog never loaded has to come first, since either round loads it.
    for (const bool closed_before : {false, true}) {
        SCOPED_TRACE(closed_before ? "closed with its close box" : "never loaded");
        if (closed_before) {
            host_.User().WhenShown([](ShownForm& dialog) { EXPECT_TRUE(dialog.PressCloseBox()); });
            ASSERT_EQ(Command().OnClick(), platform::S_OK);
        }
        // Queued before the drag, because the release of the button shows the dialog and the
        // script runs within that call.
        host_.User().WhenShown([this](ShownForm& dialog) {
            EXPECT_TRUE(dialog.Choose("optExportType", 2));
            // Choosing "Subset" leaves the texts in place and enables the boxes; choosing "Whole
            // Grid" is what empties them.
            EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), dragged_);
            ExpectSubsetControlsEnabled(dialog.Snapshot(), true);
            EXPECT_TRUE(dialog.Choose("optExportType", 1));
            EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), kNoExtent);
            EXPECT_TRUE(dialog.PressCloseBox());
        });
        DragAndRelease();
        const headless::FormSnapshot& shown = LastShowing();
        // These checks read the state from before the script: "Whole Grid" chosen, boxes filled by
        // the drag yet disabled.
        ExpectChosen(shown, 1);
        EXPECT_EQ(ExtentBoxes(shown), dragged_);
        ExpectSubsetControlsEnabled(shown, false);
        EXPECT_EQ(shown.Control("comboDataType").text, "ZMAP GRID");
        EXPECT_EQ(shown.Control("comboDataType").list, kFormatList);
    }
}

}  // namespace
}  // namespace addin_test
