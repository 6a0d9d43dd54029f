#pragma once

#include <string>

#include "hosts/cli/terminal/console.h"

namespace cli {

// The progress line: `message`, a bar and the percentage that `fraction` (0 to 1) gives, each
// rounded down, so that 100% shows only for the whole.
std::string ProgressLine(const std::string& message, double fraction);

// The export's progress as a line on the console that is redrawn in place, when `draw` is set.
class TerminalProgress {
public:
    TerminalProgress(Console& console, bool draw) : console_(console), draw_(draw) {}

    // Shows the share of the whole job done, with the progress dialog's message.
    void Draw(double done, const std::string& message) {
        if (draw_) console_.DrawProgress(ProgressLine(message, done));
    }
    // Ends the line, leaving it as drawn.
    void End() { console_.EndProgress(); }

private:
    Console& console_;
    bool draw_;
};

}  // namespace cli
