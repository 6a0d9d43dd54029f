/*
 * Checks which notifications a forms backend receives and in what order, from loading a form
 * through showing it to unloading it. The recording backend installs itself as the current one,
 * turns the calls it hears into short strings, and puts the former backend back when it is
 * destroyed. The tests then compare the whole list, so a missing, extra or misplaced notification
 * fails them.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/forms_backend.h"
#include "tests/platform/forms/test_form.h"

namespace {

using forms_test::TestForm;

// A backend that mirrors nothing but writes down what it is told, as a widget backend would
// hear it. A showing runs `during_showing`, or else hides the form at once.
class NotedBackend final : public platform::FormsBackend {
public:
    // SetFormsBackend hands back the backend it replaces, which the destructor reinstates. Nested
    // instances therefore have to be destroyed in reverse order.
    NotedBackend() : replaced_(platform::SetFormsBackend(this)) {}
    ~NotedBackend() override { platform::SetFormsBackend(replaced_); }

    void ShowModal(platform::Form& form) override {
        notes.push_back("show");
        // Stands in for what a person does while the form is up.
        if (during_showing) {
            during_showing();
        } else {
            form.Hide();
        }
    }
    void FormLoaded(platform::Form& form) override {
        notes.push_back("loaded with " + std::to_string(form.Controls().size()) + " controls");
    }
    void ShowingEnded(platform::Form&) override { notes.push_back("showing ended"); }
    void FormUnloading(platform::Form& form) override {
        notes.push_back("unloading with " + std::to_string(form.Controls().size()) + " controls");
    }
    void FormChanged(platform::Form&, platform::FormProperty property) override {
        notes.push_back(property == platform::FormProperty::ActiveControl ? "focus" : "form changed");
    }
    void ControlChanged(platform::Control& control, platform::ControlProperty property) override {
        notes.push_back(control.Name() + (property == platform::ControlProperty::List ? " list" : " changed"));
    }
    // The three dialog calls give fixed answers and leave no note.
    platform::MsgBoxResult ShowMessageBox(const platform::MessageBoxRequest&) override { return platform::kMsgBoxOk; }
    std::optional<std::string> ShowSaveDialog(const platform::SaveDialogSettings&) override { return std::nullopt; }
    bool ConfirmOverwrite(const std::string&) override { return false; }

    std::function<void()> during_showing;
    std::vector<std::string> notes;

private:
    // Not owned; it has to outlive this object.
    platform::FormsBackend* replaced_;
};

TEST(BackendNotificationTest, AMirroringBackendHearsTheLifecycleAndOnlyRealChanges) {
    // Declared before the form, so the form is destroyed first, while this backend is still
    // installed.
    NotedBackend backend;
    TestForm form;

    form.Load();  // the design's values come with the load; Form_Load's items are changes
    // Leaves no note, while the next call leaves one: the expected list has a single "txtValue
    // changed" for the two calls.
    form.txtValue->PutText("");
    form.txtValue->PutText("typed");
    form.ShowModal();
    form.Unload();

    // The first focus is settled before the backend is told to show the form, so "focus" precedes
    // "show".
    EXPECT_EQ(backend.notes, (std::vector<std::string>{
                                 "loaded with 10 controls",
                                 "comboKind list",
                                 "comboKind list",
                                 "txtValue changed",
                                 "focus",
                                 "show",
                                 "showing ended",
                                 "unloading with 10 controls",
                             }));
}

TEST(BackendNotificationTest, UnloadingAShownFormEndsTheShowingFirst) {
    NotedBackend backend;
    TestForm form;
    // Unloads from inside the showing, while the call to ShowModal is still running.
    backend.during_showing = [&] { form.Unload(); };
    form.Load();
    // Drops the notes of the load, so that the list below starts with the showing.
    backend.notes.clear();
    form.ShowModal();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(backend.notes,
              (std::vector<std::string>{"focus", "show", "showing ended", "unloading with 10 controls"}));
}

}  // namespace
