/*
 * Carries out the steps of an export run that are the same for every format; the Run template
 * calls them in turn and passes the selected raster and the settings between them. Finding the
 * layer, choosing the path and reading the stamp come before the output file is created, and they
 * let a ComError travel up to Run. The two failure steps are called from Run's catch handlers, so
 * they are noexcept. The complex-cell warning is called by the walks instead, once per run.
 */
#include "export/run/export_run.h"

#include <string>

#include "contract/host_contract.h"
#include "export/number_text/number_text.h"
#include "platform/forms/msg_box.h"
#include "platform/raster/pixel_type.h"
#include "platform/raster/raster_band.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/user_locale.h"

namespace tallowmere {

using platform::ComError;
using platform::ComPtr;

void WarnOfComplexCells(platform::IPixelBlock3& block) {
    const platform::PixelType type = block.PixelType(0);
    if (type == platform::PixelType::Complex || type == platform::PixelType::DComplex) {
        platform::MsgBox(std::string(kComplexCellsWarning), platform::kMsgBoxExclamation);
    }
}

namespace run_steps {
namespace {

// A layer's name as a line of a file holds it: each control character (below 32, and 127)
// becomes a blank, so that no name breaks a line in two.
std::string LineSafeName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        // The cast matters where char is signed: byte 195 of an accented letter would read as -61,
        // fall below 32 and be blanked. A tab (9) does become a blank.
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    return safe;
}

}  // namespace

// An empty result means the user has already seen a box, so Run returns without a report.
std::optional<SelectedRaster> FindRasterLayer(ExportDialog& dialog, const ExportSettings& settings) {
    const ComPtr<platform::IMxDocument> document = dialog.RefreshDocumentFromApplication();
    SelectedRaster grid;
    grid.layer = document->SelectedLayer();
    if (!grid.layer) {
        platform::MsgBox("You must select (highlight) a layer first", platform::kMsgBoxExclamation);
        return std::nullopt;
    }
    ComPtr<platform::IRasterLayer> raster_layer = grid.layer.TryAs<platform::IRasterLayer>();
    if (!raster_layer) {
        platform::MsgBox(std::string(settings.not_raster_message), platform::kMsgBoxExclamation);
        return std::nullopt;
    }
    grid.raster = raster_layer->Raster();
    grid.props = grid.raster.As<platform::IRasterProps>();
    grid.band_props = grid.raster.As<platform::IRasterBandCollection>()->Item(0).As<platform::IRasterProps>();
    return grid;
}

std::string ChooseOutputPath(platform::CommonDialog& dialog, const ExportSettings& settings) {
    dialog.PutFilter(std::string(settings.filter));
    dialog.PutDialogTitle("Enter Export File Name");
    dialog.PutFileName(std::string(settings.suggested_file_name));
    dialog.PutInitDir("C:\\Temp\\");
    // Makes Cancel raise an error from ShowSave; otherwise the run would carry on and create a
    // file.
    dialog.PutCancelError(true);
    dialog.PutFlags(platform::kCdlOverwritePrompt | platform::kCdlHideReadOnly);
    dialog.ShowSave();
    std::string path = dialog.FileName();
    if (path.empty()) path = std::string(settings.fallback_path);
    return path;
}

StampTexts ReadStamp(SelectedRaster& grid, bool with_date_and_time) {
    StampTexts stamp;
    stamp.layer_name = LineSafeName(grid.layer->Name());
    if (with_date_and_time) {
        // The clock is read once for both texts, so a run at midnight can't pair the old date with
        // the new time.
        const platform::LocalTime now = platform::Now();
        AppendDateText(stamp.date_text, CalendarDate{now.year, now.month, now.day}, platform::CurrentUserLocale());
        AppendTimeText(stamp.time_text, ClockTime{now.hour, now.minute});
    }
    return stamp;
}

void ShowErrorReport(const ExportSettings& settings, const ComError& error) noexcept {
    try {
        platform::MsgBox(ErrorReportText(settings.error_report, error.Number(), error.Description()),
                         platform::kMsgBoxOkOnly);
    } catch (...) {
        // With no way left to show the failure, the run still ends quietly.
    }
}

// Does nothing for a whole-grid run, or when the failure came before the raster was narrowed.
void RestoreAfterFailure(const ExportSettings& settings, std::optional<NarrowedRaster>& narrowed) noexcept {
    if (!narrowed) return;
    try {
        narrowed->Restore();
    } catch (const ComError& error) {
        ShowErrorReport(settings, error);
    } catch (...) {
        ShowErrorReport(settings, ComError(platform::kOutOfMemory));
    }
    // Reached after a failed Restore too, so the optional always ends up empty.
    narrowed.reset();
}

}  // namespace run_steps
}  // namespace tallowmere
