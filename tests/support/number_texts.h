#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "export/number_text/number_text.h"
#include "platform/runtime/user_locale.h"

// The number texts as the tests and the benchmarks take them: each text as a string of its own,
// and a line that texts are appended to at the end. The exports write their texts at a pointer
// (the Write... and Append... functions of the number texts); these are built on those alone.
namespace support {

// A line of text being put together: characters are written straight into room asked for at its
// end, and nothing is filled or terminated on the way, so an append is a few stores. Its memory
// grows when asked for more room than it has, and stays.
class TextLine {
public:
    TextLine() { Grow(kFirstCapacity); }

    void Clear() noexcept { size_ = 0; }
    // Keeps the first `size` characters, no more than the line holds.
    void Truncate(std::size_t size) noexcept {
        assert(size <= size_);
        size_ = size;
    }
    // Drops the first `count` characters, no more than the line holds; the rest move up.
    void DropFront(std::size_t count) noexcept {
        assert(count <= size_);
        size_ -= count;
        std::memmove(data_.get(), data_.get() + count, size_);
    }
    std::size_t Size() const noexcept { return size_; }
    std::string_view View() const noexcept { return {data_.get(), size_}; }

    // At least `bytes` characters of room after the line's end; they are the line's once Commit
    // is given the end of what was written there.
    char* Room(std::size_t bytes) {
        if (capacity_ - size_ < bytes) [[unlikely]]
            Grow(size_ + bytes);
        return data_.get() + size_;
    }
    void Commit(const char* end) noexcept {
        assert(end >= data_.get() && end <= data_.get() + capacity_);
        size_ = static_cast<std::size_t>(end - data_.get());
    }

    void Append(char c) {
        char* at = Room(1);
        *at = c;
        ++size_;
    }

    void Append(std::string_view text) {
        const std::size_t size = text.size();
        char* at = Room(size);
        if (size >= 8 && size <= 16) {
            // A number text or a text with its blank: two overlapping words, and no call.
            std::uint64_t head = 0;
            std::uint64_t tail = 0;
            std::memcpy(&head, text.data(), 8);
            std::memcpy(&tail, text.data() + size - 8, 8);
            std::memcpy(at, &head, 8);
            std::memcpy(at + size - 8, &tail, 8);
        } else {
            std::memcpy(at, text.data(), size);
        }
        size_ += size;
    }

private:
    static constexpr std::size_t kFirstCapacity = 256;

    [[gnu::cold]] [[gnu::noinline]] void Grow(std::size_t needed) {
        const std::size_t capacity = std::max(needed, 2 * capacity_);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

inline void AppendDoubleText(TextLine& line, double value, std::string_view decimal_separator) {
    line.Commit(tallowmere::WriteDoubleText(line.Room(tallowmere::NumberTextRoom(decimal_separator)), value,
                                            decimal_separator));
}

inline void AppendZmapValueText(TextLine& line, double value, std::string_view decimal_separator) {
    line.Commit(tallowmere::WriteZmapValueText(line.Room(tallowmere::NumberTextRoom(decimal_separator)), value,
                                               decimal_separator));
}

inline void AppendZmapValueText(std::string& out, double value, std::string_view decimal_separator) {
    const std::size_t start = out.size();
    out.resize(start + tallowmere::NumberTextRoom(decimal_separator));
    char* end = tallowmere::WriteZmapValueText(out.data() + start, value, decimal_separator);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

inline std::string ZmapValueText(double value,
                                 std::string_view decimal_separator = platform::CurrentUserLocale().decimal_separator) {
    std::string text;
    AppendZmapValueText(text, value, decimal_separator);
    return text;
}

inline void AppendCellTexts(TextLine& line, std::span<const double> values, const tallowmere::CellTextForm& form,
                            tallowmere::NullTest null) {
    line.Commit(tallowmere::WriteCellTexts(line.Room(tallowmere::CellTextsRoom(values.size())), values, form, null));
}

inline std::string WholeNumberText(std::int32_t value) {
    std::string text;
    tallowmere::AppendWholeNumberText(text, value);
    return text;
}

inline std::string WholeNumberText(std::int16_t value) {
    std::string text;
    tallowmere::AppendWholeNumberText(text, value);
    return text;
}

inline std::string SignPositionText(std::int32_t value) {
    std::string text;
    tallowmere::AppendSignPositionText(text, value);
    return text;
}

inline std::string DateText(const tallowmere::CalendarDate& date,
                            const platform::UserLocale& locale = platform::CurrentUserLocale()) {
    std::string text;
    tallowmere::AppendDateText(text, date, locale);
    return text;
}

inline std::string TimeText(const tallowmere::ClockTime& time) {
    std::string text;
    tallowmere::AppendTimeText(text, time);
    return text;
}

}  // namespace support
