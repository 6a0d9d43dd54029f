/*
 * Builds the progress dialog of a run and the text that tells how far its grid blocks are. The
 * factory ties the dialog to a new cancel tracker and to the application's window; the same object
 * is then set up through one interface and handed back through another, as the step progressor.
 */
#include "export/run/progress.h"

#include "export/number_text/number_text.h"
#include "platform/com/class_table.h"
#include "platform/framework/progress_dialog.h"

namespace tallowmere {

using platform::ComPtr;

RunProgress CreateProgressDialog(ExportDialog& dialog) {
    dialog.RefreshDocumentFromApplication();
    const ComPtr<platform::IApplication> app = dialog.RefreshApplicationFromDocument();

    RunProgress progress;
    progress.tracker = platform::CreateInstance<platform::ITrackCancel>(platform::CancelTrackerClass::clsid);
    ComPtr<platform::IProgressDialogFactory> factory =
        platform::CreateInstance<platform::IProgressDialogFactory>(platform::ProgressDialogFactoryClass::clsid);
    // The tracker has to exist by now, as the dialog is created around it.
    ComPtr<platform::IStepProgressor> created = factory->Create(progress.tracker.Get(), app->hWnd());
    ComPtr<platform::IProgressDialog2> settings = created.As<platform::IProgressDialog2>();
    settings->PutCancelEnabled(true);
    settings->PutTitle("Tallowmere Converter");
    settings->PutDescription("Exporting an ASCII file from the selected grid layer");
    settings->PutAnimation(0);
    progress.progressor = settings.As<platform::IStepProgressor>();
    return progress;
}

// For block 3 of 12 the text is "Finishing 3 of  12 grid blocks......", the second blank before 12
// being its sign position.
std::string BlockMessage(std::int16_t block, std::int32_t total) {
    std::string message = "Finishing ";
    AppendWholeNumberText(message, block);
    message += " of ";
    AppendSignPositionText(message, total);
    message += " grid blocks......";
    return message;
}

}  // namespace tallowmere
