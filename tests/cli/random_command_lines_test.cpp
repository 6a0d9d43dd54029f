// Random command lines, from a fixed seed: the command's options with odd values among the good
// ones (empty, huge, not a number, commas, control characters), missing files, existing OUTPUTs
// and pairs of paths to one file. After each, the exit status is 0, 1 or 2, and OUTPUT is either
// a complete export, the same as the same request gives in a clean folder, or exactly what it
// was; nothing else in the folder changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/cli/fixture_folder.h"
#include "tests/cli/folder_state.h"
#include "tests/support/files.h"

namespace cli_test {
namespace {

using support::ReadFile;
using support::ScratchFolder;

constexpr int kShards = 12;
constexpr int kLinesPerShard = 20;

// Good inputs and outputs come more often than odd ones, so that about one line in five exports.
const std::vector<std::string> kInputs{"good.tif", "good.tif", "good.tif",  "good.tif",    "good.tif", "good.vrt",
                                       "good.vrt", "link.tif", "hard.tif",  "complex.tif", "cut.tif",  "rotated.tif",
                                       "nan.vrt",  "huge.vrt", "notes.txt", "missing.tif", "",         "folder"};
const std::vector<std::string> kOutputs{"out.dat",
                                        "out.dat",
                                        "out.dat",
                                        "out.gxf",
                                        "out.gxf",
                                        "earlier.dat",
                                        "earlier.dat",
                                        "earlier-link.dat",
                                        "dangling.dat",
                                        "folder/out.dat",
                                        "C:\\Temp\\q.dat",
                                        std::string(250, 'n'),
                                        "good.tif",
                                        "link.tif",
                                        "hard.tif",
                                        "",
                                        "-",
                                        "folder",
                                        "folder/",
                                        "nowhere/out.dat",
                                        "out,1.dat",
                                        "o\x01ut.dat",
                                        "D:\\q.dat",
                                        std::string(300, 'm')};
const std::vector<std::string> kFormats{"zmap-grid", "ZMAP GRID", "ZMAP XYZ",  "zmap-xyz", "gxf",
                                        "GXF ASCII", "GxF aScIi", "zmap grid", "zmap",     ""};
const std::vector<std::string> kEdges{"1000",  "1010",  "1030",   "1980",  "2000",   "1985.5", "995",   "-1e3",
                                      "1e3",   "1e308", "-1e308", "1e999", "NaN",    "inf",    "",      "1,5",
                                      " 1000", "+1990", "0x10",   "-0",    "1e-320", "12e",    "1980\n"};
const std::vector<std::string> kLayerNames{"Top",  "Top Chalk", "Tiefe \xE6\x9D\xB1",  "Caf\xC3\xA9",
                                           "a\nb", "",          std::string(300, 'x'), "\x7F"};

// One random command line, and the OUTPUT it names when it has the usual shape.
struct CommandLine {
    std::vector<std::string> arguments;
    std::optional<std::string> output;
};

class Maker {
public:
    explicit Maker(unsigned seed) : random_(seed) {}

    CommandLine Next() {
        CommandLine line;
        if (Chance(0.05)) {
            line.arguments = {Pick({"info", "help", "--version", "convert", "-x"}), Pick(kInputs)};
            return line;
        }
        std::vector<std::string>& words = line.arguments;
        words.push_back("export");
        if (Chance(0.6)) {
            words.push_back(Chance(0.5) ? "-f" : "--format");
            words.push_back(Pick(kFormats));
        }
        if (Chance(0.5)) {
            words.push_back("--subset");
            // Windows that overlap good.tif or lie beside it, one value in ten of them odd.
            for (int edge = 0; edge < 4; ++edge) words.push_back(Chance(0.1) ? Pick(kEdges) : GoodEdge(edge));
        }
        if (Chance(0.3)) {
            words.push_back("--layer-name");
            words.push_back(Pick(kLayerNames));
        }
        if (Chance(0.5)) words.push_back("--overwrite");
        if (Chance(0.15)) words.push_back("--quiet");
        if (Chance(0.15)) words.push_back("--progress");
        words.push_back(Pick(kInputs));
        const std::string output = Pick(kOutputs);
        if (Chance(0.04)) return line;  // OUTPUT missing
        words.push_back(output);
        if (Chance(0.04)) {
            words.push_back("extra");
            return line;
        }
        line.output = output;
        return line;
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }

