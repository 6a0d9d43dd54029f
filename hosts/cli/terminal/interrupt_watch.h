#pragma once

#include <signal.h>

#include <string>

namespace cli {

// While one lives, the first SIGINT (Ctrl-C), SIGTERM or SIGHUP does not end the process: it is
// noted, for the progress dialog to turn into a press of its Cancel button, so that the export
// stops between two steps, and for the command to keep nothing it wrote. A second one of them
// removes the file named by RemoveOnSecondSignal and ends the process by that signal. A signal
// that was ignored when the watch began (nohup) stays ignored.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    static bool Interrupted() noexcept;
    // The first signal noted, 0 when none.
    static int Signal() noexcept;
    // The file a second signal removes before it ends the process; an empty path, none. Call it
    // only while a SignalsHeld lives, so that a signal never finds the path half written.
    static void RemoveOnSecondSignal(const std::string& path) noexcept;
};

// Holds SIGINT, SIGTERM and SIGHUP back for as long as it lives: one that arrives meanwhile is
// handled when it goes. Makes steps such as creating a file and noting its name, or moving a file
// into place and forgetting its name, whole with respect to the signals.
class SignalsHeld {
public:
    SignalsHeld() noexcept;
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t saved_;  // the thread's signal mask before
};

// "SIGINT", "SIGTERM", "SIGHUP", or "signal N".
std::string SignalName(int signal_number);

}  // namespace cli
