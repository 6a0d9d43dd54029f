#pragma once

#include <string>

namespace cli {

// The command's stop signals, for the whole life of the process once Install has run: SIGINT
// (Ctrl-C), SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGALRM, SIGUSR1 and SIGUSR2. A signal that was
// ignored when the process began (nohup) stays ignored; SIGPIPE is ignored, so that a closed
// stderr only drops the messages.
//
// The first stop signal does not end the process at once: it is noted, for the progress dialog
// to turn into a press of its Cancel button, so that the export stops between two steps and the
// command keeps nothing it wrote. When the process has not ended a second after it (it waits in
// GDAL, on a FIFO or a server that does not answer), the watch ends it: it removes the file
// named by RemoveOnStop, says the stop line (unless the command has said it) and exits with
// 128 + the signal's number. A second stop signal removes that file and ends the process by that
// signal at once. Neither ends the process while a hold lasts (SignalsHeld): then they wait for
// its end.
class InterruptWatch {
public:
    // Installs the handlers and starts the watch's thread; call once, at the start of main, before
    // any other thread exists.
    static void Install();

    static bool Interrupted() noexcept;
    // The first signal noted, 0 when none.
    static int Signal() noexcept;
    // The file a stop removes before it ends the process, as long as its name leads to the file
    // it names now; an empty path, none. Call it only while a SignalsHeld lives, so that a signal
    // never finds the path half written.
    static void RemoveOnStop(const std::string& path) noexcept;
    // What the stop line says after "stopped by SIGNAME" (from ": the export did not finish ...");
    // empty: nothing more.
    static void SetStopReport(const std::string& report);
    // The stop line for the signal noted, for the one who says it: true once only, to the first
    // who asks, so that the command and the watch never both say it.
    static bool TakeTheStopLine() noexcept;
    static std::string StopLine();
    // Whether stderr's last line stands unfinished (the progress line), so that the line the watch
    // says when it ends the process begins on a line of its own.
    static void SetLineUnfinished(bool unfinished) noexcept;
};

// Holds back the ending of the process by a stop signal for as long as it lives: one that
// arrives meanwhile is noted, and a stop that would end the process waits for its end. Makes
// steps such as creating a file and noting its name, or moving a file into place and forgetting
// its name, whole with respect to the signals. Nests; one thread holds at a time.
class SignalsHeld {
public:
    SignalsHeld() noexcept;
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

// "SIGINT", "SIGTERM", ... for the stop signals, or "signal N".
std::string SignalName(int signal_number);

}  // namespace cli
