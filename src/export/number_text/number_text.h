#pragma once

// The fixed ways in which the writers turn numbers into text.
#include <string_view>

#include "export/number_text/date_time_text.h"
#include "export/number_text/general_text.h"
#include "export/number_text/whole_number_text.h"
#include "export/number_text/zmap_value_text.h"

namespace tallowmere {

// The decimal separator of every number text written into a file, whatever the user's locale:
// the files are read by other programs, which expect a point. Only what the user sees and types,
// the dialog's extent boxes, follows the locale.
inline constexpr std::string_view kFileDecimalSeparator = ".";

}  // namespace tallowmere
