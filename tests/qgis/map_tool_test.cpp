// The button's tool face as QGIS's map tool: what reaches the ITool members, in the platform's
// codes, when events arrive at the canvas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <qgsmapcanvas.h>
#include <qgsmaptoolpan.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "hosts/common/scripted_export.h"
#include "hosts/qgis/tool/button_map_tool.h"
#include "hosts/qgis/tool/event_codes.h"
#include "platform/com/com_object.h"
#include "tests/qgis/qgis_test_support.h"

namespace {

using testing::ElementsAre;

TEST(EventCodesTest, ButtonsAndShiftKeysTakeThePlatformsBits) {
    EXPECT_EQ(qgishost::ButtonCode(Qt::NoButton), 0);
    EXPECT_EQ(qgishost::ButtonCode(Qt::LeftButton), 1);
    EXPECT_EQ(qgishost::ButtonCode(Qt::RightButton), 2);
    EXPECT_EQ(qgishost::ButtonCode(Qt::MiddleButton), 4);
    // Left 1 and middle 4 add up to 5; the back button has no bit and is dropped.
    EXPECT_EQ(qgishost::ButtonCode(Qt::LeftButton | Qt::MiddleButton | Qt::BackButton), 5);
    EXPECT_EQ(qgishost::ShiftCode(Qt::NoModifier), 0);
    EXPECT_EQ(qgishost::ShiftCode(Qt::ShiftModifier), 1);
    EXPECT_EQ(qgishost::ShiftCode(Qt::ControlModifier), 2);
    EXPECT_EQ(qgishost::ShiftCode(Qt::AltModifier), 4);
    // Shift 1 and Alt 4 add up to 5; the Meta and keypad modifiers add nothing.
    EXPECT_EQ(qgishost::ShiftCode(Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier), 5);
}

TEST(EventCodesTest, KeysTakeThePlatformsVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::int32_t code;
    };
    // The keypad modifier tells keys apart that Qt gives the same key value: a 7 is 0x67 on the
    // keypad but would be 0x37 in the main row, and minus is 0x6D or 0xBD. Home and Enter have one
    // code in both places. A shifted sign takes the code of the key it is typed with on a US
    // keyboard, so an exclamation mark gives 0x31, the 1 key, and a colon the same 0xBA as a
    // semicolon. Keys without a counterpart give 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41},
        {Qt::Key_Z, Qt::ShiftModifier, 0x5A},
        {Qt::Key_0, Qt::NoModifier, 0x30},
        {Qt::Key_9, Qt::NoModifier, 0x39},
        {Qt::Key_7, Qt::KeypadModifier, 0x67},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
        {Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
        {Qt::Key_Period, Qt::KeypadModifier, 0x6E},
        {Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
        {Qt::Key_Home, Qt::KeypadModifier, 0x24},
        {Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
        {Qt::Key_F1, Qt::NoModifier, 0x70},
        {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_F24, Qt::NoModifier, 0x87},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B},
        {Qt::Key_Return, Qt::NoModifier, 0x0D},
        {Qt::Key_Backspace, Qt::NoModifier, 0x08},
        {Qt::Key_Tab, Qt::NoModifier, 0x09},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0x09},
        {Qt::Key_Space, Qt::NoModifier, 0x20},
        {Qt::Key_Delete, Qt::NoModifier, 0x2E},
        {Qt::Key_Left, Qt::NoModifier, 0x25},
        {Qt::Key_Down, Qt::NoModifier, 0x28},
        {Qt::Key_PageUp, Qt::NoModifier, 0x21},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10},
        {Qt::Key_Control, Qt::ControlModifier, 0x11},
        {Qt::Key_Alt, Qt::AltModifier, 0x12},
        {Qt::Key_Semicolon, Qt::NoModifier, 0xBA},
        {Qt::Key_Colon, Qt::ShiftModifier, 0xBA},
        {Qt::Key_Minus, Qt::NoModifier, 0xBD},
        {Qt::Key_Underscore, Qt::ShiftModifier, 0xBD},
        {Qt::Key_Exclam, Qt::ShiftModifier, 0x31},
        {Qt::Key_ParenRight, Qt::ShiftModifier, 0x30},
        {Qt::Key_Apostrophe, Qt::NoModifier, 0xDE},
        {Qt::Key_Adiaeresis, Qt::NoModifier, 0},
        {Qt::Key_VolumeUp, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        // The event carries no text and no native key code, so KeyCode has only the Qt key and the
        // modifiers to go by.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(qgishost::KeyCode(event), c.code) << "Qt key 0x" << std::hex << c.key;
    }
}

