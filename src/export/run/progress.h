#pragma once

#include <cstdint>
#include <string>

#include "export/run/export_dialog.h"
#include "platform/com/com_ptr.h"
#include "platform/framework/progressor.h"

namespace tallowmere {

// A run's progress dialog as a step progressor, with the cancel tracker its Cancel button
// reaches, which the run asks once per outer-loop step.
struct RunProgress {
    platform::ComPtr<platform::IStepProgressor> progressor;
    platform::ComPtr<platform::ITrackCancel> tracker;
};

// Creates the cancelable progress dialog "Tallowmere Converter", not yet shown. On the way it
// refreshes the dialog's document from its application, then the application from that
// document's parent, whose window the dialog belongs to.
RunProgress CreateProgressDialog(ExportDialog& dialog);

// "Finishing N of  M grid blocks......": N without blanks, M with a blank where a sign would stand.
std::string BlockMessage(std::int16_t block, std::int32_t total);

}  // namespace tallowmere
