#pragma once

#include <optional>

namespace platform {

// A moment of the local calendar and clock.
struct LocalTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
};

// The runtime's Now: the system's local time, unless a host or a test has fixed the clock.
LocalTime Now();
void SetFixedClock(std::optional<LocalTime> moment);

}  // namespace platform
