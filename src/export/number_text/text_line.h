#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace tallowmere {

// A line of text being put together, for the writers' per-cell loops: characters are written
// straight into room asked for at its end, and nothing is filled or terminated on the way, so an
// append is a few stores. Its memory grows when asked for more room than it has, and stays.
class TextLine {
public:
    TextLine() { Grow(kFirstCapacity); }

    void Clear() noexcept { size_ = 0; }
    // Keeps the first `size` characters, no more than the line holds.
    void Truncate(std::size_t size) noexcept { size_ = size; }
    std::size_t Size() const noexcept { return size_; }
    std::string_view View() const noexcept { return {data_.get(), size_}; }

    // At least `bytes` characters of room after the line's end; they are the line's once Commit
    // is given the end of what was written there.
    char* Room(std::size_t bytes) {
        if (capacity_ - size_ < bytes) [[unlikely]] Grow(size_ + bytes);
        return data_.get() + size_;
    }
    void Commit(const char* end) noexcept { size_ = static_cast<std::size_t>(end - data_.get()); }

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

    void Grow(std::size_t needed);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace tallowmere
