/*
 * Reads the decimal separator and the short month names of a system locale, turns them into UTF-8
 * and keeps one copy for the whole process. ReadUserLocale starts from the defaults of UserLocale
 * and replaces a setting only when the locale gives a text that is not empty and converts, so one
 * bad text costs only its own setting. CurrentUserLocale and SetUserLocale share the object in
 * Settings without a lock, so a replacement must not overlap a read on another thread.
 */
#include "platform/runtime/user_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

namespace platform {
namespace {

UserLocale& Settings() {
    // The first use reads the environment, even if that use is SetUserLocale, which then
    // overwrites the result.
    static UserLocale settings = ReadUserLocale("");
    return settings;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A locale's texts are in its own character set, ours in UTF-8; nothing when the text does not
// convert.
std::optional<std::string> ToUtf8(const char* text, const char* codeset) {
    const std::string_view original(text);
    if (IsAscii(original) || std::strcmp(codeset, "UTF-8") == 0) return std::string(original);
    const iconv_t converter = iconv_open("UTF-8", codeset);
    if (converter == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) return std::nullopt;
    std::unique_ptr<std::remove_pointer_t<iconv_t>, decltype(&iconv_close)> owner(converter, &iconv_close);
    std::string input(original);
    // A character takes at least one byte of input and at most four of UTF-8. "Mär" in ISO-8859-1
    // is 3 bytes: of the 12 made ready 8 stay unused, and the resize leaves 4.
    std::string output(input.size() * 4, '\0');
    char* in = input.data();
    std::size_t in_left = input.size();
    char* out = output.data();
    std::size_t out_left = output.size();
    if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) || in_left != 0) {
        return std::nullopt;
    }
    output.resize(output.size() - out_left);
    return output;
}

}  // namespace

UserLocale ReadUserLocale(const char* name) {
    UserLocale result;
    locale_t handle = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (handle == static_cast<locale_t>(nullptr)) return result;
    // The handle must outlive the lookups below, whose texts may belong to the locale; the
    // settings keep copies.
    std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> owner(handle, &freelocale);
    const char* codeset = nl_langinfo_l(CODESET, handle);
    if (codeset == nullptr) codeset = "UTF-8";
    const auto take = [&](nl_item item, std::string& setting) {
        const char* text = nl_langinfo_l(item, handle);
        if (text == nullptr || *text == '\0') return;
        if (std::optional<std::string> converted = ToUtf8(text, codeset)) setting = std::move(*converted);
    };
    take(RADIXCHAR, result.decimal_separator);
    for (std::size_t month = 0; month < 12; ++month) {
        take(static_cast<nl_item>(ABMON_1 + static_cast<int>(month)), result.month_abbreviations[month]);
    }
    return result;
}

const UserLocale& CurrentUserLocale() { return Settings(); }

void SetUserLocale(const UserLocale& locale) { Settings() = locale; }

}  // namespace platform
