#pragma once
// A local calendar date and time, and the plain arithmetic on it that the GPX times need.

#include "fileio/LocalDateTime.h"

#include <cstdint>

namespace vx {

// Seconds since 1970-01-01 00:00:00 of the proleptic Gregorian calendar, and back; no zone.
std::int64_t SecondsSinceEpoch(const LocalDateTime& time);
LocalDateTime FromSecondsSinceEpoch(std::int64_t seconds);

// `time` plus `seconds` as plain elapsed time on the calendar.
LocalDateTime AddElapsedSeconds(const LocalDateTime& time, std::int64_t seconds);

} // namespace vx
