// The GDAL drivers inside a program that runs Tallowmere's platform already, as QGIS does with the
// Tallowmere plugin loaded: a headless host stands in for the plugin (its session, forms and
// progress backends, a decimal comma), and GDAL's own GDALTranslate reaches the drivers through
// the plugin of the build (GDAL_DRIVER_PATH). An export on the session's thread borrows it; one on
// another thread is refused and leaves the host's platform as it was.
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "hosts/common/platform_session.h"
#include "hosts/headless/host.h"
#include "platform/com/class_table.h"
#include "platform/com/registration_store.h"
#include "platform/forms/forms_backend.h"
#include "platform/framework/progress_backend.h"
#include "platform/geometry/envelope.h"
#include "platform/runtime/user_locale.h"
#include "tests/support/files.h"

namespace {

struct Translated {
    bool written = false;
    std::string error;  // GDAL's last error message
};

// gdal_translate -of DRIVER [-co OPTION]... SOURCE OUTPUT, through GDAL's library call, with a
// progress callback; each option is a creation option.
Translated Translate(const std::string& driver, const std::string& source, const std::string& output,
                     const std::vector<std::string>& options = {}, GDALProgressFunc progress = nullptr,
                     void* progress_data = nullptr) {
    std::vector<std::string> words{"-q", "-of", driver};
    for (const std::string& option : options) words.insert(words.end(), {"-co", option});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    GDALTranslateOptions* parsed = GDALTranslateOptionsNew(argv.data(), nullptr);
    GDALTranslateOptionsSetProgress(parsed, progress, progress_data);
    CPLErrorReset();
    GDALDatasetH input = GDALOpen(source.c_str(), GA_ReadOnly);
    GDALDatasetH written = GDALTranslate(output.c_str(), input, parsed, nullptr);
    Translated result{written != nullptr, CPLGetLastErrorMsg()};
    if (written != nullptr) GDALClose(written);
    GDALClose(input);
    GDALTranslateOptionsFree(parsed);
    return result;
}

Translated TranslateOnAnotherThread(const std::string& driver, const std::string& source, const std::string& output) {
    Translated result;
    std::thread worker([&] {
        CPLPushErrorHandler(CPLQuietErrorHandler);
        result = Translate(driver, source, output);
        CPLPopErrorHandler();
    });
    worker.join();
    return result;
}

std::string CommandExport(const std::string& format, const std::string& source, const std::string& output,
                          const std::string& layer_name, const std::string& extra = "") {
    const std::string command = std::string(TALLOWMERE_COMMAND) + " export --quiet -f " + format + " --layer-name " +
                                layer_name + " " + extra + " " + source + " " + output;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return support::FileBytes(output);
}

// The file without the ZMAP stamps' creation date and time lines.
std::string Unstamped(std::string bytes) {
    std::string kept;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(start, end - start);
        if (line.find("FORMATTED FILE CREATION ") == std::string::npos) kept += line;
        start = end;
    }
    return kept;
}

class GdalInsideAHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CPLSetConfigOption("GDAL_DRIVER_PATH", TALLOWMERE_GDAL_PLUGINS);
        GDALAllRegister();
    }

    void SetUp() override {
        ASSERT_EQ(std::system((std::string(TALLOWMERE_MAKE_SAMPLE) + " " + dem_ + " > /dev/null").c_str()), 0);
    }

    support::ScratchFolder folder_;
    const std::string dem_ = folder_.File("dem.tif");
};

// What the host set up of the platform, to be found again after an export.
struct PlatformState {
    const platform::RegistrationStore* store = &platform::CurrentRegistrationStore();
    const platform::FormsBackend* forms = &platform::CurrentFormsBackend();
    const platform::ProgressBackend* progress = platform::CurrentProgressBackend();
    std::string decimal_separator = platform::CurrentUserLocale().decimal_separator;
    bool session = host::PlatformSession::Running();
    bool session_here = host::PlatformSession::RunningOnThisThread();

    void ExpectUnchanged() const {
        EXPECT_EQ(&platform::CurrentRegistrationStore(), store);
        EXPECT_EQ(&platform::CurrentFormsBackend(), forms);
        EXPECT_EQ(platform::CurrentProgressBackend(), progress);
        EXPECT_EQ(platform::CurrentUserLocale().decimal_separator, decimal_separator);
        EXPECT_EQ(host::PlatformSession::Running(), session);
        EXPECT_EQ(host::PlatformSession::RunningOnThisThread(), session_here);
        EXPECT_NO_THROW(platform::CreateObject(platform::Envelope::progid)) << "the platform's classes are gone";
    }
};

