/*
 * Moves a line's characters into larger memory, at least doubling the capacity.
 */
#include "export/number_text/text_line.h"

#include <algorithm>

namespace tallowmere {

void TextLine::Grow(std::size_t needed) {
    const std::size_t capacity = std::max(needed, 2 * capacity_);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(data.get(), data_.get(), size_);
    // This frees the old memory, so pointers Room returned earlier dangle.
    data_ = std::move(data);
    capacity_ = capacity;
}

}  // namespace tallowmere
