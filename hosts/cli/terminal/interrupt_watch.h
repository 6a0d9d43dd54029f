#pragma once

namespace cli {

// While one lives, the first Ctrl-C (SIGINT) does not end the process: it is noted, for the
// progress dialog to turn into a press of its Cancel button, so that the export stops between
// two steps and takes its partial file away. A second Ctrl-C ends the process as usual.
class InterruptWatch {
public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    static bool Interrupted() noexcept;
};

}  // namespace cli
