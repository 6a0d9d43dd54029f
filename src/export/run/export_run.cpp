#include "export/run/export_run.h"

#include <new>
#include <optional>
#include <string>

#include "export/gxf/gxf_job.h"
#include "export/number_text/date_time_text.h"
#include "export/run/cell_walk.h"
#include "export/run/error_report.h"
#include "export/run/progress.h"
#include "export/run/stamp.h"
#include "export/subset/narrowing.h"
#include "export/zmap_grid/zmap_grid_job.h"
#include "export/zmap_xyz/zmap_xyz_job.h"
#include "platform/forms/msg_box.h"
#include "platform/raster/raster_band.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/user_locale.h"

namespace tallowmere {
namespace {

using platform::ComError;
using platform::ComPtr;

// The save-file dialog's settings in their order, then the path chosen, or the export's fallback
// when the dialog gives an empty name. Cancel raises the dialog's cancel error.
std::string ChooseOutputPath(platform::CommonDialog& dialog, const ExportSettings& settings) {
    dialog.PutFilter(std::string(settings.filter));
    dialog.PutDialogTitle("Enter Export File Name");
    dialog.PutFileName(std::string(settings.suggested_file_name));
    dialog.PutInitDir("C:\\Temp\\");
    dialog.PutCancelError(true);
    dialog.PutFlags(platform::kCdlOverwritePrompt | platform::kCdlHideReadOnly);
    dialog.ShowSave();
    std::string path = dialog.FileName();
    if (path.empty()) path = std::string(settings.fallback_path);
    return path;
}

StampTexts ReadStamp(GridViews& grid, bool with_date_and_time) {
    StampTexts stamp;
    stamp.layer_name = LineSafeName(grid.layer->Name());
    if (with_date_and_time) {
        const platform::LocalTime now = platform::Now();
        AppendDateText(stamp.date_text, CalendarDate{now.year, now.month, now.day}, platform::CurrentUserLocale());
        AppendTimeText(stamp.time_text, ClockTime{now.hour, now.minute});
    }
    return stamp;
}

// The selected layer and its raster's views, or none after the box that says why not.
std::optional<GridViews> FindRasterLayer(ExportDialog& dialog, const ExportSettings& settings) {
    ComPtr<platform::IMxDocument>& document = dialog.DocumentMember();
    document = dialog.ApplicationMember()->Document().As<platform::IMxDocument>();
    GridViews grid;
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

void ShowErrorReport(const ExportSettings& settings, const ComError& error) noexcept {
    try {
        platform::MsgBox(ErrorReportText(settings.error_report, error), platform::kMsgBoxOkOnly);
    } catch (...) {
        // With no way left to show the failure, the run still ends quietly.
    }
}

// Gives a narrowed raster back after a run that did not complete; a failure here is reported
// like any other.
void RestoreAfterFailure(const ExportSettings& settings, std::optional<NarrowedRaster>& narrowed) noexcept {
    if (!narrowed) return;
    try {
        narrowed->Restore();
    } catch (const ComError& error) {
        ShowErrorReport(settings, error);
    } catch (...) {
        ShowErrorReport(settings, ComError(platform::kOutOfMemory));
    }
    narrowed.reset();
}

template <class Job>
void Run(ExportDialog& dialog, const ExportSettings& settings, Job& job) {
    std::optional<NarrowedRaster> narrowed;
    RunProgress progress;
    auto fail = [&](const ComError& error) {
        job.PrintDueLines();
        ShowErrorReport(settings, error);
        job.Release();
        RestoreAfterFailure(settings, narrowed);
    };
    try {
        std::optional<GridViews> grid = FindRasterLayer(dialog, settings);
        if (!grid) return;
        if (settings.subset) {
            ComPtr<platform::IEnvelope> window = SubsetWindow(dialog, *grid);
            narrowed.emplace(*grid);
            narrowed->Narrow(window.Get());
        }
        const std::string path = ChooseOutputPath(dialog.SaveDialog(), settings);
        job.ReadHeader(*grid, ReadStamp(*grid, Job::kStamped));
        progress = CreateProgressDialog(dialog);
        progress.progressor->Show();
        job.Open(path);
        job.WriteHeader();
        job.StartCells(*grid);
        if (settings.subset) {
            WalkWindow<Job::kOuter>(job, *grid, progress, std::string(settings.subset_progress_message));
        } else {
            WalkWholeGrid<Job::kOuter>(job, *grid, progress);
        }
        job.Close();
        progress.progressor->Hide();
        if (narrowed) {
            narrowed->Restore();
            narrowed.reset();
        }
    } catch (const RunCancelled&) {
        // The user stopped the run: the partial file goes, and so does the progress dialog.
        job.Discard();
        try {
            progress.progressor->Hide();
        } catch (const ComError&) {
            // Releasing the dialog takes it away all the same.
        }
        RestoreAfterFailure(settings, narrowed);
    } catch (const ComError& error) {
        fail(error);
    } catch (const std::bad_alloc&) {
        fail(ComError(platform::kOutOfMemory));
    } catch (const std::exception& unexpected) {
        fail(ComError(platform::E_FAIL, unexpected.what()));
    }
}

}  // namespace

void RunExport(ExportDialog& dialog, const ExportSettings& settings) noexcept {
    try {
        switch (settings.format) {
            case GridFormat::ZmapGrid: {
                ZmapGridJob job;
                Run(dialog, settings, job);
                break;
            }
            case GridFormat::ZmapXyz: {
                ZmapXyzJob job;
                Run(dialog, settings, job);
                break;
            }
            case GridFormat::Gxf: {
                GxfJob job(settings.subset);
                Run(dialog, settings, job);
                break;
            }
        }
    } catch (...) {
        // A failure that the run could not even report ends it quietly.
    }
}

}  // namespace tallowmere
