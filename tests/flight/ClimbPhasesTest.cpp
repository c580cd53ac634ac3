// Climb phases and the averaged climb: tables worked out by hand for the edges of each rule,
// and a check against a plain recomputation, one sample at a time, on long generated flights.

#include "flight/ClimbTable.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vx {
namespace {

const std::filesystem::path kLogs = std::filesystem::path(VX_FIXTURE_DIR) / "climbs";

std::string StreamedRows(const std::filesystem::path& log, std::string_view name,
                         const ClimbRules& rules) {
    std::string rows;
    WriteClimbRows(log, name, rules, [&rows](std::string_view written) {
        EXPECT_TRUE(written.empty() || written.back() == '\n');
        rows += written;
    });
    return rows;
}

struct GoldenTable {
    const char* log; // NAME.csv, its table NAME.tsv
    ClimbRules rules;
};

void PrintTo(const GoldenTable& golden, std::ostream* out) {
    *out << golden.log;
}

class ClimbGolden : public testing::TestWithParam<GoldenTable> {};

TEST_P(ClimbGolden, MatchesTheTableWorkedOutByHand) {
    const std::string name = GetParam().log;
    const std::string expected = test::ReadFile(kLogs / (name + ".tsv"));
    EXPECT_EQ(StreamedRows(kLogs / (name + ".csv"), name + ".csv", GetParam().rules), expected);
    const std::optional<FlightLog> log = AnalyseLog(kLogs / (name + ".csv"));
    ASSERT_TRUE(log);
    EXPECT_EQ(ClimbRows(name + ".csv", *log, GetParam().rules), expected);
}

// Rules: window W, least climb C (cm/s), join G, least duration D.
INSTANTIATE_TEST_SUITE_P(
    Edges, ClimbGolden,
    testing::Values(
        // a phase exactly D long is kept, one a second shorter dropped; climbs of exactly C
        GoldenTable{"duration-edge", {1, 50, 3, 5}},
        // runs G - 1 apart join, runs G apart stay two
        GoldenTable{"join-edge", {1, 50, 3, 1}},
        // a phase ends with its section; the next section's climb is a phase of its own
        GoldenTable{"section-end", {2, 50, 10, 3}},
        // a window longer than the first section: no climb there at all
        GoldenTable{"window-larger", {30, 50, 10, 0}},
        // a climb of exactly C counts, 0.45 m/s does not; a phase of no duration has no mean
        GoldenTable{"exactly-c", {2, 50, 0, 0}}),
    [](const testing::TestParamInfo<GoldenTable>& info) {
        std::string name = info.param.log;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(ClimbTable, HeaderNamesTheColumnsInOrder) {
    EXPECT_EQ(ClimbsHeader(),
              "log\tabschnitt\taufwind\tstart_s\tdauer_s\tgewinn_m\tmittel_ms\tbestes_ms\n");
}

// A flight with thermals: climbing bouts between sinking stretches, every kind of step in time
// (none, 1 to 3 s, back, over 30 s) and seconds with many samples.
struct Generated {
    std::string text;
    std::vector<std::int64_t> times, baros;
};

Generated GenerateFlight(int samples, std::uint32_t seed) {
    Generated log;
    std::uint32_t state = seed;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    const std::int32_t steps[] = {0, 1, 1, 1, 1, 2, 1, 3, 1, 0, 1, 1, 2, 1, 31, -7};
    std::int32_t time = 100, baro = 2000, bout = 0;
    bool climbing = false;
    for (int i = 0; i < samples; ++i) {
        if (--bout <= 0) {
            climbing = !climbing;
            bout = 1 + next(climbing ? 60 : 40);
        }
        time += next(50) == 0 ? steps[14 + next(2)] : steps[next(14)];
        baro += climbing ? next(30) - 4 : next(16) - 11;
        log.times.push_back(time);
        log.baros.push_back(baro);
        log.text += "0;7;" + std::to_string(time) + ";0;" + std::to_string(baro) +
                    ";0;0;0;0;0;0;0;0;0;0;0;0\r\n";
    }
    return log;
}

struct PlainRate {
    std::int64_t decimetres, seconds;
};

// Compared exactly: a/b > c/d with positive b and d.
bool Above(const PlainRate& a, const PlainRate& b) {
    return a.decimetres * b.seconds > b.decimetres * a.seconds;
}

// The averaged climb looking back one sample at a time.
std::optional<PlainRate> PlainClimb(const Generated& log, std::size_t first, std::size_t i,
                                    int window) {
    for (std::size_t j = i; j-- > first;)
        if (log.times[j] <= log.times[i] - window)
            return PlainRate{log.baros[i] - log.baros[j], log.times[i] - log.times[j]};
    return std::nullopt;
}

// The phases of the samples [first, end) by the rules' words: runs, joined, filtered.
std::vector<ClimbPhase> PlainPhases(const Generated& log, std::size_t first, std::size_t end,
                                    const ClimbRules& rules) {
    std::vector<std::optional<PlainRate>> climbs;
    std::vector<bool> climbing;
    for (std::size_t i = first; i < end; ++i) {
        climbs.push_back(PlainClimb(log, first, i, rules.windowSeconds));
        climbing.push_back(climbs.back() &&
                           climbs.back()->decimetres * 100 >=
                               rules.minClimbCentimetres * 10 * climbs.back()->seconds);
    }
    std::vector<std::pair<std::size_t, std::size_t>> runs; // first and last, within the section
    for (std::size_t i = 0; i < climbing.size(); ++i) {
        if (!climbing[i])
            continue;
        if (i > 0 && climbing[i - 1])
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    std::vector<std::pair<std::size_t, std::size_t>> joined;
    for (const auto& run : runs) {
        if (!joined.empty() &&
            log.times[first + run.first] - log.times[first + joined.back().second] <
                rules.joinSeconds)
            joined.back().second = run.second;
        else
            joined.push_back(run);
    }
    std::vector<ClimbPhase> phases;
    for (const auto& [from, to] : joined) {
        const std::int64_t duration = log.times[first + to] - log.times[first + from];
        if (duration < rules.minDurationSeconds)
            continue;
        PlainRate best = *climbs[from];
        for (std::size_t i = from; i <= to; ++i)
            if (climbs[i] && Above(*climbs[i], best))
                best = *climbs[i];
        phases.push_back(ClimbPhase{first + from, first + to,
                                    static_cast<std::int32_t>(log.times[first + from]), duration,
                                    log.baros[first + to] - log.baros[first + from],
                                    ClimbRate{best.decimetres, best.seconds}});
    }
    return phases;
}

TEST(ClimbPhases, FollowTheirRulesOnLongGeneratedFlights) {
    const ClimbRules ruleSets[] = {
        {2, 50, 10, 20}, {1, 0, 0, 0}, {5, 120, 3, 8}, {30, 30, 60, 0}, {3, 2000, 600, 3600},
    };
    for (const std::uint32_t seed : {3u, 17u}) {
        const Generated generated = GenerateFlight(30000, seed);
        test::TempDir dir;
        test::WriteFile(dir / "log.csv", generated.text);
        std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
        ASSERT_TRUE(log);
        ASSERT_EQ(log->SampleCount(), generated.times.size());
        ASSERT_GT(log->SectionCount(), 10u);
        std::size_t phasesSeen = 0;
        for (const ClimbRules& rules : ruleSets) {
            for (std::size_t s = 0; s < log->SectionCount(); ++s) {
                const Section section = log->SectionAt(s);
                const std::vector<ClimbPhase> expected =
                    PlainPhases(generated, section.firstSample,
                                section.firstSample + section.sampleCount, rules);
                const std::vector<ClimbPhase> actual = log->ClimbPhases(s, rules);
                ASSERT_EQ(actual.size(), expected.size()) << "section " << s;
                for (std::size_t p = 0; p < actual.size(); ++p) {
                    const ClimbPhase& a = actual[p];
                    const ClimbPhase& e = expected[p];
                    EXPECT_EQ(a.firstSample, e.firstSample);
                    EXPECT_EQ(a.lastSample, e.lastSample);
                    EXPECT_EQ(a.startSeconds, e.startSeconds);
                    EXPECT_EQ(a.durationSeconds, e.durationSeconds);
                    EXPECT_EQ(a.gainDecimetres, e.gainDecimetres);
                    EXPECT_EQ(a.best.decimetres * e.best.seconds,
                              e.best.decimetres * a.best.seconds);
                }
                phasesSeen += actual.size();
            }
            EXPECT_EQ(StreamedRows(dir / "log.csv", "log", rules), ClimbRows("log", *log, rules));
        }
        EXPECT_GT(phasesSeen, 100u);
    }
}

// The averaged climb at a sample for any window, and the window the samples' drawn climb and
// the sections' best climb and sink use.
TEST(ClimbPhases, TheAveragedClimbFollowsItsWindow) {
    const Generated generated = GenerateFlight(20000, 5);
    test::TempDir dir;
    test::WriteFile(dir / "log.csv", generated.text);
    std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
    ASSERT_TRUE(log);
    for (const int window : {1, 2, 9, 30}) {
        log->UseClimbWindow(window);
        EXPECT_EQ(log->ClimbWindowSeconds(), window);
        for (std::size_t s = 0; s < log->SectionCount(); ++s) {
            const Section section = log->SectionAt(s);
            std::optional<PlainRate> best, worst;
            for (std::size_t i = section.firstSample; i < section.firstSample + section.sampleCount;
                 ++i) {
                const auto expected = PlainClimb(generated, section.firstSample, i, window);
                const auto actual = log->ClimbRateAt(i, window);
                ASSERT_EQ(actual.has_value(), expected.has_value()) << i;
                if (!expected) {
                    EXPECT_TRUE(std::isnan(log->SampleAt(i).climbRate)) << i;
                    continue;
                }
                EXPECT_EQ(actual->decimetres, expected->decimetres) << i;
                EXPECT_EQ(actual->seconds, expected->seconds) << i;
                EXPECT_EQ(log->SampleAt(i).climbRate, static_cast<float>(actual->MetresPerSecond()))
                    << i;
                if (!best || Above(*expected, *best))
                    best = expected;
                if (!worst || Above(*worst, *expected))
                    worst = expected;
            }
            const SectionStatistics& stats = section.statistics;
            ASSERT_EQ(stats.maxClimb.has_value(), best.has_value()) << s;
            if (best) {
                const ClimbRate highest{best->decimetres, best->seconds};
                const ClimbRate lowest{worst->decimetres, worst->seconds};
                EXPECT_EQ(stats.maxClimb->MetresPerSecond(), highest.MetresPerSecond());
                EXPECT_EQ(stats.maxSink->MetresPerSecond(), lowest.MetresPerSecond());
            }
        }
    }
}

TEST(ClimbPhases, TotalsAddUpAFlightsPhases) {
    const std::vector<ClimbPhase> phases = {
        {0, 5, 10, 25, 130, {30, 2}},
        {9, 20, 60, 40, -5, {12, 2}},
    };
    const ClimbTotals totals = TotalsOf(phases);
    EXPECT_EQ(totals.phases, 2u);
    EXPECT_EQ(totals.seconds, 65);
    EXPECT_EQ(totals.gainDecimetres, 125);
    EXPECT_EQ(totals.ShareOf(130), 0.5);
    EXPECT_FALSE(totals.ShareOf(0));
}

} // namespace
} // namespace vx
