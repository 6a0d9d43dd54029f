/*
 * Joins a failure's number and description into one text, with the separator and any leading
 * sentence picked by the layout.
 */
#include "export/run/error_report.h"

namespace tallowmere {

std::string ErrorReportText(ErrorReportLayout layout, const platform::ComError& error) {
    const std::string number = std::to_string(error.Number());
    switch (layout) {
        case ErrorReportLayout::NumberNewlineDescription:
            return number + "\r\n" + error.Description();
        case ErrorReportLayout::NumberBlanksDescription:
            return number + "  " + error.Description();
        case ErrorReportLayout::GridTooLargeThenNumber:
            return "Grid may be too large resulting in failure\r\n" + number + "  " + error.Description();
    }
    // Reached when the layout matches none of the cases; the text is then that of
    // NumberNewlineDescription.
    return number + "\r\n" + error.Description();
}

}  // namespace tallowmere
