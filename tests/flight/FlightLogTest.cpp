// The analysed log checked against plain models of its rules on a long generated log, and the
// reading's progress, cancellation and failures.

#include "flight/FlightLog.h"
#include "flight/SampleReader.h"
#ifdef __linux__
#include "../logconv/FlakyLog.h"
#endif
#include "logconv/Coordinates.h"
#include "logconv/NumberFormat.h"
#include "support/Failure.h"
#include "support/SystemMessages.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

// Builds one 17-field data line ending in CRLF: the third field is LogTime, the fifth the baro
// height, the eleventh and twelfth longitude and latitude; every other field is a fixed filler.
std::string DataLine(std::int64_t time, std::int64_t baro, const std::string& longitude = "0",
                     const std::string& latitude = "0") {
    return "1;2;" + std::to_string(time) + ";3;" + std::to_string(baro) + ";5;6;7;8;9;" +
           longitude + ";" + latitude + ";345;54;14;15;16\r\n";
}

// Keeps the log's text beside the times and baro heights of its good data lines, so the tests can
// recompute every rule from these vectors alone.
struct Generated {
    std::string text;
    std::vector<std::int32_t> times, baros;
    std::uint64_t damaged = 0; // lines cut short after the first data line
};

// A flight with every kind of step in time (back, none, 1 to 3 s, exactly 30 s, 31 s), long
// enough to fill several blocks of samples, with a bad line and a cut line now and then.
Generated GenerateLog(int samples) {
    Generated log;
    log.text = "Volantrix Log;V0.394\r\n0;1;2\r\n"; // a cut line before any data line is none
    std::uint32_t state = 7;
    // A linear congruential generator with a fixed seed, so every run builds the same log; the low
    // 8 bits are dropped before taking the remainder.
    auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    // Picked uniformly by next(16): 30 keeps a section going, while 31 and -4 each start a new
    // one, as do any of their sums with the small steps.
    const std::int32_t steps[] = {0, 1, 1, 1, 2, 2, 3, 1, 0, 1, 2, 30, 31, -4, 1, 1};
    std::int32_t time = 1000, baro = 5000;
    for (int i = 0; i < samples; ++i) {
        time += steps[next(16)];
        // The baro height moves by -20 to +20 per sample.
        baro += next(41) - 20;
        log.times.push_back(time);
        log.baros.push_back(baro);
        log.text += DataLine(time, baro);
        // About one sample in 100 is followed by a line with the same time whose height "4.5" is
        // not an integer; it is no sample, and the ";4.5;" search below counts these lines as
        // skipped.
        if (next(100) == 0)
            log.text += "1;2;" + std::to_string(time) + ";3;4.5;5;6;7;8;9;0;0;345;54;14;15;16\r\n";
        // About one in 150 is followed by a line of only five fields, cut short after the first
        // data line, so it counts as damaged.
        if (next(150) == 0) {
            log.text += "1;2;" + std::to_string(time) + ";3;4\r\n";
            ++log.damaged;
        }
    }
    return log;
}

