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

std::string DefaultLayerName(const std::string& input) { return std::filesystem::path(input).stem().string(); }

void WarnOfCharactersWrittenAsQuestionMarks(const std::string& layer_name, Console& console) {
    const std::string written = platform::ToWindows1252(layer_name);
    if (std::count(written.begin(), written.end(), '?') > std::count(layer_name.begin(), layer_name.end(), '?')) {
        console.Say("warning: the layer name \"" + layer_name +
                    "\" holds characters that Windows-1252, the files' code page, cannot hold; they are written "
                    "as \"?\"");
    }
}

// The command as the scripted export's door: boxes on the console, the progress line, and the
// stop signals, which press the progress dialog's Cancel and, when they come again, remove the
// file written aside.
class TerminalDoor final : public host::ExportDoor {
public:
    TerminalDoor(Console& console, bool draw) : console_(console), progress_(console, draw) {}

    void Box(const std::string& text, bool) override { console_.Say(text); }
    void Progress(double done, const std::string& message) override { progress_.Draw(done, message); }
    void ProgressEnded() override { progress_.End(); }
    bool Stopped() override { return InterruptWatch::Interrupted(); }

    void Hold() noexcept override {
        if (depth_++ == 0) held_.emplace();
    }
    void Release() noexcept override {
        if (--depth_ == 0) held_.reset();
    }
    void Track(const std::string& path) noexcept override { InterruptWatch::RemoveOnSecondSignal(path); }

private:
    Console& console_;
    TerminalProgress progress_;
    int depth_ = 0;
    std::optional<SignalsHeld> held_;
};

int Stopped(const ExportRequest& request, bool replaces, Console& console) {
    const int signal_number = InterruptWatch::Signal();
    console.Say("stopped by " + SignalName(signal_number) + ": the export did not finish and " + request.output +
                (replaces ? " was left as it was" : " was not written"));
    return 128 + signal_number;
}

}  // namespace

int RunExportVerb(const ExportRequest& request, Console& console, bool stderr_is_terminal) {
    const InterruptWatch interrupts;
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
        const bool replaces = job.Replaces();
        const std::shared_ptr<host::GdalRasterSource> source =
            host::GdalRasterSource::Open(request.input, request.band);
        if (!source->Refusal().empty()) throw CommandError(request.input + ": " + source->Refusal());
        const host::ExportInput input{source, source->Files(), [&source] { return source->ReadFailed(); }};
        job.CheckInput(input);
        WarnOfCharactersWrittenAsQuestionMarks(layer_name, console);
        if (InterruptWatch::Interrupted()) return Stopped(request, replaces, console);

        const host::PlatformSession session = CommandSession();
        const host::ExportOutcome outcome = job.Run(input);
        for (const std::string& problem : outcome.problems) console.Say(problem);
        if (InterruptWatch::Interrupted() || outcome.result == host::ExportOutcome::Result::Stopped) {
            return Stopped(request, replaces, console);
        }
        if (outcome.result != host::ExportOutcome::Result::Written) {
            if (!outcome.message.empty()) console.Say(outcome.message);
            return kExitFailed;
        }
        {
            // A stop signal that comes from here on finds the export in place, complete.
            const SignalsHeld held;
            if (!InterruptWatch::Interrupted()) {
                job.Commit();
                return 0;
            }
        }
        return Stopped(request, replaces, console);
    } catch (const host::ExportRefused& refusal) {
        throw CommandError(refusal.what());
    }
}

}  // namespace cli
