/*
 * Tests the add-in's button through ICommand and ITool: its fixed properties, the events it
 * ignores, the click with and without a selected layer, and the errors it returns. A test picks
 * StartAddIn, or LoadAddIn when it calls OnCreate itself, then acts and looks into the recorder
 * behind Shown for message boxes and dialogs. Expected failures are HRESULTs, either the one
 * injected into a host call or one made by RuntimeFailure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "hosts/headless/faults/fault_injector.h"
#include "platform/carto/application.h"
#include "platform/com/com_object.h"
#include "tests/addin/add_in_fixture.h"

namespace addin_test {
namespace {

using platform::HRESULT;

// What the host sees of a failing call that carries a runtime error number.
constexpr HRESULT RuntimeFailure(std::uint32_t number) { return static_cast<HRESULT>(0x800A0000u | number); }

// A property of the command or the tool, read as text; the HRESULT goes into the text too.
struct PropertyCase {
    const char* name;
    std::function<std::string(platform::ICommand&, platform::ITool&)> read;
    std::string answer;
};

// Calls `member` with an empty value to fill and gives that value as text. Any result but S_OK
// puts "failed" and its number in front, so a failing getter cannot match an expected answer even
// if the value is right. A bool is written as a number: true gives "1".
template <class T, class Member>
std::string Read(Member member) {
    T value{};
    const HRESULT hr = member(&value);
    std::string text = hr == platform::S_OK ? "" : "failed " + std::to_string(hr) + ": ";
    // The choice has to be made at compile time, because std::to_string does not take a
    // std::string.
    if constexpr (std::is_same_v<T, std::string>) {
        return text + value;
    } else {
        return text + std::to_string(value);
    }
}

const std::vector<PropertyCase>& PropertyCases() {
    using platform::ICommand;
    using platform::ITool;
    // The table is built once and outlives the tests, so its functions take the command and the
    // tool as arguments and hold on to no add-in.
    static const std::vector<PropertyCase> cases = {
        {"Enabled", [](ICommand& c, ITool&) { return Read<bool>([&](bool* v) { return c.Enabled(v); }); }, "1"},
        {"Checked", [](ICommand& c, ITool&) { return Read<bool>([&](bool* v) { return c.Checked(v); }); }, "0"},
        {"Name", [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.Name(v); }); },
         "Tallow_Mere"},
        {"Caption", [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.Caption(v); }); },
         "Tallowmere"},
        {"Tooltip", [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.Tooltip(v); }); },
         "Convert arc grid to an Ascii file"},
        {"Message", [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.Message(v); }); },
         "Convert arc grid to an Ascii file"},
        {"HelpFile",
         [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.HelpFile(v); }); }, ""},
        {"HelpContextID",
         [](ICommand& c, ITool&) { return Read<std::int32_t>([&](std::int32_t* v) { return c.HelpContextID(v); }); },
         "0"},
        {"Bitmap", [](ICommand& c, ITool&) { return Read<std::int32_t>([&](std::int32_t* v) { return c.Bitmap(v); }); },
         "0"},
        {"Category",
         [](ICommand& c, ITool&) { return Read<std::string>([&](std::string* v) { return c.Category(v); }); },
         "Grid Conversion Tools"},
        {"Cursor", [](ICommand&, ITool& t) { return Read<std::int32_t>([&](std::int32_t* v) { return t.Cursor(v); }); },
         "0"},
        {"OnContextMenu",
         [](ICommand&, ITool& t) { return Read<bool>([&](bool* v) { return t.OnContextMenu(10, 20, v); }); }, "0"},
        {"Deactivate", [](ICommand&, ITool& t) { return Read<bool>([&](bool* v) { return t.Deactivate(v); }); }, "1"},
    };
    return cases;
}

using AddInCommandTest = AddInTest;

TEST_F(AddInCommandTest, PropertiesAreConstantsBeforeAndAfterOnCreateAndWhateverIsSelected) {
    auto check_all = [this](const char* when) {
        SCOPED_TRACE(when);
        for (const PropertyCase& c : PropertyCases()) {
            EXPECT_EQ(c.read(Command(), Tool()), c.answer) << c.name;
        }
    };
    // LoadAddIn leaves OnCreate out, which lets the first round read the properties before the
    // button knows its host.
    LoadAddIn();
    check_all("before OnCreate");
    ASSERT_EQ(Command().OnCreate(host_.App().Get()), platform::S_OK);
    check_all("after OnCreate, no layer selected");
    SelectSmallGrid();
    check_all("a raster layer selected");
    // No release follows this press, so the last round runs in the middle of the drag.
    ASSERT_EQ(Tool().OnMouseDown(1, 0, 10, 10), platform::S_OK);
    check_all("while a rubber band is dragged");
    // Neither the reads nor the press may have shown anything.
    EXPECT_TRUE(Shown().Order().empty());
}

TEST_F(AddInCommandTest, TheToolsKeyAndRefreshEventsDoNothing) {
    // With a layer selected, an event that wrongly acted as a click would have what it needs to
    // open the dialog, and the recorder would show it.
    SelectSmallGrid();
    StartAddIn();
    EXPECT_EQ(Tool().OnDblClick(), platform::S_OK);
    EXPECT_EQ(Tool().OnKeyDown(13, 0), platform::S_OK);
    EXPECT_EQ(Tool().OnKeyUp(27, 1), platform::S_OK);
    EXPECT_EQ(Tool().Refresh(0x2000), platform::S_OK);
    EXPECT_TRUE(Shown().Order().empty());
    EXPECT_FALSE(View().LastRubberBand().drawn);
}

TEST_F(AddInCommandTest, AClickWithNoLayerSelectedSaysSoAndOpensNoDialog) {
    // The map does hold a layer, so the message must come from the missing selection and not from
    // an empty map.
    host_.AddFeatureLayer("Roads");
    StartAddIn();
    EXPECT_EQ(Command().OnClick(), platform::S_OK);
    ASSERT_EQ(Shown().MessageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = Shown().MessageBoxes()[0];
    EXPECT_EQ(box.text, "Please select(highlight) a layer first!");
    EXPECT_EQ(box.title, "Tallowmere Tool");
    EXPECT_EQ(box.style, 64);
    EXPECT_TRUE(Shown().Showings().empty());
}

TEST_F(AddInCommandTest, AnyLayerSelectedOpensTheDialog) {
    // A feature layer is enough: the click asks only that something is selected, not that it is a
    // raster.
    host_.Map().SelectLayer(host_.AddFeatureLayer("Roads"));
    StartAddIn();
    EXPECT_EQ(Command().OnClick(), platform::S_OK);
    ASSERT_EQ(Shown().Showings().size(), 1u);
    EXPECT_EQ(Shown().Showings()[0].caption, "Tallowmere Conversion Tool");
    EXPECT_TRUE(Shown().MessageBoxes().empty());
}

// Every host call the click makes, with or without a layer selected, fails in turn: the click
// hands the call's HRESULT back to the host and shows nothing.
TEST_F(AddInCommandTest, AFailingHostCallInTheClickIsReturnedAndNothingIsShown) {
    // Started before any injector exists, so that the host calls of OnCreate are neither counted
    // nor made to fail.
    StartAddIn();
    for (const bool layer_selected : {false, true}) {
        SCOPED_TRACE(layer_selected ? "a layer selected" : "no layer selected");
        // The selection stays once it is made, which is why the round without a layer has to come
        // first.
        if (layer_selected) SelectSmallGrid();
        std::size_t calls = 0;
        {
            // This injector is given no call to fail and only counts those of a successful click.
            // Its block ends before the next injector is made, so the two never overlap.
            headless::FaultInjector counter;
            ASSERT_EQ(Command().OnClick(), platform::S_OK);
            calls = counter.CallCount();
        }
        // Without this check a count of zero would skip the loop below, and the test would pass
        // having tried nothing.
        ASSERT_GE(calls, 2u);
        for (std::size_t n = 1; n <= calls; ++n) {
            // The recorder keeps what earlier clicks showed, the counting click among them, so the
            // size is compared with the one just before this click instead of with zero.
            const std::size_t shown_before = Shown().Order().size();
            headless::FaultInjector faults;
            // Each call fails with a number of its own, the third with 0x80040203, so an error
            // left from another round cannot pass for this one.
            const HRESULT failure = static_cast<HRESULT>(0x80040200u + n);
            faults.FailCall(n, failure, "The map is being redrawn.");
            EXPECT_EQ(Command().OnClick(), failure) << "call " << n << ", " << faults.FailedCall();
            EXPECT_EQ(Shown().Order().size(), shown_before) << "call " << n << ", " << faults.FailedCall();
        }
    }
}

// An application whose document is not a map document.
class PlainDocument final : public platform::ComObject<platform::IDocument> {
public:
    platform::ComPtr<platform::IApplication> Parent() override { return nullptr; }
};

class PlainApplication final : public platform::ComObject<platform::IApplication> {
public:
    // The document is a valid object and not null, so the click gets as far as asking it for the
    // map document's interface.
    platform::ComPtr<platform::IDocument> Document() override { return platform::MakeObject<PlainDocument>(); }
    std::int32_t hWnd() override { return 0; }
};

TEST_F(AddInCommandTest, ADocumentThatIsNotAMapDocumentEndsTheClickWithTypeMismatch) {
    LoadAddIn();
    const auto app = platform::MakeObject<PlainApplication>();
    // This application is accepted as a hook; the trouble shows only when the click asks for its
    // document.
    ASSERT_EQ(Command().OnCreate(app.Get()), platform::S_OK);
    // The expected value is 0x800A0000 with 13 in the low bits, 0x800A000D.
    EXPECT_EQ(Command().OnClick(), RuntimeFailure(13));
    EXPECT_TRUE(Shown().Order().empty());
}

TEST_F(AddInCommandTest, AHookThatIsNotAnApplicationIsRefused) {
    LoadAddIn();
    // The hook is a real object of the host, only of the wrong kind, so the refusal depends on its
    // type and not on a null pointer.
    platform::IUnknown* document = static_cast<platform::IMxDocument*>(&host_.Map());
    EXPECT_EQ(Command().OnCreate(document), RuntimeFailure(13));
    EXPECT_TRUE(Shown().Order().empty());
}

}  // namespace
}  // namespace addin_test