TEST(FlightLog, SectionsAndClimbRatesFollowTheirRulesOnALongLog) {
    const Generated generated = GenerateLog(40000);
    test::TempDir dir;
    test::WriteFile(dir / "long.csv", generated.text);
    const std::optional<FlightLog> log = AnalyseLog(dir / "long.csv");
    ASSERT_TRUE(log);
    const std::size_t count = generated.times.size();
    ASSERT_EQ(log->SampleCount(), count);

    // Sections: a step back or more than 30 s forward starts one.
    std::vector<std::size_t> starts = {0};
    for (std::size_t i = 1; i < count; ++i) {
        // Widened to 64 bits before subtracting.
        const std::int64_t step = std::int64_t{generated.times[i]} - generated.times[i - 1];
        if (step < 0 || step > 30)
            starts.push_back(i);
    }
    ASSERT_EQ(log->Sections().size(), starts.size());
    std::size_t section = 0;
    std::size_t badLines = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Moves on to the next section exactly when i reaches its first sample.
        if (section + 1 < starts.size() && starts[section + 1] == i)
            ++section;
        ASSERT_EQ(log->SectionOf(i), section) << i;
        ASSERT_EQ(log->SampleAt(i).logTime, generated.times[i]);
        ASSERT_EQ(log->SampleAt(i).baroHeight, generated.baros[i]);
        // The climb rate looks back to the last sample of the section 2 s or more before.
        std::optional<ClimbRate> expected;
        // Walks back from i - 1 to the section's first sample and takes the first sample at least
        // 2 s earlier. With times 10, 11, 11, 12 and i at 12, the samples at 11 are too close, so
        // the one at 10 gives the gain over 2 s.
        for (std::size_t j = i; j-- > starts[section];) {
            if (generated.times[j] <= generated.times[i] - 2) {
                expected = ClimbRate{generated.baros[i] - generated.baros[j],
                                     generated.times[i] - generated.times[j]};
                break;
            }
        }
        const std::optional<ClimbRate> actual = log->ClimbRateAt(i);
        ASSERT_EQ(actual.has_value(), expected.has_value()) << i;
        if (expected) {
            EXPECT_EQ(actual->decimetres, expected->decimetres) << i;
            EXPECT_EQ(actual->seconds, expected->seconds) << i;
            EXPECT_FLOAT_EQ(log->SampleAt(i).climbRate, expected->MetresPerSecond()) << i;
        } else {
            EXPECT_TRUE(std::isnan(log->SampleAt(i).climbRate)) << i;
        }
    }
    // Only the bad lines contain ";4.5;", since every good line holds integers and fixed fields;
    // moving pos past each match counts each line once.
    for (std::size_t pos = 0; (pos = generated.text.find(";4.5;", pos)) != std::string::npos;)
        ++badLines, ++pos;
    EXPECT_EQ(log->SkippedLines(), badLines);
    EXPECT_GT(badLines, 0u);
    EXPECT_EQ(log->DamagedLines(), generated.damaged);
    EXPECT_GT(generated.damaged, 0u);

    // Each section's figures from its own samples.
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const Section& actual = log->Sections()[s];
        // One past the section's last sample: the next section's start, or the sample count for
        // the last section.
        const std::size_t end = s + 1 < starts.size() ? starts[s + 1] : count;
        EXPECT_EQ(actual.firstSample, starts[s]);
        EXPECT_EQ(actual.sampleCount, end - starts[s]);
        const SectionStatistics& stats = actual.statistics;
        EXPECT_EQ(stats.startSeconds, generated.times[starts[s]]);
        EXPECT_EQ(stats.durationSeconds, generated.times[end - 1] - generated.times[starts[s]]);
        std::int32_t maxBaro = generated.baros[starts[s]];
        std::int64_t gain = 0;
        double maxClimb = -INFINITY, maxSink = INFINITY;
        for (std::size_t i = starts[s]; i < end; ++i) {
            maxBaro = std::max(maxBaro, generated.baros[i]);
            // The gain adds only rises between neighbouring samples of the same section, never the
            // step across a section border.
            if (i > starts[s])
                gain += std::max(0, generated.baros[i] - generated.baros[i - 1]);
            // Uses the log's own rates, which the loop above has already checked against the plain
            // model.
            if (const auto rate = log->ClimbRateAt(i)) {
                maxClimb = std::max(maxClimb, rate->MetresPerSecond());
                maxSink = std::min(maxSink, rate->MetresPerSecond());
            }
        }
        EXPECT_EQ(stats.maxBaroHeight, maxBaro);
        EXPECT_EQ(stats.heightGainDecimetres, gain);
        EXPECT_EQ(stats.maxClimb ? stats.maxClimb->MetresPerSecond() : -INFINITY, maxClimb);
        EXPECT_EQ(stats.maxSink ? stats.maxSink->MetresPerSecond() : INFINITY, maxSink);
        EXPECT_FALSE(stats.distanceKm);
    }
}

TEST(FlightLog, DegreesAreTheConversionsValues) {
    test::TempDir dir;
    // 48123456 matches 48 + 12.3456 / 60 = 48.20576, and a negative value keeps its sign; "00"
    // gives 0 degrees.
    test::WriteFile(dir / "log.csv", DataLine(1, 1, "-8123456", "48123456") +
                                         DataLine(2, 1, "179590000", "-47300000") +
                                         DataLine(3, 1, "00", "48000000"));
    const std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
    ASSERT_TRUE(log);
    ASSERT_EQ(log->SampleCount(), 3u);
    const struct {
        const char* latitude;
        const char* longitude;
    } expected[] = {{"48.2057600021362", "-8.20576000213623"},
                    {"-47.5000000198682", "179.983333289623"},
                    {"48", "0"}};
    for (std::size_t i = 0; i < 3; ++i) {
        const Sample& sample = log->SampleAt(i);
        EXPECT_TRUE(sample.hasPosition);
        EXPECT_EQ(FormatNumber(LatitudeDegrees(sample)), expected[i].latitude);
        EXPECT_EQ(FormatNumber(LongitudeDegrees(sample)), expected[i].longitude);
        // The degrees must print exactly as the NMEA conversion prints the sample's raw longitude,
        // so both readings agree digit for digit.
        EXPECT_EQ(FormatNumber(LongitudeDegrees(sample)),
                  ConvertNmeaCoordinate(std::to_string(sample.longitude)));
    }
}

TEST(FlightLog, CountsItsTimeOfDayFromTheLogsTimeAsTheGpxExportDoes) {
    test::TempDir dir;
    test::WriteFile(dir / "log.csv", DataLine(5, 1));
    // An odd second counts as the even one below.
    test::SetModificationTime(dir / "log.csv", {2010, 6, 12, 14, 22, 11});
    const std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
    ASSERT_TRUE(log);
    EXPECT_EQ(log->BaseTime(), (LocalDateTime{2010, 6, 12, 14, 22, 10}));
}

