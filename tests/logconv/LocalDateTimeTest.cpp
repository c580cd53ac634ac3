/*
 * Checks that AddElapsedSeconds carries seconds through minutes, hours, days, month ends, February
 * in leap and common years and year ends, backwards too, without daylight-saving shifts, across
 * the range of a signed 32-bit count.
 */
#include "logconv/LocalDateTime.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(AddElapsedSeconds, CarriesThroughTheCalendar) {
    const struct {
        LocalDateTime base;
        std::int64_t seconds;
        LocalDateTime result;
    } cases[] = {
        {{2010, 6, 12, 14, 22, 10}, 125, {2010, 6, 12, 14, 24, 15}},
        {{2010, 12, 31, 23, 59, 58}, 4, {2011, 1, 1, 0, 0, 2}},
        {{2010, 12, 31, 23, 59, 58}, 2, {2011, 1, 1, 0, 0, 0}},
        {{2012, 2, 28, 23, 0, 0}, 3600, {2012, 2, 29, 0, 0, 0}},
        {{2011, 2, 28, 23, 0, 0}, 3600, {2011, 3, 1, 0, 0, 0}},
        {{2010, 1, 1, 0, 0, 10}, -20, {2009, 12, 31, 23, 59, 50}},
        {{2010, 3, 28, 1, 30, 0}, 3600, {2010, 3, 28, 2, 30, 0}}, // no daylight-saving jump
        {{2000, 1, 1, 0, 0, 0}, 2147483647, {2068, 1, 19, 3, 14, 7}},
        {{2000, 1, 1, 0, 0, 0}, -2147483648LL, {1931, 12, 13, 20, 45, 52}},
    };
    // The seconds are streamed with a failure, naming the case.
    for (const auto& c : cases)
        EXPECT_EQ(AddElapsedSeconds(c.base, c.seconds), c.result) << c.seconds;
}

} // namespace
} // namespace vx
