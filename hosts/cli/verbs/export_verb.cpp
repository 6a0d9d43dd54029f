/*
 * Runs one export for the command line and turns its end into an exit status. RunExportVerb fills
 * an order, gives it to a scripted export together with a TerminalDoor, then opens the raster, has
 * it checked, runs the job and commits the result. While it works, the job calls back through the
 * door for boxes, progress and the question whether to stop. Stop signals are polled between the
 * steps, and each path that finds one leaves through Stopped.
 */
#include <algorithm>
#include <filesystem>
#include <optional>

#include "hosts/cli/terminal/interrupt_watch.h"
#include "hosts/cli/terminal/terminal_progress.h"
#include "hosts/cli/verbs/verbs.h"
#include "hosts/common/gdal_raster_source.h"
#include "hosts/common/scripted_export.h"
#include "platform/runtime/windows1252.h"

namespace cli {
namespace {

constexpr int kExitFailed = 1;

// Only the last extension goes: "/data/dem.v2.tif" gives "dem.v2".
std::string DefaultLayerName(const std::string& input) { return std::filesystem::path(input).stem().string(); }

// Compares the counts of question marks before and after the conversion, so that a name with
// question marks of its own does not warn: "a?" stays at one, while a character replaced beside it
// makes two.
void WarnOfCharactersWrittenAsQuestionMarks(const std::string& layer_name, Console& console) {
    const std::string written = platform::ToWindows1252(layer_name);
    if (std::count(written.begin(), written.end(), '?') > std::count(layer_name.begin(), layer_name.end(), '?')) {
        console.Say("warning: the layer name \"" + layer_name +
                    "\" holds characters that Windows-1252, the files' code page, cannot hold; they are written "
                    "as \"?\"");
    }
}

// The command as the scripted export's door: boxes on the console, plain, the progress line,
// and the stop signals, which press the progress dialog's Cancel and remove the file written
// aside when they end the process.
class TerminalDoor final : public host::ExportDoor {
public:
    TerminalDoor(Console& console, bool draw) : console_(console), progress_(console, draw) {}

    // A box that comes once a stop signal has come follows from it; the stop line says it all.
    void Box(const std::string& text, bool) override {
        if (!InterruptWatch::Interrupted()) console_.Say(host::PlainBoxText(text));
    }
    void Progress(double done, const std::string& message) override { progress_.Draw(done, message); }
    void ProgressEnded() override { progress_.End(); }
    bool Stopped() override { return InterruptWatch::Interrupted(); }

    void Hold() noexcept override {
        // Holds nest: the outermost one creates the guard and the Release that brings the depth
        // back to 0 destroys it, so an inner pair leaves the signals held.
        if (depth_++ == 0) held_.emplace();
    }
    void Release() noexcept override {
        if (--depth_ == 0) held_.reset();
    }
    void Track(const std::string& path) noexcept override { InterruptWatch::RemoveOnStop(path); }

private:
    Console& console_;
    TerminalProgress progress_;
    int depth_ = 0;
    std::optional<SignalsHeld> held_;
};

// Says the stop line only when TakeTheStopLine grants it, but gives the status either way; SIGINT,
// signal 2, gives 130.
int Stopped(Console& console) {
    if (InterruptWatch::TakeTheStopLine()) console.Say(InterruptWatch::StopLine());
    return 128 + InterruptWatch::Signal();
}

}  // namespace

int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal) {
    const bool draw =
        request.progress == ProgressMode::Shown || (request.progress == ProgressMode::Auto && stderr_is_terminal);
    TerminalDoor door(console, draw);
    try {
        const std::string layer_name = request.layer_name.value_or(DefaultLayerName(request.input));
        host::ExportOrder order;
        order.input = request.input;
        order.format = request.format;
        order.subset = request.subset;
        order.layer_name = layer_name;
        order.output = request.output;
        order.overwrite = request.overwrite;
        order.threads = request.threads;
        host::ScriptedExport job(std::move(order), door);
        // Set once the job exists, because the wording depends on Replaces, and before the first
        // test for a signal, because Stopped may print it.
        InterruptWatch::SetStopReport(": the export did not finish and " + request.output +
                                      (job.Replaces() ? " was left as it was" : " was not written"));
        if (InterruptWatch::Interrupted()) return Stopped(console);
        const std::shared_ptr<host::GdalRasterSource> source =
            host::GdalRasterSource::Open(request.input, request.band);
        if (!source->Refusal().empty()) throw CommandError(request.input + ": " + source->Refusal());
        // The lambda refers to the local `source`, so `input` must not outlive this block.
        const host::ExportInput input{source, source->Files(), [&source] { return source->ReadFailed(); }};
        job.CheckInput(input);
        WarnOfCharactersWrittenAsQuestionMarks(layer_name, console);
        for (const std::string& warning : job.Warnings()) console.Say("warning: " + warning);
        if (InterruptWatch::Interrupted()) return Stopped(console);

        const host::PlatformSession session = CommandSession();
        const host::ExportOutcome outcome = job.Run(input);
        for (const std::string& problem : outcome.problems) console.Say(problem);
        // Tested before the other results, so that an export that fails after a signal came gives
        // the signal's status and not 1.
        if (InterruptWatch::Interrupted() || outcome.result == host::ExportOutcome::Result::Stopped) {
            return Stopped(console);
        }
        if (outcome.result != host::ExportOutcome::Result::Written) {
            if (!outcome.message.empty()) console.Say(outcome.message);
            return kExitFailed;
        }
        {
            // A stop signal that comes from here on finds the export in place, complete.
            const SignalsHeld held;
            // Tested again with the signals held, so that none comes between the test and the
            // commit. The new report is set under the same guard, so a signal delivered afterwards
            // speaks of a finished export.
            if (!InterruptWatch::Interrupted()) {
                job.Commit();
                InterruptWatch::SetStopReport(" after the export was complete: " + request.output + " is in place");
                return 0;
            }
        }
        return Stopped(console);
    } catch (const host::ExportRefused& refusal) {
        throw CommandError(refusal.what());
    }
}

}  // namespace cli
