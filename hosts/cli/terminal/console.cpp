#include "hosts/cli/terminal/console.h"

#include "hosts/cli/terminal/interrupt_watch.h"

namespace cli {

void Console::Say(std::string_view text) {
    EndProgress();
    std::string line = "tallowmere: ";
    bool line_break = false;
    bool empty = true;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            line_break = !empty;
            continue;
        }
        if (line_break) line += ": ";
        line_break = false;
        empty = false;
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    line += '\n';
    std::fputs(line.c_str(), stream_);
    std::fflush(stream_);
}

void Console::DrawProgress(const std::string& line) {
    if (progress_open_ && line == progress_) return;
    std::string drawn = "\r" + line;
    // Blanks over what a longer line before left standing.
    if (progress_.size() > line.size()) drawn.append(progress_.size() - line.size(), ' ');
    std::fputs(drawn.c_str(), stream_);
    std::fflush(stream_);
    progress_ = line;
    progress_open_ = true;
    InterruptWatch::SetLineUnfinished(true);
}

void Console::EndProgress() {
    if (!progress_open_) return;
    std::fputs("\n", stream_);
    std::fflush(stream_);
    progress_.clear();
    progress_open_ = false;
    InterruptWatch::SetLineUnfinished(false);
}

}  // namespace cli