    std::string Pick(const std::vector<std::string>& values) {
        return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random_)];
    }

    // XMIN, XMAX, YMIN, YMAX of a window that overlaps good.tif (x 1000 to 1030, y 1980 to 2000)
    // or lies beside it.
    std::string GoodEdge(int edge) {
        static const std::vector<std::vector<std::string>> kChoices{{"990", "1000", "1004.5", "1015"},
                                                                    {"1016", "1030", "1029.99", "1100"},
                                                                    {"1970", "1980", "1985", "1990"},
                                                                    {"1991", "2000", "2005.25", "2100"}};
        return Pick(kChoices[static_cast<std::size_t>(edge)]);
    }

    std::mt19937 random_;
};

// The entry of the folder state that a run writing `output` changes: OUTPUT or the file a link of
// it leads to. A drive-letter path is a file name like any other ("C:\Temp\q.dat" in the folder).
std::string TargetEntry(const std::filesystem::path& folder, const std::string& output) {
    const std::filesystem::path base = std::filesystem::canonical(folder);
    return std::filesystem::weakly_canonical(folder / output).lexically_relative(base).string();
}

// A ZMAP file's stamp holds the time of the export, which differs between two runs.
std::string WithoutTime(const std::string& content) {
    std::string kept;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        end = end == std::string::npos ? content.size() : end + 1;
        const std::string line = content.substr(start, end - start);
        const bool stamp =
            line.starts_with("!") && (line.find("DATE") != std::string::npos || line.find("TIME") != std::string::npos);
        kept += stamp ? "!\n" : line;
        start = end;
    }
    return kept;
}

std::string Shown(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) text += " [" + argument.substr(0, 40) + "]";
    return text;
}

class RandomCommandLines : public testing::TestWithParam<int> {};

TEST_P(RandomCommandLines, EndWithAStatusOf0To2AndEitherACompleteExportOrOutputAsItWas) {
    ScratchFolder scratch;
    WriteFixtureFiles(scratch.Path());
    Maker maker(20261218u + static_cast<unsigned>(GetParam()));
    for (int i = 0; i < kLinesPerShard; ++i) {
        const CommandLine line = maker.Next();
        SCOPED_TRACE(Shown(line.arguments));
        const FolderState before = StateOf(scratch.Path());

        const CommandResult run = RunCommand(line.arguments, scratch.Path());

        ASSERT_THAT(run.status, testing::AnyOf(0, 1, 2)) << run.err;
        const FolderState after = StateOf(scratch.Path());
        if (run.status != 0 || !line.output || line.arguments[0] != "export") {
            EXPECT_EQ(Differences(before, after), "") << run.err;
            continue;
        }
        const std::string target = TargetEntry(scratch.Path(), *line.output);
        ASSERT_EQ(after.count(target), 1u) << target;
        EXPECT_EQ(after.at(target).kind, 'f');
        FolderState expected = before;
        expected[target] = after.at(target);
        EXPECT_EQ(Differences(expected, after), "");

        // The same request in a clean folder: the same files, without OUTPUT.
        ScratchFolder clean;
        std::filesystem::copy(scratch.Path(), clean.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks |
                                  std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(clean.Path() / target);
        const CommandResult fresh = RunCommand(line.arguments, clean.Path());
        ASSERT_EQ(fresh.status, 0) << fresh.err;
        EXPECT_EQ(WithoutTime(ReadFile(clean.File(target)).value_or("")), WithoutTime(after.at(target).content));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomCommandLines, testing::Range(0, kShards));

}  // namespace
}  // namespace cli_test