// A tool that writes down every call it gets, as "Member(arguments)"; its members fail when told.
class RecordingTool final : public platform::ComObject<platform::ITool> {
public:
    std::vector<std::string> calls;
    // What every member returns. The call is written down before the answer is given, so a failing
    // call appears in the list as well.
    platform::HRESULT answer = platform::S_OK;

    platform::HRESULT Cursor(std::int32_t* value) override {
        *value = 0;
        return Note("Cursor()");
    }
    platform::HRESULT OnMouseDown(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override {
        return Note("OnMouseDown(" + List({button, shift, x, y}) + ")");
    }
    platform::HRESULT OnMouseMove(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override {
        return Note("OnMouseMove(" + List({button, shift, x, y}) + ")");
    }
    platform::HRESULT OnMouseUp(std::int32_t button, std::int32_t shift, std::int32_t x, std::int32_t y) override {
        return Note("OnMouseUp(" + List({button, shift, x, y}) + ")");
    }
    platform::HRESULT OnDblClick() override { return Note("OnDblClick()"); }
    platform::HRESULT OnKeyDown(std::int32_t key_code, std::int32_t shift) override {
        return Note("OnKeyDown(" + List({key_code, shift}) + ")");
    }
    platform::HRESULT OnKeyUp(std::int32_t key_code, std::int32_t shift) override {
        return Note("OnKeyUp(" + List({key_code, shift}) + ")");
    }
    platform::HRESULT OnContextMenu(std::int32_t x, std::int32_t y, bool* handled) override {
        *handled = false;
        return Note("OnContextMenu(" + List({x, y}) + ")");
    }
    platform::HRESULT Refresh(std::int32_t device_context) override {
        return Note("Refresh(" + List({device_context}) + ")");
    }
    platform::HRESULT Deactivate(bool* may_deactivate) override {
        *may_deactivate = false;  // QGIS changes tools all the same
        return Note("Deactivate()");
    }

private:
    platform::HRESULT Note(std::string call) {
        calls.push_back(std::move(call));
        return answer;
    }
    // Joins the values with commas and no spaces, as the expected texts are written: {1, 3, 10,
    // 20} gives "1,3,10,20". The separator depends on whether the text is still empty, which holds
    // only before the first value.
    static std::string List(std::initializer_list<std::int32_t> values) {
        std::string text;
        for (std::int32_t value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
        return text;
    }
};

// The button's tool on a canvas of 200 × 100 pixels, its action checked while it is the
// canvas's tool; events are sent to the canvas as the window system would.
class ButtonMapToolTest : public testing::Test {
protected:
    // The tool is made from the canvas and the recorder, so both members are declared before it.
    // The action is attached before the tool is set on the canvas, so that it is there to be
    // checked when the tool is activated. Activation asks for the cursor, so each test starts with
    // "Cursor()" already recorded.
    ButtonMapToolTest()
        : canvas_(qgis_test::Canvas(200, 100, QgsCoordinateReferenceSystem(QStringLiteral("EPSG:32631")),
                                    QgsRectangle(0, 0, 200, 100))),
          recording_(platform::MakeObject<RecordingTool>()),
          tool_(new qgishost::ButtonMapTool(canvas_.get(), recording_)) {
        action_.setCheckable(true);
        tool_->setAction(&action_);
        canvas_->setMapTool(tool_);
    }
    ~ButtonMapToolTest() override {
        // The tool is taken off the canvas before it is deleted, since the canvas outlives this
        // body and would otherwise still point to it.
        canvas_->unsetMapTool(tool_);
        delete tool_;
    }

    // As in Qt, button is the one that changed and held is the state after the event: a press
    // includes its own button in held, a release no longer does, and a move has no changed button.
    // The event goes to the viewport, where a scroll area gets its mouse events, and is handled
    // before sendEvent returns.
    void Mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers modifiers,
               QPoint at) {
        QMouseEvent event(type, at, canvas_->viewport()->mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(canvas_->viewport(), &event);
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, key, modifiers);
        // Keys go to the canvas itself, which has the focus role, not to its viewport.
        QApplication::sendEvent(canvas_.get(), &event);
    }
    // Hands over the calls recorded so far and empties the list, so each expectation covers only
    // what happened since the last one.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        calls.swap(recording_->calls);
        return calls;
    }

    std::unique_ptr<QgsMapCanvas> canvas_;
    platform::ComPtr<RecordingTool> recording_;
    QAction action_;
    qgishost::ButtonMapTool* tool_;
};

TEST_F(ButtonMapToolTest, ADragReachesTheToolInPixelsWithThePlatformsCodes) {
    EXPECT_THAT(Calls(), ElementsAre("Cursor()"));
    EXPECT_TRUE(action_.isChecked());
    // Shift 1 and Control 2 make the 3 in the expected calls.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {10, 20});
    // No button changes in a move, so the 1 expected for it comes from the buttons held.
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, {60, 45});
    // Nothing is held any more after the release, yet the tool must be told 1: here the code comes
    // from the button that changed.
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {61, 47});
    Mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, Qt::AltModifier, {70, 50});
    EXPECT_THAT(Calls(), ElementsAre("OnMouseDown(1,3,10,20)", "OnMouseMove(1,3,60,45)", "OnMouseUp(1,0,61,47)",
                                     "OnMouseMove(0,4,70,50)"));
}

