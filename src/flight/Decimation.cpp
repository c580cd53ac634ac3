/*
 * Reduces a section's samples to one min/max pair per plot column. Two binary searches on LogTime
 * find the samples inside [from, to]. Further searches cut that run into one run per column, and
 * the log's SeriesIndex gives each run's extremes. SeriesValue maps a Series to the matching
 * per-sample value.
 */
#include "flight/Decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

// The first sample of [low, high) whose `before` is false; `before` holds for a prefix.
template <typename Before>
std::size_t FirstNotBefore(const SampleStore& samples, std::size_t low, std::size_t high,
                           Before before) {
    // low stays the first index not yet known to be before, so the result is high when the whole
    // range is before.
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (before(samples[middle].logTime))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

} // namespace

double SeriesValue(const Sample& sample, Series series) {
    switch (series) {
    case Series::BaroHeight:
        return ValueOf<Series::BaroHeight>(sample);
    case Series::GpsHeight:
        return ValueOf<Series::GpsHeight>(sample);
    case Series::Speed:
        return ValueOf<Series::Speed>(sample);
    case Series::ClimbRate:
        return ValueOf<Series::ClimbRate>(sample);
    }
    // Reached only for a value outside the enumerators; NaN stands for no value.
    return std::numeric_limits<double>::quiet_NaN();
}

std::vector<ColumnRange> Decimate(const FlightLog& log, const Section& section, Series series,
                                  double fromSeconds, double toSeconds, std::size_t columns) {
    std::vector<ColumnRange> ranges(columns);
    // The negated test also rejects a NaN bound, and every column keeps its empty default.
    if (columns == 0 || section.sampleCount == 0 || !(fromSeconds <= toSeconds))
        return ranges;
    const SampleStore& samples = log.Samples();
    const std::size_t sectionEnd = section.firstSample + section.sampleCount;
    const std::size_t first = FirstNotBefore(samples, section.firstSample, sectionEnd,
                                             [&](double time) { return time < fromSeconds; });
    const std::size_t end =
        FirstNotBefore(samples, first, sectionEnd, [&](double time) { return time <= toSeconds; });
    // A column per equal slice of [from, to]; a sample at `to` belongs to the last one.
    const double scale = toSeconds > fromSeconds ? columns / (toSeconds - fromSeconds) : 0;
    // Example: from 0 to 10 s in 5 columns gives scale 0.5, so a sample at 3 s falls into column
    // 1, and one at 10 s gives 5, which is clamped to column 4. With from equal to to, scale is 0
    // and every sample lands in column 0.
    const auto columnOf = [&](double time) {
        return std::min(static_cast<std::size_t>((time - fromSeconds) * scale), columns - 1);
    };
    std::size_t begin = first;
    // A column without samples gets stop equal to begin, and the columns after the last sample
    // keep their empty default.
    for (std::size_t c = 0; c < columns && begin < end; ++c) {
        const std::size_t stop =
            c + 1 == columns ? end : FirstNotBefore(samples, begin, end, [&](double time) {
                return columnOf(time) <= c;
            });
        ColumnRange& range = ranges[c];
        range.empty = !log.Index().Extremes(samples, series, begin, stop, range.min, range.max);
        begin = stop;
    }
    return ranges;
}

} // namespace vx
