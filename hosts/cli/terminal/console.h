#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace cli {

// The command's stderr: whole lines, each "tallowmere: " and one message, and one progress line
// that is redrawn in place. A line printed while the progress line stands goes below it.
class Console {
public:
    explicit Console(std::FILE* stream) : stream_(stream) {}

    // Prints `text` as one line after "tallowmere: ": its line breaks (CR LF, LF or CR) become
    // ": ", empty lines are left out, and any other control character shows as '?', so that a
    // message box reads "tallowmere: 76: Path not found" and no text can move the cursor.
    void Say(std::string_view text);
    // Draws `line` in place of the progress line; nothing when it is what stands already.
    void DrawProgress(const std::string& line);
    // Ends the progress line, leaving it as drawn.
    void EndProgress();

private:
    std::FILE* stream_;
    std::string progress_;  // the progress line standing, empty when none
    bool progress_open_ = false;
};

}  // namespace cli
