#include "export/number_text/text_assembly.h"

namespace tallowmere::number_text {

void AppendWithLongSeparator(std::string& out, const char* text, std::size_t length,
                             std::size_t separator_at, std::string_view separator) {
    out.append(text, separator_at);
    out.append(separator);
    out.append(text + separator_at + 1, length - separator_at - 1);
}

}  // namespace tallowmere::number_text
