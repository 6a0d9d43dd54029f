#include "hosts/cli/terminal/interrupt_watch.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

namespace cli {
namespace {

struct StopSignal {
    int number;
    const char* name;
};
constexpr std::array<StopSignal, 8> kStopSignals{{{SIGINT, "SIGINT"},
                                                  {SIGTERM, "SIGTERM"},
                                                  {SIGHUP, "SIGHUP"},
                                                  {SIGQUIT, "SIGQUIT"},
                                                  {SIGXFSZ, "SIGXFSZ"},
                                                  {SIGALRM, "SIGALRM"},
                                                  {SIGUSR1, "SIGUSR1"},
                                                  {SIGUSR2, "SIGUSR2"}}};

// How long the first stop waits for the command to end by itself.
constexpr int kGraceMilliseconds = 1000;

// Whether the process may be ended now: free, held by a step that must be whole, or ending.
enum : int { kFree = 0, kHeld = 1, kEnding = 2 };
std::atomic<int> hold_state{kFree};
int hold_depth = 0;  // of the one thread that holds

std::atomic<int> noted_signal{0};
std::atomic<int> waiting_second_signal{0};  // a second stop that came while held
std::atomic<bool> line_taken{false};
std::atomic<bool> line_unfinished{false};
// The file a stop removes: written only while held.
char file_to_remove[PATH_MAX];
dev_t device_to_remove = 0;
ino_t inode_to_remove = 0;
std::atomic<bool> has_file_to_remove{false};
int wake_pipe[2] = {-1, -1};

std::mutex report_mutex;
std::string stop_report;  // guarded by report_mutex

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the signal handler uses these atomics");

// Removes the file, when its name still leads to the file it named when it was noted: what
// someone else put under that name meanwhile is theirs.
void RemoveTheFile() noexcept {
    struct stat now {};
    if (!has_file_to_remove.load() || lstat(file_to_remove, &now) != 0) return;
    if (now.st_dev == device_to_remove && now.st_ino == inode_to_remove) unlink(file_to_remove);
}

// Ends the process by `signal_number`, as it would have ended without the watch.
[[noreturn]] void EndBySignal(int signal_number) noexcept {
    RemoveTheFile();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

extern "C" void NoteStopSignal(int signal_number) {
    const int saved_errno = errno;
    int none = 0;
    if (noted_signal.compare_exchange_strong(none, signal_number)) {
        const char byte = 1;
        static_cast<void>(write(wake_pipe[1], &byte, 1));
        errno = saved_errno;
        return;
    }
    // A second stop: nothing more will run, so what is left of the file goes now.
    int free = kFree;
    if (hold_state.compare_exchange_strong(free, kEnding)) EndBySignal(signal_number);
    waiting_second_signal = signal_number;
    errno = saved_errno;
}

// The watch's thread: after the first stop, the grace; then the end, unless the process ended.
void WatchForStops() {
    char byte = 0;
    while (read(wake_pipe[0], &byte, 1) < 0 && errno == EINTR) {
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kGraceMilliseconds));
    for (int free = kFree; !hold_state.compare_exchange_strong(free, kEnding); free = kFree) {
        if (free == kEnding) return;  // the process is ending by a second signal
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    RemoveTheFile();
    if (InterruptWatch::TakeTheStopLine()) {
        const std::string line =
            (line_unfinished.load() ? "\ntallowmere: " : "tallowmere: ") + InterruptWatch::StopLine() + "\n";
        static_cast<void>(write(STDERR_FILENO, line.data(), line.size()));
    }
    _exit(128 + noted_signal.load());
}

}  // namespace

void InterruptWatch::Install() {
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t stops;
    sigemptyset(&stops);
    for (const StopSignal& stop : kStopSignals) sigaddset(&stops, stop.number);
    // The watch's thread takes no stop signal: they go to the command's threads. Without a pipe
    // or a thread to be had, a stop ends the process only when the command sees it.
    if (pipe2(wake_pipe, O_CLOEXEC) == 0) {
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &stops, &before);
        try {
            std::thread(WatchForStops).detach();
        } catch (const std::system_error&) {
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    // While one stop signal is handled the others wait; a write to the terminal that a signal
    // breaks goes on afterwards.
    action.sa_mask = stops;
    action.sa_flags = SA_RESTART;
    for (const StopSignal& stop : kStopSignals) {
        struct sigaction current {};
        if (sigaction(stop.number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        sigaction(stop.number, &action, nullptr);
    }
}

bool InterruptWatch::Interrupted() noexcept { return noted_signal.load() != 0; }

int InterruptWatch::Signal() noexcept { return noted_signal.load(); }

void InterruptWatch::RemoveOnStop(const std::string& path) noexcept {
    has_file_to_remove = false;
    struct stat named {};
    if (path.empty() || path.size() >= sizeof file_to_remove || lstat(path.c_str(), &named) != 0) return;
    std::memcpy(file_to_remove, path.c_str(), path.size() + 1);
    device_to_remove = named.st_dev;
    inode_to_remove = named.st_ino;
    has_file_to_remove = true;
}

void InterruptWatch::SetStopReport(const std::string& report) {
    const std::lock_guard lock(report_mutex);
    stop_report = report;
}

void InterruptWatch::SetLineUnfinished(bool unfinished) noexcept { line_unfinished = unfinished; }

bool InterruptWatch::TakeTheStopLine() noexcept { return !line_taken.exchange(true); }

std::string InterruptWatch::StopLine() {
    const std::lock_guard lock(report_mutex);
    return "stopped by " + SignalName(noted_signal.load()) + stop_report;
}

SignalsHeld::SignalsHeld() noexcept {
    if (hold_depth++ > 0) return;
    for (int free = kFree; !hold_state.compare_exchange_strong(free, kHeld); free = kFree) {
        // The process is ending: nothing may start that the end would cut in two.
        pause();
    }
}

SignalsHeld::~SignalsHeld() {
    if (--hold_depth > 0) return;
    hold_state = kFree;
    const int second = waiting_second_signal.exchange(0);
    int free = kFree;
    if (second != 0 && hold_state.compare_exchange_strong(free, kEnding)) EndBySignal(second);
}

std::string SignalName(int signal_number) {
    for (const StopSignal& stop : kStopSignals) {
        if (stop.number == signal_number) return stop.name;
    }
    return "signal " + std::to_string(signal_number);
}

}  // namespace cli
