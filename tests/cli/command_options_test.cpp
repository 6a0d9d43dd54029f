// The tallowmere command's options and its other verbs: what they print and what they change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::FileBytes;
using support::Ramp;
using support::ScratchFolder;
using support::TestRaster;
using support::WriteGeoTiff;
using testing::HasSubstr;
using testing::StartsWith;

// Runs the command with its arguments in a scratch folder, then compares the exit status, standard
// output, standard error and written files with expected text. Before each test the base fixture
// writes a small grid there; tests that need other shapes, cell types or bands write their own
// raster first. The parameterised fixtures derive from this one, so their cases get the same
// folder and the same way to run the command. Expected headers, extents and progress messages are
// literal text, so a change of wording or spacing in the command shows up here.
class CommandOptions : public testing::Test {
protected:
    // A grid of three columns and two rows whose second cell equals the no-data value. The header
    // tests depend on its name and width: "grid" is the default layer name, and 3 is the GXF point
    // count.
    void SetUp() override {
        TestRaster raster;
        raster.columns = 3;
        raster.rows = 2;
        raster.type = GDT_Int16;
        raster.no_data = -99.0;
        raster.values = {1, -99, 3, 4, 5, 6};
        WriteGeoTiff(scratch_.File("grid.tif"), raster);
    }

    // Writes a 2 by 2 raster at the default placement of TestRaster: the top left corner is at
    // 1000, 2000 and cells are 10 wide and high. The extent that the info cases expect and the
    // subset window of the stderr cases both rest on this. With nullopt the raster has no no-data
    // value, which is not the same as a no-data value of 0.
    void WriteRaster(const std::string& name, GDALDataType type, std::optional<double> no_data) {
        TestRaster raster;
        raster.columns = 2;
        raster.rows = 2;
        raster.type = type;
        raster.no_data = no_data;
        raster.values = {1, 2, 3, 4};
        WriteGeoTiff(scratch_.File(name), raster);
    }

    // Relative names in the arguments resolve against the scratch folder, so tests give the
    // command bare file names and read the results back through scratch_.File.
    CommandResult Run(const std::vector<std::string>& arguments) { return RunCommand(arguments, scratch_.Path()); }

    ScratchFolder scratch_;
};

