#pragma once

#include <string>

#include "export/run/export_settings.h"
#include "platform/com/com_error.h"

namespace tallowmere {

// The text of an export's error report for a failure.
std::string ErrorReportText(ErrorReportLayout layout, const platform::ComError& error);

}  // namespace tallowmere
