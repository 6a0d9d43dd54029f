/*
 * Checks how option button arrays and combo boxes keep their state when code, not a user, changes
 * them. Both fixtures build a headless backend and a TestForm for each test, then act on the
 * form's controls and read them back. The option tests also follow choice_clicks, the list of
 * element indexes the form gathers from clicks, to see which changes raise one. The combo tests
 * watch text, chosen index and list together, since a change to one may or may not move the
 * others.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/headless/forms/headless_forms.h"
#include "platform/com/com_error.h"
#include "tests/platform/forms/test_form.h"
#include "tests/support/raised_error.h"

namespace {

using forms_test::TestForm;

class OptionArrayTest : public ::testing::Test {
protected:
    // The option elements are numbered from 1, so position 0 of the result is element 1.
    std::vector<bool> Values() { return {form_.optChoice(1).Value(), form_.optChoice(2).Value()}; }

    // Declared before form_, so the backend exists before the form is built and outlives it.
    headless::HeadlessForms forms_;
    TestForm form_;
};

TEST_F(OptionArrayTest, ChoosingAnElementClearsTheOthersAndClicksWithItsIndex) {
    EXPECT_EQ(Values(), (std::vector<bool>{false, false}));

    form_.optChoice(2).PutValue(true);
    EXPECT_EQ(Values(), (std::vector<bool>{false, true}));
    EXPECT_EQ(form_.choice_clicks, std::vector<std::int16_t>{2});

    form_.optChoice(1).PutValue(true);
    EXPECT_EQ(Values(), (std::vector<bool>{true, false}));
    // The list only grows: choosing 2 and then 1 gives {2, 1}, and the clearing of element 2 in
    // between adds no entry.
    EXPECT_EQ(form_.choice_clicks, (std::vector<std::int16_t>{2, 1}));
}

TEST_F(OptionArrayTest, ChoosingTheChosenElementAgainRaisesNoClick) {
    form_.optChoice(1).PutValue(true);
    form_.optChoice(1).PutValue(true);
    EXPECT_EQ(form_.choice_clicks, std::vector<std::int16_t>{1});
}

TEST_F(OptionArrayTest, ClearingAnElementRaisesNoClickAndChoosesNoOther) {
    form_.optChoice(1).PutValue(true);
    form_.optChoice(1).PutValue(false);
    EXPECT_EQ(Values(), (std::vector<bool>{false, false}));
    EXPECT_EQ(form_.choice_clicks, std::vector<std::int16_t>{1});
}

TEST_F(OptionArrayTest, TheClickSeesTheOtherElementsAlreadyCleared) {
    form_.optChoice(1).PutValue(true);
    std::vector<bool> seen;
    // Values() is read inside the handler. If the old choice were cleared only after the click,
    // seen would be {true, true}.
    form_.optChoice.OnClick([&](std::int16_t) { seen = Values(); });
    form_.optChoice(2).PutValue(true);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class ComboBoxTest : public ::testing::Test {
protected:
    platform::ComboBox& Combo() { return *form_.comboKind; }

    headless::HeadlessForms forms_;
    TestForm form_;  // its combo: text "first", list "first", "second", nothing chosen
};

TEST_F(ComboBoxTest, TypingChangesTheTextAlone) {
    Combo().PutListIndex(1);
    // "typed" matches no list item, yet item 1 stays chosen, so Text() and List(ListIndex()) may
    // disagree.
    Combo().PutText("typed");
    EXPECT_EQ(Combo().Text(), "typed");
    EXPECT_EQ(Combo().ListIndex(), 1);
    EXPECT_EQ(Combo().ListCount(), 2);
}

TEST_F(ComboBoxTest, ChoosingAnItemPutsItsTextAndChoosingNoneEmptiesIt) {
    EXPECT_EQ(Combo().ListIndex(), -1);
    Combo().PutListIndex(1);
    EXPECT_EQ(Combo().Text(), "second");
    EXPECT_EQ(Combo().ListIndex(), 1);
    Combo().PutListIndex(-1);
    EXPECT_EQ(Combo().Text(), "");
    EXPECT_EQ(Combo().ListIndex(), -1);
}

TEST_F(ComboBoxTest, AddingAnItemKeepsTheTextAndTheChoice) {
    Combo().PutListIndex(0);
    Combo().AddItem("third");
    EXPECT_EQ(Combo().Text(), "first");
    EXPECT_EQ(Combo().ListIndex(), 0);
    EXPECT_EQ(Combo().ListCount(), 3);
    // The new item goes to the end, at index 2, which is why the choice at index 0 needs no shift.
    EXPECT_EQ(Combo().List(2), "third");
}

TEST_F(ComboBoxTest, IndexesOutsideTheListRaiseTheRuntimesErrors) {
    // With two items, 2 is the first index past the end. ListIndex accepts -1 as "nothing chosen",
    // so its first bad value below is -2, while List already refuses -1.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"ListIndex 2", [&] { Combo().PutListIndex(2); }},
        {"ListIndex -2", [&] { Combo().PutListIndex(-2); }},
        {"List(2)", [&] { (void)Combo().List(2); }},
        {"List(-1)", [&] { (void)Combo().List(-1); }},
    };
    // Runs parallel to calls: a bad index raises 380 when put as the choice and 381 when used to
    // read an item.
    const std::vector<std::int32_t> expected = {380, 380, 381, 381};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(calls[i].first);
        EXPECT_EQ(support::RaisedErrorNumber(calls[i].second), expected[i]);
        // A refused call must leave the combo as it was, so each later case still starts from the
        // same state.
        EXPECT_EQ(Combo().Text(), "first");
        EXPECT_EQ(Combo().ListIndex(), -1);
    }
}

}  // namespace
