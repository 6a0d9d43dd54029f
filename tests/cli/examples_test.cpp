// The examples that --help and the README give run as shown on the sample raster, and no line
// of the help is too wide for a terminal of 80 columns.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/support/files.h"

namespace cli_test {
namespace {

using support::ScratchFolder;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The command lines of a text: its lines that start, after `indent` blanks, with "tallowmere ",
// each with the lines that a backslash at its end carries on.
std::vector<std::string> CommandLines(const std::string& text, const std::string& indent) {
    std::vector<std::string> commands;
    const std::vector<std::string> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with(indent + "tallowmere ")) continue;
        std::string command = lines[i];
        while (command.ends_with("\\") && i + 1 < lines.size()) command += "\n" + lines[++i];
        commands.push_back(command);
    }
    return commands;
}

std::string Help(const std::vector<std::string>& arguments) {
    ScratchFolder scratch;
    const CommandResult run = RunCommand(arguments, scratch.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

std::string Readme() {
    std::ifstream in(std::string(TALLOWMERE_SOURCE_DIR) + "/README.md");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The part of the README about the command.
std::string ReadmeOnTheCommand() {
    const std::string readme = Readme();
    const std::size_t start = readme.find("## The `tallowmere` command");
    const std::size_t end = readme.find("\n## ", start + 1);
    EXPECT_NE(start, std::string::npos);
    return start == std::string::npos ? "" : readme.substr(start, end - start);
}

void ExpectEachRunsOnTheSample(const std::vector<std::string>& commands) {
    ScratchFolder scratch;
    ASSERT_EQ(RunShellLine("tallowmere-make-sample dem.tif", scratch.Path()).status, 0);
    for (const std::string& command : commands) {
        const CommandResult run = RunShellLine(command, scratch.Path());
        EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
        EXPECT_EQ(run.err, "") << command;
    }
}

TEST(HelpExamples, RunAsShownOnTheSample) {
    std::vector<std::string> commands = CommandLines(Help({"export", "--help"}), "  ");
    const std::vector<std::string> info = CommandLines(Help({"info", "--help"}), "  ");
    commands.insert(commands.end(), info.begin(), info.end());
    ASSERT_EQ(commands.size(), 4u);
    ExpectEachRunsOnTheSample(commands);
}

TEST(ReadmeExamples, RunAsShownOnTheSample) {
    const std::string readme = ReadmeOnTheCommand();
    const std::vector<std::string> commands = CommandLines(readme.substr(readme.find("\nExamples")), "    ");
    ASSERT_EQ(commands.size(), 4u);
    ExpectEachRunsOnTheSample(commands);
}

TEST(HelpText, FitsATerminalOf80Columns) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"--help"}, {"export", "--help"}, {"info", "--help"}, {"--version"}}) {
        for (const std::string& line : Lines(Help(arguments))) EXPECT_LE(line.size(), 79u) << line;
    }
    ScratchFolder scratch;
    for (const std::string& line : Lines(RunCommand({"export"}, scratch.Path()).err)) {
        EXPECT_LE(line.size(), 79u) << line;
    }
}

}  // namespace
}  // namespace cli_test
