#pragma once
// Min/max decimation: a plot of a million samples draws a few thousand points and still shows
// every peak.

#include "flight/FlightLog.h"
#include "flight/Series.h"

#include <cstddef>
#include <vector>

namespace vx {

struct ColumnRange {
    double min = 0;
    double max = 0;
    bool empty = true; // no sample with a value falls into the column
};

// For each of `columns` equal slices of the LogTime range [fromSeconds, toSeconds] (the last one
// including toSeconds), the smallest and largest value of the series among the section's samples
// in it. Within a section LogTime never goes back, so each column is a run of samples whose
// extremes come mostly from the log's per-block summaries.
std::vector<ColumnRange> Decimate(const FlightLog& log, const Section& section, Series series,
                                  double fromSeconds, double toSeconds, std::size_t columns);

} // namespace vx
