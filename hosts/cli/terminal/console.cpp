/*
 * Prints messages and an in-place progress line to one stream, keeping the interrupt watch told
 * whether that line still lacks its newline.
 */
#include "hosts/cli/terminal/console.h"

#include "hosts/cli/terminal/interrupt_watch.h"
#include "hosts/common/scripted_export.h"

namespace cli {

void Console::Say(std::string_view text) {
    EndProgress();
    const std::string line = "tallowmere: " + host::OneLine(text) + "\n";
    std::fputs(line.c_str(), stream_);
    std::fflush(stream_);
}

void Console::DrawProgress(const std::string& line) {
    // The open flag matters for an empty first line, which would otherwise equal the cleared text
    // and be skipped.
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
    // Forgetting the text keeps the next progress line from being padded to the length of one
    // already scrolled up.
    progress_.clear();
    progress_open_ = false;
    InterruptWatch::SetLineUnfinished(false);
}

}  // namespace cli
