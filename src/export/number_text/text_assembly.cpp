#include "export/number_text/text_assembly.h"

namespace tallowmere::number_text {

void ReplaceSeparatorStandIn(std::string& out, std::size_t separator_at, std::string_view separator) {
    out.replace(separator_at, 1, separator);
}

}  // namespace tallowmere::number_text
