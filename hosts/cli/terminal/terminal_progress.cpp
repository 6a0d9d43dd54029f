/*
 * Builds the text of one progress line from a message and a fraction.
 */
#include "hosts/cli/terminal/terminal_progress.h"

#include <algorithm>
#include <cmath>

namespace cli {

constexpr int kBarWidth = 30;

std::string ProgressLine(const std::string& message, double fraction) {
    // Without the clamp, a fraction above 1 would make the unsigned count of dots below wrap
    // round.
    fraction = std::clamp(fraction, 0.0, 1.0);
    // For 0.999 this is floor(29.97) = 29 marks and one dot, beside 99%.
    const auto filled = static_cast<std::size_t>(std::floor(fraction * kBarWidth));
    std::string line = message;
    line += " [";
    line.append(filled, '#');
    line.append(static_cast<std::size_t>(kBarWidth) - filled, '.');
    line += "] ";
    line += std::to_string(static_cast<int>(std::floor(fraction * 100.0)));
    line += '%';
    return line;
}

}  // namespace cli