// A host's user locale with a decimal comma, for as long as it lives.
class CommaLocale {
public:
    CommaLocale() : before_(platform::CurrentUserLocale()) {
        platform::UserLocale comma = before_;
        comma.decimal_separator = ",";
        platform::SetUserLocale(comma);
    }
    ~CommaLocale() { platform::SetUserLocale(before_); }

private:
    platform::UserLocale before_;
};

TEST_F(GdalInsideAHost, AnExportOnAnotherThreadIsRefusedAndLeavesTheHostsPlatformAsItWas) {
    const headless::Host host;
    const CommaLocale comma;
    const PlatformState before;
    for (const char* driver : {"TallowmereZMAP", "TallowmereZMAPXYZ", "TallowmereGXF"}) {
        SCOPED_TRACE(driver);
        const std::string output = folder_.File(std::string(driver) + ".out");
        const Translated result = TranslateOnAnotherThread(driver, dem_, output);
        EXPECT_FALSE(result.written);
        EXPECT_NE(result.error.find(std::string(driver) + ": Tallowmere runs on another thread of this program"),
                  std::string::npos)
            << result.error;
        EXPECT_FALSE(std::filesystem::exists(output));
        before.ExpectUnchanged();
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1) << "only dem.tif";
}

TEST_F(GdalInsideAHost, AnExportOnTheSessionsThreadBorrowsItAndTypesTheSubsetWithItsDecimalSeparator) {
    const std::string subset_command = folder_.File("command.gxf");
    const std::string expected =
        CommandExport("gxf", dem_, subset_command, "dem", "--subset 412250.5 413725 6548525 6550500.5");
    const headless::Host host;
    const CommaLocale comma;
    const PlatformState before;
    const std::string output = folder_.File("driver.gxf");
    const Translated result =
        Translate("TallowmereGXF", dem_, output, {"LAYER_NAME=dem", "SUBSET=412250.5,413725,6548525,6550500.5"});
    ASSERT_TRUE(result.written) << result.error;
    EXPECT_EQ(support::FileBytes(output), expected);
    before.ExpectUnchanged();
}

TEST_F(GdalInsideAHost, WithoutASessionAnExportOnAWorkerThreadStartsOneForItsOwnDuration) {
    ASSERT_FALSE(host::PlatformSession::Running());
    for (const auto& [driver, format] : {std::pair{"TallowmereZMAP", "zmap-grid"}, {"TallowmereGXF", "gxf"}}) {
        SCOPED_TRACE(driver);
        const std::string output = folder_.File(std::string(driver) + ".out");
        const Translated result = TranslateOnAnotherThread(driver, dem_, output);
        ASSERT_TRUE(result.written) << result.error;
        EXPECT_EQ(Unstamped(support::FileBytes(output)),
                  Unstamped(CommandExport(format, dem_, folder_.File(std::string(driver) + ".command"), driver)));
        EXPECT_FALSE(host::PlatformSession::Running());
    }
}

// The first export's progress callback starts a second export, on another thread, while the first
// runs: the second is refused and the first goes on to write its file.
TEST_F(GdalInsideAHost, ASecondExportWhileOneRunsIsRefused) {
    struct Second {
        std::string source;
        std::string output;
        Translated result;
        bool tried = false;
    } second{dem_, folder_.File("second.gxf"), {}, false};
    const auto during_first = [](double done, const char*, void* data) -> int {
        auto& run = *static_cast<Second*>(data);
        if (done > 0.0 && !run.tried) {
            run.tried = true;
            run.result = TranslateOnAnotherThread("TallowmereGXF", run.source, run.output);
        }
        return TRUE;
    };
    const std::string first = folder_.File("first.gxf");
    const Translated result = Translate("TallowmereGXF", dem_, first, {}, during_first, &second);
    ASSERT_TRUE(second.tried);
    EXPECT_FALSE(second.result.written);
    EXPECT_NE(second.result.error.find("another Tallowmere export is running"), std::string::npos)
        << second.result.error;
    EXPECT_FALSE(std::filesystem::exists(second.output));
    EXPECT_TRUE(result.written) << result.error;
    EXPECT_TRUE(std::filesystem::exists(first));
}

}  // namespace
