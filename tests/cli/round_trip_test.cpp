// Exports of GeoTIFFs through the tallowmere command, read back by GDAL's own ZMap and GXF
// readers (and, for ZMAP XYZ, which GDAL does not read, point by point).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/cli/output_check.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"
#include "tests/support/zmap_lines.h"

namespace cli_test {
namespace {

using support::FileBytes;
using support::Ramp;
using support::ReadRaster;
using support::ReadWithGdal;
using support::ScratchFolder;
using support::TestRaster;
using support::WriteGeoTiff;

struct FormatCase {
    const char* name;
    const char* option;
    double tolerance;   // the relative precision of the format's value texts
    bool read_by_gdal;  // GDAL has no reader of ZMAP XYZ point files
};

// ZMAP value texts hold 8 significant digits below zero and 9 otherwise, GXF texts 15.
constexpr FormatCase kZmapGrid{"ZmapGrid", "zmap-grid", 5e-8, true};
constexpr FormatCase kZmapXyz{"ZmapXyz", "zmap-xyz", 5e-8, false};
constexpr FormatCase kGxf{"Gxf", "gxf", 1e-14, true};

void PrintTo(const FormatCase& format, std::ostream* out) { *out << format.name; }

// The output read back: by GDAL for ZMAP grid and GXF, point by point for ZMAP XYZ.
std::optional<ReadRaster> ReadOutput(const FormatCase& format, const std::string& path, const ReadRaster& input) {
    if (!format.read_by_gdal) return ReadZmapXyz(path, input);
    return ReadWithGdal(path);
}

// The hole of no-data cells every typed raster has: a 2 by 2 block inside the 7 by 5 grid.
constexpr std::size_t kHole[] = {8, 9, 15, 16};

std::vector<double> WithHole(std::vector<double> values, double no_data) {
    for (std::size_t cell : kHole) values[cell] = no_data;
    return values;
}

struct TypeCase {
    const char* name;
    TestRaster raster;
    bool complex_warning;
};

void PrintTo(const TypeCase& type, std::ostream* out) { *out << type.name; }

std::vector<TypeCase> TypeCases() {
    auto typed = [](GDALDataType type, std::optional<double> no_data, std::vector<double> values) {
        TestRaster raster;
        raster.columns = 7;
        raster.rows = 5;
        raster.type = type;
        raster.no_data = no_data;
        raster.values = no_data ? WithHole(std::move(values), *no_data) : std::move(values);
        return raster;
    };
    // No value is -1: GDAL's GXF reader takes the text "-1", a prefix of the dummy "-1e32", for
    // the dummy.
    return {
        {"Byte", typed(GDT_Byte, 255.0, Ramp(7, 5, 0.0, 7.0)), false},
        {"Int16", typed(GDT_Int16, -32768.0, Ramp(7, 5, -30000.0, 1713.0)), false},
        {"UInt16", typed(GDT_UInt16, 0.0, Ramp(7, 5, 65535.0, -1801.0)), false},
        {"Int64", typed(GDT_Int64, -9e15, Ramp(7, 5, -4e12, 123456789.0)), false},
        {"Float32", typed(GDT_Float32, -9999.0, Ramp(7, 5, -1.65, 0.1)), false},
        {"Float32WithoutNoData", typed(GDT_Float32, std::nullopt, Ramp(7, 5, -3.25, 0.37)), false},
        {"Float64", typed(GDT_Float64, -1e10, Ramp(7, 5, 1234.56789012345, 0.000123456789)), false},
        {"CFloat32", typed(GDT_CFloat32, std::nullopt, Ramp(7, 5, 2.5, -0.75)), true},
    };
}

class TypedRoundTrip : public testing::TestWithParam<std::tuple<TypeCase, FormatCase>> {
protected:
    ScratchFolder scratch_;
};

TEST_P(TypedRoundTrip, GivesTheInputsCellsInTheirPlaces) {
    const auto& [type, format] = GetParam();
    WriteGeoTiff(scratch_.File("input.tif"), type.raster);
    const std::optional<ReadRaster> input = ReadWithGdal(scratch_.File("input.tif"));
    ASSERT_TRUE(input);

    const CommandResult run = RunCommand({"export", "-f", format.option, "input.tif", "output.txt"}, scratch_.Path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, type.complex_warning ? "tallowmere: Complex grid values are not supported!\n" : "");
    const std::optional<ReadRaster> output = ReadOutput(format, scratch_.File("output.txt"), *input);
    ASSERT_TRUE(output);
    ExpectSamePlacement(*input, *output);
    ExpectSameCells(*input, *output, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Types, TypedRoundTrip,
                         testing::Combine(testing::ValuesIn(TypeCases()), testing::Values(kZmapGrid, kZmapXyz, kGxf)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// Grids that the exports read in more than one block: the ZMAP exports walk blocks of 1000
// columns, the GXF export blocks of 1000 rows.
struct ShapeCase {
    const char* name;
    int columns;
    int rows;
};

void PrintTo(const ShapeCase& shape, std::ostream* out) { *out << shape.name; }

class LargeRoundTrip : public testing::TestWithParam<std::tuple<ShapeCase, FormatCase>> {
protected:
    ScratchFolder scratch_;
};

TEST_P(LargeRoundTrip, GivesEveryBlocksCells) {
    const auto& [shape, format] = GetParam();
    TestRaster raster;
    raster.columns = shape.columns;
    raster.rows = shape.rows;
    raster.type = GDT_Float32;
    raster.geotransform = {-500.0, 2.5, 0.0, 750.0, 0.0, -2.5};
    raster.no_data = -1.0;
    raster.values = Ramp(shape.columns, shape.rows, 0.0, 0.25);
    // Holes on both sides of the first block boundary.
    const auto at = [&](int column, int row) {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(shape.columns) +
               static_cast<std::size_t>(column);
    };
    if (shape.columns > 1000) raster.values[at(999, 1)] = raster.values[at(1000, 1)] = -1.0;
    if (shape.rows > 1000) raster.values[at(1, 999)] = raster.values[at(1, 1000)] = -1.0;
    WriteGeoTiff(scratch_.File("large.tif"), raster);
    const std::optional<ReadRaster> input = ReadWithGdal(scratch_.File("large.tif"));
    ASSERT_TRUE(input);

    const CommandResult run = RunCommand({"export", "-f", format.option, "large.tif", "large.txt"}, scratch_.Path());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<ReadRaster> output = ReadOutput(format, scratch_.File("large.txt"), *input);
    ASSERT_TRUE(output);
    ExpectSamePlacement(*input, *output);
    ExpectSameCells(*input, *output, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeRoundTrip,
                         testing::Combine(testing::Values(ShapeCase{"Wide", 1203, 3}, ShapeCase{"Tall", 3, 1105}),
                                          testing::Values(kZmapGrid, kZmapXyz, kGxf)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// Grids placed in the ways that tell a reader's origin and cell size apart: square and
// non-square cells, origins that are not whole, the whole grid and windows of it. A subset's
// edges reach the dialog's boxes as typed ("1.03e3", "-599.99"): each minimum snaps to the lower
// or left border of the cell that holds it, each maximum to the upper or right border, so a
// maximum on a border reaches one cell beyond it.
struct PlacementCase {
    const char* name;
    TestRaster raster;
    std::vector<std::string> subset;                 // XMIN XMAX YMIN YMAX, or nothing for the whole grid
    int column = 0, row = 0, columns = 0, rows = 0;  // the window the file must hold
};

void PrintTo(const PlacementCase& placement, std::ostream* out) { *out << placement.name; }

TestRaster PlacedRaster(int columns, int rows, std::array<double, 6> geotransform, GDALDataType type) {
    TestRaster raster;
    raster.columns = columns;
    raster.rows = rows;
    raster.type = type;
    raster.geotransform = geotransform;
    raster.no_data = -99.0;
    raster.values = Ramp(columns, rows, -60.25, 0.5);  // never -1, which GDAL's GXF reader takes for the dummy
    raster.values[static_cast<std::size_t>(columns) * 2 + 3] = -99.0;
    return raster;
}

std::vector<PlacementCase> PlacementCases() {
    // 20 x 15 cells of 10 over x 1000..1200, y -600..-450.
    const TestRaster tens = PlacedRaster(20, 15, {1000.0, 10.0, 0.0, -450.0, 0.0, -10.0}, GDT_Float32);
    // 37 x 23 cells of 0.0025 degrees from 12.5 east, down from 47.25 north.
    const TestRaster fine = PlacedRaster(37, 23, {12.5, 0.0025, 0.0, 47.25, 0.0, -0.0025}, GDT_Float32);
    // 7 x 9 cells 25 wide and 12.5 high over x -1234.5..-1059.5, y 4912.5..5025.
    const TestRaster flat = PlacedRaster(7, 9, {-1234.5, 25.0, 0.0, 5025.0, 0.0, -12.5}, GDT_Float64);
    return {
        {"TensSubsetTypedFreely", tens, {"1.03e3", "1075", "-599.99", "-5.2e2"}, 3, 6, 5, 9},
        {"FineSquareWhole", fine, {}, 0, 0, 37, 23},
        {"FineSquareSubset", fine, {"12.5113", "12.5488", "47.2113", "47.2362"}, 4, 5, 16, 11},
        {"NonSquareWhole", flat, {}, 0, 0, 7, 9},
        {"NonSquareSubset", flat, {"-1200", "-1100", "4930", "5000"}, 1, 1, 5, 7},
    };
}

class PlacedRoundTrip : public testing::TestWithParam<std::tuple<PlacementCase, FormatCase>> {
protected:
    ScratchFolder scratch_;
};

TEST_P(PlacedRoundTrip, PutsTheCellsOnTheInputsGrid) {
    const auto& [placement, format] = GetParam();
    WriteGeoTiff(scratch_.File("grid.tif"), placement.raster);
    const std::optional<ReadRaster> input = ReadWithGdal(scratch_.File("grid.tif"));
    ASSERT_TRUE(input);
    std::vector<std::string> arguments{"export", "-f", format.option};
    if (!placement.subset.empty()) {
        arguments.push_back("--subset");
        arguments.insert(arguments.end(), placement.subset.begin(), placement.subset.end());
    }
    arguments.insert(arguments.end(), {"grid.tif", "part.txt"});

    const CommandResult run = RunCommand(arguments, scratch_.Path());

    ASSERT_EQ(run.status, 0) << run.err;
    const ReadRaster expected = Window(*input, placement.column, placement.row, placement.columns, placement.rows);
    const std::optional<ReadRaster> output = ReadOutput(format, scratch_.File("part.txt"), expected);
    ASSERT_TRUE(output);
    ExpectSamePlacement(expected, *output);
    ExpectSameCells(expected, *output, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Placements, PlacedRoundTrip,
                         testing::Combine(testing::ValuesIn(PlacementCases()),
                                          testing::Values(kZmapGrid, kZmapXyz, kGxf)),
                         [](const auto& test) {
                             return std::string(std::get<0>(test.param).name) + "_" + std::get<1>(test.param).name;
                         });

// The lines of a file, without their line ends.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The command names a layer after its input's file stem, which may hold a comma and a line break:
// every header line stays whole, and readers find the ZMAP header's fields where they are.
class AwkwardNameRoundTrip : public testing::TestWithParam<FormatCase> {
protected:
    ScratchFolder scratch_;
};

TEST_P(AwkwardNameRoundTrip, KeepsEveryHeaderLineWhole) {
    const FormatCase& format = GetParam();
    const std::string name = "dem,v2\nbis";
    WriteGeoTiff(scratch_.File(name + ".tif"), PlacedRaster(6, 4, {500.0, 10.0, 0.0, 800.0, 0.0, -10.0}, GDT_Float32));
    const std::optional<ReadRaster> input = ReadWithGdal(scratch_.File(name + ".tif"));
    ASSERT_TRUE(input);

    const CommandResult run = RunCommand({"export", "-f", format.option, name + ".tif", "named.txt"}, scratch_.Path());

    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(FileBytes(scratch_.File("named.txt")));
    ASSERT_GE(lines.size(), 10u);
    const std::string option = format.option;
    if (option == "gxf") {
        EXPECT_EQ(lines[0], "#TITLE");
        EXPECT_EQ(lines[1], "dem,v2 bis");
        EXPECT_EQ(lines[2], "#POINTS");
    } else if (option == "zmap-grid") {
        EXPECT_EQ(lines[1], "! FILE NAME : dem,v2 bis");
        EXPECT_EQ(lines[5], "@dem v2 bis HEADER, GRID, 5");
        EXPECT_EQ(lines[6], "15 , 0.10000000E+31,  , 7 , 1");
    } else {
        EXPECT_EQ(lines[1], "!     FILE NAME :  dem,v2 bis");
        EXPECT_EQ(lines[5], "@dem v2 bis HEADER                    ,      DATA,      80,       1");
        EXPECT_EQ(lines[6], support::kZmapXyzFieldLines[0]);
    }
    const std::optional<ReadRaster> output = ReadOutput(format, scratch_.File("named.txt"), *input);
    ASSERT_TRUE(output);
    ExpectSamePlacement(*input, *output);
    ExpectSameCells(*input, *output, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, AwkwardNameRoundTrip, testing::Values(kZmapGrid, kZmapXyz, kGxf),
                         [](const auto& test) { return std::string(test.param.name); });

// A long INPUT name, the default layer name, is cut in the header where GDAL's readers would stop
// taking the file; multi-byte characters count as one each, as the code page writes them.
class LongNameRoundTrip : public AwkwardNameRoundTrip {};

TEST_P(LongNameRoundTrip, IsCutWhereGdalStillReadsTheFile) {
    const FormatCase& format = GetParam();
    const bool gxf = std::string(format.option) == "gxf";
    std::string stem;
    for (int i = 0; i < 25; ++i) stem += "Tiefe\xC3\xA4-";  // 175 characters in 200 bytes
    WriteGeoTiff(scratch_.File(stem + ".tif"), PlacedRaster(6, 4, {500.0, 10.0, 0.0, 800.0, 0.0, -10.0}, GDT_Float32));
    const std::optional<ReadRaster> input = ReadWithGdal(scratch_.File(stem + ".tif"));
    ASSERT_TRUE(input);
    std::vector<std::string> arguments{"export", "-f", format.option};
    if (gxf) {
        std::string title;
        for (int i = 0; i < 8; ++i) title += stem;  // 1400 characters, past what a GXF title takes
        arguments.insert(arguments.end(), {"--layer-name", title});
    }
    arguments.insert(arguments.end(), {stem + ".tif", "named.txt"});

    const CommandResult run = RunCommand(arguments, scratch_.Path());

    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("warning: the layer name"), std::string::npos) << run.err;
    const std::optional<ReadRaster> output = ReadOutput(format, scratch_.File("named.txt"), *input);
    ASSERT_TRUE(output) << "GDAL does not take the file";
    ExpectSamePlacement(*input, *output);
    ExpectSameCells(*input, *output, format.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, LongNameRoundTrip, testing::Values(kZmapGrid, kGxf),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace cli_test