// Progress is checked over a log large enough to need many reports: each gives the file size as
// the total, the counts never go down, the first comes before half the file, and the last reaches
// its end.
TEST(FlightLog, ReportsProgressUpToTheWholeLog) {
    test::TempDir dir;
    const std::string text = GenerateLog(100000).text;
    test::WriteFile(dir / "log.csv", text);
    std::vector<std::uint64_t> reports;
    const std::optional<FlightLog> log =
        AnalyseLog(dir / "log.csv", [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_EQ(total, text.size());
            reports.push_back(done);
        });
    ASSERT_TRUE(log);
    EXPECT_EQ(log->SampleCount(), 100000u);
    ASSERT_GE(reports.size(), 5u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_LT(reports.front(), text.size() / 2);
    EXPECT_EQ(reports.back(), text.size());
}

TEST(FlightLog, StopsSoonAfterCancelling) {
    test::TempDir dir;
    test::WriteFile(dir / "log.csv", GenerateLog(100000).text);
    std::atomic<bool> cancel = false;
    int reports = 0;
    // The callback sets the cancel flag on its first report, so the analysis must return no log
    // and report no more than that once.
    const std::optional<FlightLog> log = AnalyseLog(
        dir / "log.csv",
        [&](std::uint64_t, std::uint64_t) {
            ++reports;
            cancel = true;
        },
        &cancel);
    EXPECT_FALSE(log);
    EXPECT_EQ(reports, 1);

    cancel = true; // cancelled before it starts: nothing is read to the end
    EXPECT_FALSE(AnalyseLog(dir / "log.csv", {}, &cancel));
    // With the flag cleared again the same log reads to the end.
    cancel = false;
    EXPECT_TRUE(AnalyseLog(dir / "log.csv", {}, &cancel));
}

// A reader of every field walks the samples of the analysis, one for one, a line too long to
// be a sample passed over alike.
TEST(FlightLog, TheSampleReaderGivesEachSamplesFieldsInStep) {
    test::TempDir dir;
    // A header line, which is not a sample.
    std::string text = "Nr;Zeit;Hoehe\r\n";
    for (int i = 0; i < 3000; ++i) {
        text += "1;2;" + std::to_string(i) + ";3;" + std::to_string(i % 50) +
                ";5;6;7;8;9;0;0;345;54;14;15;" + std::to_string(1000 + i) + "\r\n";
        // Thirty long lines in all, for i = 0, 100, ... 2900; each must be skipped by both the
        // analysis and the reader, which the check of 30 skipped lines confirms.
        if (i % 100 == 0) // a sample's values, but too long to be one
            text += "1;2;" + std::to_string(i) + ";3;4;5;6;7;8;9;0;0;345;54;14;15;" +
                    std::string(5000, '7') + "\r\n";
    }
    test::WriteFile(dir / "log.csv", text);
    const std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
    ASSERT_TRUE(log);
    // Asked for 17 fields, the count each sample's Fields() must have.
    SampleReader reader(dir / "log.csv", 17);
    std::size_t index = 0;
    SampleReader::Found found;
    while (reader.Next(found)) {
        // Lines the reader finds that are no sample are passed over here, just as the analysis
        // passes over them.
        if (found != SampleReader::Found::Sample)
            continue;
        ASSERT_LT(index, log->SampleCount());
        ASSERT_EQ(reader.Fields().size(), 17u);
        EXPECT_EQ(reader.Current().logTime, log->SampleAt(index).logTime);
        EXPECT_EQ(reader.Fields()[16], std::to_string(1000 + index));
        ++index;
    }
    EXPECT_EQ(index, 3000u);
    EXPECT_EQ(log->SampleCount(), 3000u);
    EXPECT_EQ(log->SkippedLines(), 30u);
}

TEST(FlightLog, ReportsAnUnreadableLogAsTheConversionsDo) {
    test::TempDir dir;
    // The messages must be the same ones the conversions give for a missing file and for a folder
    // named like a log.
    EXPECT_FAILURE(AnalyseLog(dir / "missing.csv"), "Datei nicht gefunden");
    std::filesystem::create_directory(dir / "folder.csv");
    EXPECT_FAILURE(AnalyseLog(dir / "folder.csv"), test::kFolderAsFileMessage);
}

#ifdef __linux__
TEST(FlightLog, ReportsACardFailingMidReadAsTheConversionsDo) {
    test::TempDir dir;
    // A card that fails after the first 300 KB, as one pulled from its reader does.
    const std::string text = GenerateLog(20000).text;
    test::WriteFile(dir / "VXL00001.CSV", "");
    test::FlakyLog flaky(dir / "VXL00001.CSV", text, 300000, EIO);
    // Where the failing card cannot be set up, the test is skipped rather than failed.
    if (!flaky.MountError().empty())
        GTEST_SKIP() << flaky.MountError();
    // The read error must reach the caller as the system's I/O error with its number, not as a
    // short log.
    EXPECT_FAILURE(AnalyseLog(dir / "VXL00001.CSV"), "E/A-Fehler " + std::to_string(EIO));
    // Proves that the failure came from reads past the failing point, not from some earlier error.
    EXPECT_GT(flaky.FailedReads(), 0);
}
#else
TEST(FlightLog, ReportsACardFailingMidReadAsTheConversionsDo) {
    GTEST_SKIP() << "needs FUSE for the failing card, which only Linux has";
}
#endif

} // namespace
} // namespace vx
