// The tallowmere command as a process, case by case: its exit status, what it says on stderr, and
// what is on disk before and after. A run that fails, is refused or is wrong usage leaves every
// file as it was, temporary files included; a run that succeeds changes OUTPUT alone.
#include <gdal.h>
#include <gdal_utils.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/cli/fixture_folder.h"
#include "tests/cli/folder_state.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

namespace cli_test {
namespace {

using support::ScratchFolder;
using support::WriteFile;
using testing::AllOf;
using testing::Eq;
using testing::HasSubstr;
using testing::StartsWith;

// The process's umask in every case: a new file gets mode 0640.
constexpr mode_t kUmask = 027;
// Follows from kUmask: a file asked for with 0666 loses the bits of 027, which leaves 0640 (rw-
// r-- ---). The two constants have to change together.
constexpr mode_t kNewFileMode = 0640;

// What a successful case writes: the file that changes (OUTPUT, or the file a link leads to), how
// it starts, and its permissions.
struct Written {
    // The file's key in the folder states, relative to the scratch folder. When OUTPUT is a link,
    // this is the name the link leads to ("earlier.dat" for earlier-link.dat), so the link itself
    // still counts as something that must not change.
    std::string file;
    // Only a prefix of the content is given, because the ZMAP headers go on to creation date and
    // time lines that differ from run to run.
    std::string start;
    // The default suits a file the command makes anew. Rows that overwrite pass kEarlierMode
    // instead, since a replaced file is expected to keep the permissions it had.
    mode_t mode = kNewFileMode;
};

// One row of the tables below. The rows fill it by position, so the order of the fields matters; a
// new field at the end with a default value leaves the existing rows valid.
struct CommandCase {
    // Becomes the last part of the GoogleTest name through the lambda that closes each table. It
    // has to be unique within its table and made of letters, digits and underscores only, or
    // GoogleTest rejects the suite.
    const char* name;
    // The words after the program's name. Relative paths among them are meant from the scratch
    // folder, in which the command is run.
    std::vector<std::string> arguments;
    // The tables are divided by this value: 0 in Writes, 1 in Refusals (refused or failed), 2 in
    // Usage (the command line itself is wrong).
    int status;
    // Holds any gMock matcher for the whole of stderr. Eq allows no further output at all, while
    // StartsWith and HasSubstr serve where usage text, GDAL's own wording or a figure of the
    // machine follows.
    testing::Matcher<const std::string&> err;
    std::optional<Written> written;  // none: nothing on disk changes
    // Set by one row, DiskFullKeepsTheEarlierFile: its limit of 100 makes the write break off
    // partway, which stands in for a full disk. Rows without it hand RunOptions no limit.
    std::optional<std::uint64_t> file_size_limit = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CommandCase. Without it, a failing row would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const CommandCase& command, std::ostream* out) { *out << command.name; }

// Carries the rows of all three tables: each INSTANTIATE_TEST_SUITE_P below feeds its values to
// the single TEST_P body, so a check added there applies to writes, refusals and usage errors
// alike.
class Command : public testing::TestWithParam<CommandCase> {
protected:
    // Runs before the test body, so the fixture files are already part of the state taken as
    // "before" and do not show up as changes made by the command.
    void SetUp() override { WriteFixtureFiles(scratch_.Path()); }

