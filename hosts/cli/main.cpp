// The tallowmere command: exports rasters that GDAL reads through the add-in, as its host.
#include <fcntl.h>
#include <gdal.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "hosts/cli/command_line/command_line.h"
#include "hosts/cli/terminal/console.h"
#include "hosts/cli/terminal/interrupt_watch.h"
#include "hosts/cli/verbs/verbs.h"
#include "hosts/common/gdal_raster_source.h"
#include "platform/com/com_error.h"

namespace cli {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// Flushing here brings out a write error, such as a full disk, while it can still change the exit
// status.
int Print(const std::string& text) {
    return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : kExitFailed;
}

int Run(const Request& request, Console& console) {
    if (const auto* help = std::get_if<HelpRequest>(&request)) return Print(HelpText(help->topic));
    if (std::holds_alternative<VersionRequest>(request)) {
        return Print(std::string("tallowmere ") + TALLOWMERE_VERSION + " (GDAL " + GDALVersionInfo("RELEASE_NAME") +
                     ")\n");
    }
    // Help and version have returned by now, so they work without setting GDAL up.
    const host::GdalLibrary gdal;
    if (const auto* info = std::get_if<InfoRequest>(&request)) {
        RunInfoVerb(*info, stdout);
        return 0;
    }
    // ExportRequest is the one alternative left, so std::get cannot throw. The isatty answer is
    // what ProgressMode::Auto depends on.
    return RunExportVerb(std::get<ExportRequest>(request), console, isatty(STDERR_FILENO) == 1);
}

// Standard input, output and error that the caller closed are opened on /dev/null, so that no
// file the command opens takes their numbers and receives its messages. False when one cannot be.
bool OpenClosedStandardDescriptors() {
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != descriptor) return false;
    }
    return true;
}

// The exit status of a run that a stop signal came to, after what the run said: the stop line,
// unless the run said it, and 128 + the signal's number.
int StoppedStatus(int status, Console& console) {
    const int signal_number = InterruptWatch::Signal();
    if (signal_number == 0) return status;
    if (InterruptWatch::TakeTheStopLine()) console.Say(InterruptWatch::StopLine());
    return 128 + signal_number;
}

int RunCommand(int argc, char** argv, Console& console) {
    try {
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return cli::Run(cli::ParseCommandLine(arguments), console);
    } catch (const cli::UsageError& error) {
        console.Say(error.what());
        std::fputs(UsageText(error.Verb()).c_str(), stderr);
        const std::string help = error.Verb().empty() ? "tallowmere --help" : "tallowmere " + error.Verb() + " --help";
        std::fputs(("Try '" + help + "' for more.\n").c_str(), stderr);
        return kExitUsage;
    } catch (const CommandError& error) {
        console.Say(error.what());
    } catch (const platform::ComError& error) {
        // A host's failure (an object-model result, negative) is told by its description alone.
        console.Say(error.Number() < 0 ? error.Description()
                                       : error.Description() + " (error " + std::to_string(error.Number()) + ")");
    } catch (const std::exception& error) {
        console.Say(error.what());
    }
    return cli::kExitFailed;
}

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
    if (!cli::OpenClosedStandardDescriptors()) return cli::kExitFailed;
    cli::InterruptWatch::Install();
    cli::Console console(stderr);
    const int status = cli::RunCommand(argc, argv, console);
    return cli::StoppedStatus(status, console);
}