TEST_F(CommandOptions, OverwriteReplacesAnEarlierOutput) {
    // The stream is a temporary, destroyed at the end of this statement, so the old text is
    // flushed and the file closed before the command runs.
    std::ofstream(scratch_.File("grid.dat")) << "an earlier export\n";

    const CommandResult run = Run({"export", "--overwrite", "grid.tif", "grid.dat"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The new header has to begin at the first byte. Had the export been appended, the file would
    // still start with the earlier text.
    EXPECT_THAT(FileBytes(scratch_.File("grid.dat")), StartsWith("!\n! FILE NAME : grid\n"));
}

// The file's bytes after its stamp, which tells the minute the file was made.
std::string AfterTheStamp(const std::string& file) {
    // Each pass moves start just past the next newline, so five lines are dropped:
    // "a\nb\nc\nd\ne\nf" gives "f". The file must hold at least five newlines, because a failed
    // find returns npos, and npos + 1 wraps to 0, which starts the search again from the front.
    std::size_t start = 0;
    for (int line = 0; line < 5; ++line) start = file.find('\n', start) + 1;
    return file.substr(start);
}

// Exports one raster of 331 by 127 cells, 42037 in all, with 1, 3 and 16 threads in each format,
// and takes the one-thread file as the reference for the other two.
TEST_F(CommandOptions, ThreadsLeaveTheFileAsOneThreadWritesIt) {
    TestRaster raster;
    raster.columns = 331;
    raster.rows = 127;
    raster.no_data = -1.0;
    raster.values = Ramp(raster.columns, raster.rows, -1.0, 0.37);
    WriteGeoTiff(scratch_.File("ramp.tif"), raster);
    for (const char* format : {"zmap-grid", "zmap-xyz", "gxf"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> files;
        for (const char* threads : {"1", "3", "16"}) {
            const std::string output = std::string(format) + "-" + threads + ".txt";
            const CommandResult run = Run({"export", "-f", format, "--threads", threads, "ramp.tif", output});
            // A fatal check, since the comparisons below index three files and would read past the
            // vector if a run had been skipped.
            ASSERT_EQ(run.status, 0) << run.err;
            files.push_back(FileBytes(scratch_.File(output)));
        }
        // The runs may fall on either side of a minute, so the two ZMAP formats are compared
        // without their stamped lines, while GXF is compared whole. The string_view makes this a
        // comparison of text; two plain char pointers would be compared by address.
        const bool stamped = std::string_view(format) != "gxf";
        for (std::string& file : files) {
            if (stamped) file = AfterTheStamp(file);
        }
        // Three empty or cut-off files would also be equal to each other, so the reference must
        // first prove to be of a plausible size.
        EXPECT_GT(files[0].size(), 100000u);
        // EXPECT_TRUE on the comparison keeps a failure message short; EXPECT_EQ would print both
        // files, each over 100000 bytes.
        EXPECT_TRUE(files[1] == files[0]);
        EXPECT_TRUE(files[2] == files[0]);
    }
}

TEST_F(CommandOptions, OutputGoesWhereItsRelativePathSays) {
    std::filesystem::create_directory(scratch_.File("exports"));

    // The path goes into the folder, out and in again, and must end at exports/grid.gxf. The
    // format name holds a space but is a single argument, and it selects the same layout as the
    // short name "gxf".
    const CommandResult run = Run({"export", "-f", "GXF ASCII", "grid.tif", "exports/../exports/grid.gxf"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(FileBytes(scratch_.File("exports/grid.gxf")), StartsWith("#TITLE\r\ngrid\r\n#POINTS\r\n3\r\n"));
}

struct LayerNameCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string header;  // the start of the file
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const LayerNameCase& layer, std::ostream* out) { *out << layer.name; }

// CommandOptions already derives from testing::Test, so only the parameter interface is added.
// Deriving from TestWithParam as well would bring in a second Test base.
class LayerName : public CommandOptions, public testing::WithParamInterface<LayerNameCase> {};

// The options go between the verb and the two file names. The output is called out.txt so that a
// default name of "grid" can only have come from the input file.
TEST_P(LayerName, NamesTheLayerInTheHeader) {
    std::vector<std::string> arguments{"export"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    arguments.insert(arguments.end(), {"grid.tif", "out.txt"});

    const CommandResult run = Run(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(FileBytes(scratch_.File("out.txt")), StartsWith(GetParam().header));
}

// The cases cover an option's value given as the next argument and after an equals sign, and both
// the short and long form of the format option. The lambda turns each case's name into the test's
// suffix, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerName,
    testing::Values(LayerNameCase{"FileNameWithoutExtension", {}, "!\n! FILE NAME : grid\n"},
                    LayerNameCase{"Given", {"--layer-name", "Top Chalk"}, "!\n! FILE NAME : Top Chalk\n"},
                    LayerNameCase{"GivenInline", {"--layer-name=Depth", "-f", "gxf"}, "#TITLE\r\nDepth\r\n"},
                    LayerNameCase{"XyzDefault", {"--format=ZMAP XYZ"}, "!\n!     FILE NAME :  grid\n"}),
    [](const auto& test) { return std::string(test.param.name); });

struct StderrCase {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> present;  // parts stderr holds
    // When true, the parts joined in their listed order must equal the whole of stderr, so their
    // order and every newline count. When false, each part is looked for on its own and order is
    // not checked.
    bool only;                         // stderr holds these parts and nothing else
};

void PrintTo(const StderrCase& shown, std::ostream* out) { *out << shown.name; }

class StderrShows : public CommandOptions, public testing::WithParamInterface<StderrCase> {};

// A complex raster gives the add-in's warning, which does not fail the export.
TEST_P(StderrShows, WhatTheOptionsAskFor) {
    WriteRaster("complex.tif", GDT_CFloat32, std::nullopt);
    std::vector<std::string> arguments{"export"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    arguments.insert(arguments.end(), {"complex.tif", "out.txt"});

    const CommandResult run = Run(arguments);

    EXPECT_EQ(run.status, 0) << run.err;
    std::string all;
    for (const std::string& part : GetParam().present) {
        EXPECT_THAT(run.err, HasSubstr(part));
        all += part;
    }
    if (GetParam().only) {
        EXPECT_EQ(run.err, all);
    }
}

// The progress cases list fragments because the drawn bar between the brackets is left open. The
// subset is given as xmin, xmax, ymin, ymax: 1000 to 1010 by 1980 to 1990 is the lower left cell
// of a raster that spans 1000 to 1020 by 1980 to 2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, StderrShows,
    testing::Values(StderrCase{"WarningOnly", {}, {"tallowmere: Complex grid values are not supported!\n"}, true},
                    // --quiet holds back the progress line, never a warning.
                    StderrCase{"Quiet", {"--quiet"}, {"tallowmere: Complex grid values are not supported!\n"}, true},
                    StderrCase{
                        "Progress",
                        {"--progress"},
                        {"\rFinishing 1 of  1 grid blocks...... [", "] 100%", "Complex grid values are not supported!"},
                        false},
                    StderrCase{"SubsetProgress",
                               {"--progress", "-f", "zmap-xyz", "--subset", "1000", "1010", "1980", "1990"},
                               {"\rExporting a xyz subset... [", "] 100%\n"},
                               false}),
    [](const auto& test) { return std::string(test.param.name); });

struct InfoCase {
    const char* name;
    GDALDataType type;
    std::optional<double> no_data;
    std::string pixel_type_line;
    std::string no_data_line;
};

void PrintTo(const InfoCase& info, std::ostream* out) { *out << info.name; }

class Info : public CommandOptions, public testing::WithParamInterface<InfoCase> {};

// Compares the whole output, so an added, missing or reordered line fails. The extent follows from
// the raster's placement: 1000 + 2 x 10 = 1020 on the right and 2000 - 2 x 10 = 1980 at the
// bottom.
TEST_P(Info, PrintsWhatTheExportsSee) {
    WriteRaster("small.tif", GetParam().type, GetParam().no_data);

    const CommandResult run = Run({"info", "small.tif"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "file:        small.tif (GTiff)\n"
              "width:       2\n"
              "height:      2\n"
              "bands:       1\n"
              "extent:      xmin 1000  ymin 1980  xmax 1020  ymax 2000\n"
              "cell size:   10 x 10\n" +
                  GetParam().pixel_type_line + GetParam().no_data_line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Info,
    testing::Values(
        InfoCase{"Byte", GDT_Byte, 0.0, "pixel type:  UChar (3), GDAL Byte\n", "no-data:     0\n"},
        InfoCase{"UInt16", GDT_UInt16, 65535.0, "pixel type:  UShort (5), GDAL UInt16\n", "no-data:     65535\n"},
        InfoCase{"Int32", GDT_Int32, -2147483648.0, "pixel type:  Long (8), GDAL Int32\n",
                 "no-data:     -2147483648\n"},
        InfoCase{"Float32WithoutNoData", GDT_Float32, std::nullopt, "pixel type:  Float (9), GDAL Float32\n",
                 "no-data:     none; cells are compared with -3.4028235e+38, which no cell holds\n"},
        InfoCase{"Float64WithoutNoData", GDT_Float64, std::nullopt, "pixel type:  Double (10), GDAL Float64\n",
                 "no-data:     none; cells are compared with nan, which equals no cell\n"},
        InfoCase{"CInt16", GDT_CInt16, std::nullopt, "pixel type:  Complex (11), GDAL CInt16\n",
                 "no-data:     none; cells are compared with -3.4028235e+38, which no cell holds\n"},
        InfoCase{"CFloat64", GDT_CFloat64, -1.5, "pixel type:  DComplex (12), GDAL CFloat64\n", "no-data:     -1.5\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CommandOptions, InfoGivesARasterWithoutGeotransformUnitCells) {
    TestRaster raster;
    raster.columns = 4;
    raster.rows = 3;
    // With no geotransform, columns and rows serve as coordinates, so 4 by 3 cells give an extent
    // of 0 to 4 by 0 to 3.
    raster.georeferenced = false;
    raster.values = Ramp(4, 3, 0.0, 1.0);
    WriteGeoTiff(scratch_.File("plain.tif"), raster);

    const CommandResult run = Run({"info", "plain.tif"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out,
                HasSubstr("\nextent:      xmin 0  ymin 0  xmax 4  ymax 3  (no geotransform: unit cells from 0, 0)\n"
                          "cell size:   1 x 1\n"));
}

// A raster with what the exports leave aside: three bands, a scale and offset on the first, and
// a mask of the whole dataset.
TEST_F(CommandOptions, InfoTellsWhatTheExportsLeaveAside) {
    GDALDatasetH dataset =
        GDALCreate(GDALGetDriverByName("GTiff"), (scratch_.File("bands.tif")).c_str(), 4, 3, 3, GDT_Int16, nullptr);
    ASSERT_NE(dataset, nullptr);
    // Four columns of 0.25 from -0.5 end at 0.5, and three rows of 0.125 down from 0.375 end at 0,
    // which gives the expected extent. These fractions are exact in binary, so the printed numbers
    // carry no rounding noise.
    std::array<double, 6> geotransform{-0.5, 0.25, 0.0, 0.375, 0.0, -0.125};
    EXPECT_EQ(GDALSetGeoTransform(dataset, geotransform.data()), CE_None);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    EXPECT_EQ(GDALSetRasterScale(band, 0.01), CE_None);
    EXPECT_EQ(GDALSetRasterOffset(band, -273.15), CE_None);
    EXPECT_EQ(GDALCreateDatasetMaskBand(dataset, GMF_PER_DATASET), CE_None);
    // Closing writes pending data and metadata to disk, so it must come before the command opens
    // the file.
    GDALClose(dataset);

    const CommandResult run = Run({"info", "bands.tif"});

    EXPECT_EQ(run.status, 0) << run.err;
    // The comparison value -32769 is one below the smallest Int16, -32768, so no stored cell can
    // equal it.
    EXPECT_EQ(run.out,
              "file:        bands.tif (GTiff)\n"
              "width:       4\n"
              "height:      3\n"
              "bands:       3 (the first is exported; export -b BAND for another)\n"
              "band 2:      GDAL Int16, no-data none\n"
              "band 3:      GDAL Int16, no-data none\n"
              "extent:      xmin -0.5  ymin 0  xmax 0.5  ymax 0.375\n"
              "cell size:   0.25 x 0.125\n"
              "pixel type:  Short (6), GDAL Int16\n"
              "no-data:     none; cells are compared with -32769, which no cell holds\n"
              "scale:       0.01, offset -273.15 (the exports write the stored values)\n"
              "mask band:   a mask of the whole dataset (the exports ignore it)\n");
}

// A raster of three bands whose second holds other cells, cell type and no-data value than the
// first: -b 2 exports it as a one-band raster of those cells would be exported.
TEST_F(CommandOptions, BandChoosesTheBandExported) {
    // The second cell, -1.25, is also the no-data value set on band 2, so the comparison covers
    // the handling of empty cells as well as plain numbers.
    const std::vector<double> second{7.5, -1.25, 9.0, 12.0, -3.0, 0.5};
    GDALDatasetH dataset =
        GDALCreate(GDALGetDriverByName("GTiff"), scratch_.File("bands.tif").c_str(), 3, 2, 3, GDT_Float32, nullptr);
    ASSERT_NE(dataset, nullptr);
    // The same placement that TestRaster gives alone.tif by default. A different one would change
    // the coordinates in the exports, and the two files could not match.
    std::array<double, 6> geotransform{1000.0, 10.0, 0.0, 2000.0, 0.0, -10.0};
    EXPECT_EQ(GDALSetGeoTransform(dataset, geotransform.data()), CE_None);
    for (int band = 1; band <= 3; ++band) {
        std::vector<float> cells(second.begin(), second.end());
        // Bands 1 and 3 are filled with the constants 100 and 300, which do not occur in band 2,
        // so exporting the wrong band cannot go unnoticed.
        for (float& cell : cells) cell = band == 2 ? cell : static_cast<float>(band * 100);
        EXPECT_EQ(
            GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Write, 0, 0, 3, 2, cells.data(), 3, 2, GDT_Float32, 0, 0),
            CE_None);
    }
    EXPECT_EQ(GDALSetRasterNoDataValue(GDALGetRasterBand(dataset, 2), -1.25), CE_None);
    GDALClose(dataset);
    TestRaster alone;
    alone.columns = 3;
    alone.rows = 2;
    alone.no_data = -1.25;
    alone.values = second;
    WriteGeoTiff(scratch_.File("alone.tif"), alone);

    for (const char* format : {"zmap-grid", "zmap-xyz", "gxf"}) {
        SCOPED_TRACE(format);
        const std::string chosen = std::string(format) + "-band2.txt";
        const std::string expected = std::string(format) + "-alone.txt";
        // Both exports get the same layer name; otherwise the defaults, "bands" and "alone", would
        // make the GXF titles differ.
        const CommandResult run = Run({"export", "-f", format, "-b", "2", "--layer-name", "x", "bands.tif", chosen});
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(Run({"export", "-f", format, "--layer-name", "x", "alone.tif", expected}).status, 0);
        const bool stamped = std::string_view(format) != "gxf";
        const std::string ours = FileBytes(scratch_.File(chosen));
        const std::string theirs = FileBytes(scratch_.File(expected));
        EXPECT_EQ(stamped ? AfterTheStamp(ours) : ours, stamped ? AfterTheStamp(theirs) : theirs);
    }
    // Bands count from 1, so 4 is the first number past the end of this file. The command must
    // fail with a message that gives the valid range, and must leave no output file behind.
    const CommandResult beyond = Run({"export", "--band=4", "bands.tif", "beyond.dat"});
    EXPECT_EQ(beyond.status, 1);
    EXPECT_THAT(beyond.err, HasSubstr("bands.tif: the file has no band 4; its bands are 1 to 3"));
    EXPECT_FALSE(std::filesystem::exists(scratch_.File("beyond.dat")));
}

// For info such a raster is no error: the status is 0, stderr stays empty, and the reason it
// cannot be exported is part of the normal output. The extent line gives the raw geotransform, and
// there is no cell size line.
TEST_F(CommandOptions, InfoDescribesARasterTheExportsCannotTake) {
    TestRaster raster;
    raster.columns = 3;
    raster.rows = 2;
    // The third term, 0.5, moves x by half a unit with each row down, so the columns are not
    // vertical and the raster is not north-up.
    raster.geotransform = {1000.0, 10.0, 0.5, 2000.0, 0.0, -10.0};
    raster.no_data = -9999.0;
    raster.values = {1, 2, 3, 4, 5, 6};
    WriteGeoTiff(scratch_.File("rotated.tif"), raster);

    const CommandResult run = Run({"info", "rotated.tif"});

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "file:        rotated.tif (GTiff)\n"
              "width:       3\n"
              "height:      2\n"
              "bands:       1\n"
              "extent:      none the exports can use (geotransform 1000, 10, 0.5, 2000, 0, -10)\n"
              "pixel type:  Float (9), GDAL Float32\n"
              "no-data:     -9999\n"
              "export:      not possible: the raster is rotated or sheared (geotransform terms 0.5 and 0); only "
              "north-up rasters can be exported\n");
}

// The progress line of a job read in several blocks: each drawing of the line, in order.
struct ProgressCase {
    const char* name;
    int columns;
    int rows;
    std::vector<std::string> options;
    std::vector<std::string> messages;  // each shown in turn, in this order
};

void PrintTo(const ProgressCase& progress, std::ostream* out) { *out << progress.name; }

class ProgressLine : public CommandOptions, public testing::WithParamInterface<ProgressCase> {};

// The line measures the whole job: its percentage never goes back from one block to the next, and
// reaches 100% once, in the last drawing, which ends the line; the block count stays in it.
TEST_P(ProgressLine, MeasuresTheWholeJob) {
    const ProgressCase& progress = GetParam();
    TestRaster raster;
    raster.columns = progress.columns;
    raster.rows = progress.rows;
    raster.values = Ramp(progress.columns, progress.rows, 0.0, 1.0);
    WriteGeoTiff(scratch_.File("blocks.tif"), raster);
    std::vector<std::string> arguments{"export", "--progress"};
    arguments.insert(arguments.end(), progress.options.begin(), progress.options.end());
    arguments.insert(arguments.end(), {"blocks.tif", "blocks.txt"});

    const CommandResult run = Run(arguments);

    ASSERT_EQ(run.status, 0) << run.err;
    // This must hold before the loop below runs. Since the text ends in a newline, each search
    // there finds a line end; without one, end would be npos, start would wrap to 0 and the loop
    // would never finish.
    ASSERT_THAT(run.err, testing::EndsWith("] 100%\n"));
    std::vector<std::string> drawings;
    for (std::size_t start = 0; start < run.err.size();) {
        // A drawing ends at the carriage return that starts the next one, or at the final newline.
        // The carriage return at the very start yields an empty piece, which is dropped.
        const std::size_t end = run.err.find_first_of("\r\n", start);
        const std::string drawing = run.err.substr(start, end - start);
        if (!drawing.empty()) drawings.push_back(drawing);
        start = end + 1;
    }
    // Starts below zero so that a first drawing at 0% passes the check against going back.
    int percent = -1;
    std::size_t message = 0;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        SCOPED_TRACE(drawings[i]);
        const std::size_t bar = drawings[i].find(" [");
        ASSERT_NE(bar, std::string::npos);
        // A drawing either repeats the current message or has to show the next one in the list.
        // The fatal check keeps the index inside the list when a further, unexpected message turns
        // up.
        if (drawings[i].substr(0, bar) != progress.messages[message]) {
            ASSERT_LT(message + 1, progress.messages.size());
            EXPECT_EQ(drawings[i].substr(0, bar), progress.messages[++message]);
        }
        // Takes what follows the last space, such as "100%" in "] 100%"; stoi stops at the percent
        // sign.
        const int drawn = std::stoi(drawings[i].substr(drawings[i].rfind(' ') + 1));
        EXPECT_GE(drawn, percent);
        EXPECT_EQ(drawn == 100, i + 1 == drawings.size());
        percent = drawn;
    }
    // The last listed message must have been reached, so a job that stops short of its final block
    // message fails.
    EXPECT_EQ(message + 1, progress.messages.size());
}

// The long side differs by format: 2500 columns make three blocks in zmap-xyz, while 1500 rows
// make two in gxf, where the raster is only two columns wide. The subset raster spans x from 1000
// to 1000 + 300 x 10 = 4000, so the window reaches nearly its full width, and its progress shows
// one subset message in place of block counts.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressLine,
                         testing::Values(ProgressCase{"ZmapColumnBlocks",
                                                      2500,
                                                      2,
                                                      {"-f", "zmap-xyz"},
                                                      {"Tallowmere Converter", "Finishing 1 of  3 grid blocks......",
                                                       "Finishing 2 of  3 grid blocks......",
                                                       "Finishing 3 of  3 grid blocks......"}},
                                         ProgressCase{"GxfRowBlocks",
                                                      2,
                                                      1500,
                                                      {"-f", "gxf"},
                                                      {"Tallowmere Converter", "Finishing 1 of  2 grid blocks......",
                                                       "Finishing 2 of  2 grid blocks......"}},
                                         ProgressCase{"Subset",
                                                      300,
                                                      2,
                                                      {"--subset", "1000", "3990", "1985", "1995"},
                                                      {"Tallowmere Converter", "Exporting Zmap Z subset..."}}),
                         [](const auto& test) { return std::string(test.param.name); });

struct HelpCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string start;
    std::string part;
};

void PrintTo(const HelpCase& help, std::ostream* out) { *out << help.name; }

class Help : public CommandOptions, public testing::WithParamInterface<HelpCase> {};

// Help that was asked for counts as success: the status is 0 and the text goes to standard output,
// with nothing on stderr.
TEST_P(Help, PrintsOnStandardOutput) {
    const CommandResult run = Run(GetParam().arguments);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, StartsWith(GetParam().start));
    EXPECT_THAT(run.out, HasSubstr(GetParam().part));
}

// In ExportAmongOthers, -h comes after an input file and no output is named, yet the help is
// printed instead of a usage error. The version case checks only the text around the GDAL version,
// so it does not depend on the library installed.
INSTANTIATE_TEST_SUITE_P(
    Cases, Help,
    testing::Values(
        HelpCase{"Command", {"--help"}, "usage: tallowmere export ", "tallowmere info INPUT"},
        HelpCase{"HelpVerb", {"help", "info"}, "usage: tallowmere info INPUT\n", "--help"},
        HelpCase{"Export", {"export", "--help"}, "usage: tallowmere export ", "--subset XMIN XMAX YMIN YMAX"},
        HelpCase{"ExportAmongOthers", {"export", "grid.tif", "-h"}, "usage: tallowmere export ", "Examples, "},
        HelpCase{"Info", {"info", "--help"}, "usage: tallowmere info INPUT\n", "no-data value"},
        HelpCase{"Version", {"--version"}, "tallowmere 0.1.0 (GDAL ", ")\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace cli_test
