#include "platform/runtime/user_locale.h"

#include <langinfo.h>
#include <locale.h>

#include <memory>

namespace platform {
namespace {

UserLocale& Settings() {
    static UserLocale settings = ReadUserLocale("");
    return settings;
}

}  // namespace

UserLocale ReadUserLocale(const char* name) {
    UserLocale result;
    locale_t handle = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (handle == static_cast<locale_t>(nullptr)) return result;
    std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> owner(handle, &freelocale);
    if (const char* radix = nl_langinfo_l(RADIXCHAR, handle); radix != nullptr && *radix != '\0') {
        result.decimal_separator = radix;
    }
    for (int month = 0; month < 12; ++month) {
        const char* name_of_month = nl_langinfo_l(static_cast<nl_item>(ABMON_1 + month), handle);
        if (name_of_month != nullptr && *name_of_month != '\0') {
            result.month_abbreviations[static_cast<std::size_t>(month)] = name_of_month;
        }
    }
    return result;
}

const UserLocale& CurrentUserLocale() { return Settings(); }

void SetUserLocale(const UserLocale& locale) { Settings() = locale; }

}  // namespace platform
