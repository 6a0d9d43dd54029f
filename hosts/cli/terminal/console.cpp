#include "hosts/cli/terminal/console.h"

namespace cli {

void Console::Say(std::string_view text) {
    EndProgress();
    std::string lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines += "tallowmere: ";
        lines += line;
        lines += '\n';
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    std::fputs(lines.c_str(), stream_);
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
}

void Console::EndProgress() {
    if (!progress_open_) return;
    std::fputs("\n", stream_);
    std::fflush(stream_);
    progress_.clear();
    progress_open_ = false;
}

}  // namespace cli
