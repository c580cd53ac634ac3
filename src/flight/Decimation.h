#pragma once
// Min/max decimation: a plot of a million samples draws a few thousand points and still shows
// every peak.

#include "flight/FlightLog.h"

#include <cstddef>
#include <vector>

namespace vx {

enum class Series {
    BaroHeight, // m
    GpsHeight,  // m
    Speed,      // km/h
    ClimbRate,  // m/s
};

// The value of a series at a sample in its unit; NaN where it has none (a climb rate).
double SeriesValue(const Sample& sample, Series series);

struct ColumnRange {
    double min = 0;
    double max = 0;
    bool empty = true; // no sample with a value falls into the column
};

// For each of `columns` equal slices of the LogTime range [fromSeconds, toSeconds] (the last one
// including toSeconds), the smallest and largest value of the series among the section's samples
// in it. Within a section LogTime never goes back, so only the samples in range are visited.
std::vector<ColumnRange> Decimate(const FlightLog& log, const Section& section, Series series,
                                  double fromSeconds, double toSeconds, std::size_t columns);

} // namespace vx
