/*
 * Gives the current local time from one of two sources: a process-wide fixed moment that
 * SetFixedClock stores and Now checks first, or the system clock, which an empty optional brings
 * back.
 */
#include "platform/runtime/clock.h"

#include <ctime>

namespace platform {
namespace {

std::optional<LocalTime>& FixedMoment() {
    static std::optional<LocalTime> moment;
    return moment;
}

}  // namespace

LocalTime Now() {
    if (FixedMoment()) return *FixedMoment();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // A failed conversion gives LocalTime's defaults, midnight on 1 January 2000, rather than an
    // error.
    if (localtime_r(&now, &local) == nullptr) return LocalTime{};
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void SetFixedClock(std::optional<LocalTime> moment) { FixedMoment() = moment; }

}  // namespace platform