// The right button drags like the left; after its release the tool is asked about its menu. The
// middle button pans the map in QGIS and never reaches a tool.
TEST_F(ButtonMapToolTest, TheRightButtonDragsAndAsksForTheContextMenu) {
    // Drops the "Cursor()" of the activation, so that the list below holds the mouse calls alone.
    static_cast<void>(Calls());
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, Qt::AltModifier, {5, 6});
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, Qt::AltModifier, {7, 8});
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, {9, 9});
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, {9, 9});
    // The menu is asked for at the release point (7, 8), not where the button went down, and only
    // after OnMouseUp. The middle button's press and release leave no entry.
    EXPECT_THAT(Calls(), ElementsAre("OnMouseDown(2,4,5,6)", "OnMouseUp(2,4,7,8)", "OnContextMenu(7,8)"));
}

TEST_F(ButtonMapToolTest, ADoubleClickComesAsDownUpDoubleClickUp) {
    static_cast<void>(Calls());
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {30, 30});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {30, 30});
    // Qt sends this event in place of the second press, so no second OnMouseDown is expected,
    // while the release after it still arrives.
    Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {30, 30});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {30, 30});
    EXPECT_THAT(Calls(),
                ElementsAre("OnMouseDown(1,0,30,30)", "OnMouseUp(1,0,30,30)", "OnDblClick()", "OnMouseUp(1,0,30,30)"));
}

