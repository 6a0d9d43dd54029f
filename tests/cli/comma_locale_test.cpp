// The command under a desktop locale whose decimal separator is a comma: every number in its files
// keeps its point, and only the month of the date line follows the locale.
#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/command_runner.h"
#include "tests/support/files.h"
#include "tests/support/test_rasters.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace cli_test {
namespace {

using support::FileBytes;
using support::Ramp;
using support::ScratchFolder;
using support::TestRaster;
using support::WriteGeoTiff;

constexpr const char* kGerman = "de_DE.UTF-8";

// A text of the locale, in UTF-8, as the files' Windows-1252 holds it (the locale's month names
// need no more than Latin-1).
std::string AsWindows1252(const std::string& utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            text += static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
        } else {
            text += static_cast<char>(byte);
        }
    }
    return text;
}

// What the German locale built for the tests says: its decimal separator, and its abbreviated
// name of the month now and a moment from now (a run may cross midnight at a month's end); none
// when the locale is not there.
struct GermanLocale {
    std::string decimal_separator;
    std::set<std::string> months;
};

// glibc's newlocale keeps the list of folders it makes of LOCPATH: a leak of the C library's.
constexpr const char* kLocpathLeak = "leak:__argz_add_sep\n";

std::optional<GermanLocale> ReadGermanLocale() {
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler not_ours;
#endif
    const char* replaced = getenv("LOCPATH");
    const std::optional<std::string> saved = replaced ? std::optional<std::string>(replaced) : std::nullopt;
    setenv("LOCPATH", TALLOWMERE_TEST_LOCALES, 1);
    const locale_t german = newlocale(LC_ALL_MASK, kGerman, static_cast<locale_t>(nullptr));
    if (saved) {
        setenv("LOCPATH", saved->c_str(), 1);
    } else {
        unsetenv("LOCPATH");
    }
    if (german == static_cast<locale_t>(nullptr)) return std::nullopt;
    GermanLocale locale;
    locale.decimal_separator = nl_langinfo_l(RADIXCHAR, german);
    for (const std::time_t when : {std::time(nullptr), std::time(nullptr) + 600}) {
        std::tm local{};
        localtime_r(&when, &local);
        locale.months.insert(AsWindows1252(nl_langinfo_l(static_cast<nl_item>(ABMON_1 + local.tm_mon), german)));
    }
    freelocale(german);
    return locale;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool IsStampTime(const std::string& line) { return line.find("FORMATTED FILE CREATION") != std::string::npos; }

// The month of a date line, "...DATE: mmm d yyyy" or "...DATE:  mmm d yyyy".
std::string MonthOf(const std::string& date_line) {
    const std::size_t colon = date_line.find(':');
    const std::size_t start = date_line.find_first_not_of(' ', colon + 1);
    return date_line.substr(start, date_line.find(' ', start) - start);
}

struct LocaleCase {
    const char* name;
    std::vector<std::string> arguments;  // before INPUT OUTPUT
};

TEST(CommaLocaleTest, FilesAreThoseOfTheCLocaleButForTheDateAndTimeLines) {
    const std::optional<GermanLocale> german = ReadGermanLocale();
    ASSERT_TRUE(german) << "no " << kGerman << " locale in " << TALLOWMERE_TEST_LOCALES
                        << ": the build makes it with localedef from Debian's locales package (scripts/setup)";
    ASSERT_EQ(german->decimal_separator, ",");

    ScratchFolder scratch;
    TestRaster raster;
    raster.columns = 9;
    raster.rows = 7;
    raster.type = GDT_Float64;
    raster.geotransform = {413010.125, 12.5, 0.0, 6549990.75, 0.0, -2.5};
    raster.no_data = -9999.0;
    raster.values = Ramp(9, 7, -7.125, 0.3125);
    raster.values[10] = -9999.0;
    WriteGeoTiff(scratch.File("dem.tif"), raster);
    {
        std::ofstream suppressions(scratch.File("locpath.supp"));
        suppressions << kLocpathLeak;
    }
    const char* lsan_options = getenv("LSAN_OPTIONS");
    const Environment german_environment{{"LC_ALL", kGerman},
                                         {"LOCPATH", TALLOWMERE_TEST_LOCALES},
                                         {"LSAN_OPTIONS", std::string(lsan_options ? lsan_options : "") +
                                                              ":suppressions=" + (scratch.File("locpath.supp"))}};

    const std::vector<LocaleCase> cases = {
        {"ZMAP grid", {"-f", "zmap-grid"}},
        {"ZMAP XYZ", {"-f", "zmap-xyz"}},
        {"GXF", {"-f", "gxf"}},
        {"ZMAP grid subset", {"-f", "zmap-grid", "--subset", "413030.5", "413100", "6549980.5", "6549989.5"}},
        {"ZMAP XYZ subset", {"-f", "zmap-xyz", "--subset", "413030.5", "413100", "6549980.5", "6549989.5"}},
        {"GXF subset", {"-f", "gxf", "--subset", "413030.5", "413100", "6549980.5", "6549989.5"}},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> files;
        for (const Environment& environment : {Environment{}, german_environment}) {
            std::vector<std::string> arguments{"export", "--overwrite"};
            arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
            arguments.insert(arguments.end(), {"dem.tif", "out.txt"});
            RunOptions options;
            options.environment = environment;
            const CommandResult run = RunCommand(arguments, scratch.Path(), options);
            ASSERT_EQ(run.status, 0) << run.err;
            files.push_back(FileBytes(scratch.File("out.txt")));
        }
        const std::vector<std::string> in_c = Lines(files[0]);
        const std::vector<std::string> in_german = Lines(files[1]);
        ASSERT_EQ(in_german.size(), in_c.size());
        ASSERT_GT(in_c.size(), 10u);  // more than a header
        for (std::size_t i = 0; i < in_c.size(); ++i) {
            if (IsStampTime(in_c[i])) {
                if (in_c[i].find("DATE") != std::string::npos) {
                    EXPECT_TRUE(german->months.contains(MonthOf(in_german[i]))) << in_german[i];
                }
                continue;
            }
            EXPECT_EQ(in_german[i], in_c[i]) << "line " << i + 1;
        }
    }
}

}  // namespace
}  // namespace cli_test
