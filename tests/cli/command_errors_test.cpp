// What the tallowmere command says, and with which exit status, when it cannot do what it is
// asked: bad input, a refused output, wrong usage.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/cli/test_rasters.h"

namespace cli_test {
namespace {

using testing::HasSubstr;

// Written into earlier.dat by SetUp and compared after each run, so a command that truncates,
// appends to or replaces an existing file without being told to is caught.
constexpr const char* kKeptText = "an earlier export\n";

// The cases below fill this by position, so the order of the fields matters. The name becomes part
// of the googletest test name, so it must be unique in the suite and hold only letters, digits and
// underscores.
struct BadInputCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // A text that ends in a line break pins the end of a line too. One that stops earlier leaves
    // the rest free, as for notes.txt, where the reason that follows is not compared.
    std::string message;  // a part of stderr
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInputCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const BadInputCase& bad, std::ostream* out) { *out << bad.name; }

// A scratch folder with a good raster, a rotated and a south-up one, a text file and an earlier
// export that must survive.
class BadInput : public testing::TestWithParam<BadInputCase> {
protected:
    // The three rasters share one TestRaster, and only the geotransform changes between the
    // writes, so a refusal of the second or third comes from its georeferencing and not from its
    // cells.
    void SetUp() override {
        TestRaster raster;
        raster.columns = 3;
        raster.rows = 2;
        raster.values = {1, 2, 3, 4, 5, 6};
        WriteGeoTiff(scratch_ / "good.tif", raster);
        // The order is GDAL's: x origin, cell width, x shift per row, y origin, y shift per
        // column, row step. The 0.5 in third place makes the raster sheared, and the message
        // quotes the third and fifth terms, 0.5 and 0.
        raster.geotransform = {1000.0, 10.0, 0.5, 2000.0, 0.0, -10.0};
        WriteGeoTiff(scratch_ / "rotated.tif", raster);
        // The row step is +10 instead of -10, so y grows from the first row to the last.
        raster.geotransform = {1000.0, 10.0, 0.0, 2000.0, 0.0, 10.0};
        WriteGeoTiff(scratch_ / "south-up.tif", raster);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // command starts.
        std::ofstream(scratch_ / "notes.txt") << "not a raster at all\n";
        std::ofstream(scratch_ / "earlier.dat") << kKeptText;
    }


