#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cli_test {

// What one run of the tallowmere command gave.
struct CommandResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    int signal = 0;   // the signal that ended it, when one did
    std::string out;
    std::string err;
};

// Variables set in the command's environment, as name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;

// How the command's process is set up beyond its arguments.
struct RunOptions {
    Environment environment;      // set after LC_ALL=C and TMPDIR, so it may replace them
    std::optional<mode_t> umask;  // the process's umask; the test's own when none
    // The largest file the process may write (RLIMIT_FSIZE), with SIGXFSZ ignored, so that a
    // write beyond it fails as on a full disk.
    std::optional<std::uint64_t> file_size_limit;
};

// Runs the built tallowmere command with `arguments` in `directory`, its standard input empty,
// under the C locale whatever the test's own environment says, with TMPDIR set to the folder
// "tmp" of `directory`, so that whatever it would put into the system's temporary folder stays
// in sight. Fails the test when stderr holds a sanitizer's report.
CommandResult RunCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                         const RunOptions& options = {});

// Runs `line` with /bin/sh in `directory` as RunCommand runs the command, with the folder of
// the built programs (tallowmere, tallowmere-make-sample) first on PATH.
CommandResult RunShellLine(const std::string& line, const std::filesystem::path& directory);

// The command started with its stderr on a pipe that holds one page (4096 bytes), which the
// test reads at its own pace: while the test does not read, the command can write no more than
// that, and waits.
class RunningCommand {
public:
    RunningCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                   const RunOptions& options = {});
    ~RunningCommand();
    RunningCommand(const RunningCommand&) = delete;
    RunningCommand& operator=(const RunningCommand&) = delete;

    // Reads stderr one byte at a time until what was read holds `text`; false at its end.
    bool ReadUntil(const std::string& text);
    void Signal(int signal_number) const;
    // Closes the test's end of the stderr pipe: what the command writes there from now on
    // finds no reader.
    void CloseStderr();
    // Reads stderr to its end and waits for the process.
    CommandResult Finish();
    // As Finish, but gives up after `limit`: none when the process has not ended by then (the
    // destructor kills it).
    std::optional<CommandResult> FinishWithin(std::chrono::milliseconds limit);

private:
    pid_t child_ = -1;
    int err_ = -1;
    std::string read_;
    std::filesystem::path out_path_;
};

// Whether a sanitizer reported a fault in `err`.
bool HasSanitizerReport(const std::string& err);

}  // namespace cli_test