TEST_F(ButtonMapToolTest, KeysReachTheToolAndTheCanvasStillHandlesThem) {
    static_cast<void>(Calls());
    Key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    Key(QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
    // Taken before the arrow key, to show below that the map has moved.
    const QgsPointXY centre = canvas_->center();
    Key(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    Key(QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier | Qt::ShiftModifier);
    // A is 65 with Control 2, and the right arrow is 39. The keypad's 4 is 100, where the 4 of the
    // main row would be 52, and its shift code is 1 because the keypad modifier does not count.
    EXPECT_THAT(Calls(), ElementsAre("OnKeyDown(65,2)", "OnKeyUp(65,2)", "OnKeyDown(39,0)", "OnKeyDown(100,1)"));
    EXPECT_GT(canvas_->center().x(), centre.x());  // the arrow key went on to pan the map
}

TEST_F(ButtonMapToolTest, RefreshFollowsEachRedrawOfTheCanvas) {
    static_cast<void>(Calls());
    // The spy is in place before the redraw starts, so the signal cannot be missed. The wait runs
    // the event loop, which the map's rendering needs in order to finish, for at most 10 seconds.
    QSignalSpy redrawn(canvas_.get(), &QgsMapCanvas::mapCanvasRefreshed);
    canvas_->refresh();
    ASSERT_TRUE(redrawn.wait(10000));
    EXPECT_THAT(Calls(), ElementsAre("Refresh(0)"));
}

TEST_F(ButtonMapToolTest, AnotherToolTakingOverDeactivatesAndUnchecksIt) {
    static_cast<void>(Calls());
    // A local tool, so the canvas must be given its old tool back before the test ends, as happens
    // below.
    QgsMapToolPan pan(canvas_.get());
    canvas_->setMapTool(&pan);
    EXPECT_THAT(Calls(), ElementsAre("Deactivate()"));
    EXPECT_FALSE(action_.isChecked());
    // The recorder answered that it may not be deactivated, and the change has gone through
    // regardless.
    EXPECT_EQ(canvas_->mapTool(), &pan);
    // These now go to the pan tool, so the recorder must stay empty.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {1, 1});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {1, 1});
    EXPECT_TRUE(Calls().empty());
    // Coming back is a full activation: the cursor is asked for again and the action is checked
    // again.
    canvas_->setMapTool(tool_);
    EXPECT_THAT(Calls(), ElementsAre("Cursor()"));
    EXPECT_TRUE(action_.isChecked());
}

TEST_F(ButtonMapToolTest, AFailedMemberIsToldInQgissMessageBar) {
    // The signal carries the text as its first argument and the message level as its second.
    QSignalSpy told(tool_, &QgsMapTool::messageEmitted);
    recording_->answer = platform::E_FAIL;
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {1, 1});
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.at(0).at(0).toString(),
              QStringLiteral("The Tallowmere tool's OnMouseDown failed (error 0x80004005)."));
    EXPECT_EQ(told.at(0).at(1).value<Qgis::MessageLevel>(), Qgis::MessageLevel::Warning);
    // Set back so that the calls made while the fixture takes the tool off the canvas do not fail
    // too.
    recording_->answer = platform::S_OK;
}

// While another export of the add-in holds the process's place (a Processing algorithm), a drag
// reaches none of the tool's members, whose release would show the export dialog.
TEST_F(ButtonMapToolTest, ADragWhileAnotherExportRunsIsRefusedWithANote) {
    static_cast<void>(Calls());
    QSignalSpy told(tool_, &QgsMapTool::messageEmitted);
    {
        // Holds the place until the end of the block. Held() is checked first, since without the
        // place the drag would be let through and the test would prove nothing.
        const host::ExportSlot other;
        ASSERT_TRUE(other.Held());
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {10, 20});
        Mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, Qt::NoModifier, {60, 45});
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {61, 47});
    }
    EXPECT_THAT(Calls(), ElementsAre());
    // Press, move and release were all refused, but the user is told once for the whole drag.
    ASSERT_EQ(told.count(), 1);
    EXPECT_TRUE(told.at(0).at(0).toString().contains(QLatin1String(host::ExportSlot::kBusy)));
    // With the place free again, a new press and release reach the tool, so the refusal does not
    // outlast the drag it was given for.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {10, 20});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, Qt::NoModifier, {61, 47});
    EXPECT_THAT(Calls(), ElementsAre("OnMouseDown(1,0,10,20)", "OnMouseUp(1,0,61,47)")) << "once it has ended";
}

}  // namespace
