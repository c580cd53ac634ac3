// The summary of hand-made logs that hold the edge cases, compared with tables worked out by hand.

#include "flight/Summary.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vx {
namespace {

const std::filesystem::path kLogs = std::filesystem::path(VX_FIXTURE_DIR) / "flight";

struct GoldenTable {
    const char* log; // NAME.csv, its table NAME.tsv
};

void PrintTo(const GoldenTable& golden, std::ostream* out) {
    *out << golden.log;
}

class SummaryGolden : public testing::TestWithParam<GoldenTable> {};

// The rows streamed from the file, each write a whole number of rows.
std::string StreamedRows(const std::filesystem::path& log, std::string_view name,
                         int climbWindow = kDefaultClimbWindow) {
    std::string rows;
    WriteSummaryRows(log, name, climbWindow, [&rows](std::string_view written) {
        EXPECT_TRUE(written.empty() || written.back() == '\n');
        rows += written;
    });
    return rows;
}

// Streamed through the file and from the analysed log alike.
TEST_P(SummaryGolden, MatchesTheTableWorkedOutByHand) {
    const std::string name = GetParam().log;
    const std::string expected = test::ReadFile(kLogs / (name + ".tsv"));
    EXPECT_EQ(StreamedRows(kLogs / (name + ".csv"), name + ".csv"), expected);
    const std::optional<FlightLog> log = AnalyseLog(kLogs / (name + ".csv"));
    ASSERT_TRUE(log);
    EXPECT_EQ(SummaryRows(name + ".csv", *log), expected);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SummaryGolden,
    testing::Values(GoldenTable{"time-backwards"}, // a second section where LogTime goes back
                    GoldenTable{"gaps"},           // 30 s keeps a section, 31 s cuts; halves round
                    GoldenTable{"no-position"},    // "0", empty and letters; "00" is a position
                    GoldenTable{"bad-integers"},   // skipped lines; the 32-bit extremes
                    GoldenTable{"single-sample"}, GoldenTable{"headings-only"},
                    GoldenTable{"no-samples"},   // data lines, none a sample
                    GoldenTable{"equal-times"},  // the last sample 2 s back is the base
                    GoldenTable{"antimeridian"}, // the short way across 180 degrees
                    GoldenTable{"damaged"},      // cut lines counted after the first data line
                    GoldenTable{"lines-per-section"}), // counted to the section they follow
    [](const testing::TestParamInfo<GoldenTable>& info) {
        std::string name = info.param.log;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(Summary, HeaderNamesTheColumnsInOrder) {
    EXPECT_EQ(SummaryHeader(), "log\tabschnitt\tstart_s\tdauer_s\tpunkte\tmit_position\t"
                               "max_baro_m\tmax_gps_m\tmax_speed_kmh\tstrecke_km\t"
                               "max_steigen_ms\tmax_sinken_ms\tuebersprungen\tbeschaedigt\n");
}

// The tab-separated column `index` of a row.
std::string Column(const std::string& row, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i)
        begin = row.find('\t', begin) + 1;
    return row.substr(begin, row.find_first_of("\t\n", begin) - begin);
}

// Climb rates and heights whose exact value ends in a half of the last digit, which a double
// holds only nearly (0.35 is 0.34999... as a double): each rounds away from zero.
TEST(Summary, RoundsExactHalvesAwayFromZero) {
    const struct {
        std::int32_t rise; // dm over 2 s
        const char* rate;
        const char* maxBaro;
    } cases[] = {{7, "0.4", "0.7"},   {-7, "-0.4", "0.0"}, {1, "0.1", "0.1"},
                 {-1, "-0.1", "0.0"}, {5, "0.3", "0.5"},   {-5, "-0.3", "0.0"},
                 {0, "0.0", "0.0"},   {29, "1.5", "2.9"},  {-29, "-1.5", "0.0"},
                 {21, "1.1", "2.1"},  {-21, "-1.1", "0.0"}};
    for (const auto& c : cases) {
        FlightLog log;
        log.Append(Sample{0, 0, 0, 0, 0, 0, 0, false});
        log.Append(Sample{2, c.rise, 0, 0, 0, 0, 0, false});
        log.Finish();
        const std::string row = SummaryRows("x", log);
        EXPECT_EQ(Column(row, 6), c.maxBaro) << row;
        EXPECT_EQ(Column(row, 10), c.rate) << row;
        EXPECT_EQ(Column(row, 11), c.rate) << row;
    }
}

// Logs of many sections, bad lines and cut lines between them, written through the stream in
// many pieces: the same rows as the analysed log gives, for each climb window.
TEST(Summary, StreamsTheRowsOfTheAnalysedLog) {
    test::TempDir dir;
    std::string text = "0;1;2\r\nVolantrix Log\r\n";
    std::uint32_t state = 11;
    const auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<std::int32_t>((state >> 8) % range);
    };
    std::int32_t time = 0, baro = 0;
    for (int i = 0; i < 60000; ++i) {
        const std::int32_t steps[] = {1, 1, 2, 0, 3, 31, -5, 1};
        time += steps[next(8)];
        baro += next(61) - 30;
        text += "0;7;" + std::to_string(time) + ";0;" + std::to_string(baro) + ";0;0;0;0;0;" +
                (next(3) ? "8123456;48123456" : "0;0") + ";12;" + std::to_string(next(90)) +
                ";0;0;0\r\n";
        const std::int32_t extra = next(40);
        if (extra == 0)
            text += "0;7;x;0;1;0;0;0;0;0;0;0;1;1;0;0;0\r\n";
        else if (extra == 1)
            text += "0;7;" + std::to_string(time) + ";0\r\n";
    }
    test::WriteFile(dir / "log.csv", text);
    for (const int window : {1, 2, 7, 30}) {
        std::optional<FlightLog> log = AnalyseLog(dir / "log.csv");
        ASSERT_TRUE(log);
        ASSERT_GT(log->SectionCount(), 1000u);
        log->UseClimbWindow(window);
        const std::string streamed = StreamedRows(dir / "log.csv", "log", window);
        EXPECT_GT(streamed.size(), 2 * 64 * 1024u); // written in several pieces
        EXPECT_TRUE(streamed == SummaryRows("log", *log)) << "window " << window;
    }
}

} // namespace
} // namespace vx
