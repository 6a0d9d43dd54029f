#pragma once

#include <string>

#include "platform/carto/application.h"
#include "platform/com/com_ptr.h"
#include "platform/forms/common_dialog.h"

namespace tallowmere {

enum class ExtentBox { XMin, XMax, YMin, YMax };

// What an export reaches of the dialog it runs in. The dialog holds the host's application and
// its document between showings; an export refreshes them in two steps, and reads the save-file
// common dialog and the texts of the four extent boxes.
class ExportDialog {
public:
    // Sets the dialog's document to its application's document, and returns it.
    virtual platform::ComPtr<platform::IMxDocument> RefreshDocumentFromApplication() = 0;
    // Sets the dialog's application to its document's parent, and returns it.
    virtual platform::ComPtr<platform::IApplication> RefreshApplicationFromDocument() = 0;
    virtual platform::CommonDialog& SaveDialog() = 0;
    virtual std::string ExtentText(ExtentBox box) = 0;

protected:
    ~ExportDialog() = default;
};

}  // namespace tallowmere
