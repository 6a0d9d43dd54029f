/*
 * Runs one export through the add-in and turns what happened into messages and an exit status.
 * RunExportVerb opens the input, installs the progress and forms backends, builds a map with one
 * layer and clicks the button. During that click the save-file dialog calls choose_output, which
 * plans the reading and creates the temporary file. Finish then reads the collected DialogOutcome,
 * and commits the file only on the path that returns 0.
 */
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "contract/host_contract.h"
#include "hosts/cli/terminal/interrupt_watch.h"
#include "hosts/cli/terminal/terminal_forms.h"
#include "hosts/cli/terminal/terminal_progress.h"
#include "hosts/cli/verbs/read_plan.h"
#include "hosts/cli/verbs/staged_output.h"
#include "hosts/cli/verbs/verbs.h"
#include "hosts/common/add_in.h"
#include "hosts/common/gdal_raster_source.h"
#include "hosts/common/map_document.h"
#include "platform/com/com_error.h"
#include "platform/runtime/threads.h"
#include "platform/runtime/windows1252.h"

namespace cli {
namespace {

constexpr int kExitFailed = 1;

// Only the last extension goes: /data/dem.v2.tif gives "dem.v2".
std::string DefaultLayerName(const std::string& input) { return std::filesystem::path(input).stem().string(); }

void WarnOfCharactersWrittenAsQuestionMarks(const std::string& layer_name, Console& console) {
    const std::string written = platform::ToWindows1252(layer_name);
    // The counts are compared because a name may hold question marks of its own: "dem?" has one
    // before and after, and gives no warning.
    if (std::count(written.begin(), written.end(), '?') > std::count(layer_name.begin(), layer_name.end(), '?')) {
        console.Say("warning: the layer name \"" + layer_name +
                    "\" holds characters that Windows-1252, the files' code page, cannot hold; they are written "
                    "as \"?\"");
    }
}

// The error number at the start of one of the lines of an error report box, or 0.
std::int64_t ErrorNumberIn(std::string_view box) {
    // Goes through the box line by line: "76\r\nPath not found" gives 76 at its first line.
    while (!box.empty()) {
        const std::size_t end = box.find_first_of("\r\n");
        const std::string_view line = box.substr(0, end);
        std::size_t digits = line.starts_with('-') ? 1 : 0;
        // At most 11 digits are taken, which keeps std::stoll within range. A longer run is then
        // followed by another digit, fails the test below and is passed over.
        const std::size_t first = digits;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits - first < 11) ++digits;
        // The number must fill the line or be followed by a space, so "12.5" does not count.
        if (digits > first && (digits == line.size() || line[digits] == ' ')) {
            return std::stoll(std::string(line.substr(0, digits)));
        }
        if (end == std::string_view::npos) break;
        // Removes one character of the line break; the LF left over from CR LF makes an empty
        // line, which holds no digits.
        box.remove_prefix(end + 1);
    }
    return 0;
}

// Tells whether the add-in's error concerns a file, in which case WhatFailed names OUTPUT as the
// cause.
bool IsFileError(std::int64_t number) {
    using namespace platform;
    constexpr std::int64_t kFileErrors[] = {kBadFileNameOrNumber, kFileNotFound,        kFileAlreadyOpen,
                                            kDeviceIoError,       kFileAlreadyExists,   kDiskFull,
                                            kPermissionDenied,    kPathFileAccessError, kPathNotFound};
    return std::find(std::begin(kFileErrors), std::end(kFileErrors), number) != std::end(kFileErrors);
}

// The line after an error box: what the command was doing, and on which file.
std::string WhatFailed(const DialogOutcome& outcome, const ExportRequest& request, const host::GdalRasterSource& source,
                       const StagedOutput& output) {
    const std::int64_t number = ErrorNumberIn(outcome.last_error_box);
    // Finish has dealt with a refusal before calling this, so without a chosen output the error
    // came before a path was handed over, and writing cannot be to blame.
    if (!outcome.output_chosen) {
        if (!request.subset) return "could not export " + request.input;
        return "could not lay the --subset rectangle on the cells of " + request.input +
               (number == platform::kOverflow
                    ? ": it reaches more cells from the raster's corner than a window can count"
                    : "");
    }
    // Asked before the file errors, since a failed read could also show a file error's number and
    // would then be blamed on OUTPUT.
    if (source.ReadFailed()) return "could not read " + request.input;
    if (output.CreationError() != 0 || IsFileError(number)) {
        const int error = output.CreationError();
        // Explains a denial that may surprise: the existing OUTPUT can itself be writable while
        // its folder allows no new file.
        if (output.Replaces() && (error == EACCES || error == EPERM || error == EROFS)) {
            return "could not write " + request.output +
                   ": the export is written to a new file beside it, which its folder does not allow";
        }
        return "could not write " + request.output;
    }
    return "could not export " + request.input + " to " + request.output;
}

// Call it only once a signal has been noted, as the status is built from it: SIGINT, 2, gives 130
// and SIGTERM, 15, gives 143.
int Stopped(const ExportRequest& request, const StagedOutput& output, Console& console) {
    const int signal_number = InterruptWatch::Signal();
    console.Say("stopped by " + SignalName(signal_number) + ": the export did not finish and " + request.output +
                (output.Replaces() ? " was left as it was" : " was not written"));
    return 128 + signal_number;
}

// The exit status for what the dialog went through; says what went wrong beyond the boxes, and
// puts the export in OUTPUT's place only when nothing did.
int Finish(const DialogOutcome& outcome, const ExportRequest& request, const host::GdalRasterSource& source,
           StagedOutput& output, Console& console) {
    for (const std::string& problem : outcome.problems) console.Say(problem);
    // Comes before the refusal and the error boxes, because a stopped export can cause those too
    // and the signal is the reason to report.
    if (InterruptWatch::Interrupted()) return Stopped(request, output, console);
    if (!outcome.refusal.empty()) {
        console.Say(outcome.refusal);
        return kExitFailed;
    }
    if (outcome.error_boxes > 0) {
        console.Say(WhatFailed(outcome, request, source, output));
        return kExitFailed;
    }
    // The problems were printed at the top, so only the status is left to give.
    if (!outcome.problems.empty()) return kExitFailed;
    if (!outcome.dialog_shown) {
        console.Say("the button showed no export dialog");
        return kExitFailed;
    }
    if (!outcome.output_chosen) {
        console.Say("the export did not run");
        return kExitFailed;
    }
    {
        // A stop signal that comes from here on finds the export in place, complete.
        const SignalsHeld held;
        // Asked again now that the signals are held: one noted since the first test must still
        // prevent the commit.
        if (!InterruptWatch::Interrupted()) {
            output.Commit();
            return 0;
        }
    }
    return Stopped(request, output, console);
}

}  // namespace

