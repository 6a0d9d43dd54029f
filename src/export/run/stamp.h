#pragma once

#include <string>

namespace tallowmere {

// The layer's name and, for the ZMAP formats, when the file was made.
struct StampTexts {
    std::string layer_name;
    std::string date_text;
    std::string time_text;
};

}  // namespace tallowmere
