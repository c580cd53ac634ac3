#pragma once
// The values of a sample that a plot draws over time.

#include "flight/Sample.h"

namespace vx {

enum class Series {
    BaroHeight, // m
    GpsHeight,  // m
    Speed,      // km/h
    ClimbRate,  // m/s
};

// The value of a series at a sample in its unit; NaN where it has none (a climb rate).
double SeriesValue(const Sample& sample, Series series);

// The same for a series known when compiling, for loops over many samples.
template <Series series> double ValueOf(const Sample& sample) {
    if constexpr (series == Series::BaroHeight)
        return sample.baroHeight / 10.0;
    else if constexpr (series == Series::GpsHeight)
        return sample.gpsHeight;
    else if constexpr (series == Series::Speed)
        return sample.speed;
    else
        return sample.climbRate;
}

} // namespace vx
