#include "hosts/cli/verbs/export_verb.h"

#include <filesystem>
#include <system_error>

#include "command/cls_tallowmere.h"
#include "hosts/cli/command_error.h"
#include "hosts/cli/gdal/gdal_raster_source.h"
#include "hosts/cli/terminal/interrupt_watch.h"
#include "hosts/cli/terminal/terminal_forms.h"
#include "hosts/cli/terminal/terminal_progress.h"
#include "hosts/cli/verbs/addin_library.h"
#include "hosts/cli/verbs/platform_session.h"
#include "hosts/headless/addin/add_in.h"
#include "hosts/headless/carto/map_document.h"
#include "platform/com/com_error.h"
#include "platform/runtime/host_path.h"

namespace cli {
namespace {

// Whether the save-file dialog will find a file at `path`: it resolves the path as the platform
// does, so "C:\Temp\..." names the system's temporary directory.
bool OutputExists(const std::string& path) {
    try {
        std::error_code error;
        return std::filesystem::exists(platform::ResolveHostPath(path), error);
    } catch (const platform::ComError&) {
        return false;  // a path that names no place here; the export reports it
    }
}

std::string DefaultLayerName(const std::string& input) { return std::filesystem::path(input).stem().string(); }

DialogAnswers AnswersFor(const ExportRequest& request) {
    DialogAnswers answers;
    answers.format = request.format;
    answers.subset = request.subset;
    answers.output = request.output;
    answers.replace_existing = request.overwrite;
    return answers;
}

// The exit status for what the dialog went through; says what went wrong beyond the boxes.
int StatusOf(const DialogOutcome& outcome, bool cancelled, const ExportRequest& request, Console& console) {
    for (const std::string& problem : outcome.problems) console.Say(problem);
    if (cancelled) {
        console.Say("interrupted: the export stopped and " + request.output + " was not kept");
        return 1;
    }
    if (!outcome.problems.empty() || outcome.error_boxes > 0) return 1;
    if (!outcome.dialog_shown) {
        console.Say("the button showed no export dialog");
        return 1;
    }
    if (!outcome.output_chosen) {
        console.Say("the export did not run");
        return 1;
    }
    return 0;
}

}  // namespace

int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal) {
    if (!request.overwrite && OutputExists(request.output)) {
        throw CommandError(request.output + " exists already; add --overwrite to replace it");
    }
    const std::shared_ptr<GdalRasterSource> source = GdalRasterSource::Open(request.input);

    const PlatformSession session;
    const bool quiet = request.progress == ProgressMode::Quiet;
    const bool draw = request.progress == ProgressMode::Shown || (request.progress == ProgressMode::Auto && stderr_is_terminal);
    TerminalForms forms(AnswersFor(request), console, quiet);
    TerminalProgress progress(console, draw);
    const InterruptWatch interrupts;

    const auto app = platform::MakeObject<headless::Application>();
    headless::MapDocument& map = app->Map();
    const std::string layer_name = request.layer_name.value_or(DefaultLayerName(request.input));
    map.SelectLayer(map.AddLayer(platform::MakeObject<headless::RasterLayer>(layer_name, platform::CreateRaster(source))));
    {
        const headless::AddIn button(AddinLibraryPath(), tallowmere::kClsTallowmere, app.Get());
        platform::ThrowIfFailed(button.Command().OnClick(), "The button's click failed");
    }
    return StatusOf(forms.Outcome(), progress.Cancelled(), request, console);
}

}  // namespace cli
