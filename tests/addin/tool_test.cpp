#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "hosts/headless/faults/fault_injector.h"
#include "platform/runtime/user_locale.h"
#include "tests/addin/add_in_fixture.h"

namespace addin_test {
namespace {

using headless::ShownForm;
using host::ViewGeometry;

// None of these texts is a number, so finding them in the boxes after a release proves that no
// coordinate was written. The order is that of the boxes: Xmin, Xmax, Ymin, Ymax.
const std::vector<std::string> kMarkers = {"marker 1", "marker 2", "marker 3", "marker 4"};

// The quarter-metre view: pixel (49, 111) is (500012.25, 6000002.25), pixel (111, 47) is
// (500027.75, 6000018.25).
const Pixel kLowerLeft{49, 111};
const Pixel kUpperRight{111, 47};
// At 0.25 units a pixel, columns 49 to 111 span 62 * 0.25 = 15.5 units and rows 47 to 111 span 64
// * 0.25 = 16. Rows count downwards while map y grows upwards, so row 111 gives the least y.
const std::vector<std::string> kDragged = {"500012.25", "500027.75", "6000002.25", "6000018.25"};

class AddInToolTest : public SmallGridAddInTest {
protected:
    // The road to the tool: the button's click shows the dialog, where "Subset" is chosen, the
    // boxes get `texts` and Interactive hides the dialog again.
    void ClickAndGoInteractive(const std::vector<std::string>& texts) {
        // Queued before OnClick, which returns only once the script has hidden the dialog. The
        // texts are captured by value, so the stored script doesn't depend on the caller's vector.
        host_.User().WhenShown([texts](ShownForm& dialog) {
            EXPECT_TRUE(dialog.Choose("optExportType", 2));
            const char* boxes[] = {"txtXmin", "txtXmax", "txtYmin", "txtYmax"};
            for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(dialog.Type(boxes[i], texts[i]));
            EXPECT_TRUE(dialog.Click("cmdInteractive"));
            EXPECT_FALSE(dialog.Form().IsShown());
        });
        ASSERT_EQ(Command().OnClick(), platform::S_OK);
        // A showing without a script is closed by the headless user, which would leave the boxes
        // unfilled; this stops at once in that case. An ASSERT here leaves only the helper, not
        // the test that called it.
        ASSERT_FALSE(Shown().Showings().back().unscripted);
    }

    // The next showing of the dialog is left with Cancel.
    void CancelNextShowing() {
        host_.User().WhenShown([](ShownForm& dialog) { EXPECT_TRUE(dialog.Click("cmdCancel")); });
    }

