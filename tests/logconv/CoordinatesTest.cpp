/*
 * Checks ConvertNmeaCoordinate on log texts: 48123456 gives 48 degrees plus 123456/600000 =
 * 0.20576, printed from its single-precision value as 48.2057600021362, and very small results use
 * an exponent.
 */
#include "logconv/Coordinates.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ConvertNmeaCoordinate, ShowsTheSinglePrecisionFraction) {
    const struct {
        const char* text;
        const char* degrees;
    } cases[] = {
        {"48123456", "48.2057600021362"},
        {"47300000", "47.5000000198682"},
        {"-8123456", "-8.20576000213623"},
        {"48000000", "48"},
        {"50", "8.33333312281563E-5"},
        {"-123300000", "-123.500000019868"},
        {"0", "0"},
        {"00", "0"},
        {"+8123456", "8.20576000213623"},
        {"-2147483648", "-2147.80608000358"},
        {"2147483647", "2147.80607831478"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertNmeaCoordinate(c.text), c.degrees) << c.text;
}

} // namespace
} // namespace vx
