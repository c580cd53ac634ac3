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

// The time a log's LogTime counts from: its modification time as local time, on the even second
// below (the device's file times have a resolution of two seconds). The GPX times, the viewer's
// time of day and the logbook's dates all count from it.
LocalDateTime LogBaseTime(LocalDateTime modificationTime);

} // namespace vx
