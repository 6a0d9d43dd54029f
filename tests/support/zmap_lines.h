#pragma once

#include <array>
#include <string>
#include <string_view>

// The lines that begin every file of the two ZMAP formats, spelled once for the tests that compare
// whole files. The stamps carry the date and time of the headless host's clock, 22 February 2005,
// 9:05; a name is given as the line writes it (a layer name's commas are blanks in the "@" lines).
namespace support {

// The ZMAP XYZ format's three field lines, X, Y and Z, without their line ends.
inline constexpr std::array<std::string_view, 3> kZmapXyzFieldLines = {
    " X (EASTING)         , 1, 1, 1,  1, 15, 5,  0.1000000E+31,            , 15, 5, 0",
    " Y (NORTHING)        , 2, 2, 1, 16, 30, 5,  0.1000000E+31,            , 15, 5, 0",
    " Z VALUE             , 3, 3, 1, 31, 45, 5,  0.1000000E+31,            , 15, 5, 0",
};

// The "!" lines of a ZMAP grid: the layer's name and the export's date and time.
inline std::string ZmapGridStamp(std::string_view name) {
    return "!\n! FILE NAME : " + std::string(name) +
           "\n"
           "! FORMATTED FILE CREATION DATE: Feb 22 2005\n"
           "! FORMATTED FILE CREATION TIME: 9:05\n"
           "!\n";
}

// A ZMAP grid's header from its "@" line to the closing "@": `grid_line` gives the rows, columns
// and the extent of the nodes, `cell_line` the node spacing.
inline std::string ZmapGridHeader(std::string_view name, std::string_view grid_line, std::string_view cell_line) {
    return "@" + std::string(name) + " HEADER, GRID, 5\n15 , 0.10000000E+31,  , 7 , 1\n" + std::string(grid_line) +
           "\n" + std::string(cell_line) + "\n@\n";
}

// The "!" lines of a ZMAP XYZ file.
inline std::string ZmapXyzStamp(std::string_view name) {
    return "!\n!     FILE NAME :  " + std::string(name) +
           "\n"
           "!     FORMATTED FILE CREATION DATE:  Feb 22 2005\n"
           "!     FORMATTED FILE CREATION TIME:   9:05\n"
           "!\n";
}

// A ZMAP XYZ file's header from its "@" line to the closing "@", with the three field lines.
inline std::string ZmapXyzHeader(std::string_view name) {
    std::string header = "@" + std::string(name) + " HEADER                    ,      DATA,      80,       1\n";
    for (const std::string_view field : kZmapXyzFieldLines) (header += field) += '\n';
    return header + "@\n";
}

}  // namespace support
