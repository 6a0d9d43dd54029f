/*
 * Checks what ReadUserLocale returns for locale names: the C and POSIX names and a name no system
 * knows must give the English defaults, compared with a default-constructed UserLocale. Named
 * locales such as de_DE depend on the machine, so they are probed first and passed over if not
 * installed.
 */
#include "platform/runtime/user_locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <array>
#include <string>

namespace platform {
namespace {

const UserLocale kEnglish;

void ExpectEnglish(const UserLocale& locale) {
    EXPECT_EQ(locale.decimal_separator, ".");
    EXPECT_EQ(locale.month_abbreviations, kEnglish.month_abbreviations);
    EXPECT_EQ(locale.month_abbreviations[0], "Jan");
    EXPECT_EQ(locale.month_abbreviations[11], "Dec");
}

TEST(ReadUserLocale, CAndPosixAreEnglish) {
    ExpectEnglish(ReadUserLocale("C"));
    ExpectEnglish(ReadUserLocale("POSIX"));
}

TEST(ReadUserLocale, UnknownNameIsEnglish) { ExpectEnglish(ReadUserLocale("xx_NOWHERE.UTF-8")); }

// Probes with the C library itself rather than with ReadUserLocale, whose English fallback would
// hide that a locale is not installed. newlocale gives a null handle for a name it cannot load; a
// handle it does give is freed here.
bool MachineHas(const char* name) {
    locale_t handle = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (handle == static_cast<locale_t>(nullptr)) return false;
    freelocale(handle);
    return true;
}

// Locales that a machine may have, with what they say; texts are UTF-8 whatever the character
// set of the locale.
TEST(ReadUserLocale, LocalesOfTheMachine) {
    const struct {
        const char* name;
        const char* separator;
        const char* january;
        const char* march;
    } known[] = {{"de_DE.UTF-8", ",", "Jan", "M\xC3\xA4r"}, {"de_DE.ISO-8859-1", ",", "Jan", "M\xC3\xA4r"},
                 {"de_DE", ",", "Jan", "M\xC3\xA4r"},       {"fr_FR.UTF-8", ",", "janv.", "mars"},
                 {"en_US.UTF-8", ".", "Jan", "Mar"},        {"en_GB.UTF-8", ".", "Jan", "Mar"}};
    // Counts the locales really compared, so that a machine with none reports a skip instead of a
    // pass.
    int checked = 0;
    for (const auto& locale : known) {
        if (!MachineHas(locale.name)) continue;
        ++checked;
        const UserLocale read = ReadUserLocale(locale.name);
        EXPECT_EQ(read.decimal_separator, locale.separator) << locale.name;
        EXPECT_EQ(read.month_abbreviations[0], locale.january) << locale.name;
        EXPECT_EQ(read.month_abbreviations[2], locale.march) << locale.name;
    }
    if (checked == 0) GTEST_SKIP() << "the machine has none of these locales (locale -a)";
}

}  // namespace
}  // namespace platform
