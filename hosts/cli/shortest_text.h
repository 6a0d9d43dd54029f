#pragma once

#include <string>

namespace cli {

// The shortest text that reads back as exactly `value` ("25", "0.1", "-9999", "1e+32", "nan").
std::string ShortestText(double value);

}  // namespace cli
