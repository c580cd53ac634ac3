// volantrix-convert --climbs run as a user runs it: the tables of hand-made logs under each
// rule's edge, the failures on standard error, and each option's range.

#include "ProgramRun.h"

#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

// Each case name has a .csv log here and a .tsv with the rows it should print, without the header.
const std::filesystem::path kClimbs = std::filesystem::path(VX_FIXTURE_DIR) / "climbs";
// Every --climbs run's standard output starts with this tab-separated header line.
const std::string kHeader = "log\tabschnitt\taufwind\tstart_s\tdauer_s\tgewinn_m\tmittel_ms\t"
                            "bestes_ms\n";

// All cases share one folder; the later stricter run reads exactly-c.csv and join-edge.csv copied
// by this loop, so dropping those cases breaks it.
TEST(ClimbsProgram, PrintsThePhasesOfEachLogUnderTheRulesGiven) {
    test::TempDir dir;
    // The options use both the "--opt value" and the "--opt=value" spellings, and "0.50" checks
    // that two decimals are taken.
    const struct {
        const char* log;
        const char* options;
    } cases[] = {
        {"duration-edge", "--climb-window 1 --climb-min 0.5 --climb-join 3 --climb-duration 5"},
        {"join-edge", "--climb-window=1 --climb-min=0.50 --climb-join=3 --climb-duration=1"},
        {"section-end", "--climb-join 10 --climb-duration 3"}, // the default window and C
        {"window-larger", "--climb-window 30 --climb-duration 0"},
        {"exactly-c", "--climb-join 0 --climb-duration 0"},
    };
    for (const auto& c : cases) {
        const std::string log = std::string(c.log) + ".csv";
        std::filesystem::copy_file(kClimbs / log, dir / log);
        const test::ProgramRun run =
            test::Convert(dir, "--climbs " + std::string(c.options) + " " + log);
        EXPECT_EQ(run.status, 0) << run.err;
        // The expected output is the header followed by the golden rows, so a change in header or
        // row format shows up here.
        EXPECT_EQ(run.out, kHeader + test::ReadFile(kClimbs / (std::string(c.log) + ".tsv")));
        EXPECT_EQ(run.err, "");
    }
    // 0.51 m/s is more than the 0.5 m/s of the first phase: only the second stays. Over the
    // default window of 2 s the 0.5 m/s between join-edge's runs split them into three.
    const test::ProgramRun stricter =
        test::Convert(dir, "--climbs --climb-min 0.51 --climb-join 0 --climb-duration 0 "
                           "exactly-c.csv missing.csv join-edge.csv");
    // Status 1 because missing.csv fails; the logs before and after it still print, in argument
    // order, and the failure goes only to standard error.
    EXPECT_EQ(stricter.status, 1);
    EXPECT_EQ(stricter.out, kHeader + "exactly-c.csv\t1\t1\t5\t1\t0.0\t0.0\t1.1\n"
                                      "join-edge.csv\t1\t1\t2\t0\t0.0\t-\t1.0\n"
                                      "join-edge.csv\t1\t2\t6\t1\t0.0\t0.0\t1.3\n"
                                      "join-edge.csv\t1\t3\t9\t0\t0.0\t-\t1.0\n");
    EXPECT_EQ(stricter.err, "missing.csv: Datei nicht gefunden\n");
}

// The summary's best climb and sink over the window given: over 5 s the 1.3 m/s of two
// seconds averages out to 0.9 m/s.
TEST(ClimbsProgram, TheSummaryAveragesTheClimbOverTheWindowGiven) {
    test::TempDir dir;
    std::filesystem::copy_file(kClimbs / "join-edge.csv", dir / "join-edge.csv");
    const test::ProgramRun two = test::Convert(dir, "--summary join-edge.csv");
    // The two expected rows differ only in their eleventh field, 1.3 against 0.9, so the window
    // changes nothing else in the summary.
    const test::ProgramRun five = test::Convert(dir, "--summary --climb-window 5 join-edge.csv");
    EXPECT_EQ(two.status, 0);
    EXPECT_EQ(five.status, 0);
    EXPECT_TRUE(two.out.ends_with("join-edge.csv\t1\t0\t14\t15\t0\t6.5\t0\t0\t-\t1.3\t0.0\t0\t0\n"))
        << two.out;
    EXPECT_TRUE(
        five.out.ends_with("join-edge.csv\t1\t0\t14\t15\t0\t6.5\t0\t0\t-\t0.9\t0.0\t0\t0\n"))
        << five.out;
}

