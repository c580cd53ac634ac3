// The figures every window and the logbook's export write: rounding half away from zero, no
// "-0", no thousands separators, the sign of a climb, durations beyond a day.

#include "LogbookFixtures.h"

#include "logbook/GermanNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vx::logbook {
namespace {

struct NumberCase {
    double value;
    int decimals;
    const char* text;
};

// 12.25, 2.5 and 0.125 are exact in binary, so they test true halves; -0.04 and -0.4 round to zero
// and must lose their sign. 1234567 shows that no thousands separator is added.
TEST(GermanNumber, RoundsHalfAwayFromZeroWithADecimalCommaAndNoMinusZero) {
    const NumberCase cases[] = {
        {12.25, 1, "12,3"},      {-12.25, 1, "-12,3"},
        {2.5, 0, "3"},           {-2.5, 0, "-3"},
        {0.5, 0, "1"},           {-0.5, 0, "-1"},
        {0.125, 2, "0,13"},      {-0.04, 1, "0,0"},
        {-0.0, 0, "0"},          {-0.4, 0, "0"},
        {140, 1, "140,0"},       {1234.5678, 3, "1234,568"},
        {1234567, 0, "1234567"}, {12345.6789, 3, "12345,679"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GermanNumber(c.value, c.decimals), QString::fromUtf8(c.text))
            << c.value << " to " << c.decimals;
}

// A plus sign appears only if the rounded value is above zero: 0.04 gives "0,0" with no sign,
// while 0.05 rounds to "+0,1".
TEST(SignedGermanNumber, MarksWhatRoundsAboveZeroWithAPlus) {
    const NumberCase cases[] = {
        {2.0, 1, "+2,0"},   {0.05, 1, "+0,1"}, {0.04, 1, "0,0"},
        {0, 1, "0,0"},      {-0.04, 1, "0,0"}, {-0.05, 1, "-0,1"},
        {-1.05, 1, "-1,1"}, {2.5, 0, "+3"},    {1234.5, 1, "+1234,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SignedGermanNumber(c.value, c.decimals), QString::fromUtf8(c.text))
            << c.value << " to " << c.decimals;
}

// A negative duration takes one leading minus. Hours are not wrapped at a day: 2147483647 s is
// 596523 h (2147482800 s) plus 847 s, which is 14 min 7 s.
TEST(DurationText, WritesHoursMinutesSecondsWithHoursBeyondADay) {
    const struct {
        std::int64_t seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {59, "00:00:59"},
        {60, "00:01:00"},
        {3599, "00:59:59"},
        {3 * 3600 + 2 * 60 + 1, "03:02:01"},
        {-6, "-00:00:06"},
        {-3661, "-01:01:01"},
        {86399, "23:59:59"},
        {100 * 3600, "100:00:00"},
        {std::numeric_limits<std::int32_t>::max(), "596523:14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

} // namespace
} // namespace vx::logbook
