#pragma once

#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "contract/host_contract.h"
#include "export/run/cell_walk.h"
#include "export/run/export_dialog.h"
#include "export/run/progress.h"
#include "export/run/subset_window.h"
#include "platform/com/com_error.h"
#include "platform/forms/common_dialog.h"

namespace tallowmere {

// What sets one export apart from the others of its format and from those of other formats.
struct ExportSettings {
    bool subset;
    std::string_view filter;
    std::string_view suggested_file_name;
    std::string_view fallback_path;  // when the save dialog gives an empty name
    std::string_view not_raster_message;
    ErrorReportLayout error_report;
    std::string_view subset_progress_message;  // the whole-grid exports show the block message
};

// The settings of one of the six exports, typed by the format it writes, so that RunExport
// knows which format to run.
template <Format F>
struct ExportSettingsFor : ExportSettings {};

// Texts that several exports share.
inline constexpr std::string_view kDatFilter = "DATA file (*.dat) | *.dat";
inline constexpr std::string_view kSelectOneRasterLayer = "You must select one raster layer!";
inline constexpr std::string_view kSelectARasterLayer = "You must select a raster layer";
inline constexpr ErrorReportLayout kNumberLineThenDescription{"", "\r\n"};

// The steps of a run that are the same for every format.
namespace run_steps {

// The selected layer and its raster's views, or none after the box that says why not. Refreshes
// the dialog's document from its application first.
std::optional<SelectedRaster> FindRasterLayer(ExportDialog& dialog, const ExportSettings& settings);

// The save-file dialog's settings in their order, then the path chosen, or the export's fallback
// when the dialog gives an empty name. Cancel raises the dialog's cancel error.
std::string ChooseOutputPath(platform::CommonDialog& dialog, const ExportSettings& settings);

// The layer's name as a line holds it and, when `with_date_and_time`, the date and time now.
StampTexts ReadStamp(SelectedRaster& grid, bool with_date_and_time);

// The error report's message box; with no way left to show it, nothing.
void ShowErrorReport(const ExportSettings& settings, const platform::ComError& error) noexcept;

// Gives a narrowed raster back after a run that did not complete; a failure here is reported
// like any other.
void RestoreAfterFailure(const ExportSettings& settings, std::optional<NarrowedRaster>& narrowed) noexcept;

template <Format F>
void Run(ExportDialog& dialog, const ExportSettings& settings, F& format) {
    // The file outlives the progress dialog and the narrowed raster: it is let go last.
    typename F::Output out;
    std::optional<NarrowedRaster> narrowed;
    RunProgress progress;
    auto fail = [&](const platform::ComError& error) {
        ShowErrorReport(settings, error);
        out.Release();
        RestoreAfterFailure(settings, narrowed);
    };
    try {
        std::optional<SelectedRaster> grid = FindRasterLayer(dialog, settings);
        if (!grid) return;
        if (settings.subset) {
            platform::ComPtr<platform::IEnvelope> window = SubsetWindow(dialog, *grid);
            narrowed.emplace(*grid);
            narrowed->Narrow(window.Get());
        }
        const std::string path = ChooseOutputPath(dialog.SaveDialog(), settings);
        format.ReadHeader(*grid, ReadStamp(*grid, F::kStamped), settings.subset);
        progress = CreateProgressDialog(dialog);
        progress.progressor->Show();
        out.Create(path);
        format.WriteHeader(out);
        format.StartCells(*grid);
        if (settings.subset) {
            WalkWindow(format, out, *grid, progress, std::string(settings.subset_progress_message));
        } else {
            WalkWholeGrid(format, out, *grid, progress);
        }
        out.Close();
        progress.progressor->Hide();
        if (narrowed) {
            narrowed->Restore();
            narrowed.reset();
        }
    } catch (const RunCancelled&) {
        // The user stopped the run: the partial file goes, and so does the progress dialog.
        out.Discard();
        try {
            progress.progressor->Hide();
        } catch (const platform::ComError&) {
            // Releasing the dialog takes it away all the same.
        }
        RestoreAfterFailure(settings, narrowed);
    } catch (const platform::ComError& error) {
        fail(error);
    } catch (const std::bad_alloc&) {
        fail(platform::ComError(platform::kOutOfMemory));
    } catch (const std::exception& unexpected) {
        fail(platform::ComError(platform::E_FAIL, unexpected.what()));
    }
}

}  // namespace run_steps

// One export from start to end: layer checks, the window of a subset, the save-file dialog, the
// progress dialog, the file with its header and cells, and the end of the run. It reports every
// failure itself in one message box and never hands an error back.
template <Format F>
void RunExport(ExportDialog& dialog, const ExportSettingsFor<F>& settings) noexcept {
    try {
        F format;
        run_steps::Run(dialog, settings, format);
    } catch (...) {
        // A failure that the run could not even report ends it quietly.
    }
}

}  // namespace tallowmere
