// volantrix-convert --summary run as a user runs it: one table over several logs, the failures
// on standard error, nothing written beside the logs.

#include "ProgramRun.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

const std::filesystem::path kLogs = std::filesystem::path(VX_FIXTURE_DIR) / "flight";

const std::string kHeader = "log\tabschnitt\tstart_s\tdauer_s\tpunkte\tmit_position\tmax_baro_m\t"
                            "max_gps_m\tmax_speed_kmh\tstrecke_km\tmax_steigen_ms\tmax_sinken_ms\t"
                            "uebersprungen\tbeschaedigt\n";

// Each name is a pair of fixtures: NAME.csv as the log and NAME.tsv as its expected rows.
const char* const kTables[] = {"time-backwards", "gaps",          "no-position", "bad-integers",
                               "single-sample",  "headings-only", "no-samples",  "equal-times",
                               "antimeridian",   "damaged"};

TEST(SummaryProgram, PrintsOneTableForAllLogs) {
    test::TempDir dir;
    std::string logs, expected = kHeader;
    for (const char* name : kTables) {
        const std::string log = std::string(name) + ".csv";
        std::filesystem::copy_file(kLogs / log, dir / log);
        logs += " " + log;
        // The expected output is the header followed by each log's rows, in the order the logs are
        // given.
        expected += test::ReadFile(kLogs / (std::string(name) + ".tsv"));
    }
    // Taken before the run, so any file the summary writes would show up as a difference.
    const std::string before = dir.Listing();
    const test::ProgramRun run = test::Convert(dir, "--summary" + logs);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(dir.Listing(), before);
}

TEST(SummaryProgram, NamesEachLogAsGivenAndGoesOnAfterAFailure) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "card" / "LOGS");
    std::filesystem::copy_file(kLogs / "gaps.csv", dir / "card" / "LOGS" / "VXL00001.CSV");
    std::filesystem::copy_file(kLogs / "single-sample.csv", dir / "VXL00002.CSV");
    // A folder with a log's name: opening it as a log fails.
    std::filesystem::create_directory(dir / "folder.CSV");
    const test::ProgramRun run = test::Convert(
        dir, "--summary ./card/LOGS/VXL00001.CSV missing.CSV folder.CSV VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    // The gaps log gives two sections, numbered 1 and 2. Each row starts with the name exactly as
    // given, "./" included, and the failing logs in between give no row.
    EXPECT_EQ(run.out,
              kHeader +
                  "./card/LOGS/VXL00001.CSV\t1\t0\t30\t2\t0\t20.5\t11\t2\t-\t0.4\t0.4\t0\t0\n"
                  "./card/LOGS/VXL00001.CSV\t2\t61\t3\t3\t0\t-0.5\t13\t5\t-\t-0.4\t-0.4\t0\t0\n"
                  "VXL00002.CSV\t1\t-5\t0\t1\t1\t-0.5\t0\t0\t0.000\t-\t-\t0\t0\n");
    // The failures come in the order the logs were given, while the run goes on to VXL00002.CSV.
    EXPECT_EQ(run.err, "missing.CSV: Datei nicht gefunden\n"
                       "folder.CSV: E/A-Fehler " +
                           std::to_string(EISDIR) + "\n");
}

// Tabs, line breaks and backslashes in a log's name would split its row or shift its columns:
// they are written as two-character escapes, and each row stays one line of 14 columns.
TEST(SummaryProgram, EscapesTabsLineBreaksAndBackslashesInLogNames) {
    test::TempDir dir;
    const struct {
        // The name as written in C++, so "\t" is a real tab character.
        const char* name;    // as the file is named
        // The shell's printf turns this text into the real name, and it is also what the first
        // column must show. Example: both\\\\t\\t.csv becomes both\\t<TAB>.csv for the file, which
        // is the same name the case gives in the name field.
        const char* escaped; // the first column, which the shell's printf turns into the name
    } cases[] = {
        {"tab\there.csv", "tab\\there.csv"},
        {"line\nbreak.csv", "line\\nbreak.csv"},
        {"carriage\rreturn.csv", "carriage\\rreturn.csv"},
        {"back\\slash.csv", "back\\\\slash.csv"},
        {"both\\t\t.csv", "both\\\\t\\t.csv"},
    };
    std::string args = "--summary", expected = kHeader;
    for (const auto& c : cases) {
        std::filesystem::copy_file(kLogs / "single-sample.csv", dir / c.name);
        // Double quotes around the substitution keep a tab or line break inside one argument.
        args += " \"$(printf '" + std::string(c.escaped) + "')\"";
        // Every case uses single-sample.csv, so all rows after the name are the same.
        expected += std::string(c.escaped) + "\t1\t-5\t0\t1\t1\t-0.5\t0\t0\t0.000\t-\t-\t0\t0\n";
    }
    const test::ProgramRun run = test::Convert(dir, args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
}

TEST(SummaryProgram, RejectsAMisuseWithItsReason) {
    test::TempDir dir;
    std::filesystem::copy_file(kLogs / "gaps.csv", dir / "gaps.csv");
    const struct {
        const char* args;
        const char* reason;
    } cases[] = {
        {"--summary", "Kein LOG angegeben"},
        {"--summary --to kml2d gaps.csv", "--to und --summary schließen einander aus"},
        {"--summary=ja gaps.csv", "Option --summary nimmt keinen Wert"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = test::Convert(dir, c.args);
        // Status 2 marks wrong use, as opposed to 1 for a failed log.
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_TRUE(run.err.starts_with("volantrix-convert: " + std::string(c.reason) + "\n"))
            << run.err;
        // Each misuse also prints the summary's usage line after its reason.
        EXPECT_NE(run.err.find("volantrix-convert --summary [--climb-window W] LOG..."),
                  std::string::npos);
    }
    // No misuse wrote anything.
    EXPECT_EQ(dir.Listing(), "gaps.csv");
}

} // namespace
} // namespace vx
