/*
 * Drives platform::MsgBox against the headless forms backend and checks both the answer returned
 * and the record left behind. Constructing a HeadlessForms is enough for MsgBox to reach it;
 * User() scripts answers and clicks beforehand, and Recorder() is read afterwards. Failing calls
 * go through support::RaisedError, which yields the ComError as an optional. The last test
 * constructs no backend and expects an error instead of a box.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "platform/forms/msg_box.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

struct MsgBoxCase {
    const char* what;
    std::int32_t style;
    std::optional<std::string> title;
    // When empty, nothing is scripted and the backend picks the answer itself: OK for styles 0 and
    // 48, Yes for style 36.
    std::optional<platform::MsgBoxResult> scripted;
    platform::MsgBoxResult answer;
};

TEST(MsgBoxTest, IsRecordedWithItsTextTitleAndStyleAndAnswered) {
    const std::vector<MsgBoxCase> cases = {
        {"plain, no title, unscripted", 0, std::nullopt, std::nullopt, platform::kMsgBoxOk},
        {"exclamation, empty title", 48, "", std::nullopt, platform::kMsgBoxOk},
        {"information with a title", 64, "About", platform::kMsgBoxOk, platform::kMsgBoxOk},
        {"yes/no answered no", 4, "Ask", platform::kMsgBoxNo, platform::kMsgBoxNo},
        {"question yes/no, unscripted", 36, std::nullopt, std::nullopt, platform::kMsgBoxYes},
    };
    for (const MsgBoxCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh backend for each case keeps earlier boxes out of the record, so exactly one is
        // expected below.
        headless::HeadlessForms forms;
        if (c.scripted) forms.User().AnswerMessageBox(*c.scripted);
        EXPECT_EQ(platform::MsgBox("Line one\r\nLine two", c.style, c.title), c.answer);
        const std::vector<headless::MessageBoxRecord>& boxes = forms.Recorder().MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Line one\r\nLine two");
        // Both sides are optionals, so a missing title and an empty one count as different.
        EXPECT_EQ(boxes[0].title, c.title);
        EXPECT_EQ(boxes[0].style, c.style);
        EXPECT_EQ(boxes[0].answer, c.answer);
    }
}

TEST(MsgBoxTest, AStyleItCannotShowRaises5AndShowsNothing) {
    headless::HeadlessForms forms;
    for (const std::int32_t style : {1, 3, 16, 80, 256, 4096}) {
        SCOPED_TRACE(style);
        const std::optional<platform::ComError> error = support::RaisedError([&] { platform::MsgBox("text", style); });
        ASSERT_TRUE(error) << "no error raised";
        EXPECT_EQ(error->Number(), platform::kInvalidProcedureCall);
    }
    // One check after the loop covers all six styles, because the same recorder was in place for
    // every call.
    EXPECT_TRUE(forms.Recorder().Order().empty());
}

TEST(MsgBoxTest, ABoxShownDuringAShowingIsRecordedAfterIt) {
    headless::HeadlessForms forms;
    forms_test::TestForm form;
    form.action = [] { platform::MsgBox("from a handler", platform::kMsgBoxExclamation); };
    // Registered before ShowModal, because the clicks have to happen while that call is still
    // running.
    forms.User().WhenShown([](headless::ShownForm& shown) {
        shown.Click("cmdAction");
        shown.Click("cmdHide");
    });
    form.ShowModal();
    // The number in an entry counts within its own kind, so the first showing and the first box
    // are both 0.
    EXPECT_EQ(forms.Recorder().Order(), (std::vector<headless::ShownEntry>{{headless::ShownKind::Showing, 0},
                                                                           {headless::ShownKind::MessageBox, 0}}));
    EXPECT_EQ(forms.Recorder().MessageBoxes().at(0).text, "from a handler");
}

TEST(MsgBoxTest, WithoutABackendFailsClearly) {
    const std::optional<platform::ComError> error = support::RaisedError([&] { platform::MsgBox("nobody to see it"); });
    ASSERT_TRUE(error) << "no error raised";
    EXPECT_EQ(error->Number(), platform::E_FAIL);
    EXPECT_NE(error->Description().find("No forms backend is installed"), std::string::npos);
}

}  // namespace
