// The IGC file: hand-made logs whose records are worked out by hand, in set time zones.

#include "logconv/Igc.h"
#include "fileio/Failure.h"
#include "logconv/Conversions.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

// A data line with the fields the IGC file reads; the others hold their index.
std::string Line(const std::string& logTime, const std::string& baro, const std::string& lon,
                 const std::string& lat, const std::string& gps, const std::string& speed) {
    // Builds a 17-field line: the time is field 2, the pressure field 4, longitude 10, latitude
    // 11, GPS height 12, speed 13.
    return "00;1;" + logTime + ";3;" + baro + ";5;6;7;8;9;" + lon + ";" + lat + ";" + gps + ";" +
           speed + ";14;15;16\r\n";
}

// The IGC text together with WriteIgc's count of fixes it left out.
struct Written {
    std::string text;
    std::uint64_t leftOut;
};

// Each call writes into a fresh temporary folder and reads the result back before that folder goes
// away; firmware 7 shows up in the HFRFW record.
Written Convert(const std::string& log, const LocalDateTime& base,
                const IgcHeaderTexts& header = {}) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", log);
    const std::uint64_t leftOut = WriteIgc(dir / "VXL00001.CSV", "VXL00001.IGC", base, {7, header});
    return {test::ReadFile(dir / "VXL00001.IGC"), leftOut};
}

// Splits at CR LF and keeps the records starting with `kind`; text after the last CR LF is
// dropped.
std::vector<std::string> Records(const std::string& text, char kind) {
    std::vector<std::string> records;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            break;
        if (text[at] == kind)
            records.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return records;
}

// Yields the first record with this start, or "(none)", so a missing record fails the comparison
// visibly.
std::string Record(const std::string& text, const std::string& start) {
    for (const std::string& record : Records(text, start[0])) {
        if (record.starts_with(start))
            return record;
    }
    return "(none)";
}

// What every IGC file must be: records of printable ASCII, at most 76 of them, each ended by
// CR LF, the header in its order before the fixes.
void ExpectWellFormed(const std::string& text) {
    // An ASSERT here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(text.ends_with("\r\n"));
    std::string kinds;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        const std::string record = text.substr(at, end - at);
        EXPECT_LE(record.size(), 76u) << record;
        for (const char c : record)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << record;
        // Runs of one kind collapse into one letter: records A, H, H, I, B, B give "AHIB", so the
        // kinds must come grouped and in this order.
        if (kinds.empty() || kinds.back() != record[0])
            kinds += record[0];
        at = end + 2;
    }
    // The L record, when there is one, must follow every fix.
    EXPECT_TRUE(kinds == "AHIB" || kinds == "AHIBL") << kinds;
}

// Noon in Central European winter time is 11:00 UTC, hence the fixes' "B110000".
const LocalDateTime kWinterNoon{2021, 1, 15, 12, 0, 0};

