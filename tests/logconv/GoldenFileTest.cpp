// Each conversion of one small hand-written log that holds the tricky lines, compared byte for
// byte with its expected output.

#include "logconv/Conversions.h"
#include "logconv/Gpx.h"
#include "logconv/Igc.h"
#include "logconv/Kml.h"
#include "logconv/Skyplotter.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vx {
namespace {

// The fixture folder comes from VX_FIXTURE_DIR, set when the tests are built.
const std::filesystem::path kLogs = std::filesystem::path(VX_FIXTURE_DIR) / "logs";

// The first difference as offsets and hex bytes, with some context, so a failure shows the byte.
std::string FirstDifference(const std::string& actual, const std::string& expected) {
    // `at` stops at the first unequal byte or at the end of the shorter string.
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Only strings of equal length with no unequal byte give "", the value the tests expect; a
    // prefix is a difference at the shorter one's end.
    if (at == actual.size() && at == expected.size())
        return "";
    auto hex = [at](const std::string& bytes) {
        std::string out;
        // Shows up to 8 bytes before and 16 from the difference on: at 20 it prints bytes 12 to
        // 35, the one at 20 marked with "[".
        const std::size_t from = at >= 8 ? at - 8 : 0;
        for (std::size_t i = from; i < bytes.size() && i < at + 16; ++i) {
            char byte[4];
            // The four bytes hold two hex digits, a space and the terminator.
            std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(bytes[i]));
            out += (i == at ? "[" : "") + std::string(byte);
        }
        return out;
    };
    return "first difference at byte " + std::to_string(at) + "\n  actual:   " + hex(actual) +
           "\n  expected: " + hex(expected);
}

struct GoldenCase {
    const char* label;
    const char* expectedFile;
    const char* outputName;
    std::function<std::string(const std::filesystem::path&)> convert;
    // Null leaves the time zone as it is.
    const char* timeZone = nullptr; // for outputs in UTC
};

// Lets GoogleTest name a case by its label rather than dump the struct's bytes.
void PrintTo(const GoldenCase& golden, std::ostream* out) {
    *out << golden.label;
}

class GoldenFile : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFile, MatchesByteForByte) {
    const GoldenCase& golden = GetParam();
    // Empty unless the case names a zone; once set, the zone holds until the test ends.
    std::optional<test::ScopedTimeZone> zone;
    if (golden.timeZone && !zone.emplace(golden.timeZone).Applied())
        GTEST_SKIP() << "the system's time zone is not " << golden.timeZone;
    test::TempDir dir;
    const std::filesystem::path log = dir / "VXL00042.CSV";
    std::filesystem::copy_file(kLogs / "tricky-lines.csv", log);
    // Each convert function returns the output's file name, which must be the expected one.
    EXPECT_EQ(golden.convert(log), golden.outputName);
    const std::string actual = test::ReadFile(dir / golden.outputName);
    const std::string expected = test::ReadFile(kLogs / golden.expectedFile);
    EXPECT_EQ(FirstDifference(actual, expected), "");
    // The conversion must leave its input log untouched.
    EXPECT_EQ(test::ReadFile(log), test::ReadFile(kLogs / "tricky-lines.csv"));
    const std::string name = golden.outputName;
    // The listing is sorted: "SKP00042.CSV" comes before the log, while "VXL00042.GPX" comes after
    // it because 'G' sorts after 'C'.
    EXPECT_EQ(dir.Listing(),
              name < "VXL00042.CSV" ? name + " VXL00042.CSV" : "VXL00042.CSV " + name);
}

// Two seconds before the year ends, so output times that count on from it cross into the next
// year.
const LocalDateTime kNewYearsEve{2010, 12, 31, 23, 59, 58};

INSTANTIATE_TEST_SUITE_P(
    TrickyLines, GoldenFile,
    testing::Values(
        GoldenCase{"Kml2D", "tricky-lines.kml2d", "VXL00042.kml",
                   [](const auto& log) { return ExportKml(log, false, false); }},
        GoldenCase{"KmlGps", "tricky-lines.kml3d-gps", "VXL00042.kml",
                   [](const auto& log) { return ExportKml(log, true, true); }},
        GoldenCase{"KmlGpsWithoutThreeD", "tricky-lines.kml3d-gps",
                   "VXL00042.kml", // not offered; as the GPS variant
                   [](const auto& log) { return ExportKml(log, false, true); }},
        GoldenCase{"KmlBaro", "tricky-lines.kml3d-baro", "VXL00042.kml",
                   [](const auto& log) { return ExportKml(log, true, false); }},
        GoldenCase{"Gpx", "tricky-lines.gpx", "VXL00042.GPX",
                   [](const auto& log) {
                       // The GPX export takes the base time from its caller and must report that
                       // same time back.
                       const GpxResult result = ExportGpx(log, kNewYearsEve);
                       EXPECT_EQ(result.baseTime, kNewYearsEve);
                       return result.outputName;
                   }},
        GoldenCase{"SkyplotterFirmware408", "tricky-lines.skyplotter", "SKP00042.CSV",
                   [](const auto& log) { return ExportSkyplotter(log, 408); }},
        GoldenCase{"SkyplotterFirmware1", "tricky-lines.skyplotter-fw1", "SKP00042.CSV",
                   [](const auto& log) { return ExportSkyplotter(log, 1); }},
        GoldenCase{"SkyplotterFirmware407", "tricky-lines.skyplotter-fw1", "SKP00042.CSV",
                   [](const auto& log) { return ExportSkyplotter(log, 407); }},
        GoldenCase{"IgcCentralEurope", "tricky-lines.igc", "VXL00042.IGC",
                   [](const auto& log) {
                       // Firmware 408 with default header texts; the tricky log must leave out
                       // exactly one fix.
                       EXPECT_EQ(WriteIgc(log, "VXL00042.IGC", kNewYearsEve, {408, {}}), 1u);
                       return std::string("VXL00042.IGC");
                   },
                   test::kCentralEurope}),
    [](const testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.label); });

// Every row of the conversion table, run as the menu and the batch converter run it, against the
// golden file named after its id. The log's modification time is New Year's Eve, Central
// European time (the IGC file's times are UTC).
TEST(GoldenFile, ExistsAndMatchesForEveryConversion) {
    // One zone for the whole loop, restored when the test ends.
    const test::ScopedTimeZone zone(test::kCentralEurope);
    for (const ConversionFormat& format : ConversionFormats()) {
        if (!zone.Applied() && std::string_view(format.id) == "igc")
            continue; // its UTC times hold in Central European time only
        test::TempDir dir;
        const std::filesystem::path log = dir / "VXL00042.CSV";
        std::filesystem::copy_file(kLogs / "tricky-lines.csv", log);
        // Conversions that count from the log's modification time see New Year's Eve.
        test::SetModificationTime(log, kNewYearsEve);
        const ConversionResult result = RunConversion(format, log, 408);
        // The golden file is named after the format's id: id "igc" gives tricky-lines.igc.
        const std::filesystem::path golden = kLogs / ("tricky-lines." + std::string(format.id));
        // A missing golden file ends the test at once, naming its path.
        ASSERT_TRUE(std::filesystem::exists(golden)) << golden;
        EXPECT_EQ(FirstDifference(test::ReadFile(result.outputPath), test::ReadFile(golden)), "")
            << format.id;
    }
}

} // namespace
} // namespace vx
