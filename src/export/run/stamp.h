#pragma once

#include <string>
#include <string_view>

namespace tallowmere {

// The layer's name and, for the ZMAP formats, when the file was made.
struct StampTexts {
    std::string layer_name;  // with its control characters as blanks (LineSafeName)
    std::string date_text;
    std::string time_text;
};

// A layer's name as a line of a file holds it: each control character (below 32, and 127)
// becomes a blank, so that no name breaks a line in two.
inline std::string LineSafeName(std::string_view name) {
    std::string safe(name);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    }
    return safe;
}

// The name in the "@" header line of the ZMAP formats, whose fields are separated by commas: a
// comma becomes a blank too, so that readers find the header's fields where they are.
inline std::string ZmapHeaderName(std::string_view name) {
    std::string safe = LineSafeName(name);
    for (char& c : safe) {
        if (c == ',') c = ' ';
    }
    return safe;
}

}  // namespace tallowmere
