#pragma once

#include <array>
#include <string>

namespace platform {

// The user's regional settings that number and date texts follow.
struct UserLocale {
    std::string decimal_separator = ".";
    std::array<std::string, 12> month_abbreviations{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

// The settings in force: read once from the process locale (the environment's LC_* and LANG),
// unless a host or a test has replaced them.
const UserLocale& CurrentUserLocale();
void SetUserLocale(const UserLocale& locale);

// The settings of an environment locale name such as "de_DE.UTF-8"; English settings when the
// name is unknown to the system.
UserLocale ReadUserLocale(const char* name);

}  // namespace platform
