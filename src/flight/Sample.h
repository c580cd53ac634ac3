#pragma once
// One sample of a log: the values of one data line, in the log's own units.

#include <cstdint>

namespace vx {

// One data line that holds the four values of a sample. 32 bytes, so that a million fit in 32 MB.
struct Sample {
    std::int32_t logTime;    // s
    std::int32_t baroHeight; // dm
    std::int32_t gpsHeight;  // m
    std::int32_t speed;      // km/h
    std::int32_t longitude;  // the log's encoding (dddmm.mmmm without the point); see hasPosition
    std::int32_t latitude;   // the log's encoding (ddmm.mmmm without the point); see hasPosition
    float climbRate;  // m/s, NaN where the sample has none; for drawing, ClimbRateAt is exact
    bool hasPosition; // both coordinates are integers and neither text is exactly "0"
};
static_assert(sizeof(Sample) <= 32);

// Decimal degrees as the conversions write them (south and west negative). Meaningful only for
// a sample with a position.
double LatitudeDegrees(const Sample& sample);
double LongitudeDegrees(const Sample& sample);

} // namespace vx
