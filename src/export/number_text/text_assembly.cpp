#include "export/number_text/text_assembly.h"

namespace tallowmere::number_text {

char* ReplaceSeparatorStandIn(char* end, char* separator_at, std::string_view separator) {
    char* after = separator_at + 1;
    // The tail moves first, or a longer separator would overwrite its start.
    std::memmove(separator_at + separator.size(), after, static_cast<std::size_t>(end - after));
    if (!separator.empty()) std::memcpy(separator_at, separator.data(), separator.size());
    return end + separator.size() - 1;
}

}  // namespace tallowmere::number_text
