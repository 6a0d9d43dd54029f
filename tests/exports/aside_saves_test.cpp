// The file chosen in the save-file dialog, written aside: it takes the chosen file's place only
// when the export ran to its end, and a replaced file survives a Cancel or a failure as it was.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "hosts/common/aside_saves.h"
#include "hosts/headless/faults/fault_injector.h"
#include "tests/support/export_session.h"
#include "tests/support/tiny_grid.h"

namespace exports_test {
namespace {

// Runs exports while a host::AsideSaves object is alive, then looks at what they left: the chosen
// file's text and mode, its neighbours in the folder and the message boxes. The first test runs an
// export once under a FaultInjector to learn the number of its last cell read, then repeats it for
// the rows of kCases and fails that call where the case asks for it. The other two tests follow a
// first choice that is turned down, by the user or by AsideSaves, to the second one that gets
// written.
enum class Ending { Written, Cancelled, Failed };

struct AsideCase {
    const char* what;
    bool replaces;
    Ending ending;
};

constexpr AsideCase kCases[] = {
    {"a replaced file, written", true, Ending::Written}, {"a replaced file, cancelled", true, Ending::Cancelled},
    {"a replaced file, failed", true, Ending::Failed},   {"a new name, written", false, Ending::Written},
    {"a new name, cancelled", false, Ending::Cancelled}, {"a new name, failed", false, Ending::Failed},
};

constexpr const char* kOldText = "the old file\n";

// The names in the output's folder other than the output itself: what an export left behind.
std::vector<std::string> OthersBeside(const std::string& path) {
    // The folder must exist, as directory_iterator throws on a missing one; the test creates it
    // before the export, so the check also works when no output was written.
    std::vector<std::string> others;
    const std::filesystem::path output(path);
    for (const auto& entry : std::filesystem::directory_iterator(output.parent_path())) {
        if (entry.path().filename() != output.filename()) others.push_back(entry.path().filename().string());
    }
    return others;
}

mode_t ModeOf(const std::string& path) {
    // Zeroed, so a failed stat is reported and then gives mode 0. The mask drops the file type
    // bits: 0100640 for a regular file becomes 0640.
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0);
    return status.st_mode & 07777;
}

// The index, counted from 1 as the fault injector counts, of the last cell read of a run.
std::size_t LastCellRead(const std::vector<std::string>& calls) {
    // Here i counts from 1 and i - 1 is the index: with matches at indexes 1 and 3 the answer is
    // 4. No match gives 0, on which the test stops.
    for (std::size_t i = calls.size(); i > 0; --i) {
        if (calls[i - 1].find("GetVal") != std::string::npos) return i;
    }
    return 0;
}

TEST(AsideSavesTest, TheChosenFileChangesOnlyWhenTheExportRanToItsEnd) {
    for (const ExportChoice& choice : kAllExports) {
        // The host calls of a whole run, to fail its last cell read.
        std::size_t last_cell = 0;
        {
            ExportSession session;
            session.SelectGrid(TinyGrid(), TinyValues());
            const headless::FaultInjector counter;
            // last_cell is a position in a sequence of calls, so it fits the cases below only
            // while both runs make the same calls up to it: same grid, same boxes, injector made
            // after SelectGrid, AsideSaves alive.
            const host::AsideSaves saves;
            ASSERT_EQ(session.ConvertTo(choice, "count.txt", TinyWindowBoxes()), TinyGolden(choice));
            last_cell = LastCellRead(counter.Calls());
            ASSERT_GT(last_cell, 0u);
        }
        for (const AsideCase& c : kCases) {
            SCOPED_TRACE(std::string(choice.name) + ", " + c.what);
            ExportSession session;
            session.SelectGrid(TinyGrid(), TinyValues());
            const std::string path = session.PathOf("out.txt");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            if (c.replaces) {
                support::WriteFile(path, kOldText);
                // chmod ignores the umask, so the mode is exactly 0640. A new file under the
                // common umask 022 would get 0644, which makes a lost mode show.
                ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
                session.User().AnswerOverwrite(true);
            }
            headless::FaultInjector faults;
            if (c.ending == Ending::Cancelled) session.Host().Progress().CancelAtStep(1);
            const host::AsideSaves saves;
            // Failing the last read lets the earlier ones through, so the run breaks off late,
            // while the Cancel case ends at the first step.
            if (c.ending == Ending::Failed) faults.FailCall(last_cell);
            const std::optional<std::string> file = session.ConvertTo(choice, "out.txt", TinyWindowBoxes());

            if (c.ending == Ending::Written) {
                EXPECT_EQ(file, TinyGolden(choice));
                if (c.replaces) {
                    EXPECT_EQ(ModeOf(path), 0640u) << "the replaced file's permissions are kept";
                }
            } else if (c.replaces) {
                EXPECT_EQ(file, kOldText) << "the replaced file is left as it was";
                EXPECT_EQ(ModeOf(path), 0640u);
            } else {
                EXPECT_EQ(file, std::nullopt);
            }
            EXPECT_EQ(OthersBeside(path), std::vector<std::string>{}) << "no new file stays beside it";
            EXPECT_EQ(session.MessageTexts().size(), c.ending == Ending::Failed ? 1u : 0u);
        }
    }
}

TEST(AsideSavesTest, ANoToTheOverwriteQuestionShowsTheDialogAgainAndTheNextChoiceIsWritten) {
    ExportSession session;
    session.SelectGrid(TinyGrid(), TinyValues());
    const std::string kept = session.PathOf("kept.txt");
    std::filesystem::create_directories(std::filesystem::path(kept).parent_path());
    support::WriteFile(kept, kOldText);
    // This choice is taken first and the one ConvertTo makes for chosen.txt second, so the order
    // of the calls is the order of the dialogs.
    session.User().ChooseFile(kept);
    session.User().AnswerOverwrite(false);
    const host::AsideSaves saves;
    EXPECT_EQ(session.ConvertTo(kZmapGrid, "chosen.txt"), TinyGolden(kZmapGrid));
    EXPECT_EQ(support::ReadFile(kept), kOldText);
    ASSERT_EQ(session.Shown().OverwritePrompts().size(), 1u);
    EXPECT_EQ(session.Shown().OverwritePrompts()[0].path, kept) << "the question names the file the person chose";
}

TEST(AsideSavesTest, AFileThatIsReadForTheLayerIsRefusedInABoxAndTheDialogShowsAgain) {
    ExportSession session;
    session.SelectGrid(TinyGrid(), TinyValues());
    const std::string layer_file = session.PathOf("layer.tif");
    std::filesystem::create_directories(std::filesystem::path(layer_file).parent_path());
    support::WriteFile(layer_file, kOldText);
    session.User().ChooseFile(layer_file);
    // With Yes given to overwriting, the refusal below can come only from the list of files being
    // read.
    session.User().AnswerOverwrite(true);
    std::string placed;
    // The callbacks capture by reference, so layer_file and placed are declared before saves and
    // outlive it.
    const host::AsideSaves saves([&] { return std::vector<std::string>{layer_file}; },
                                 [&](const std::string& path) { placed = path; });
    EXPECT_EQ(session.ConvertTo(kGxf, "chosen.txt"), TinyGolden(kGxf));
    EXPECT_EQ(support::ReadFile(layer_file), kOldText);
    ASSERT_EQ(session.MessageTexts().size(), 1u);
    EXPECT_NE(session.MessageTexts()[0].find("the export would destroy its own input"), std::string::npos)
        << session.MessageTexts()[0];
    EXPECT_EQ(placed, session.PathOf("chosen.txt")) << "the host is told of the file put in place";
}

}  // namespace
}  // namespace exports_test