    // Belongs to the fixture object, of which GoogleTest makes a new one for each row. A file
    // written by one row is therefore not there for the next, and rows can run in any order or
    // alone.
    ScratchFolder scratch_;
};

// Compares the whole folder before and after the run. The expected state is the earlier one with
// at most one entry exchanged, that of the file in command.written. A temporary file left behind,
// a changed input or a link replaced by a file thus shows as a difference, without the row having
// to mention it.
TEST_P(Command, GivesItsStatusAndMessageAndChangesOnlyWhatItWrites) {
    const CommandCase& command = GetParam();
    // Has to be taken before the run; it is the only record of what the folder held.
    const FolderState before = StateOf(scratch_.Path());
    RunOptions options;
    // Fixing the umask makes the permissions of a new file the same wherever the tests run,
    // whatever umask the developer's shell or the build machine has.
    options.umask = kUmask;
    options.file_size_limit = command.file_size_limit;

    const CommandResult run = RunCommand(command.arguments, scratch_.Path(), options);

    // These checks do not stop the test, so a row with the wrong status still reports its stderr
    // and the changes on disk, which usually tell why.
    EXPECT_EQ(run.status, command.status);
    EXPECT_THAT(run.err, command.err);
    // Holds for successful exports too: warnings and errors go to stderr, and an export leaves
    // stdout empty.
    EXPECT_EQ(run.out, "");
    // Not const, since the entry of the written file is fetched below with operator[], which a
    // const map does not offer.
    FolderState after = StateOf(scratch_.Path());
    FolderState expected = before;
    if (command.written) {
        // Stops here if the file is missing. Going on would let operator[] insert an empty entry
        // into the state, and the checks after it would then speak of a file that does not exist.
        ASSERT_EQ(after.count(command.written->file), 1u) << Differences(before, after);
        const Entry& file = after[command.written->file];
        EXPECT_THAT(file.content, StartsWith(command.written->start));
        EXPECT_EQ(file.kind, 'f');
        // Prints the mode in octal on failure; the comparison alone would show 0640 as 416.
        EXPECT_EQ(file.mode, command.written->mode) << std::oct << file.mode;
        // Takes over the entry as it was found, because its start, kind and mode have been checked
        // already and the rest of its content is not fixed. For "out.dat" this adds a new name,
        // for "earlier.dat" it replaces the old entry. All other entries stay as they were before
        // the run.
        expected[command.written->file] = file;
    }
    // An empty text means that the two states agree. For a row without a written file, expected is
    // still the state before the run, so this one line proves that a refusal touched nothing.
    EXPECT_EQ(Differences(expected, after), "");
}

// The name "good" is that of good.tif without its extension, which the header holds when no
// --layer-name is given. ZMAP lines end in a bare line feed. The XYZ format spaces this line
// differently, so its row spells out its own start.
constexpr const char* kZmapStart = "!\n! FILE NAME : good\n";
// GXF lines end in carriage return and line feed, unlike those of the ZMAP files.
constexpr const char* kGxfStart = "#TITLE\r\ngood\r\n";
constexpr const char* kUsage = "\nusage: tallowmere export ";

// Gives the complete line of one message, line feed included. Used with Eq it says that nothing
// else was printed; used with StartsWith the line feed still pins where the message ends, and
// usage rows append "usage: " to say what comes next.
std::string Refused(const std::string& message) { return "tallowmere: " + message + "\n"; }

// Exports that succeed, some with a warning. XMIN equal to XMAX is a valid subset one column wide;
// only a minimum above its maximum is refused, in the Usage table. In the code page row the first
// character has no place in Windows-1252 and becomes "?", while the euro sign has one, the byte
// 0x80. In the long name row the "! FILE NAME : " before the name takes 14 characters, so 85 more
// make 99, just under the reader's limit of 100.
INSTANTIATE_TEST_SUITE_P(
    Writes, Command,
    testing::Values(
        CommandCase{"NewFileWithANewFilesPermissions",
                    {"export", "good.tif", "out.dat"},
                    0,
                    Eq(""),
                    Written{"out.dat", kZmapStart}},
        CommandCase{"OverwriteKeepsTheFilesPermissions",
                    {"export", "--overwrite", "good.tif", "earlier.dat"},
                    0,
                    Eq(""),
                    Written{"earlier.dat", kZmapStart, kEarlierMode}},
        CommandCase{"OverwriteThroughALinkKeepsTheLink",
                    {"export", "--overwrite", "-f", "gxf", "good.tif", "earlier-link.dat"},
                    0,
                    Eq(""),
                    Written{"earlier.dat", kGxfStart, kEarlierMode}},
        CommandCase{"OutputLinkingToNothingMakesTheFileItNames",
                    {"export", "good.tif", "dangling.dat"},
                    0,
                    Eq(""),
                    Written{"made.dat", kZmapStart}},
        CommandCase{"FormatInCapitals",
                    {"export", "-f", "GXF", "good.tif", "out.gxf"},
                    0,
                    Eq(""),
                    Written{"out.gxf", kGxfStart}},
        CommandCase{"FormatTextInMixedCase",
                    {"export", "-f", "Gxf Ascii", "good.tif", "out.gxf"},
                    0,
                    Eq(""),
                    Written{"out.gxf", kGxfStart}},
        CommandCase{"FormatTextInSmallLetters",
                    {"export", "-f", "zmap xyz", "good.tif", "out.xyz"},
                    0,
                    Eq(""),
                    Written{"out.xyz", "!\n!     FILE NAME :  good\n"}},
        CommandCase{"SubsetOverlappingTheRaster",
                    {"export", "--subset", "990", "1015", "1985", "2100", "good.tif", "part.dat"},
                    0,
                    Eq(""),
                    Written{"part.dat", kZmapStart}},
        CommandCase{"LayerNameBeyondTheCodePage",
                    {"export", "--layer-name", "Tiefe \xE6\x9D\xB1 \xE2\x82\xAC", "good.tif", "out.dat"},
                    0,
                    Eq("tallowmere: warning: the layer name \"Tiefe \xE6\x9D\xB1 \xE2\x82\xAC\" holds characters that "
                       "Windows-1252, the files' code page, cannot hold; they are written as \"?\"\n"),
                    Written{"out.dat", "!\n! FILE NAME : Tiefe ? \x80\n"}},
        CommandCase{"SubsetOneColumnWide",
                    {"export", "--subset", "1010", "1010", "1980", "2000", "good.tif", "part.dat"},
                    0,
                    Eq(""),
                    Written{"part.dat", kZmapStart}},
        // The command's paths are this system's: a drive letter is part of a file name.
        CommandCase{"DriveLetterOutputIsAFileName",
                    {"export", "good.tif", "C:\\Temp\\x.dat"},
                    0,
                    Eq(""),
                    Written{"C:\\Temp\\x.dat", kZmapStart}},
        CommandCase{"OtherDriveLetterOutputIsAFileName",
                    {"export", "good.tif", "D:\\x.dat"},
                    0,
                    Eq(""),
                    Written{"D:\\x.dat", kZmapStart}},
        // GDAL's ZMap reader takes no line of 100 characters or more: the "@" line keeps 82
        // characters of the name, the "!" stamp 85.
        CommandCase{"LayerNameCutToWhatZmapReadersTake",
                    {"export", "--layer-name", std::string(90, 'n'), "good.tif", "out.dat"},
                    0,
                    Eq("tallowmere: warning: the layer name \"" + std::string(90, 'n') +
                       "\" is longer than the 82 characters that a ZMAP GRID file's header holds for readers to take "
                       "it; the header holds its first 82\n"),
                    Written{"out.dat", "!\n! FILE NAME : " + std::string(85, 'n') + "\n! FORMATTED"}},
        CommandCase{"LayerNameCutToWhatGxfReadersTake",
                    {"export", "-f", "gxf", "--layer-name", std::string(1100, 'n'), "good.tif", "out.gxf"},
                    0,
                    testing::EndsWith("the header holds its first 1013\n"),
                    Written{"out.gxf", "#TITLE\r\n" + std::string(1013, 'n') + "\r\n#POINTS\r\n"}},
        CommandCase{"QuietStillWarns",
                    {"export", "--quiet", "complex.tif", "out.dat"},
                    0,
                    Eq("tallowmere: Complex grid values are not supported!\n"),
                    Written{"out.dat", "!\n! FILE NAME : complex\n"}}),
    [](const auto& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refusals, Command,
    testing::Values(
        CommandCase{"ExistingOutputWithoutOverwrite",
                    {"export", "good.tif", "earlier.dat"},
                    1,
                    Eq(Refused("earlier.dat exists already; add --overwrite to replace it")),
                    std::nullopt},
        CommandCase{"OutputIsInput",
                    {"export", "--overwrite", "good.tif", "good.tif"},
                    1,
                    Eq(Refused("OUTPUT good.tif is the same file as INPUT good.tif; the export would destroy its own "
                               "input")),
                    std::nullopt},
        CommandCase{"OutputIsInputWithoutOverwrite",
                    {"export", "good.tif", "./good.tif"},
                    1,
                    StartsWith("tallowmere: OUTPUT ./good.tif is the same file as INPUT good.tif;"),
                    std::nullopt},
        CommandCase{"OutputLinksToInput",
                    {"export", "--overwrite", "good.tif", "link.tif"},
                    1,
                    StartsWith("tallowmere: OUTPUT link.tif is the same file as INPUT good.tif;"),
                    std::nullopt},
        CommandCase{"OutputIsAHardLinkOfInput",
                    {"export", "--overwrite", "good.tif", "hard.tif"},
                    1,
                    StartsWith("tallowmere: OUTPUT hard.tif is the same file as INPUT good.tif;"),
                    std::nullopt},
        // Refused before INPUT is opened: that it is no raster does not come up.
        CommandCase{"OutputIsInputThatIsNoRaster",
                    {"export", "--overwrite", "notes.txt", "notes.txt"},
                    1,
                    StartsWith("tallowmere: OUTPUT notes.txt is the same file as INPUT notes.txt;"),
                    std::nullopt},
        CommandCase{"OutputIsReadForInput",
                    {"export", "--overwrite", "good.vrt", "good.tif"},
                    1,
                    Eq(Refused("OUTPUT good.tif is one of the files GDAL reads for INPUT good.vrt; the export would "
                               "destroy its own input")),
                    std::nullopt},
        CommandCase{"OutputIsReadForANestedVirtualRaster",
                    {"export", "--overwrite", "outer.vrt", "good.tif"},
                    1,
                    Eq(Refused("OUTPUT good.tif is one of the files GDAL reads for INPUT outer.vrt; the export would "
                               "destroy its own input")),
                    std::nullopt},
        CommandCase{"OutputIsTheZipArchiveOfInput",
                    {"export", "--overwrite", "/vsizip/good.zip/good.tif", "good.zip"},
                    1,
                    StartsWith("tallowmere: OUTPUT good.zip is one of the files GDAL reads for INPUT "
                               "/vsizip/good.zip/good.tif;"),
                    std::nullopt},
        CommandCase{"OutputIsTheZipArchiveOfInputInBraces",
                    {"export", "--overwrite", "/vsizip/{good.zip}/good.tif", "good.zip"},
                    1,
                    StartsWith("tallowmere: OUTPUT good.zip is one of the files GDAL reads for INPUT "),
                    std::nullopt},
        CommandCase{"OutputIsTheGzipFileOfInput",
                    {"export", "--overwrite", "/vsigzip/good.tif.gz", "good.tif.gz"},
                    1,
                    StartsWith("tallowmere: OUTPUT good.tif.gz is one of the files GDAL reads for INPUT "),
                    std::nullopt},
        CommandCase{"OutputIsTheTarArchiveOfInput",
                    {"export", "--overwrite", "/vsitar/good.tar/good.tif", "good.tar"},
                    1,
                    StartsWith("tallowmere: OUTPUT good.tar is one of the files GDAL reads for INPUT "),
                    std::nullopt},
        CommandCase{"OutputIsASideCarFileOfInput",
                    {"export", "--overwrite", "sidecar.tif", "sidecar.tif.aux.xml"},
                    1,
                    StartsWith("tallowmere: OUTPUT sidecar.tif.aux.xml is one of the files GDAL reads for INPUT "),
                    std::nullopt},
        CommandCase{"OutputIsAFolder",
                    {"export", "--overwrite", "good.tif", "folder"},
                    1,
                    Eq(Refused("folder is a folder; name a file to write")),
                    std::nullopt},
        CommandCase{"OutputIsAFolderWithoutOverwrite",
                    {"export", "good.tif", "folder"},
                    1,
                    Eq(Refused("folder is a folder; name a file to write")),
                    std::nullopt},
        CommandCase{"OutputIsADevice",
                    {"export", "good.tif", "/dev/null"},
                    1,
                    Eq(Refused("/dev/null is not a regular file (a device, pipe or socket); the exports write files "
                               "only")),
                    std::nullopt},
        CommandCase{"OutputNameTooLongForItsFolder",
                    {"export", "good.tif", std::string(256, 'o')},
                    1,
                    Eq(Refused("cannot write " + std::string(256, 'o') + ": File name too long")),
                    std::nullopt},
        CommandCase{"OutputEndsAsAFolder",
                    {"export", "good.tif", "folder/"},
                    1,
                    Eq(Refused("folder/ names a folder, not a file")),
                    std::nullopt},
        CommandCase{"OutputFolderMissing",
                    {"export", "good.tif", "nowhere/out.dat"},
                    1,
                    Eq("tallowmere: 76: Path not found\ntallowmere: could not write nowhere/out.dat: No such file or "
                       "directory\n"),
                    std::nullopt},
        CommandCase{"XyzOutputFolderMissing",
                    {"export", "-f", "zmap-xyz", "good.tif", "nowhere/out.xyz"},
                    1,
                    Eq("tallowmere: 76: Path not found\ntallowmere: could not write nowhere/out.xyz: No such file or "
                       "directory\n"),
                    std::nullopt},
        CommandCase{"GxfOutputFolderMissing",
                    {"export", "-f", "gxf", "good.tif", "nowhere/out.gxf"},
                    1,
                    Eq("tallowmere: 76: Path not found\ntallowmere: could not write nowhere/out.gxf: No such file or "
                       "directory\n"),
                    std::nullopt},
        CommandCase{"DiskFullKeepsTheEarlierFile",
                    {"export", "--overwrite", "good.tif", "earlier.dat"},
                    1,
                    Eq("tallowmere: 61: Disk full\ntallowmere: could not write earlier.dat: File too large\n"),
                    std::nullopt,
                    100},
        CommandCase{"UnreadableCellsLeaveNoFile",
                    {"export", "cut.tif", "cut.dat"},
                    1,
                    AllOf(StartsWith("tallowmere: cut.tif: reading cells failed: "),
                          HasSubstr("\ntallowmere: could not read cut.tif\n")),
                    std::nullopt},
        CommandCase{"MissingInput",
                    {"export", "missing.tif", "out.dat"},
                    1,
                    Eq(Refused("cannot open missing.tif as a raster: missing.tif: No such file or directory")),
                    std::nullopt},
        CommandCase{"InputNotARaster",
                    {"export", "notes.txt", "out.dat"},
                    1,
                    StartsWith("tallowmere: cannot open notes.txt as a raster: "),
                    std::nullopt},
        CommandCase{"Rotated",
                    {"export", "rotated.tif", "out.dat"},
                    1,
                    Eq(Refused("rotated.tif: the raster is rotated or sheared (geotransform terms 0.5 and 0); only "
                               "north-up rasters can be exported")),
                    std::nullopt},
        CommandCase{"SouthUp",
                    {"export", "south-up.tif", "out.dat"},
                    1,
                    Eq(Refused("south-up.tif: the raster is not north-up (cell width 10, row step 10); only north-up "
                               "rasters can be exported")),
                    std::nullopt},
        CommandCase{"GeotransformNotANumber",
                    {"export", "nan.vrt", "out.dat"},
                    1,
                    Eq(Refused("nan.vrt: the raster's geotransform holds a term that is not a finite number (nan, 10, "
                               "0, 2000, 0, -10); only rasters placed by finite numbers can be exported")),
                    std::nullopt},
        CommandCase{"SubsetOutsideTheRaster",
                    {"export", "--subset", "5000", "5010", "1980", "1990", "good.tif", "out.dat"},
                    1,
                    Eq(Refused("the --subset window, x 5000 to 5020, y 1980 to 2000 once snapped to whole cells, lies "
                               "outside good.tif, whose extent is x 1000 to 1030, y 1980 to 2000; there are no cells "
                               "to export")),
                    std::nullopt},
        CommandCase{"SubsetTooFarForAWindow",
                    {"export", "--subset", "-1e12", "1e12", "1980", "1990", "good.tif", "out.dat"},
                    1,
                    Eq("tallowmere: 6: Overflow\ntallowmere: could not lay the --subset rectangle on the cells of "
                       "good.tif: it reaches more cells from the raster's corner than a window can count\n"),
                    std::nullopt},
        CommandCase{"SubsetTooLargeToHold",
                    {"export", "--subset", "1000", "1e7", "-1e7", "2000", "good.tif", "out.dat"},
                    1,
                    AllOf(StartsWith("tallowmere: the --subset window is 999901 x 1000201 Float cells of good.tif, "
                                     "3725.7 GiB in one block, more than one block may take on this machine ("),
                          HasSubstr(", half its memory); export it in smaller pieces with --subset, each of at most ")),
                    std::nullopt},
        CommandCase{"ZmapBlockTooLargeToHold",
                    {"export", "huge.vrt", "out.dat"},
                    1,
                    AllOf(StartsWith("tallowmere: huge.vrt is 2000000000 x 2000000000 Float cells, read in blocks of "
                                     "1000 x 2000000000 cells: 7450.6 GiB in one block, more than one block may take "
                                     "on this machine ("),
                          HasSubstr("; export it in pieces with --subset, each of at most ")),
                    std::nullopt},
        CommandCase{"GxfBlockTooLargeToHold",
                    {"export", "-f", "gxf", "huge.vrt", "out.gxf"},
                    1,
                    StartsWith("tallowmere: huge.vrt is 2000000000 x 2000000000 Float cells, read in blocks of "
                               "2000000000 x 1000 cells: 7450.6 GiB in one block"),
                    std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Command lines that are wrong in themselves, answered with status 2. The inputs named are mostly
// good ones, so that the fault in the arguments is the only reason to fail. StartsWith leaves room
// for the usage text after the message. Number ranges are tried just outside their ends: 0 and
// 1025 threads for 1 to 1024. "NaN" and "inf" are refused although common number parsers accept
// them, and "1e999" has a message of its own because it is written as a number but exceeds a
// double. The bytes C2 85 are the UTF-8 form of U+0085.
INSTANTIATE_TEST_SUITE_P(
    Usage, Command,
    testing::Values(
        CommandCase{"EmptyOutput",
                    {"export", "good.tif", ""},
                    2,
                    StartsWith(Refused("OUTPUT is empty") + "usage: "),
                    std::nullopt},
        CommandCase{"EmptyInput",
                    {"export", "", "out.dat"},
                    2,
                    StartsWith(Refused("INPUT is empty") + "usage: "),
                    std::nullopt},
        CommandCase{"StandardOutput",
                    {"export", "good.tif", "-"},
                    2,
                    StartsWith(Refused("OUTPUT is \"-\", but the command writes files only, not standard output")),
                    std::nullopt},
        CommandCase{"SubsetNotANumber",
                    {"export", "--subset", "1000", "10l0", "1980", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --subset XMAX \"10l0\" is not a number; write it in digits with \".\" as "
                               "the decimal point (413010.5, -1e3)\nusage: tallowmere export "),
                    std::nullopt},
        CommandCase{"SubsetWithADecimalComma",
                    {"export", "--subset", "1000,5", "1010", "1980", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --subset XMIN \"1000,5\" is not a number;"),
                    std::nullopt},
        CommandCase{"SubsetNaN",
                    {"export", "--subset", "1000", "1010", "NaN", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --subset YMIN \"NaN\" is not a number;"),
                    std::nullopt},
        CommandCase{"SubsetInfinite",
                    {"export", "--subset", "1000", "1010", "1980", "inf", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --subset YMAX \"inf\" is not a number;"),
                    std::nullopt},
        CommandCase{"SubsetEmpty",
                    {"export", "--subset", "", "1010", "1980", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --subset XMIN \"\" is not a number;"),
                    std::nullopt},
        CommandCase{"SubsetBeyondTheLargestNumber",
                    {"export", "--subset", "1000", "1e999", "1980", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--subset XMAX \"1e999\" is beyond the largest number")),
                    std::nullopt},
        CommandCase{"SubsetXMinAboveXMax",
                    {"export", "--subset", "1010.5", "1010", "1980", "2000", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--subset XMIN 1010.5 is above XMAX 1010") + "usage: "),
                    std::nullopt},
        CommandCase{"SubsetYMinAboveYMax",
                    {"export", "--subset", "1000", "1010", "2000", "1980", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--subset YMIN 2000 is above YMAX 1980")),
                    std::nullopt},
        CommandCase{"SubsetShort",
                    {"export", "good.tif", "out.dat", "--subset", "1", "2", "3"},
                    2,
                    StartsWith(Refused("--subset (XMIN XMAX YMIN YMAX) needs a value")),
                    std::nullopt},
        CommandCase{"LayerNameWithALineFeed",
                    {"export", "--layer-name", "Top\nChalk", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--layer-name holds a control character (U+000A); a layer name is one line "
                                       "of text")),
                    std::nullopt},
        CommandCase{"LayerNameWithATab",
                    {"export", "--layer-name=Top\tChalk", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --layer-name holds a control character (U+0009);"),
                    std::nullopt},
        CommandCase{"LayerNameWithAC1Control",
                    {"export", "--layer-name", "Top\xC2\x85", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: --layer-name holds a control character (U+0085);"),
                    std::nullopt},
        CommandCase{
            "NoVerb", {}, 2, StartsWith("tallowmere: no command given\nusage: tallowmere export "), std::nullopt},
        CommandCase{"UnknownVerb",
                    {"convert", "good.tif"},
                    2,
                    StartsWith("tallowmere: unknown command \"convert\"\nusage: "),
                    std::nullopt},
        CommandCase{
            "OnePath", {"export", "good.tif"}, 2, StartsWith(Refused("OUTPUT is missing") + "usage: "), std::nullopt},
        CommandCase{"ThreePaths",
                    {"export", "good.tif", "out.dat", "more"},
                    2,
                    StartsWith(Refused("too many arguments: more") + "usage: "),
                    std::nullopt},
        CommandCase{"UnknownFormat",
                    {"export", "-f", "ZMAP", "good.tif", "out.dat"},
                    2,
                    StartsWith("tallowmere: unknown format \"ZMAP\""),
                    std::nullopt},
        CommandCase{"UnknownOption",
                    {"export", "--force", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("unknown option --force") + "usage: tallowmere export "),
                    std::nullopt},
        CommandCase{"ThreadsZero",
                    {"export", "--threads", "0", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--threads \"0\" is not a whole number from 1 to 1024") + "usage: "),
                    std::nullopt},
        CommandCase{"ThreadsNegative",
                    {"export", "--threads=-2", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--threads \"-2\" is not a whole number from 1 to 1024")),
                    std::nullopt},
        CommandCase{"ThreadsTooMany",
                    {"export", "--threads", "1025", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--threads \"1025\" is not a whole number from 1 to 1024")),
                    std::nullopt},
        CommandCase{"ThreadsNotANumber",
                    {"export", "--threads", "4x", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--threads \"4x\" is not a whole number from 1 to 1024")),
                    std::nullopt},
        CommandCase{"BandZero",
                    {"export", "-b", "0", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--band \"0\" is not a whole number from 1 to 65535") + "usage: "),
                    std::nullopt},
        CommandCase{"BandNotANumber",
                    {"export", "--band=second", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--band \"second\" is not a whole number from 1 to 65535")),
                    std::nullopt},
        CommandCase{"ProgressAndQuiet",
                    {"export", "--progress", "--quiet", "good.tif", "out.dat"},
                    2,
                    StartsWith(Refused("--progress and --quiet exclude each other")),
                    std::nullopt},
        CommandCase{"InfoWithoutInput",
                    {"info"},
                    2,
                    StartsWith(Refused("INPUT is missing") + "usage: tallowmere info INPUT\n"),
                    std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

// Its mode bits refuse it to every user, root included, whom no permission stops.
TEST(ReadOnlyOutput, IsNotReplaced) {
    // Stands outside the tables because it needs a file that the shared fixtures do not include.
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    // Written before the state below is taken, so the file counts as part of the folder that the
    // run has to leave alone. Mode 0444 gives nobody the right to write.
    WriteFile(scratch.File("read-only.dat"), kEarlierExport, 0444);
    const FolderState before = StateOf(scratch.Path());

    // With --overwrite given, the run gets past the refusal for an existing file, and the file's
    // permissions are what remains to stop it.
    const CommandResult run = RunCommand({"export", "--overwrite", "good.tif", "read-only.dat"}, scratch.Path());

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallowmere: cannot replace read-only.dat: Permission denied\n");
    // Covers the read-only file's content and mode as well as any temporary file that an attempt
    // to replace it might have left.
    EXPECT_EQ(Differences(before, StateOf(scratch.Path())), "");
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// A grid too large to read whole is described all the same, with why each format cannot take it.
TEST(InfoOfALargeRaster, SaysWhyItCannotBeExportedWhole) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());

    // The same raster makes "export" fail with status 1 in the Refusals table; "info" reads no
    // cells and only reports, so it is expected to succeed.
    const CommandResult run = RunCommand({"info", "huge.vrt"}, scratch.Path());

    EXPECT_EQ(run.status, 0) << run.err;
    // The ZMAP formats go through the grid by whole columns, so a block is 1000 columns by all
    // 2000000000 rows. Only a part of the output is matched, since the text that follows can
    // depend on the memory of the machine.
    EXPECT_THAT(run.out, HasSubstr("\nexport:      ZMAP GRID not possible as a whole grid: huge.vrt is 2000000000 x "
                                   "2000000000 Float cells, read in blocks of 1000 x 2000000000 cells"));
    // GXF goes through the grid by whole rows, so the block's sides are the other way round: all
    // 2000000000 columns by 1000 rows. Both formats have to be explained in the same report.
    EXPECT_THAT(run.out, HasSubstr("\nexport:      GXF ASCII not possible as a whole grid: huge.vrt is 2000000000 x "
                                   "2000000000 Float cells, read in blocks of 2000000000 x 1000 cells"));
}

// Standard descriptors that the caller closed are no file's: what the command says goes nowhere
// and never into OUTPUT.
TEST(ClosedStandardDescriptors, TakeNoMessageIntoOutput) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());

    // The first case closes stderr alone, the second all three descriptors. A newly opened file
    // gets the lowest free number, so without a precaution in the command OUTPUT could be opened
    // as descriptor 2 and receive whatever is printed to stderr.
    for (const char* closing : {"2>&-", "0<&- 1>&- 2>&-"}) {
        // complex.tif is chosen because its export prints a warning, and --progress adds more
        // output, so there is something that could go astray. --overwrite is needed for the second
        // round, which finds the out.dat of the first.
        const std::string line = std::string("tallowmere export --progress --overwrite complex.tif out.dat ") + closing;
        // Closing descriptors with ">&-" is the shell's syntax, so the line goes through a shell
        // instead of RunCommand.
        const CommandResult run = RunShellLine(line, scratch.Path());

        EXPECT_EQ(run.status, 0) << closing;
        const std::string written = support::FileBytes(scratch.File("out.dat"));
        // Makes sure that the export was really written and that its very first bytes are the
        // header's. Without this, an empty file would pass the next check.
        EXPECT_THAT(written, StartsWith("!\n! FILE NAME : complex\n")) << closing;
        // The command's messages begin with its name, so finding the name anywhere in the file
        // would mean that a message had landed there.
        EXPECT_THAT(written, testing::Not(HasSubstr("tallowmere"))) << closing;
    }
}

// The progress line of a grid of four columns: one step a column, 100 % only once the last one
// is written.
TEST(ProgressLine, ShowsEachStepOfAFourColumnGrid) {
    ScratchFolder scratch;
    support::TestRaster raster;
    // Four columns of one row make each column a quarter of the work, which gives the round shares
    // 25, 50, 75 and 100.
    raster.columns = 4;
    raster.rows = 1;
    raster.values = {1, 2, 3, 4};
    support::WriteGeoTiff(scratch.File("row.tif"), raster);
    std::filesystem::create_directory(scratch.File("tmp"));

    const CommandResult run = RunCommand({"export", "--progress", "row.tif", "row.dat"}, scratch.Path());

    EXPECT_EQ(run.status, 0);
    std::vector<std::string> shares;
    // Picks out the digits directly before a percent sign, so the test depends on the shares shown
    // and not on how the rest of the progress line is laid out.
    const std::regex share("(\\d+)%");
    // Walks through all matches in the order they were printed; a default-constructed
    // sregex_iterator marks the end. The iterators point into run.err, which has to outlive the
    // loop.
    for (auto at = std::sregex_iterator(run.err.begin(), run.err.end(), share); at != std::sregex_iterator(); ++at) {
        shares.push_back((*at)[1]);
    }
    // The whole sequence is compared, so a step left out, shown twice or out of order fails. 0 is
    // expected twice, before the first column is done, and 100 once, at the end.
    EXPECT_EQ(shares, (std::vector<std::string>{"0", "0", "25", "50", "75", "100"})) << run.err;
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// A replaced file keeps its extended attributes (access lists among them, as far as the user may
// set them); its other names (hard links) keep the earlier file, as a warning says.
TEST(ReplacedOutput, KeepsItsExtendedAttributesAndWarnsOfItsOtherNames) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    const std::string replaced = scratch.File("earlier.dat");
    // Gives the earlier file a second name, so its link count is 2 and the warning has to speak of
    // 1 other name.
    std::filesystem::create_hard_link(replaced, scratch.File("other-name.dat"));
    constexpr std::string_view kNote = "kept across the export";
    // Set on the file before the export, by path. File systems differ in whether they take
    // attributes of the "user." namespace, so a failure here skips the test instead of failing it.
    if (setxattr(replaced.c_str(), "user.note", kNote.data(), kNote.size(), 0) != 0) {
        GTEST_SKIP() << "the test folder's file system takes no user attributes";
    }

    const CommandResult run = RunCommand({"export", "--overwrite", "good.tif", "earlier.dat"}, scratch.Path());

    EXPECT_EQ(run.status, 0);
    // Compared in full: the run gives this one warning and nothing else, and still ends with
    // status 0.
    EXPECT_EQ(run.err,
              "tallowmere: warning: earlier.dat has 1 other name(s) (hard links); the export replaces this name only, "
              "the others keep the earlier file\n");
    // More than the 22 bytes of the note, so an attribute that came back longer than it was set
    // would be noticed too, up to 64 bytes.
    std::string note(64, '\0');
    // Read by the same path as before, which after the export names the new file. getxattr returns
    // the number of bytes it stored and adds no closing null, so the text is cut to that size
    // below.
    const ssize_t size = getxattr(replaced.c_str(), "user.note", note.data(), note.size());
    // Has to stop the test: a result of -1, cast to std::size_t, would ask resize for an enormous
    // string.
    ASSERT_GE(size, 0) << std::strerror(errno);
    note.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(note, kNote);
    EXPECT_THAT(support::FileBytes(replaced), StartsWith(kZmapStart));
    // Shows that the export put a new file in place of this name. Had it written into the existing
    // file, both names would show the new content, as they share one file.
    EXPECT_EQ(support::FileBytes(scratch.File("other-name.dat")), kEarlierExport);
}

// The access list of a replaced file: its owner rw-, user 4242 r--, its group ---, the mask r--,
// others r-- (the mode 0644's bits where the list has them), in the system's stored layout.
std::string AccessList() {
    // The layout of one entry in Linux's posix_acl_access attribute: 2 + 2 + 4 = 8 bytes with no
    // padding, so the struct can be copied out as it stands. Inside this function the name hides
    // the Entry of the folder states.
    struct Entry {
        std::uint16_t tag;
        std::uint16_t permissions;
        std::uint32_t id;
    };
    // The attribute starts with this 4-byte version number, ahead of the entries.
    constexpr std::uint32_t kVersion = 2;
    // Fills the id of entries that apply to no particular user or group; only the entry for user
    // 4242 carries a real id.
    constexpr std::uint32_t kNoId = 0xFFFFFFFF;
    // In the order the comment above gives: owner, named user, group, mask, others. The kernel
    // refuses a list whose entries are out of this order, or one that names a user but has no
    // mask. Permissions are the usual bits: 6 is rw-, 4 is r--, 0 is ---.
    const Entry entries[] = {{0x01, 6, kNoId}, {0x02, 4, 4242}, {0x04, 0, kNoId}, {0x10, 4, kNoId}, {0x20, 4, kNoId}};
    // The version's bytes and then those of each entry are appended as they lie in memory, 4 + 5 x
    // 8 = 44 bytes in all. The string serves as a byte buffer and may hold nulls, so it has to be
    // passed on with its size.
    std::string bytes(reinterpret_cast<const char*>(&kVersion), sizeof kVersion);
    for (const Entry& entry : entries) bytes.append(reinterpret_cast<const char*>(&entry), sizeof entry);
    return bytes;
}

// Checks the list apart from the mode, since the mode alone cannot tell the whole story: with a
// list present, the group bits of 0644 show the mask, r--, while the owning group itself has no
// rights. Keeping only the mode would give that group read access and lose user 4242.
TEST(ReplacedOutput, KeepsItsAccessList) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    const std::string replaced = scratch.File("earlier.dat");
    const std::string list = AccessList();
    // Not every file system holds access lists, so a failure skips the test and names the system's
    // reason.
    if (setxattr(replaced.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0) {
        GTEST_SKIP() << "the test folder's file system takes no access lists: " << std::strerror(errno);
    }
    // Taken after the list is set, because setting an access list also rewrites the mode bits of
    // the file. The mode compared at the end has to be the one that goes with the list.
    struct stat listed {};
    ASSERT_EQ(stat(replaced.c_str(), &listed), 0);

    const CommandResult run = RunCommand({"export", "--overwrite", "good.tif", "earlier.dat"}, scratch.Path());

    EXPECT_EQ(run.status, 0) << run.err;
    // 256 bytes are ample for the 44 of the list. If the attribute came back with additional
    // entries, they would still fit and the comparison would show them.
    std::string kept(256, '\0');
    const ssize_t size = getxattr(replaced.c_str(), "system.posix_acl_access", kept.data(), kept.size());
    ASSERT_GE(size, 0) << std::strerror(errno);
    kept.resize(static_cast<std::size_t>(size));
    // Compared byte for byte with what was set, so each entry has to survive with its tag,
    // permissions and id.
    EXPECT_EQ(kept, list);
    struct stat now {};
    ASSERT_EQ(stat(replaced.c_str(), &now), 0);
    // The mask 07777 leaves out the file type and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(now.st_mode & 07777, listed.st_mode & 07777);
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// A read-only file system is named as such after the box, not only as a denied permission. The
// case mounts one in a mount namespace of its own, which takes root and unshare(1).
TEST(ReadOnlyFileSystem, IsNamedAfterTheBox) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    // The folder that serves as the mount point; the mount command below reaches it by its
    // relative name.
    std::filesystem::create_directory(scratch.File("read-only"));
    // The user is checked first, so the trial run of unshare happens only as root. That trial is
    // needed because even root may be denied a new mount namespace, in a container for example.
    if (geteuid() != 0 || RunShellLine("unshare -m true", scratch.Path()).status != 0) {
        GTEST_SKIP() << "no mount namespace of its own to be had";
    }

    // The mount exists only in the namespace that unshare makes and goes away with the shell, so
    // neither this process nor the scratch folder is left with a mounted file system. Because of
    // "&&" the command runs only if the mount succeeded; otherwise its message is missing and the
    // check of stderr fails.
    const CommandResult run = RunShellLine(
        "unshare -m sh -c 'mount -t tmpfs -o ro none read-only && tallowmere export good.tif read-only/out.dat'",
        scratch.Path());

    EXPECT_EQ(run.status, 1);
    // Two lines are expected: the general text of the message box, which knows only a denied
    // permission, and the line with the system's own reason, which tells the user that the file
    // system is read-only.
    EXPECT_EQ(run.err,
              "tallowmere: 70: Permission denied\ntallowmere: could not write read-only/out.dat: Read-only "
              "file system\n");
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// A file that GDAL opens with no band of its own (a netCDF file of two variables) is described,
// with why no export can take it and the subdatasets that can be exported instead.
TEST(InfoOfAFileWithoutBands, SaysWhyAndNamesItsSubdatasets) {
    // The test builds its netCDF file with GDAL in its own process, and the driver can be looked
    // up only once the drivers are registered.
    GDALAllRegister();
    if (GDALGetDriverByName("netCDF") == nullptr) GTEST_SKIP() << "GDAL reads no netCDF here";
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    // One array definition used for both variables, which therefore hold the same cells, band 1 of
    // good.tif. relativeToVRT makes GDAL look for that file beside two.vrt and not in the test's
    // working folder.
    const std::string array =
        "<DataType>Float32</DataType><DimensionRef ref=\"y\"/><DimensionRef ref=\"x\"/><Source><SourceFilename "
        "relativeToVRT=\"1\">good.tif</SourceFilename><SourceBand>1</SourceBand></Source>";
    // An intermediate step: a virtual dataset with the arrays "depth" and "error" on shared
    // dimensions. The sizes, 2 for y and 3 for x, are those of good.tif, whose extent of 30 by 20
    // holds 3 columns and 2 rows of cells 10 wide.
    WriteFile(scratch.File("two.vrt"),
              "<VRTDataset><Group name=\"/\"><Dimension name=\"y\" size=\"2\"/><Dimension "
              "name=\"x\" size=\"3\"/><Array name=\"depth\">" +
                  array + "</Array><Array name=\"error\">" + array + "</Array></Group></VRTDataset>\n");
    // Has to be opened in multidimensional mode, as the file describes a group of arrays and has
    // no raster bands.
    GDALDatasetH arrays =
        GDALOpenEx(scratch.File("two.vrt").c_str(), GDAL_OF_MULTIDIM_RASTER, nullptr, nullptr, nullptr);
    ASSERT_NE(arrays, nullptr);
    // The argument list has to end in a null pointer. GDAL's parameter is a char**, hence the
    // casts that take const off the literals.
    char* format[] = {const_cast<char*>("-of"), const_cast<char*>("netCDF"), nullptr};
    GDALMultiDimTranslateOptions* options = GDALMultiDimTranslateOptionsNew(format, nullptr);
    // Writes to the path given and takes no existing destination dataset, hence the null second
    // argument; the 1 is the number of source datasets in &arrays.
    GDALDatasetH written = GDALMultiDimTranslate(scratch.File("two.nc").c_str(), nullptr, 1, &arrays, options, nullptr);
    GDALMultiDimTranslateOptionsFree(options);
    ASSERT_NE(written, nullptr);
    // Closing is what completes the file on disk, so it has to come before the command reads
    // two.nc. The source is closed after the result, once nothing needs it any more.
    GDALClose(written);
    GDALClose(arrays);

    const CommandResult run = RunCommand({"info", "two.nc"}, scratch.Path());

    EXPECT_EQ(run.status, 0) << run.err;
    // Compared in full. Each variable is listed under the name that opens it as a raster, so a
    // user can copy the line's NETCDF:... text and give it as INPUT.
    EXPECT_EQ(run.out,
              "file:        two.nc (netCDF)\nbands:       0\nexport:      not possible: the file holds no raster "
              "band\nsubdataset:  NETCDF:\"two.nc\":depth (an INPUT of its own)\nsubdataset:  "
              "NETCDF:\"two.nc\":error (an INPUT of its own)\n");
}

}  // namespace
}  // namespace cli_test

namespace cli_test {
namespace {

// A FIFO or a socket as OUTPUT is refused as such, with or without --overwrite, before anything
// is opened (a FIFO would hold the command, a socket take no file). Outside the table, whose
// folder states read every file.
TEST(SpecialOutput, FifoAndSocketAreRefusedAsSuch) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    // Checked at once, since without the FIFO the runs that follow would meet an ordinary missing
    // file.
    ASSERT_EQ(mkfifo(scratch.File("out.fifo").c_str(), 0600), 0);
    // The socket serves only to put a socket file into the folder; binding it does that, and
    // nothing listens or connects.
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = scratch.File("out.socket");
    // sun_path is a short array of fixed size, so a scratch folder with a long path could overflow
    // it. Strictly less leaves room for the closing null, which the + 1 in the copy below
    // includes.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    // Creates the file out.socket. From here on both special files exist, and the loop tries each
    // with and without --overwrite, four runs in all.
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const char* output : {"out.fifo", "out.socket"}) {
        for (const bool overwrite : {false, true}) {
            std::vector<std::string> arguments{"export"};
            if (overwrite) arguments.emplace_back("--overwrite");
            arguments.insert(arguments.end(), {"good.tif", output});

            const CommandResult run = RunCommand(arguments, scratch.Path());

            EXPECT_EQ(run.status, 1) << output;
            // The text is the same in all four runs. Without --overwrite the command must
            // therefore not answer that the file exists already, which would wrongly suggest that
            // --overwrite could help.
            EXPECT_EQ(run.err,
                      Refused(std::string(output) +
                              " is not a regular file (a device, pipe or socket); the exports write files only"))
                << output;
        }
    }
    close(listening);
}

}  // namespace
}  // namespace cli_test