int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal) {
    // Declared first and so destroyed last: a stop signal is still only noted while the other
    // objects clean up.
    const InterruptWatch interrupts;
    StagedOutput output(request.input, request.output, request.overwrite);
    const std::shared_ptr<host::GdalRasterSource> source = host::GdalRasterSource::Open(request.input);
    if (!source->Refusal().empty()) throw CommandError(request.input + ": " + source->Refusal());
    // A raster can consist of more files than INPUT, and they are known only once it is open,
    // hence this second check of OUTPUT.
    output.CheckNotRead(source->Files(), request.input);
    const std::string layer_name = request.layer_name.value_or(DefaultLayerName(request.input));
    WarnOfCharactersWrittenAsQuestionMarks(layer_name, console);
    // A stop during the opening ends here, before the add-in is loaded.
    if (InterruptWatch::Interrupted()) return Stopped(request, output, console);

    // Declared before the raster, the backends and the application, so that the session outlives
    // them.
    const host::PlatformSession session = CommandSession();
    platform::SetThreadLimit(request.threads);
    const bool draw =
        request.progress == ProgressMode::Shown || (request.progress == ProgressMode::Auto && stderr_is_terminal);
    TerminalProgress progress(console, draw);
    const platform::ComPtr<platform::IRaster> raster = platform::CreateRaster(source);

    // The save-file dialog comes once the add-in has laid a subset's window on the raster: what
    // the export will read is known, and is refused there if it cannot be read.
    auto choose_output = [&]() -> SaveAnswer {
        SaveAnswer answer;
        // This runs inside the add-in's click. A failure becomes a refusal, which cancels the
        // save-file dialog, rather than an exception passing up through the add-in.
        try {
            const ReadPlan plan = PlanReading(raster, request.format, request.subset.has_value());
            answer.refusal = RefusalOf(plan, raster, request.input, request.subset.has_value());
            if (!answer.refusal.empty()) return answer;
            // Must be set before the progress dialog opens, because its view copies the total at
            // that moment.
            progress.ExpectSteps(plan.steps);
            // Created last, so that a refused plan leaves no temporary file.
            answer.path = output.CreateTemporary();
        } catch (const platform::ComError& error) {
            answer.refusal = "cannot work out what the export reads of " + request.input + ": " + error.Description();
        } catch (const std::exception& error) {
            answer.refusal = "cannot prepare " + request.output + ": " + error.what();
        }
        return answer;
    };
    // choose_output refers to raster, progress and output, which are declared earlier and so
    // outlive the forms that call it.
    TerminalForms forms(DialogAnswers{request.format, request.subset, choose_output}, console);

    const auto app = platform::MakeObject<host::Application>();
    host::MapDocument& map = app->Map();
    map.SelectLayer(map.AddLayer(platform::MakeObject<host::RasterLayer>(layer_name, raster)));
    {
        // The inner block destroys the button before Finish can commit the output.
        const host::AddIn button(host::AddInLibraryPath(), tallowmere::kClsTallowmere, app.Get());
        // A failed click throws past Finish, so the output is not committed.
        platform::ThrowIfFailed(button.Command().OnClick(), "The button's click failed");
    }
    return Finish(forms.Outcome(), request, *source, output, console);
}

}  // namespace cli