// Each refusal exits with 2, prints nothing on standard output and starts its message with the
// program name; the final listing shows that no run wrote a file.
TEST(ClimbsProgram, RefusesAnOptionOutOfItsRangeNamingBoth) {
    test::TempDir dir;
    std::filesystem::copy_file(kClimbs / "join-edge.csv", dir / "log.csv");
    // The refused text is quoted as given, including the empty value of "--climb-duration=".
    const std::string window = "erwartet eine ganze Zahl von 1 bis 30 (s), nicht ";
    const std::string climb =
        "erwartet eine Zahl von 0 bis 20 mit höchstens zwei Nachkommastellen (m/s), nicht ";
    // The climb cases reject a comma as the decimal mark, a point without digits after it ("1."),
    // a third decimal and a negative value.
    const struct {
        const char* args;
        std::string reason;
    } cases[] = {
        {"--climbs --climb-window 0 log.csv", "--climb-window " + window + "'0'"},
        {"--climbs --climb-window 31 log.csv", "--climb-window " + window + "'31'"},
        {"--summary --climb-window=-2 log.csv", "--climb-window " + window + "'-2'"},
        {"--climbs --climb-window 2.5 log.csv", "--climb-window " + window + "'2.5'"},
        {"--climbs --climb-min 20.01 log.csv", "--climb-min " + climb + "'20.01'"},
        {"--climbs --climb-min 0.555 log.csv", "--climb-min " + climb + "'0.555'"},
        {"--climbs --climb-min -0.5 log.csv", "--climb-min " + climb + "'-0.5'"},
        {"--climbs --climb-min 0,5 log.csv", "--climb-min " + climb + "'0,5'"},
        {"--climbs --climb-min 1. log.csv", "--climb-min " + climb + "'1.'"},
        {"--climbs --climb-join 601 log.csv",
         "--climb-join erwartet eine ganze Zahl von 0 bis 600 (s), nicht '601'"},
        {"--climbs --climb-duration 3601 log.csv",
         "--climb-duration erwartet eine ganze Zahl von 0 bis 3600 (s), nicht '3601'"},
        {"--climbs --climb-duration= log.csv",
         "--climb-duration erwartet eine ganze Zahl von 0 bis 3600 (s), nicht ''"},
        {"--climbs log.csv --climb-join", "Option --climb-join braucht einen Wert"},
        {"--summary --climb-min 1 log.csv", "--climb-min gilt nur mit --climbs"},
        {"--to kml2d --climb-window 3 log.csv",
         "--climb-window gilt nur mit --summary oder --climbs"},
        {"--climbs --summary log.csv", "--summary und --climbs schließen einander aus"},
        {"--climbs --to gpx log.csv", "--to und --climbs schließen einander aus"},
        {"--climbs", "Kein LOG angegeben"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = test::Convert(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_TRUE(run.err.starts_with("volantrix-convert: " + c.reason + "\n")) << run.err;
        // The --climbs usage follows every one of these messages, even where the error concerns
        // --summary or --to.
        EXPECT_NE(run.err.find("volantrix-convert --climbs [--climb-window W]"), std::string::npos);
    }
    // The ends of each range are taken.
    for (const char* edges : {"--climb-window 1 --climb-min 0 --climb-join 0 --climb-duration 0",
                              "--climb-window 30 --climb-min 20.00 --climb-join 600 "
                              "--climb-duration 3600"}) {
        const test::ProgramRun run =
            test::Convert(dir, "--climbs " + std::string(edges) + " log.csv");
        EXPECT_EQ(run.status, 0) << edges << run.err;
        EXPECT_TRUE(run.out.starts_with(kHeader)) << edges;
    }
    // Only the copied log remains, so --climbs writes to standard output and never beside the log.
    EXPECT_EQ(dir.Listing(), "log.csv");
}

} // namespace
} // namespace vx
