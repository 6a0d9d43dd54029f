#pragma once

namespace tallowmere::number_text {

// GCC's 128-bit unsigned integer; __extension__ keeps -Wpedantic quiet about it.
__extension__ using Uint128 = unsigned __int128;

}  // namespace tallowmere::number_text
