#pragma once

#include <cmath>
#include <string_view>

namespace tallowmere {

inline constexpr std::string_view kZmapNullText = "0.10000000E+31";
inline constexpr std::string_view kGxfNullText = "-1e32";

// Which cell values a writer writes as the format's null text: those equal to the band's no-data
// value, and every value that is not a finite number, for which no format has a text a reader
// could parse.
class NullTest {
public:
    explicit NullTest(double no_data) : no_data_(no_data) {}
    bool IsNull(double value) const { return value == no_data_ || !std::isfinite(value); }

private:
    double no_data_;
};

}  // namespace tallowmere
