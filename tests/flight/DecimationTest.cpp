// Min/max decimation: which samples land in which column, and that no peak gets lost.

#include "flight/Decimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

FlightLog BuildLog(const std::vector<std::int32_t>& times, const std::vector<std::int32_t>& baros) {
    FlightLog log;
    for (std::size_t i = 0; i < times.size(); ++i)
        log.Append(Sample{times[i], baros[i], baros[i] / 10, 2 * baros[i], 0, 0, 0, false});
    log.Finish();
    return log;
}

// "min..max" per column, "." for an empty one.
std::string Columns(const std::vector<ColumnRange>& ranges) {
    std::string text;
    for (const ColumnRange& range : ranges) {
        if (!text.empty())
            text += ' ';
        if (range.empty) {
            text += '.';
            continue;
        }
        char column[64];
        std::snprintf(column, sizeof column, "%g..%g", range.min, range.max);
        text += column;
    }
    return text;
}

TEST(Decimation, PutsEachSampleIntoTheColumnOfItsTime) {
    // Baro heights 0 to 9 m at LogTime 0 to 9 s.
    FlightLog log =
        BuildLog({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    ASSERT_EQ(log.Sections().size(), 1u);
    const Section& all = log.Sections()[0];
    const struct {
        double from, to;
        std::size_t columns;
        const char* expected;
    } cases[] = {
        {0, 10, 5, "0..1 2..3 4..5 6..7 8..9"},
        {0, 9, 3, "0..2 3..5 6..9"}, // the end of the range belongs to the last column
        {2.5, 6, 2, "3..4 5..6"},    // samples outside the range are left out
        {0, 4, 8, "0..0 . 1..1 . 2..2 . 3..3 4..4"}, // more columns than samples leave gaps
        {0, 9, 1, "0..9"},
        {4, 4, 3, "4..4 . ."}, // an empty range still shows its one instant
        {20, 30, 2, ". ."},
        {6, 2, 2, ". ."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Columns(Decimate(log, all, Series::BaroHeight, c.from, c.to, c.columns)),
                  c.expected)
            << c.from << " " << c.to << " " << c.columns;
    EXPECT_TRUE(Decimate(log, all, Series::BaroHeight, 0, 9, 0).empty());
}

TEST(Decimation, ReadsTheSeriesAskedForAndOnlyWhereItHasValues) {
    FlightLog log = BuildLog({0, 1, 2, 3, 4}, {100, 100, 140, 100, 200});
    const Section& all = log.Sections()[0];
    EXPECT_EQ(Columns(Decimate(log, all, Series::BaroHeight, 0, 4, 2)), "10..10 10..20");
    EXPECT_EQ(Columns(Decimate(log, all, Series::GpsHeight, 0, 4, 2)), "10..10 10..20");
    EXPECT_EQ(Columns(Decimate(log, all, Series::Speed, 0, 4, 2)), "200..200 200..400");
    // No climb rate before 2 s have passed: at 2 s +4 m in 2 s, at 3 s 0, at 4 s +6 m in 2 s.
    EXPECT_EQ(Columns(Decimate(log, all, Series::ClimbRate, 0, 4, 4)), ". . 2..2 0..3");
    EXPECT_TRUE(std::isnan(SeriesValue(log.SampleAt(0), Series::ClimbRate)));
    EXPECT_EQ(SeriesValue(log.SampleAt(2), Series::BaroHeight), 14.0);
}

TEST(Decimation, KeepsEveryPeakOfAMillionSamples) {
    std::vector<std::int32_t> times, baros;
    for (std::int32_t i = 0; i < 1000000; ++i) {
        times.push_back(i / 4); // four samples a second
        baros.push_back(1000 + i % 7);
    }
    baros[123457] = 99999; // a single spike
    baros[876543] = -500;  // and a single dip
    FlightLog log = BuildLog(times, baros);
    ASSERT_EQ(log.Sections().size(), 1u);
    const std::vector<ColumnRange> ranges =
        Decimate(log, log.Sections()[0], Series::BaroHeight, 0, 249999, 2000);
    ASSERT_EQ(ranges.size(), 2000u);
    double highest = -INFINITY, lowest = INFINITY;
    std::size_t highColumn = 0, lowColumn = 0;
    for (std::size_t c = 0; c < ranges.size(); ++c) {
        ASSERT_FALSE(ranges[c].empty) << c;
        if (ranges[c].max > highest)
            highest = ranges[c].max, highColumn = c;
        if (ranges[c].min < lowest)
            lowest = ranges[c].min, lowColumn = c;
    }
    EXPECT_EQ(highest, 9999.9);
    EXPECT_EQ(lowest, -50.0);
    EXPECT_EQ(highColumn, 123457u / 4 * 2000 / 249999);
    EXPECT_EQ(lowColumn, 876543u / 4 * 2000 / 249999);
}

// Each column against a plain walk over every sample of the section, on a log of several
// sections whose blocks of samples straddle their borders.
TEST(Decimation, AgreesWithAWalkOverEverySample) {
    std::vector<std::int32_t> times, baros;
    std::uint32_t state = 11;
    auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    std::int32_t time = 0;
    for (int i = 0; i < 20000; ++i) {
        time += next(800) == 0 ? -100 : next(800) == 0 ? 31 : next(3);
        times.push_back(time);
        baros.push_back(next(2001) - 1000);
    }
    const FlightLog log = BuildLog(times, baros);
    ASSERT_GT(log.Sections().size(), 20u);
    const Series allSeries[] = {Series::BaroHeight, Series::GpsHeight, Series::Speed,
                                Series::ClimbRate};
    for (const Section& section : log.Sections()) {
        const std::int32_t start = log.SampleAt(section.firstSample).logTime;
        const std::int32_t length = static_cast<std::int32_t>(section.statistics.durationSeconds);
        const double from = start + next(length + 1) - length / 4 - 0.5;
        const double to = from + next(length + 1) + 0.25;
        // Wide columns read the blocks' summaries, narrow ones single samples.
        for (const std::size_t columns : {std::size_t(1 + next(8)), std::size_t(1 + next(300))}) {
            for (const Series series : allSeries) {
                std::vector<ColumnRange> expected(columns);
                for (std::size_t i = section.firstSample;
                     i < section.firstSample + section.sampleCount; ++i) {
                    const double t = log.SampleAt(i).logTime;
                    const double value = SeriesValue(log.SampleAt(i), series);
                    if (t < from || t > to || std::isnan(value))
                        continue;
                    const std::size_t c =
                        std::min(static_cast<std::size_t>((t - from) * (columns / (to - from))),
                                 columns - 1);
                    ColumnRange& range = expected[c];
                    range.min = range.empty ? value : std::min(range.min, value);
                    range.max = range.empty ? value : std::max(range.max, value);
                    range.empty = false;
                }
                ASSERT_EQ(Columns(Decimate(log, section, series, from, to, columns)),
                          Columns(expected))
                    << "section at " << section.firstSample << ", series "
                    << static_cast<int>(series) << ", " << from << " to " << to << ", " << columns
                    << " columns";
            }
        }
    }
}

TEST(Decimation, StaysWithinTheSectionAskedFor) {
    // Two sections with the same times: each decimates to its own values.
    FlightLog log = BuildLog({0, 1, 2, 0, 1, 2}, {10, 20, 30, 70, 80, 90});
    ASSERT_EQ(log.Sections().size(), 2u);
    EXPECT_EQ(Columns(Decimate(log, log.Sections()[0], Series::BaroHeight, 0, 2, 1)), "1..3");
    EXPECT_EQ(Columns(Decimate(log, log.Sections()[1], Series::BaroHeight, 0, 2, 1)), "7..9");
}

} // namespace
} // namespace vx
