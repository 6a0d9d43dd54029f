#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/faults/fault_injector.h"
#include "tests/addin/add_in_fixture.h"

namespace addin_test {
namespace {

using platform::HRESULT;

const Pixel kLowerLeft{49, 111};
const Pixel kUpperRight{111, 47};
const HRESULT kFailure = static_cast<HRESULT>(0x80040301u);
const std::string kDescription = "The view is being redrawn.";

// The names of the host calls an action makes, in order.
std::vector<std::string> CallsOf(const std::function<void()>& action) {
    const headless::FaultInjector counter;
    action();
    return counter.Calls();
}

void ExpectToolErrorReport(const headless::MessageBoxRecord& box) {
    EXPECT_EQ(box.text, "An error has occured within the Export Tool.\r\rError Details : " + kDescription);
    EXPECT_EQ(box.title, "Error");
    EXPECT_EQ(box.style, 48);
}

// Each host call a mouse event makes is failed in turn. No showing is scripted: the headless user
// closes whatever dialog a release shows.
class AddInToolFailuresTest : public SmallGridAddInTest {
protected:
    // Runs `event` with its host call `n` failing; gives what the event returned.
    HRESULT WithCallFailing(std::size_t n, const std::string& expected_call, const std::function<HRESULT()>& event) {
        headless::FaultInjector faults;
        faults.FailCall(n, kFailure, kDescription);
        const HRESULT result = event();
        EXPECT_EQ(faults.FailedCall(), expected_call);
        return result;
    }
};

// A failing press is reported and returns success. Once made, the new rubber band stays, though
// it may not have started: a release shows the dialog, with no rectangle to write. When the
// rubber band itself could not be made, a release has nothing to stop and shows nothing.
TEST_F(AddInToolFailuresTest, AFailingCallInAPressIsReported) {
    const auto calls = CallsOf([this] { EXPECT_EQ(Press(kLowerLeft), platform::S_OK); });
    ASSERT_FALSE(calls.empty());
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        SCOPED_TRACE(calls[n - 1]);
        const std::size_t boxes = Shown().MessageBoxes().size();
        EXPECT_EQ(WithCallFailing(n, calls[n - 1], [this] { return Press(kLowerLeft); }), platform::S_OK);
        ASSERT_EQ(Shown().MessageBoxes().size(), boxes + 1);
        ExpectToolErrorReport(Shown().MessageBoxes().back());

        const std::size_t showings = Shown().Showings().size();
        EXPECT_EQ(Release(kUpperRight), platform::S_OK);
        if (calls[n - 1] == "IClassFactory.CreateInstance") {
            EXPECT_EQ(Shown().Showings().size(), showings);
            continue;
        }
        ASSERT_EQ(Shown().Showings().size(), showings + 1);
        EXPECT_EQ(ExtentBoxes(LastShowing()), std::vector<std::string>(4, ""));
    }
}

TEST_F(AddInToolFailuresTest, AFailingCallInAMoveIsReportedAndTheCornerStays) {
    ASSERT_EQ(Press(kLowerLeft), platform::S_OK);
    const auto calls = CallsOf([this] { EXPECT_EQ(Move({80, 80}), platform::S_OK); });
    ASSERT_FALSE(calls.empty());
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        SCOPED_TRACE(calls[n - 1]);
        const host::RubberBand before = View().LastRubberBand();
        const std::size_t boxes = Shown().MessageBoxes().size();
        EXPECT_EQ(WithCallFailing(n, calls[n - 1], [this] { return Move(kUpperRight); }), platform::S_OK);
        ASSERT_EQ(Shown().MessageBoxes().size(), boxes + 1);
        ExpectToolErrorReport(Shown().MessageBoxes().back());
        EXPECT_EQ(View().LastRubberBand().x2, before.x2);
        EXPECT_EQ(View().LastRubberBand().y2, before.y2);
    }
}

// Reading the document and its selected layer are not reported: the release hands the failure to
// the host and the rubber band lives on. Every later failure is reported, the release returns
// success and the rubber band is gone.
TEST_F(AddInToolFailuresTest, AFailingCallInAReleaseIsReportedOnceTheRubberBandIsStopped) {
    ASSERT_EQ(Press(kLowerLeft), platform::S_OK);
    ASSERT_EQ(Move(kUpperRight), platform::S_OK);
    const auto calls = CallsOf([this] { EXPECT_EQ(Release(kUpperRight), platform::S_OK); });
    const auto stop = std::find(calls.begin(), calls.end(), "INewEnvelopeFeedback.Stop");
    ASSERT_NE(stop, calls.end());
    const auto unreported = static_cast<std::size_t>(stop - calls.begin());
    EXPECT_EQ(unreported, 2u) << "the document and the selected layer are read before the stop";

    for (std::size_t n = 1; n <= calls.size(); ++n) {
        SCOPED_TRACE(calls[n - 1]);
        ASSERT_EQ(Press(kLowerLeft), platform::S_OK);
        ASSERT_EQ(Move({80, 80}), platform::S_OK);
        const std::size_t boxes = Shown().MessageBoxes().size();
        const std::size_t showings = Shown().Showings().size();
        const HRESULT result = WithCallFailing(n, calls[n - 1], [this] { return Release(kUpperRight); });
        if (n <= unreported) {
            EXPECT_EQ(result, kFailure);
            EXPECT_EQ(Shown().MessageBoxes().size(), boxes);
            EXPECT_EQ(Shown().Showings().size(), showings);
            EXPECT_EQ(Move(kUpperRight), platform::S_OK);
            EXPECT_DOUBLE_EQ(View().LastRubberBand().x2, 500027.75);
            EXPECT_EQ(Release(kUpperRight), platform::S_OK);
            EXPECT_EQ(Shown().Showings().size(), showings + 1);
        } else {
            EXPECT_EQ(result, platform::S_OK);
            ASSERT_EQ(Shown().MessageBoxes().size(), boxes + 1);
            ExpectToolErrorReport(Shown().MessageBoxes().back());
            EXPECT_EQ(Shown().Showings().size(), showings);
            const host::RubberBand before = View().LastRubberBand();
            EXPECT_EQ(Move(kUpperRight), platform::S_OK);
            EXPECT_EQ(View().LastRubberBand().x2, before.x2);
            EXPECT_EQ(Release(kUpperRight), platform::S_OK);
            EXPECT_EQ(Shown().Showings().size(), showings);
        }
    }
}

}  // namespace
}  // namespace addin_test