    std::size_t Showings() const { return Shown().Showings().size(); }
};

TEST_F(AddInToolTest, ADragAfterInteractiveFillsTheBoxesAndShowsTheDialogAgain) {
    ClickAndGoInteractive(kMarkers);
    ASSERT_EQ(Showings(), 1u);

    EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
    EXPECT_EQ(Move({80, 80}), platform::S_OK);
    EXPECT_TRUE(View().LastRubberBand().drawn);
    EXPECT_EQ(Move(kUpperRight), platform::S_OK);
    const host::RubberBand band = View().LastRubberBand();
    EXPECT_DOUBLE_EQ(band.x1, 500012.25);
    EXPECT_DOUBLE_EQ(band.y1, 6000002.25);
    EXPECT_DOUBLE_EQ(band.x2, 500027.75);
    EXPECT_DOUBLE_EQ(band.y2, 6000018.25);
    EXPECT_EQ(Showings(), 1u);

    // Set inside the script, so the test can tell that the checks in it really ran, and ran before
    // Release returned.
    bool shown_while_released = false;
    host_.User().WhenShown([&](ShownForm& dialog) {
        shown_while_released = true;
        EXPECT_EQ(ExtentBoxes(dialog.Snapshot()), kDragged);
        EXPECT_TRUE(dialog.Snapshot().Control("optExportType", 2).value);
        EXPECT_TRUE(dialog.Snapshot().Control("txtXmin").enabled);
        EXPECT_TRUE(dialog.Click("cmdCancel"));
    });
    // The release is far from the last move, yet the boxes hold the corner at (111, 47): the
    // rectangle comes from the last move, not from the pixel of the release.
    EXPECT_EQ(Release({5, 5}), platform::S_OK);
    EXPECT_TRUE(shown_while_released);
    EXPECT_EQ(Showings(), 2u);
    EXPECT_FALSE(View().LastRubberBand().drawn);
    EXPECT_TRUE(Shown().MessageBoxes().empty());
}

// Whichever corner the drag starts from, the boxes get the rectangle's least and greatest
// coordinates; every mouse button and shift state drags alike.
TEST_F(AddInToolTest, AnyDirectionButtonAndShiftGiveTheSameBoxes) {
    struct DragCase {
        const char* what;
        Pixel from, to;
        std::int32_t button, shift;
    };
    // Every pair of pixels is a diagonal of the same rectangle, columns 49 and 111 by rows 47 and
    // 111, so all cases expect kDragged. Shift states add up as bits: control and alt together are
    // 2 + 4 = 6.
    const std::vector<DragCase> cases = {
        {"up and right, left button", kLowerLeft, kUpperRight, 1, 0},
        {"down and left, left button", kUpperRight, kLowerLeft, 1, 0},
        {"down and right, right button", {49, 47}, {111, 111}, 2, 0},
        {"up and left, middle button", {111, 111}, {49, 47}, 4, 0},
        {"with shift", kLowerLeft, kUpperRight, 1, 1},
        {"right button with control and alt", kLowerLeft, kUpperRight, 2, 6},
        {"no button reported", kLowerLeft, kUpperRight, 0, 0},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.what);
        CancelNextShowing();
        EXPECT_EQ(Press(c.from, c.button, c.shift), platform::S_OK);
        EXPECT_EQ(Move(c.to, c.button, c.shift), platform::S_OK);
        EXPECT_EQ(Release(c.to, c.button, c.shift), platform::S_OK);
        EXPECT_EQ(ExtentBoxes(LastShowing()), kDragged);
    }
    // The button is never clicked in this test, so the count is of releases alone: one showing for
    // each, and a drag works without an earlier visit to the dialog.
    EXPECT_EQ(Showings(), cases.size());
}

// A rectangle is written only when it has an area and is more than a millionth of the view in
// both directions; otherwise the boxes keep their texts, and the dialog is shown all the same.
// Changing the view between the drag and the release (as a zoom would) gives rectangles of any
// size against the view.
TEST_F(AddInToolTest, OnlyARectangleLargeEnoughIsWritten) {
    const ViewGeometry unit_view{1000, 1000, 0.0, 0.0, 1000.0, 1000.0};  // one map unit per pixel
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct SizeCase {
        const char* what;
        ViewGeometry drag_view;
        Pixel from, to;
        std::function<void(host::ActiveView&)> before_release;
        std::vector<std::string> boxes;
    };
    // The geometry is copied into the returned function, which runs long after this call has
    // ended.
    const auto view_at_release = [](ViewGeometry geometry) {
        return [geometry](host::ActiveView& view) { view.SetGeometry(geometry); };
    };
    const auto unchanged = [](host::ActiveView&) {};
    // In unit_view x equals the column and y is 1000 minus the row, so pixels (100, 200) and (101,
    // 201) give x 100 to 101 and y 799 to 800.
    const std::vector<std::string> unit_square = {"100", "101", "799", "800"};
    // The limit is strict and holds for each direction by itself. The one-unit square is written
    // against a view 999999 units wide and high, as 1 > 0.999999, but not once either side is
    // 1000000, as 1 > 1 fails. The square keeps its map coordinates when the view changes under
    // it. In the last case the view is sound again at the release, so it is the rectangle's own
    // NaN width that fails the comparison.
    const std::vector<SizeCase> cases = {
        {"an ordinary drag", QuarterMetreView(), kLowerLeft, kUpperRight, unchanged, kDragged},
        {"a click without a drag", unit_view, {100, 200}, {100, 200}, unchanged, kMarkers},
        {"a horizontal line", unit_view, {100, 200}, {300, 200}, unchanged, kMarkers},
        {"a vertical line", unit_view, {100, 200}, {100, 400}, unchanged, kMarkers},
        {"one pixel of a view just over a million units wide and high",
         unit_view,
         {100, 200},
         {101, 201},
         view_at_release({1000, 1000, 0.0, 0.0, 999999.0, 999999.0}),
         unit_square},
        {"as wide as a millionth of the view",
         unit_view,
         {100, 200},
         {101, 201},
         view_at_release({1000, 1000, 0.0, 0.0, 1000000.0, 999999.0}),
         kMarkers},
        {"as high as a millionth of the view",
         unit_view,
         {100, 200},
         {101, 201},
         view_at_release({1000, 1000, 0.0, 0.0, 999999.0, 1000000.0}),
         kMarkers},
        {"less than a millionth of the view",
         unit_view,
         {100, 200},
         {101, 201},
         view_at_release({1000, 1000, 0.0, 0.0, 2000000.0, 2000000.0}),
         kMarkers},
        {"a view with an empty extent",
         unit_view,
         {100, 200},
         {300, 400},
         [](host::ActiveView& view) { view.SetEmpty(true); },
         kMarkers},
        {"a rectangle of undefined width",
         {1000, 1000, nan, 0.0, 1000.0, 1000.0},
         {100, 200},
         {300, 400},
         view_at_release(unit_view),
         kMarkers},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        View().SetGeometry(c.drag_view);
        // Undoes the empty extent an earlier case set, which would otherwise keep every later
        // rectangle from being written.
        View().SetEmpty(false);
        ClickAndGoInteractive(kMarkers);
        // Counted after the button's own showing, so that the difference below is the release's
        // alone.
        const std::size_t before = Showings();
        EXPECT_EQ(Press(c.from), platform::S_OK);
        if (c.to.x != c.from.x || c.to.y != c.from.y) {
            EXPECT_EQ(Move(c.to), platform::S_OK);
        }
        c.before_release(View());
        CancelNextShowing();
        EXPECT_EQ(Release(c.to), platform::S_OK);
        ASSERT_EQ(Showings(), before + 1);
        EXPECT_EQ(ExtentBoxes(LastShowing()), c.boxes);
    }
    EXPECT_TRUE(Shown().MessageBoxes().empty());
}

// With no layer, or a layer that is not a raster layer, selected, a release does nothing at all:
// the rubber band goes on following the mouse until a release while a raster layer is selected.
TEST_F(AddInToolTest, AReleaseWithoutARasterLayerLeavesTheRubberBandAlive) {
    const std::size_t roads = host_.AddFeatureLayer("Roads");
    const std::size_t depth = 0;
    for (const bool feature_layer : {false, true}) {
        SCOPED_TRACE(feature_layer ? "a feature layer selected" : "no layer selected");
        EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
        EXPECT_EQ(Move({80, 80}), platform::S_OK);
        if (feature_layer) {
            host_.Map().SelectLayer(roads);
        } else {
            host_.Map().SelectNoLayer();
        }
        const std::size_t shown_before = Shown().Order().size();
        EXPECT_EQ(Release({80, 80}), platform::S_OK);
        EXPECT_EQ(Shown().Order().size(), shown_before);

        // The band still follows the mouse after the ignored release, so that release neither
        // stopped nor dropped it.
        EXPECT_EQ(Move(kUpperRight), platform::S_OK);
        EXPECT_TRUE(View().LastRubberBand().drawn);
        EXPECT_DOUBLE_EQ(View().LastRubberBand().x2, 500027.75);

        // Lets the next release finish this drag, and lets the next pass press with the raster
        // layer selected.
        host_.Map().SelectLayer(depth);
        CancelNextShowing();
        EXPECT_EQ(Release(kUpperRight), platform::S_OK);
        ASSERT_EQ(Shown().Order().size(), shown_before + 1);
        EXPECT_EQ(ExtentBoxes(LastShowing()), kDragged);
    }
}

// A release makes its host calls in this order: the selected layer, the rubber band stopped, the
// rectangle's size, the view's visible extent (first asked whether it is empty, since an empty
// one has no size to measure against), then the rectangle's corners for the boxes, before the
// dialog is shown. Against an empty visible extent the rectangle is not written. The headless
// host's own calls are among them: it erases the rubber band and builds each envelope it hands out.
TEST_F(AddInToolTest, AReleaseMakesItsHostCallsInOrder) {
    const std::vector<std::string> up_to_the_view = {
        "IApplication.Document",     "IMxDocument.SelectedLayer",
        "INewEnvelopeFeedback.Stop", "IScreenDisplay.EraseRubberBand",
        "IEnvelope.PutCoords",  // the host's, in Stop
        "IMxDocument.ActiveView",    "IEnvelope.Width",
        "IEnvelope.Height",          "IActiveView.Extent",
    };
    std::vector<std::string> in_a_view = up_to_the_view;
    for (const char* call : {"IEnvelope.PutCoords",  // the host's, in Extent
                             "IGeometry.IsEmpty", "IEnvelope.Width", "IEnvelope.Height", "IEnvelope.XMin",
                             "IEnvelope.XMax", "IEnvelope.YMin", "IEnvelope.YMax"}) {
        in_a_view.push_back(call);
    }
    std::vector<std::string> in_an_empty_view = up_to_the_view;
    in_an_empty_view.push_back("IGeometry.IsEmpty");

    for (const bool empty_view : {false, true}) {
        SCOPED_TRACE(empty_view ? "an empty visible extent" : "the quarter-metre view");
        CancelNextShowing();
        EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
        EXPECT_EQ(Move(kUpperRight), platform::S_OK);
        View().SetEmpty(empty_view);
        headless::FaultInjector calls;  // fails none; it keeps the names of the calls
        EXPECT_EQ(Release(kUpperRight), platform::S_OK);
        EXPECT_EQ(calls.Calls(), empty_view ? in_an_empty_view : in_a_view);
        // The dialog, unloaded by each Cancel, shows its boxes empty unless the release wrote them.
        EXPECT_EQ(ExtentBoxes(LastShowing()), empty_view ? std::vector<std::string>(4) : kDragged);
        View().SetEmpty(false);
    }
}

TEST_F(AddInToolTest, AReleaseWithoutAPressDoesNothing) {
    EXPECT_EQ(Release(kUpperRight), platform::S_OK);
    EXPECT_EQ(Move(kUpperRight), platform::S_OK);
    EXPECT_EQ(Release(kUpperRight), platform::S_OK);
    EXPECT_TRUE(Shown().Order().empty());
    EXPECT_FALSE(View().LastRubberBand().drawn);
}

// The showing a release opened ends the rubber band, whether the dialog is cancelled, hidden by
// Interactive or closed: the next release does nothing, and the next press starts afresh.
TEST_F(AddInToolTest, TheRubberBandEndsWithTheShowingOfItsRelease) {
    const std::vector<std::pair<const char*, headless::ScriptedUser::Script>> ends = {
        {"Cancel", [](ShownForm& d) { EXPECT_TRUE(d.Click("cmdCancel")); }},
        {"Interactive",
         [](ShownForm& d) {
             EXPECT_TRUE(d.Choose("optExportType", 2));
             EXPECT_TRUE(d.Click("cmdInteractive"));
         }},
        {"the close box", [](ShownForm& d) { EXPECT_TRUE(d.PressCloseBox()); }},
    };
    for (const auto& [what, end] : ends) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Press({10, 10}), platform::S_OK);
        EXPECT_EQ(Move({20, 20}), platform::S_OK);
        host_.User().WhenShown(end);
        EXPECT_EQ(Release({20, 20}), platform::S_OK);
        // Taken after the first release, whose showing counts; the second release must add none.
        const std::size_t shown = Showings();
        EXPECT_EQ(Release({20, 20}), platform::S_OK);
        EXPECT_EQ(Move({30, 30}), platform::S_OK);
        EXPECT_EQ(Showings(), shown);
        EXPECT_FALSE(View().LastRubberBand().drawn);
    }
    EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
    EXPECT_EQ(Move(kUpperRight), platform::S_OK);
    CancelNextShowing();
    EXPECT_EQ(Release(kUpperRight), platform::S_OK);
    EXPECT_EQ(ExtentBoxes(LastShowing()), kDragged);
}

