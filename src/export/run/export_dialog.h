#pragma once

#include <string>

#include "platform/carto/application.h"
#include "platform/carto/map_document.h"
#include "platform/com/com_ptr.h"
#include "platform/forms/common_dialog_control.h"

namespace tallowmere {

enum class ExtentBox { XMin, XMax, YMin, YMax };

// What an export reaches of the dialog it runs in: the dialog's application and document members,
// its save-file common dialog and the texts of its four extent boxes.
class ExportDialog {
public:
    virtual platform::ComPtr<platform::IApplication>& ApplicationMember() = 0;
    virtual platform::ComPtr<platform::IMxDocument>& DocumentMember() = 0;
    virtual platform::CommonDialog& SaveDialog() = 0;
    virtual std::string ExtentText(ExtentBox box) = 0;

protected:
    ~ExportDialog() = default;
};

}  // namespace tallowmere