    ScratchFolder scratch_;
};

TEST_P(BadInput, FailsWithItsMessageAndWritesNothing) {
    const BadInputCase& bad = GetParam();

    const CommandResult run = RunCommand(bad.arguments, scratch_.Path());

    EXPECT_EQ(run.status, bad.status);
    // Only a part is compared, because usage text or a library's own wording may follow.
    EXPECT_THAT(run.err, HasSubstr(bad.message));
    EXPECT_EQ(run.out, "");
    // Cases that name another output pass this check trivially; for earlier.dat the next one does
    // the work.
    EXPECT_FALSE(std::filesystem::exists(scratch_ / "out.dat"));
    EXPECT_EQ(scratch_.Content("earlier.dat"), kKeptText);
}

// Status 1 goes with a job that was understood but could not be done, status 2 with a command line
// that was not. In SubsetBoxNotANumber the second bound holds a letter l in place of a digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadInputCase{"MissingFile", {"export", "missing.tif", "out.dat"}, 1,
                     "tallowmere: cannot open missing.tif as a raster: missing.tif: No such file or directory\n"},
        BadInputCase{"NotARaster", {"export", "notes.txt", "out.dat"}, 1,
                     "tallowmere: cannot open notes.txt as a raster: "},
        BadInputCase{"Rotated", {"export", "rotated.tif", "out.dat"}, 1,
                     "tallowmere: rotated.tif: the raster is rotated or sheared (geotransform terms 0.5 and 0); "
                     "only north-up rasters can be exported\n"},
        BadInputCase{"SouthUp", {"export", "south-up.tif", "out.dat"}, 1,
                     "tallowmere: south-up.tif: the raster is not north-up (cell width 10, row step 10)"},
        BadInputCase{"InfoOfARotatedRaster", {"info", "rotated.tif"}, 1, "tallowmere: rotated.tif: the raster is rotated"},
        // The add-in reads the box and reports the runtime's error before it opens the file.
        BadInputCase{"SubsetBoxNotANumber",
                     {"export", "--subset", "1000", "10l0", "1980", "2000", "good.tif", "out.dat"}, 1,
                     "tallowmere: 13\ntallowmere: Type mismatch\n"},
        BadInputCase{"OutputFolderMissing", {"export", "good.tif", "nowhere/out.dat"}, 1,
                     "tallowmere: 76\ntallowmere: Path not found\n"},
        BadInputCase{"GxfOutputFolderMissing", {"export", "-f", "gxf", "good.tif", "nowhere/out.gxf"}, 1,
                     "tallowmere: Grid may be too large resulting in failure\ntallowmere: 76  Path not found\n"},
        BadInputCase{"ExistingOutput", {"export", "good.tif", "earlier.dat"}, 1,
                     "tallowmere: earlier.dat exists already; add --overwrite to replace it\n"},
        BadInputCase{"NoVerb", {}, 2, "tallowmere: no command given\nusage: tallowmere export "},
        BadInputCase{"UnknownVerb", {"convert", "good.tif"}, 2, "tallowmere: unknown command \"convert\"\nusage: "},
        BadInputCase{"OnePath", {"export", "good.tif"}, 2, "tallowmere: OUTPUT is missing\nusage: tallowmere export "},
        BadInputCase{"ThreePaths", {"export", "good.tif", "out.dat", "more"}, 2, "too many arguments: more\nusage: "},
        BadInputCase{"UnknownFormat", {"export", "-f", "ZMAP", "good.tif", "out.dat"}, 2,
                     "tallowmere: unknown format \"ZMAP\""},
        BadInputCase{"FormatInAnotherCase", {"export", "-f", "zmap grid", "good.tif", "out.dat"}, 2,
                     "tallowmere: unknown format \"zmap grid\""},
        BadInputCase{"UnknownOption", {"export", "--force", "good.tif", "out.dat"}, 2,
                     "tallowmere: unknown option --force\nusage: tallowmere export "},
        BadInputCase{"ProgressAndQuiet", {"export", "--progress", "--quiet", "good.tif", "out.dat"}, 2,
                     "tallowmere: --progress and --quiet exclude each other\n"},
        BadInputCase{"SubsetShort", {"export", "good.tif", "out.dat", "--subset", "1", "2", "3"}, 2,
                     "tallowmere: --subset (XMIN XMAX YMIN YMAX) needs a value\n"},
        BadInputCase{"InfoWithoutInput", {"info"}, 2, "tallowmere: INPUT is missing\nusage: tallowmere info INPUT\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// A file whose header GDAL reads but whose cells are cut off: the read fails inside the export,
// which reports it in its error box and, as every failed export does, leaves what it wrote.
TEST(UnreadableCells, AreReportedInTheErrorBox) {
    ScratchFolder scratch;
    TestRaster raster;
    raster.columns = 64;
    raster.rows = 64;
    raster.values = Ramp(64, 64, 0.0, 1.0);
    WriteGeoTiff(scratch / "cut.tif", raster);
    // 64 x 64 cells take 4096 bytes even at one byte each, so 3000 bytes cannot hold them all
    // uncompressed.
    std::filesystem::resize_file(scratch / "cut.tif", 3000);

    const CommandResult run = RunCommand({"export", "cut.tif", "cut.dat"}, scratch.Path());

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, testing::StartsWith("tallowmere: -2147467259\ntallowmere: cut.tif: reading cells failed: "));
    // The header is written before the failing read, so the output exists and begins as a good
    // export would.
    EXPECT_THAT(scratch.Content("cut.dat"), testing::StartsWith("!\n! FILE NAME : cut\n"));
}

}  // namespace
}  // namespace cli_test
