#pragma once

#include "platform/runtime/user_locale.h"

namespace runtime_testing {

// Puts the user's settings in force for the lifetime of the object, then restores the previous.
class LocaleOverride {
public:
    explicit LocaleOverride(const platform::UserLocale& locale) : saved_(platform::CurrentUserLocale()) {
        platform::SetUserLocale(locale);
    }
    ~LocaleOverride() { platform::SetUserLocale(saved_); }
    LocaleOverride(const LocaleOverride&) = delete;
    LocaleOverride& operator=(const LocaleOverride&) = delete;

private:
    platform::UserLocale saved_;
};

inline platform::UserLocale WithDecimalSeparator(const char* separator) {
    platform::UserLocale locale;
    locale.decimal_separator = separator;
    return locale;
}

}  // namespace runtime_testing
