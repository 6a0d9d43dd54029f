#pragma once

#include <cstdint>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/control.h"

namespace platform {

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
