#pragma once

namespace vx {

// A local calendar date and time, without zone or daylight saving.
struct LocalDateTime {
    int year, month, day, hour, minute, second;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

} // namespace vx
