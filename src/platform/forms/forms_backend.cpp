/*
 * Holds the process-wide pointer to the forms backend. While none is set, callers get a fallback
 * whose dialogs and modal showings throw, so they never have to test for null.
 */
#include "platform/forms/forms_backend.h"

#include <utility>

#include "platform/com/com_error.h"

namespace platform {
namespace {

class NoFormsBackend final : public FormsBackend {
public:
    void ShowModal(Form&) override { Fail(); }
    MsgBoxResult ShowMessageBox(const MessageBoxRequest&) override { Fail(); }
    std::optional<std::string> ShowSaveDialog(const SaveDialogSettings&) override { Fail(); }
    bool ConfirmOverwrite(const std::string&) override { Fail(); }

private:
    // Being noreturn, it lets the overrides that return a value end without a return statement.
    [[noreturn]] static void Fail() {
        throw ComError(E_FAIL,
                       "No forms backend is installed: the host must install one before a form, "
                       "message box or save-file dialog can be shown.");
    }
};

FormsBackend* g_backend = nullptr;

// Never destroyed, so that forms that outlive static destruction still find it.
FormsBackend& NoBackend() noexcept {
    static FormsBackend* const none = new NoFormsBackend();
    return *none;
}

}  // namespace

// Hands back the previous pointer, null if there was none, so a caller can restore it later.
// Neither backend is deleted here.
FormsBackend* SetFormsBackend(FormsBackend* backend) noexcept { return std::exchange(g_backend, backend); }

FormsBackend& CurrentFormsBackend() noexcept { return g_backend != nullptr ? *g_backend : NoBackend(); }

}  // namespace platform
