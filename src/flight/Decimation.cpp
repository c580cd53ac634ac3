#include "flight/Decimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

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

// The first sample of the section at or after `seconds`.
std::size_t FirstAtOrAfter(const SampleStore& samples, const Section& section, double seconds) {
    std::size_t low = section.firstSample, high = section.firstSample + section.sampleCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (samples[middle].logTime < seconds)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

template <Series series>
void Fill(const SampleStore& samples, std::size_t first, std::size_t end, double from, double to,
          std::vector<ColumnRange>& columns) {
    // A column per equal slice of [from, to]; a sample at `to` belongs to the last one.
    const std::size_t last = columns.size() - 1;
    const double scale = to > from ? static_cast<double>(columns.size()) / (to - from) : 0;
    samples.ForEach(first, end, [&](const Sample& sample) {
        const double value = ValueOf<series>(sample);
        if (std::isnan(value))
            return;
        const auto column =
            std::min(static_cast<std::size_t>((sample.logTime - from) * scale), last);
        ColumnRange& range = columns[column];
        if (range.empty) {
            range = ColumnRange{value, value, false};
        } else {
            range.min = std::min(range.min, value);
            range.max = std::max(range.max, value);
        }
    });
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
    return std::numeric_limits<double>::quiet_NaN();
}

std::vector<ColumnRange> Decimate(const FlightLog& log, const Section& section, Series series,
                                  double fromSeconds, double toSeconds, std::size_t columns) {
    std::vector<ColumnRange> ranges(columns);
    if (columns == 0 || section.sampleCount == 0 || !(fromSeconds <= toSeconds))
        return ranges;
    const SampleStore& samples = log.Samples();
    const std::size_t first = FirstAtOrAfter(samples, section, fromSeconds);
    // The end of the samples up to toSeconds, found by the same search one step further on.
    const std::size_t end = FirstAtOrAfter(samples, section, std::nextafter(toSeconds, INFINITY));
    switch (series) {
    case Series::BaroHeight:
        Fill<Series::BaroHeight>(samples, first, end, fromSeconds, toSeconds, ranges);
        break;
    case Series::GpsHeight:
        Fill<Series::GpsHeight>(samples, first, end, fromSeconds, toSeconds, ranges);
        break;
    case Series::Speed:
        Fill<Series::Speed>(samples, first, end, fromSeconds, toSeconds, ranges);
        break;
    case Series::ClimbRate:
        Fill<Series::ClimbRate>(samples, first, end, fromSeconds, toSeconds, ranges);
        break;
    }
    return ranges;
}

} // namespace vx
