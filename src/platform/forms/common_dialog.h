#pragma once

#include <cstdint>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/forms/control.h"

namespace platform {

// The Flags of the save-file dialog that it acts on.
enum CommonDialogFlags : std::int32_t {
    kCdlOverwritePrompt = 2,  // ask before a chosen existing file is replaced
    kCdlHideReadOnly = 4,     // no read-only check box
};

// The settings of a save-file dialog, as a backend presents them.
struct SaveDialogSettings {
    std::string filter;
    std::string dialog_title;
    std::string file_name;
    std::string init_dir;
    bool cancel_error = false;
    std::int32_t flags = 0;

    friend bool operator==(const SaveDialogSettings&, const SaveDialogSettings&) = default;
};

// The common-dialog control, as a save-file dialog.
struct ICommonDialog : IUnknown {
    static constexpr GUID iid = PlatformIid(0x0500);
    using base = IUnknown;

    virtual std::string Filter() = 0;
    virtual void PutFilter(const std::string& value) = 0;
    virtual std::string DialogTitle() = 0;
    virtual void PutDialogTitle(const std::string& value) = 0;
    // The chosen path after ShowSave; before it, the name the dialog suggests.
    virtual std::string FileName() = 0;
    virtual void PutFileName(const std::string& value) = 0;
    virtual std::string InitDir() = 0;
    virtual void PutInitDir(const std::string& value) = 0;
    virtual bool CancelError() = 0;
    virtual void PutCancelError(bool value) = 0;
    virtual std::int32_t Flags() = 0;
    virtual void PutFlags(std::int32_t value) = 0;

    // Shows the modal save-file dialog. A chosen path becomes FileName; with kCdlOverwritePrompt
    // an existing file is first confirmed, and a No returns to the dialog. Cancel leaves FileName
    // as it was and, when CancelError is set, raises 32755 "Cancel was selected.".
    virtual void ShowSave() = 0;

protected:
    ~ICommonDialog() = default;
};

// The creatable common-dialog class, for a host's class table.
struct CommonDialogClass {
    static constexpr GUID clsid = PlatformIid(0x0580);
    static constexpr const char* progid = "MSComDlg.CommonDialog";
};

ComPtr<ICommonDialog> NewCommonDialog();

// The common-dialog control on a form: no visible area, never focused. It holds a fresh
// common-dialog object from each load of its form and hands its members on to it.
class CommonDialog final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::CommonDialog;
    explicit CommonDialog(const ControlSite& site);

    std::string Filter() { return object_->Filter(); }
    void PutFilter(const std::string& value) { object_->PutFilter(value); }
    std::string DialogTitle() { return object_->DialogTitle(); }
    void PutDialogTitle(const std::string& value) { object_->PutDialogTitle(value); }
    std::string FileName() { return object_->FileName(); }
    void PutFileName(const std::string& value) { object_->PutFileName(value); }
    std::string InitDir() { return object_->InitDir(); }
    void PutInitDir(const std::string& value) { object_->PutInitDir(value); }
    bool CancelError() { return object_->CancelError(); }
    void PutCancelError(bool value) { object_->PutCancelError(value); }
    std::int32_t Flags() { return object_->Flags(); }
    void PutFlags(std::int32_t value) { object_->PutFlags(value); }
    void ShowSave() { object_->ShowSave(); }

private:
    ComPtr<ICommonDialog> object_;
};

}  // namespace platform
