#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/guid.h"

// What a host may rely on of the add-in without including any of its code: the library to
// load, the button's class to create through the library's entry points, the export dialog's
// formats and how each walks a grid, and the texts of the boxes that a host tells apart from
// failures. The add-in states these facts here and nowhere else, so both sides read the same.
namespace tallowmere {

// The in-process server's file name; a host finds it in a library folder of its own choosing.
inline constexpr std::string_view kAddInLibraryName = "libtallowmere.so";

// The button's class, by identifier and by programmatic identifier.
inline constexpr platform::GUID kClsTallowmere{
    0x6a3c1f0e, 0x52b4, 0x4c8e, {0x9d, 0x71, 0x2f, 0x0b, 0x8e, 0x4a, 0x9c, 0x13}};
inline constexpr const char* kClsTallowmereProgId = "Tallowmere.clsTallowmere";

// The export dialog's formats, as its combo box lists them and as its Convert compares them:
// exactly, letter case and blanks included.
inline constexpr std::string_view kZmapGridFormat = "ZMAP GRID";
inline constexpr std::string_view kZmapXyzFormat = "ZMAP XYZ";
inline constexpr std::string_view kGxfFormat = "GXF ASCII";

// Which of a grid's loops is the outer one of an export: it walks column by column (and shows
// one progress step per column) or row by row (one step per row).
enum class OuterLoop { Columns, Rows };

// The outer loop of a format: the ZMAP formats walk columns, GXF rows.
constexpr OuterLoop OuterLoopOf(std::string_view format) {
    return format == kGxfFormat ? OuterLoop::Rows : OuterLoop::Columns;
}

// A whole-grid export reads its grid in blocks of this many columns by the full height (columns
// outer) or the full width by this many rows (rows outer); a subset reads its window as one block.
inline constexpr std::int32_t kWholeGridBlockSpan = 1000;

// How much of a layer name the formats' headers hold, so that GDAL's readers still take the
// files: GDAL's ZMap reader takes no line of 100 characters or more, which leaves a ZMAP grid's
// "@" line (the name and " HEADER, GRID, 5") 82 characters of the name and its "! FILE NAME : "
// stamp line 85; GDAL recognizes a GXF file only when its first 1024 bytes show a keyword after
// #TITLE, which leaves the title line 1013. A longer name is cut there, at a character (each
// character is one byte of the files' code page). ZMAP XYZ files hold any name.
inline constexpr std::size_t kZmapLongestLine = 99;
inline constexpr std::size_t kZmapGridLayerNameMost = 82;
inline constexpr std::size_t kGxfTitleMost = 1013;

// The most characters of a layer name that `format`'s header holds; none when it holds any.
constexpr std::optional<std::size_t> LongestLayerNameOf(std::string_view format) {
    if (format == kZmapGridFormat) return kZmapGridLayerNameMost;
    if (format == kGxfFormat) return kGxfTitleMost;
    return std::nullopt;
}

// The characters (code points) of UTF-8 text; a byte that begins none counts as one.
constexpr std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

// The first `most` characters of UTF-8 text.
inline std::string FirstCharacters(std::string_view utf8, std::size_t most) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        if ((static_cast<unsigned char>(utf8[at]) & 0xC0) != 0x80 && count++ == most) {
            return std::string(utf8.substr(0, at));
        }
    }
    return std::string(utf8);
}

// The box an export shows when the raster's cells are complex numbers. It is a warning, not a
// failure: the export goes on and writes the cells' real parts.
inline constexpr std::string_view kComplexCellsWarning = "Complex grid values are not supported!";

// How an export's error report lays out a failure: the heading (empty, or a line that ends in
// CR LF), the error's number in decimal, the text between ("\r\n" or two blanks), and the
// error's description. The number so always begins a line and is followed by its end or a blank.
struct ErrorReportLayout {
    std::string_view heading;
    std::string_view between;
};

inline std::string ErrorReportText(const ErrorReportLayout& layout, std::int64_t number, std::string_view description) {
    std::string text(layout.heading);
    text += std::to_string(number);
    text += layout.between;
    text += description;
    return text;
}

// The error number of an error report's text, read back as a host does to tell what failed; none
// when no line of `box` begins with a number that ends at a blank or at the line's end.
inline std::optional<std::int64_t> ErrorNumberOfReport(std::string_view box) {
    constexpr std::size_t kMostDigits = 11;  // a 32-bit HRESULT's and a runtime error's numbers
    while (!box.empty()) {
        const std::size_t end = box.find_first_of("\r\n");
        const std::string_view line = box.substr(0, end);
        const std::size_t first = line.starts_with('-') ? 1 : 0;
        std::size_t digits = first;
        while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits - first < kMostDigits) {
            ++digits;
        }
        if (digits > first && (digits == line.size() || line[digits] == ' ')) {
            std::int64_t number = 0;
            for (std::size_t i = first; i < digits; ++i) number = number * 10 + (line[i] - '0');
            return first == 1 ? -number : number;
        }
        if (end == std::string_view::npos) break;
        box.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace tallowmere
