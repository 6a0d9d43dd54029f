/*
 * Forks a child, sets up its streams and environment, execs the program and gathers its exit
 * status, signal and output. The one-shot runs send stdout and stderr to files in the working
 * folder, which are read back and removed after the child ends. RunningCommand instead keeps
 * stderr on a small pipe, so a test can hold the program at a chosen point. What its methods read
 * there collects in one string, which Finish or FinishWithin hands over once the process is
 * reaped.
 */
#include "tests/cli/command_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "tests/support/files.h"

namespace cli_test {
namespace {

using support::FileBytes;

// In the child only: point a standard stream at a file, or give up on the child.
void Redirect(const std::filesystem::path& path, int stream, int flags) {
    const int fd = open(path.c_str(), flags, 0644);
    // _exit skips the exit handlers and the flushing of stdio buffers that the child copied from
    // the test process.
    if (fd < 0 || dup2(fd, stream) < 0) _exit(127);
    close(fd);
}

// The command's words, for execv; they live as long as `words`.
std::vector<char*> Argv(std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    return argv;
}

// In the child only: the process as every run has it, then the command.
[[noreturn]] void ExecCommand(std::vector<std::string> words, const std::filesystem::path& directory,
                              const RunOptions& options) {
    std::vector<char*> argv = Argv(words);
    if (chdir(directory.c_str()) != 0) _exit(127);
    Redirect("/dev/null", STDIN_FILENO, O_RDONLY);
    if (setenv("LC_ALL", "C", 1) != 0 || setenv("TMPDIR", (directory / "tmp").c_str(), 1) != 0) _exit(127);
    for (const auto& [name, value] : options.environment) {
        if (setenv(name.c_str(), value.c_str(), 1) != 0) _exit(127);
    }
    // As a shell starts a command, whatever the test's own process does with SIGPIPE.
    std::signal(SIGPIPE, SIG_DFL);
    // Set after the stream redirections, so the capture files are still created under the test's
    // own umask.
    if (options.umask) umask(*options.umask);
    if (options.file_size_limit) {
        // Soft and hard limit are equal, so an unprivileged command cannot raise its own. The
        // limit also covers stdout and stderr where they go to files.
        const rlimit limit{*options.file_size_limit, *options.file_size_limit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
        std::signal(SIGXFSZ, SIG_IGN);
    }
    // No PATH search happens here, and a relative program path would be looked up from the new
    // working directory. execv returns only when it fails.
    execv(argv[0], argv.data());
    _exit(127);
}

std::vector<std::string> Words(const std::vector<std::string>& arguments) {
    std::vector<std::string> words{TALLOWMERE_COMMAND};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// An exit with 2 gives status 2 and signal 0; a death by SIGKILL gives status -1 and signal 9.
void Wait(pid_t child, CommandResult& result) {
    int wait_status = 0;
    if (waitpid(child, &wait_status, 0) != child) throw std::runtime_error("waitpid failed");
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

CommandResult Run(std::vector<std::string> words, const std::filesystem::path& directory, const RunOptions& options) {
    const std::filesystem::path out_path = directory / ".command.out";
    const std::filesystem::path err_path = directory / ".command.err";
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        // Opened before ExecCommand changes directory, since a relative `directory` must still
        // resolve from the test's own.
        Redirect(out_path, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(err_path, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        ExecCommand(std::move(words), directory, options);
    }
    CommandResult result;
    Wait(child, result);
    result.out = FileBytes(out_path);
    result.err = FileBytes(err_path);
    std::filesystem::remove(out_path);
    std::filesystem::remove(err_path);
    EXPECT_FALSE(HasSanitizerReport(result.err)) << result.err;
    return result;
}

}  // namespace

bool HasSanitizerReport(const std::string& err) {
    return err.find("AddressSanitizer") != std::string::npos || err.find("LeakSanitizer") != std::string::npos ||
           err.find("runtime error:") != std::string::npos ||
           err.find("UndefinedBehaviorSanitizer") != std::string::npos;
}

CommandResult RunCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                         const RunOptions& options) {
    return Run(Words(arguments), directory, options);
}

// env puts PATH in place and then becomes the shell, so the status returned is that of the shell
// line. The pair of system folders stands in when the test itself has no PATH.
CommandResult RunShellLine(const std::string& line, const std::filesystem::path& directory) {
    const char* path = std::getenv("PATH");
    const std::string programs = std::filesystem::path(TALLOWMERE_COMMAND).parent_path().string();
    return Run(
        {"/usr/bin/env", "PATH=" + programs + ":" + (path != nullptr ? path : "/usr/bin:/bin"), "/bin/sh", "-c", line},
        directory, {});
}

RunningCommand::RunningCommand(const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                               const RunOptions& options)
    : out_path_(directory / ".command.out") {
    int pipe_ends[2];
    // Close-on-exec keeps the command from inheriting the read end; otherwise it would be a reader
    // of its own pipe, and CloseStderr would have no effect. The copy that dup2 makes on stderr
    // does not carry the flag and survives the exec.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (fcntl(pipe_ends[1], F_SETPIPE_SZ, 4096) < 0) throw std::runtime_error("cannot make the pipe one page");
    child_ = fork();
    if (child_ < 0) throw std::runtime_error("fork failed");
    if (child_ == 0) {
        Redirect(out_path_, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
        if (dup2(pipe_ends[1], STDERR_FILENO) < 0) _exit(127);
        ExecCommand(Words(arguments), directory, options);
    }
    // While the test held a write end of its own, reading would never reach the end of the stream.
    close(pipe_ends[1]);
    err_ = pipe_ends[0];
}

RunningCommand::~RunningCommand() {
    // The finishing methods set child_ to -1 after reaping. The check matters because kill with -1
    // signals every process the caller may signal.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    if (err_ >= 0) close(err_);
}

// Single-byte reads take nothing beyond `text`, so the rest stays in the pipe and keeps the
// command held back. Text that was read earlier counts too and returns at once.
bool RunningCommand::ReadUntil(const std::string& text) {
    char byte = 0;
    while (read_.find(text) == std::string::npos) {
        const ssize_t got = read(err_, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        read_ += byte;
    }
    return true;
}

void RunningCommand::Signal(int signal_number) const { kill(child_, signal_number); }

void RunningCommand::CloseStderr() {
    if (err_ >= 0) close(err_);
    // Tells the finishing methods to skip reading and the destructor not to close the descriptor
    // again.
    err_ = -1;
}

std::optional<CommandResult> RunningCommand::FinishWithin(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Both waits below share one deadline. The result is held at 0 or more because poll takes a
    // negative timeout as no limit.
    const auto left = [&deadline] {
        const auto rest =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<std::int64_t>(0, rest.count()));
    };
    std::array<char, 4096> chunk{};
    while (err_ >= 0) {
        pollfd ready{err_, POLLIN, 0};
        const int polled = poll(&ready, 1, left());
        if (polled < 0 && errno == EINTR) continue;
        // child_ and the bytes read so far are kept, so a later call can carry on from here.
        if (polled <= 0) return std::nullopt;
        const ssize_t got = read(err_, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        read_.append(chunk.data(), static_cast<std::size_t>(got));
    }
    int wait_status = 0;
    // The end of stderr does not prove that the process has ended, as it may close the stream and
    // run on. It is therefore polled every 10 ms within the time left.
    while (waitpid(child_, &wait_status, WNOHANG) == 0) {
        if (left() == 0) return std::nullopt;
        usleep(10000);
    }
    CommandResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
    child_ = -1;
    result.out = FileBytes(out_path_);
    result.err = read_;
    std::filesystem::remove(out_path_);
    return result;
}

CommandResult RunningCommand::Finish() {
    std::array<char, 4096> chunk{};
    // The pipe must be drained before the wait: a command blocked on a full pipe would never exit.
    while (err_ >= 0) {
        const ssize_t got = read(err_, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        read_.append(chunk.data(), static_cast<std::size_t>(got));
    }
    CommandResult result;
    Wait(child_, result);
    child_ = -1;
    result.out = FileBytes(out_path_);
    result.err = read_;
    std::filesystem::remove(out_path_);
    EXPECT_FALSE(HasSanitizerReport(result.err)) << result.err;
    return result;
}

}  // namespace cli_test