TEST(Igc, HandMadeFixes) {
    const struct {
        const char* label;
        const char* zone;
        LocalDateTime base;
        std::string log;
        std::vector<std::string> fixes;
        const char* date;
        const char* offset;
    } cases[] = {
        {"pressure altitude meets the GPS height at the first fix, then goes below zero",
         test::kCentralEurope,
         kWinterNoon,
         Line("0", "105", "8123456", "48123456", "200", "10") +
             Line("1", "-2504", "8123456", "48123456", "190", "11") +
             Line("2", "-15", "8123456", "48123456", "-3", "12"),
         {"B1100004812346N00812346EA0020000200010", "B1100014812346N00812346EA-006100190011",
          "B1100024812346N00812346EA00187-0003012"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+1.00"},
        {"south and west",
         test::kCentralEurope,
         kWinterNoon,
         Line("0", "0", "-12345678", "-33000001", "0", "0") +
             Line("1", "0", "-179599995", "-89599994", "0", "0"),
         {"B1100003300000S01234568WA0000000000000", "B1100018959999S18000000WA0000000000000"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+1.00"},
        {"minutes that round to 60.000 carry into the degrees",
         test::kCentralEurope,
         kWinterNoon,
         Line("0", "0", "8599995", "47599995", "0", "0") +
             Line("1", "0", "8599994", "47599994", "0", "0") +
             Line("2", "0", "179599996", "-0000004", "0", "0"),
         {"B1100004800000N00900000EA0000000000000", "B1100014759999N00859999EA0000000000000",
          "B1100020000000S18000000EA0000000000000"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+1.00"},
        {"across midnight UTC the times start again at 000000; the date is the first fix's",
         test::kCentralEurope,
         {2021, 3, 5, 0, 59, 58},
         Line("0", "0", "1", "1", "0", "0") + Line("1", "0", "1", "1", "0", "0") +
             Line("2", "0", "1", "1", "0", "0") + Line("3", "0", "1", "1", "0", "0"),
         {"B2359580000000N00000000EA0000000000000", "B2359590000000N00000000EA0000000000000",
          "B0000000000000N00000000EA0000000000000", "B0000010000000N00000000EA0000000000000"},
         "HFDTEDATE:040321,01",
         "HFTZNTIMEZONE:+1.00"},
        {"summer time: two hours before local time",
         test::kCentralEurope,
         {2021, 7, 15, 14, 0, 0},
         Line("30", "0", "1", "1", "0", "0"),
         {"B1200300000000N00000000EA0000000000000"},
         "HFDTEDATE:150721,01",
         "HFTZNTIMEZONE:+2.00"},
        {"winter time: one hour before local time; the first fix may come late",
         test::kCentralEurope,
         {2021, 1, 15, 14, 0, 0},
         Line("10", "0", "0", "1", "0", "0") + Line("30", "0", "1", "1", "0", "0"),
         {"B1300300000000N00000000EA0000000000000"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+1.00"},
        {"west of Greenwich, on the next day in UTC",
         "EST5EDT,M3.2.0,M11.1.0",
         {2021, 1, 15, 22, 0, 0},
         Line("0", "0", "1", "1", "0", "0"),
         {"B0300000000000N00000000EA0000000000000"},
         "HFDTEDATE:160121,01",
         "HFTZNTIMEZONE:-5.00"},
        {"UTC itself",
         "UTC0",
         kWinterNoon,
         Line("0", "0", "1", "1", "0", "0"),
         {"B1200000000000N00000000EA0000000000000"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+0.00"},
        {"a zone of half hours",
         "IST-5:30",
         {2021, 1, 15, 12, 0, 0},
         Line("0", "0", "1", "1", "0", "0"),
         {"B0630000000000N00000000EA0000000000000"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+5.50"},
        {"heights and speed beyond their fields take the nearest value they can hold",
         test::kCentralEurope,
         kWinterNoon,
         Line("0", "0", "1", "1", "123456", "1234") + Line("1", "0", "1", "1", "-20000", "-5") +
             Line("2", "-1000000", "1", "1", "0", "999"),
         {"B1100000000000N00000000EA9999999999999", "B1100010000000N00000000EA99999-9999000",
          "B1100020000000N00000000EA2345600000999"},
         "HFDTEDATE:150121,01",
         "HFTZNTIMEZONE:+1.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The zone applies to this case only and is restored before the next one.
        const test::ScopedTimeZone zone(c.zone);
        if (!zone.Applied())
            continue; // Windows takes the zone from the system's setting
        // A fix reads, as in the first case, B, 110000 UTC, 4812346N, 00812346E, A, pressure
        // altitude 00200, GPS altitude 00200 and speed 010; latitude 48123456 becomes 48 degrees
        // 12.346 minutes.
        const Written igc = Convert(c.log, c.base);
        ExpectWellFormed(igc.text);
        EXPECT_EQ(Records(igc.text, 'B'), c.fixes);
        EXPECT_EQ(Record(igc.text, "HFDTE"), c.date);
        EXPECT_EQ(Record(igc.text, "HFTZN"), c.offset);
        // When every time rises, nothing is left out and no L record is written.
        EXPECT_EQ(igc.leftOut, 0u);
        EXPECT_EQ(Records(igc.text, 'L'), std::vector<std::string>());
    }
}

TEST(Igc, LeavesOutFixesWhoseTimeDoesNotRiseAndSaysHowMany) {
    const test::ScopedTimeZone zone(test::kCentralEurope);
    if (!zone.Applied())
        GTEST_SKIP() << "the system's time zone is not Central European time";
    // Only the log time changes; every other field is a fixed valid value.
    const auto at = [](const char* logTime) { return Line(logTime, "0", "1", "1", "0", "0"); };
    // Times 15, a second 20 and 0 do not rise above the last kept fix, so three are left out and
    // 10, 20 and 21 remain.
    const Written igc =
        Convert(at("10") + at("20") + at("15") + at("20") + at("0") + at("21"), kWinterNoon);
    ExpectWellFormed(igc.text);
    EXPECT_EQ(Records(igc.text, 'B'),
              (std::vector<std::string>{"B1100100000000N00000000EA0000000000000",
                                        "B1100200000000N00000000EA0000000000000",
                                        "B1100210000000N00000000EA0000000000000"}));
    EXPECT_EQ(igc.leftOut, 3u);
    // The left-out count goes into the file as an L record.
    EXPECT_EQ(Records(igc.text, 'L'),
              std::vector<std::string>{"LXXX3 Punkte ohne steigende Zeit ausgelassen"});
    // A count of one takes the singular.
    EXPECT_EQ(LeftOutSamplesNote(1), "1 Punkt ohne steigende Zeit ausgelassen");
}

TEST(Igc, HeaderTextsBecomePrintableAsciiOfAtMost76Characters) {
    const test::ScopedTimeZone zone("UTC0");
    const std::string fifty(50, 'x');
    IgcHeaderTexts header;
    // German letters are spelled out in ASCII: ü becomes "ue", ß "ss", Ä "Ae".
    header.pilot = "J\xC3\xBCrgen Gr\xC3\xB6\xC3\x9Fmann \xC3\x84\xC3\x96\xC3\x9C\xC3\xA4";
    // Other non-ASCII characters, the tab, the lone 0xFF and the cut-off lead byte at the end each
    // become one '?', a three-byte character included.
    header.gliderType = "Zo\xC3\xAB \xE6\x9D\x8E\tA\xFF"
                        "B\xC3";
    // "HFGIDGLIDERID:" plus 61 characters is 75, room for one more, so the ü becomes "u", not
    // "ue".
    header.gliderId = fifty + "12345678901\xC3\xBC"; // the ü crosses the limit
    // "HFCIDCOMPETITIONID:" is 19 characters, so 57 of the 100 fit: 50 plus 7.
    header.competitionId = fifty + fifty;
    // CR and LF become '?' each, so the text cannot break the record.
    header.competitionClass = "Standard\r\nKlasse";
    const Written igc = Convert(Line("0", "0", "1", "1", "0", "0"), kWinterNoon, header);
    ExpectWellFormed(igc.text);
    EXPECT_EQ(Record(igc.text, "HFPLT"), "HFPLTPILOTINCHARGE:Juergen Groessmann AeOeUeae");
    EXPECT_EQ(Record(igc.text, "HFGTY"), "HFGTYGLIDERTYPE:Zo? ??A?B?");
    EXPECT_EQ(Record(igc.text, "HFGID"), "HFGIDGLIDERID:" + fifty + "12345678901u");
    EXPECT_EQ(Record(igc.text, "HFCID").size(), 76u);
    EXPECT_EQ(Record(igc.text, "HFCID"), "HFCIDCOMPETITIONID:" + fifty + fifty.substr(0, 7));
    EXPECT_EQ(Record(igc.text, "HFCCL"), "HFCCLCOMPETITIONCLASS:Standard??Klasse");
    EXPECT_EQ(Record(igc.text, "HFRFW"), "HFRFWFIRMWAREVERSION:7");
    EXPECT_EQ(Record(igc.text, "HFCM2"), "HFCM2CREW2:NIL");
    EXPECT_EQ(Record(igc.text, "I"), "I013638GSP");
    EXPECT_TRUE(igc.text.starts_with("AXXXVXLVolantrixTool V")) << igc.text;
}

TEST(Igc, ALogWithoutPositionGivesNoFileAndKeepsAnOlderOne) {
    test::TempDir dir;
    // Latitude 0 in the first line and longitude 0 in the second leave no line with a position.
    test::WriteFile(dir / "VXL00001.CSV", "Kopfzeile\r\n" +
                                              Line("0", "1", "0", "48123456", "1", "1") +
                                              Line("1", "1", "8123456", "0", "1", "1"));
    test::WriteFile(dir / "VXL00001.IGC", "older\r\n");
    EXPECT_EQ(
        test::FailureOf([&] { RunConversion(*FindConversion("igc"), dir / "VXL00001.CSV", 0); }),
        "Das Log enth\xC3\xA4lt keine Position.");
    // The failure leaves an older IGC file as it was.
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.IGC"), "older\r\n");
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.IGC");
}

// The messages show the read order: the time first, then the latitude, then the pressure, before
// the heights and speed.
TEST(Igc, StopsAtAFieldThatIsNoNumberOrNoCoordinate) {
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {Line("t", "b", "lon", "lat", "g", "v"), "'t' ist kein g\xC3\xBCltiger Integerwert"},
        {Line("1", "b", "lon", "lat", "g", "v"), "'lat' ist kein g\xC3\xBCltiger Integerwert"},
        {Line("1", "b", "1", "1", "g", "v"), "'b' ist kein g\xC3\xBCltiger Integerwert"},
        {Line("1", "1", "1", "1", "1", "2.5"), "'2.5' ist kein g\xC3\xBCltiger Integerwert"},
        {Line("1", "1", "1", "90000005", "1", "1"),
         "'90000005' ist keine g\xC3\xBCltige Koordinate"},
        {Line("1", "1", "-180599995", "1", "1", "1"),
         "'-180599995' ist keine g\xC3\xBCltige Koordinate"},
        // Without a position nothing of the line is read.
        {Line("t", "b", "0", "lat", "g", "v"), "Das Log enth\xC3\xA4lt keine Position."},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        // A valid first line puts the failure in the second line.
        test::WriteFile(dir / "VXL00001.CSV", Line("0", "1", "1", "1", "1", "1") + c.line);
        // The no-position case needs a log with no position at all, so its line replaces the whole
        // log.
        if (c.line.find(";0;lat;") != std::string::npos)
            test::WriteFile(dir / "VXL00001.CSV", c.line);
        EXPECT_EQ(test::FailureOf(
                      [&] { RunConversion(*FindConversion("igc"), dir / "VXL00001.CSV", 0); }),
                  c.message)
            << c.line;
        // A failed conversion leaves nothing but the log.
        EXPECT_EQ(dir.Listing(), "VXL00001.CSV") << c.line;
    }
}

TEST(Igc, CountsFromTheLogsModificationTimeAndNamesTheLeftOutInTheMessage) {
    const test::ScopedTimeZone zone(test::kCentralEurope);
    if (!zone.Applied())
        GTEST_SKIP() << "the system's time zone is not Central European time";
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", Line("4", "0", "1", "1", "0", "0") +
                                              Line("4", "0", "1", "1", "0", "0") +
                                              Line("5", "0", "1", "1", "0", "0"));
    // Counting from 14:00:10, log time 4 is 14:00:14 local, 12:00:14 UTC in summer time; the
    // repeated 4 is the one fix left out.
    test::SetModificationTime(dir / "VXL00001.CSV",
                              {2021, 7, 15, 14, 0, 11}); // odd: counts from 10
    ConversionOptions options;
    options.firmwareVersion = 408;
    options.igcHeader.pilot = "Eva";
    const ConversionResult result =
        RunConversion(*FindConversion("igc"), dir / "VXL00001.CSV", options);
    EXPECT_EQ(result.outputName, "VXL00001.IGC");
    EXPECT_FALSE(result.baseTime);
    EXPECT_EQ(result.samplesLeftOut, 1u);
    const std::string text = test::ReadFile(dir / "VXL00001.IGC");
    EXPECT_EQ(Records(text, 'B'),
              (std::vector<std::string>{"B1200140000000N00000000EA0000000000000",
                                        "B1200150000000N00000000EA0000000000000"}));
    EXPECT_EQ(Record(text, "HFPLT"), "HFPLTPILOTINCHARGE:Eva");
    EXPECT_EQ(Record(text, "HFRFW"), "HFRFWFIRMWAREVERSION:408");
    // The completion message joins its parts with CR.
    EXPECT_EQ(CompletionMessage(result, "15.07.2021 14:00:10"),
              "Fertig mit Konvertierung nach:\rVXL00001.IGC\r"
              "1 Punkt ohne steigende Zeit ausgelassen");
}

} // namespace
} // namespace vx
