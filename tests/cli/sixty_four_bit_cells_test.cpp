// A GeoTIFF of 64-bit integer cells whose no-data value no double holds, exported by the command:
// a cell is null only when it is exactly the no-data value, as GDAL's own 64-bit calls give it.
#include <gdal.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::FileBytes;
using support::ScratchFolder;

// Writes a 3 x 1 GeoTIFF of `cells` with the no-data value set through GDAL's call for the type.
template <class T>
void WriteWholeCells(const std::string& path, GDALDataType type, const std::vector<T>& cells, T no_data) {
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    ASSERT_NE(driver, nullptr);
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), static_cast<int>(cells.size()), 1, 1, type, nullptr);
    ASSERT_NE(dataset, nullptr);
    double geotransform[6] = {1000.0, 10.0, 0.0, 2000.0, 0.0, -10.0};
    GDALSetGeoTransform(dataset, geotransform);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    if constexpr (sizeof(T) == 8 && static_cast<T>(-1) < 0) {
        EXPECT_EQ(GDALSetRasterNoDataValueAsInt64(band, no_data), CE_None);
    } else {
        EXPECT_EQ(GDALSetRasterNoDataValueAsUInt64(band, no_data), CE_None);
    }
    std::vector<T> row = cells;
    EXPECT_EQ(GDALRasterIO(band, GF_Write, 0, 0, static_cast<int>(row.size()), 1, row.data(),
                           static_cast<int>(row.size()), 1, type, 0, 0),
              CE_None);
    GDALClose(dataset);
}

TEST(SixtyFourBitCells, AreNullOnlyWhenExactlyTheNoDataValue) {
    ScratchFolder scratch;
    WriteWholeCells<std::int64_t>(scratch.File("int64.tif"), GDT_Int64, {9007199254740992, 9007199254740993, -3},
                                  9007199254740993);
    WriteWholeCells<std::uint64_t>(scratch.File("uint64.tif"), GDT_UInt64,
                                   {18446744073709551614u, 18446744073709551615u, 7}, 18446744073709551615u);
    // The same numbers as doubles, with an ordinary no-data value where the null cell is.
    const struct {
        const char* input;
        std::vector<double> as_doubles;
    } cases[] = {{"int64.tif", {9007199254740992.0, -9999, -3}}, {"uint64.tif", {18446744073709551616.0, -9999, 7}}};
    for (const auto& c : cases) {
        support::TestRaster doubles;
        doubles.columns = 3;
        doubles.type = GDT_Float64;
        doubles.no_data = -9999.0;
        doubles.values = c.as_doubles;
        support::WriteGeoTiff(scratch.File("doubles.tif"), doubles);
        for (const std::string format : {"zmap-grid", "zmap-xyz", "gxf"}) {
            SCOPED_TRACE(std::string(c.input) + ", " + format);
            const CommandResult whole = RunCommand(
                {"export", "-f", format, "--layer-name", "Cells", "--overwrite", c.input, "whole.txt"}, scratch.Path());
            ASSERT_EQ(whole.status, 0) << whole.err;
            const CommandResult expected = RunCommand(
                {"export", "-f", format, "--layer-name", "Cells", "--overwrite", "doubles.tif", "doubles.txt"},
                scratch.Path());
            ASSERT_EQ(expected.status, 0) << expected.err;
            EXPECT_EQ(FileBytes(scratch.File("whole.txt")), FileBytes(scratch.File("doubles.txt")));
        }
    }
}

// info gives a 64-bit no-data value as GDAL holds it, every digit, for the first band and the others.
TEST(SixtyFourBitCells, InfoGivesTheExactNoDataValue) {
    ScratchFolder scratch;
    WriteWholeCells<std::int64_t>(scratch.File("int64.tif"), GDT_Int64, {1, 2, 3}, 9007199254740993);
    WriteWholeCells<std::uint64_t>(scratch.File("uint64.tif"), GDT_UInt64, {1, 2, 3}, 18446744073709551615u);
    const struct {
        const char* input;
        const char* line;
    } cases[] = {{"int64.tif", "no-data:     9007199254740993\n"},
                 {"uint64.tif", "no-data:     18446744073709551615\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const CommandResult info = RunCommand({"info", c.input}, scratch.Path());
        ASSERT_EQ(info.status, 0) << info.err;
        EXPECT_NE(info.out.find(c.line), std::string::npos) << info.out;
    }
}

}  // namespace
}  // namespace cli_test
