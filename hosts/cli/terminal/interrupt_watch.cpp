#include "hosts/cli/terminal/interrupt_watch.h"

#include <unistd.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstring>

namespace cli {
namespace {

constexpr std::array<int, 3> kStopSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t noted_signal = 0;
// The file a second signal removes: written only while the signals are held.
char file_to_remove[PATH_MAX];
volatile std::sig_atomic_t has_file_to_remove = 0;

struct Replaced {
    struct sigaction action {};
    bool installed = false;
};
std::array<Replaced, kStopSignals.size()> replaced;

extern "C" void NoteStopSignal(int signal_number) {
    if (noted_signal == 0) {
        noted_signal = signal_number;
        return;
    }
    // A second stop: nothing more will run, so what is left of the file goes now, and the
    // process ends by the signal as it would have without the watch.
    if (has_file_to_remove != 0) unlink(file_to_remove);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal_number, &fallback, nullptr);
    raise(signal_number);
}

sigset_t StopSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kStopSignals) sigaddset(&set, signal_number);
    return set;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    noted_signal = 0;
    has_file_to_remove = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    // While one stop signal is handled the others wait; a write to the terminal that a signal
    // breaks goes on afterwards.
    action.sa_mask = StopSignalSet();
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction current {};
        if (sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        replaced[i].installed = sigaction(kStopSignals[i], &action, &replaced[i].action) == 0;
    }
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (replaced[i].installed) sigaction(kStopSignals[i], &replaced[i].action, nullptr);
        replaced[i].installed = false;
    }
    has_file_to_remove = 0;
}

bool InterruptWatch::Interrupted() noexcept { return noted_signal != 0; }

int InterruptWatch::Signal() noexcept { return noted_signal; }

void InterruptWatch::RemoveOnSecondSignal(const std::string& path) noexcept {
    has_file_to_remove = 0;
    if (path.empty() || path.size() >= sizeof file_to_remove) return;
    std::memcpy(file_to_remove, path.c_str(), path.size() + 1);
    has_file_to_remove = 1;
}

SignalsHeld::SignalsHeld() noexcept {
    const sigset_t held = StopSignalSet();
    pthread_sigmask(SIG_BLOCK, &held, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

std::string SignalName(int signal_number) {
    switch (signal_number) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "signal " + std::to_string(signal_number);
    }
}

}  // namespace cli