TEST_F(AddInToolTest, TheBoxesFollowTheUsersDecimalSeparator) {
    platform::UserLocale locale;
    locale.decimal_separator = ",";
    platform::SetUserLocale(locale);  // the host puts its own settings back when it goes
    EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
    EXPECT_EQ(Move(kUpperRight), platform::S_OK);
    CancelNextShowing();
    EXPECT_EQ(Release(kUpperRight), platform::S_OK);
    EXPECT_EQ(ExtentBoxes(LastShowing()),
              (std::vector<std::string>{"500012,25", "500027,75", "6000002,25", "6000018,25"}));
}

TEST_F(AddInToolTest, APressWhileDraggingStartsANewRubberBand) {
    EXPECT_EQ(Press({1, 1}), platform::S_OK);
    EXPECT_EQ(Move({190, 110}), platform::S_OK);
    EXPECT_EQ(Press(kLowerLeft), platform::S_OK);
    // Both x values equal the new anchor: the second press starts a band of no size there, and
    // nothing of the drag from (1, 1) is carried over.
    EXPECT_DOUBLE_EQ(View().LastRubberBand().x1, 500012.25);
    EXPECT_DOUBLE_EQ(View().LastRubberBand().x2, 500012.25);
    EXPECT_EQ(Move(kUpperRight), platform::S_OK);
    CancelNextShowing();
    EXPECT_EQ(Release(kUpperRight), platform::S_OK);
    EXPECT_EQ(ExtentBoxes(LastShowing()), kDragged);
}

}  // namespace
}  // namespace addin_test
