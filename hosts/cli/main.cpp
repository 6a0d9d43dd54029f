// The tallowmere command: exports rasters that GDAL reads through the add-in, as its host.
#include <gdal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include "hosts/cli/command_line/command_line.h"
#include "hosts/cli/terminal/console.h"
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

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
    // Declared outside the try block so that the handlers can report through the same console,
    // whose Say first ends a progress line left open.
    cli::Console console(stderr);
    try {
        // With an argc of 0 there is no program name to skip, and the range stays empty.
        const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return cli::Run(cli::ParseCommandLine(arguments), console);
    } catch (const cli::UsageError& error) {
        // This handler has to precede the one for std::exception, a base of UsageError, which
        // would end with status 1 instead of 2.
        console.Say(error.what());
        std::fputs(cli::UsageText(error.Verb()).c_str(), stderr);
        const std::string help = error.Verb().empty() ? "tallowmere --help" : "tallowmere " + error.Verb() + " --help";
        std::fputs(("Try '" + help + "' for more.\n").c_str(), stderr);
        return cli::kExitUsage;
    } catch (const cli::CommandError& error) {
        console.Say(error.what());
    } catch (const platform::ComError& error) {
        console.Say(error.Description() + " (error " + std::to_string(error.Number()) + ")");
    } catch (const std::exception& error) {
        console.Say(error.what());
    }
    // The handlers that do not return end up here.
    return cli::kExitFailed;
}
