/*
 * Tests the three exporters on small logs written to temporary folders: ExportKml, ExportGpx and
 * ExportSkyplotter each read a semicolon-separated log and write their output beside it, returning
 * its name. Helpers build data lines field by field, run an exporter and cut the output down to
 * the part between its fixed opening and closing, so each test compares only the converted points.
 * The cases pin how positions, heights and times are derived from fields, which lines are skipped
 * and how outputs are named. IntegerPartOfDecimal is tested last, and its results also show in the
 * Skyplotter height cases.
 */
#include "fileio/Failure.h"
#include "fileio/PathText.h"
#include "logconv/Gpx.h"
#include "logconv/Kml.h"
#include "logconv/Skyplotter.h"
#include "support/Failure.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#ifdef __linux__
#include <sys/mount.h>
#endif
#include <sys/stat.h>

namespace vx {
namespace {

// The fixed ends of each output; the helpers below check them and cut them off.
const std::string kKmlClosing =
    "</coordinates>\r\n</LineString></Placemark>\r\n</Document></kml>\r\n";
const std::string kGpxClosing = "</trkseg>\r\n</trk>\r\n</gpx>\r\n";
// Every Skyplotter output starts with these two lines, even when no data line follows.
const std::string kSkyplotterOpening = "2;126;71;49;0;0;0;10;\r\n0;0;0;\r\n";

// A data line with the given fields 2, 4, 10, 11, 12 and 13 and the field number k elsewhere.
std::string DataLine(const char* logTime, const char* baro, const char* lon, const char* lat,
                     const char* gps, const char* speed) {
    return std::string("00;1;") + logTime + ";3;" + baro + ";5;6;7;8;9;" + lon + ";" + lat + ";" +
           gps + ";" + speed + ";14;15;16";
}

// Cuts away the opening up to openingEnd and closingSize bytes from the end, leaving the converted
// points.
std::string Body(const std::string& output, std::size_t openingEnd, std::size_t closingSize) {
    return output.substr(openingEnd, output.size() - openingEnd - closingSize);
}

// The coordinate lines of the KML written for `log`.
std::string KmlPoints(const std::string& log, bool threeD, bool useGps) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", log);
    const std::string kml = test::ReadFile(dir / ExportKml(dir / "VXL00001.CSV", threeD, useGps));
    // 15 is the length of the opening tag and its CR LF, so the body starts on the first
    // coordinate line.
    const std::size_t opening = kml.find("<coordinates>\r\n") + 15;
    EXPECT_TRUE(kml.ends_with(kKmlClosing));
    return Body(kml, opening, kKmlClosing.size());
}

TEST(ExportKml, WritesOneCoordinateLinePerPosition) {
    const std::string line = DataLine("1", "4567", "8123456", "48123456", "0345", "5");
    // Heights come from field 4 in tenths, 4567 giving 456.7, for 2D and for the barometric 3D
    // variant; the GPS variant writes field 12, "0345", as 345.
    EXPECT_EQ(KmlPoints(line, false, false), "8.20576000213623,48.2057600021362,456.7\r\n");
    EXPECT_EQ(KmlPoints(line, true, false), "8.20576000213623,48.2057600021362,456.7\r\n");
    EXPECT_EQ(KmlPoints(line, true, true), "8.20576000213623,48.2057600021362,345\r\n");
    // A bare LF also ends a line; baro -5 gives -0.5, and lon 1 gives 1/600000 degrees.
    EXPECT_EQ(KmlPoints(DataLine("1", "120", "1", "2", "3", "4") + "\n" +
                            DataLine("1", "-5", "-1", "-2", "-3", "4"),
                        false, false),
              "1.66666666245874E-6,3.33333332491748E-6,12\r\n"
              "-1.66666666245874E-6,-3.33333332491748E-6,-0.5\r\n");
}

TEST(ExportKml, WritesOnlyOpeningAndClosingWithoutPositions) {
    // The header line has too few fields, and a position with longitude or latitude 0 gives no
    // point.
    const std::string log = "Kopfzeile\r\n" + DataLine("1", "1", "0", "48123456", "1", "1") +
                            "\r\n" + DataLine("1", "1", "8123456", "0", "1", "1") + "\r\n";
    EXPECT_EQ(KmlPoints(log, false, false), "");
    // An empty log still gets the opening and closing, which KmlPoints checks.
    EXPECT_EQ(KmlPoints("", true, true), "");
}

TEST(ExportKml, ReadsOnlyTheHeightItsVariantNeeds) {
    const std::string badBaro = DataLine("1", "x", "8123456", "48123456", "345", "1");
    // The unreadable barometric field does not stop the GPS variant, nor the unreadable GPS field
    // the barometric one.
    EXPECT_EQ(KmlPoints(badBaro, true, true), "8.20576000213623,48.2057600021362,345\r\n");
    const std::string badGps = DataLine("1", "1234", "8123456", "48123456", "y", "1");
    EXPECT_EQ(KmlPoints(badGps, true, false), "8.20576000213623,48.2057600021362,123.4\r\n");
}

TEST(ExportKml, SkipsADataLineWithTooFewFields) {
    // The quoted field swallows five separators: 16 semicolons but only fields 0 to 11.
    const std::string swallowed = "00;1;2;3;4;\"5;6;7;8;9;10\";11;12;13;14;15;16";
    // Traced: fields 10 and 11 are now "15" and "16", giving 15/600000 and 16/600000 degrees, and
    // field 4, "4", gives the height 0.4.
    EXPECT_EQ(KmlPoints(swallowed, false, false),
              "2.49999993684469E-5,2.66666665993398E-5,0.4\r\n");
    EXPECT_EQ(KmlPoints(swallowed, true, true), ""); // no field 12 for the GPS height
}

// Only the last extension is replaced, a name without one gets .kml appended, and a name that is
// only ".csv" becomes ".kml"; the return value is the bare name.
TEST(ExportKml, NamesTheOutputAfterTheLog) {
    const struct {
        const char* log;
        const char* output;
    } cases[] = {{"VXL00001.CSV", "VXL00001.kml"},
                 {"track", "track.kml"},
                 {"flug.vom.sonntag.csv", "flug.vom.sonntag.kml"},
                 {".csv", ".kml"}};
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / c.log, "");
        EXPECT_EQ(ExportKml(dir / c.log, false, false), c.output);
        EXPECT_TRUE(std::filesystem::exists(dir / c.output)) << c.output;
    }
}

// The older output is 100000 bytes, longer than the new one, so the ending check shows no tail of
// the older bytes is left.
TEST(ExportKml, ReplacesAnExistingOutputBesideALogInAnyFolder) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "karte" / "flug 2");
    const auto log = dir / "karte" / "flug 2" / "VXL00001.CSV";
    test::WriteFile(log, DataLine("1", "10", "8123456", "48123456", "1", "1"));
    test::WriteFile(log.parent_path() / "VXL00001.kml", std::string(100000, 'o'));
    EXPECT_EQ(ExportKml(log, false, false), "VXL00001.kml");
    const std::string kml = test::ReadFile(log.parent_path() / "VXL00001.kml");
    EXPECT_TRUE(kml.starts_with("<?xml"));
    EXPECT_TRUE(kml.ends_with("8.20576000213623,48.2057600021362,1\r\n" + kKmlClosing));
}

std::string GpxPoints(const std::string& log, const LocalDateTime& base) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", log);
    const GpxResult result = ExportGpx(dir / "VXL00001.CSV", base);
    EXPECT_EQ(result.outputName, "VXL00001.GPX");
    const std::string gpx = test::ReadFile(dir / "VXL00001.GPX");
    // 10 is the length of "<trkseg>" and its CR LF.
    const std::size_t opening = gpx.find("<trkseg>\r\n") + 10;
    EXPECT_TRUE(gpx.ends_with(kGpxClosing));
    return Body(gpx, opening, kGpxClosing.size());
}

// Base 14:22:10 plus log time 125 s gives 14:24:15; ele is the GPS height, h the barometric one in
// tenths, and v comes from field 13.
TEST(ExportGpx, WritesFiveLinesPerPoint) {
    EXPECT_EQ(GpxPoints(DataLine("125", "1234", "8123456", "48123456", "345", "54"),
                        {2010, 6, 12, 14, 22, 10}),
              "<trkpt lat=\"48.2057600021362\" lon=\"8.20576000213623\">\r\n"
              "<ele>345</ele>\r\n"
              "<time>2010-06-12T14:24:15Z</time>\r\n"
              "<name>tp:125s   v=54km/h   h=123.4m</name>\r\n"
              "</trkpt>\r\n");
}

// The line with time 0 is dropped; -10 s from the base at 00:00:05 reaches back into the previous
// day and year, and speed "007" is written as 7.
TEST(ExportGpx, SkipsTimeZeroAndWritesTimesBeforeTheBase) {
    const std::string log = DataLine("0", "1", "8123456", "48123456", "1", "1") + "\n" +
                            DataLine("-10", "-15", "8123456", "48123456", "-1", "007");
    EXPECT_EQ(GpxPoints(log, {2010, 1, 1, 0, 0, 5}),
              "<trkpt lat=\"48.2057600021362\" lon=\"8.20576000213623\">\r\n"
              "<ele>-1</ele>\r\n"
              "<time>2009-12-31T23:59:55Z</time>\r\n"
              "<name>tp:-10s   v=7km/h   h=-1.5m</name>\r\n"
              "</trkpt>\r\n");
}

// GPX writes 50/600000 degrees in plain decimals where KML uses an exponent; 23:59:58 plus 2 s
// rolls over into the next day.
TEST(ExportGpx, WritesCoordinatesNearZeroWithoutExponent) {
    const std::string points =
        GpxPoints(DataLine("2", "0", "-50", "50", "0", "0"), {2010, 6, 12, 23, 59, 58});
    EXPECT_TRUE(points.starts_with(
        "<trkpt lat=\"0.0000833333312281563\" lon=\"-0.0000833333312281563\">\r\n"
        "<ele>0</ele>\r\n<time>2010-06-13T00:00:00Z</time>\r\n"))
        << points;
}

TEST(ExportGpx, HoldsOnlyHeaderAndClosingWithoutPoints) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", "kein;Datensatz\r\n");
    // The line has too few fields for a point, so the file ends right after the track header.
    ExportGpx(dir / "VXL00001.CSV", {2010, 6, 12, 0, 0, 0});
    const std::string gpx = test::ReadFile(dir / "VXL00001.GPX");
    EXPECT_EQ(gpx.substr(gpx.find("\r\n<trk>")),
              "\r\n<trk>\r\n<name>Track</name>\r\n<number>1</number>\r\n<trkseg>\r\n" +
                  kGpxClosing);
}

TEST(ExportGpx, CountsFromTheLogsModificationTimeToTwoSeconds) {
    test::TempDir dir;
    const auto log = dir / "VXL00001.CSV";
    test::WriteFile(log, DataLine("5", "0", "8123456", "48123456", "0", "0"));
    // An odd second counts as the even one below.
    test::SetModificationTime(log, {2010, 6, 12, 14, 22, 11});
    // Without a base time ExportGpx takes it from the log's modification time and returns it in
    // baseTime.
    const GpxResult result = ExportGpx(log);
    EXPECT_EQ(result.baseTime, (LocalDateTime{2010, 6, 12, 14, 22, 10}));
    EXPECT_NE(test::ReadFile(dir / "VXL00001.GPX").find("<time>2010-06-12T14:22:15Z</time>"),
              std::string::npos);
}

#ifdef __linux__
TEST(ExportGpx, FailsWhereTheSystemGivesNoLocalTimeForTheLog) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "card");
    if (::mount("vxcard", (dir / "card").c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    const auto log = dir / "card" / "VXL00001.CSV";
    test::WriteFile(log, DataLine("5", "0", "8123456", "48123456", "0", "0"));
    // About the year 2147484000: the system counts it from 1900, but not from year 0.
    for (const time_t modified : {time_t{67767987341572560}, time_t{9223372036854775807}}) {
        // UTIME_OMIT leaves the access time as it is, so only the modification time is set.
        const timespec times[2] = {{0, UTIME_OMIT}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
        try {
            ExportGpx(log);
            ADD_FAILURE() << "converted a log of time " << modified;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Message(), "E/A-Fehler " + std::to_string(EOVERFLOW));
        }
        // The failure comes before any output file is created.
        EXPECT_FALSE(std::filesystem::exists(dir / "card" / "VXL00001.GPX"));
    }
    ::umount2((dir / "card").c_str(), MNT_DETACH);
}
#else
TEST(ExportGpx, FailsWhereTheSystemGivesNoLocalTimeForTheLog) {
    GTEST_SKIP() << "mounts a tmpfs, which only Linux offers";
}
#endif

// Returns the line written after the fixed opening, or nullopt when the exporter skipped the log
// line and the output is only the opening.
std::optional<std::string> SkyplotterLine(const std::string& logLine, std::int32_t firmware) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", logLine + "\r\n");
    EXPECT_EQ(ExportSkyplotter(dir / "VXL00001.CSV", firmware), "SKP00001.CSV");
    const std::string out = test::ReadFile(dir / "SKP00001.CSV");
    EXPECT_TRUE(out.starts_with(kSkyplotterOpening));
    if (out.size() == kSkyplotterOpening.size())
        return std::nullopt;
    return out.substr(kSkyplotterOpening.size());
}

// s9, s10 and s11 land in fields 10, 11 and 12, counting from 0: longitude, latitude and height.
std::string WithSkyplotterFields(const char* s9, const char* s10, const char* s11) {
    return std::string("00;1;2;3;4;5;6;7;8;9;") + s9 + ";" + s10 + ";" + s11 + ";13;14;15;16";
}

// With each field n holding the text n, the first case shows the order: fields 4, 3, 5, 6, 15, 13,
// then 9, 7, 8, 14, and last latitude, longitude and height, with 0 in three places.
TEST(ExportSkyplotter, RearrangesAndEditsEachDataLine) {
    const struct {
        std::string line;
        std::optional<std::string> written;
    } cases[] = {
        {"00;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", "0;4;3;5;6;15;13;0;9;7;8;14;0;1;1;12;\r\n"},
        {WithSkyplotterFields("008123456", "48123456", "345"),
         "0;4;3;5;6;15;13;0;9;7;8;14;0;4812345;0812345;345;\r\n"},
        {WithSkyplotterFields("-0812345", "-4812345", "0345"),
         "0;4;3;5;6;15;13;0;9;7;8;14;0;-481234;-0812345;345;\r\n"},
        {WithSkyplotterFields("1", "05", "-12.7"), "0;4;3;5;6;15;13;0;9;7;8;14;0;;;-12;\r\n"},
        {WithSkyplotterFields("1", "1", "-0,5"), "0;4;3;5;6;15;13;0;9;7;8;14;0;;;0;\r\n"},
        {WithSkyplotterFields("1", "1", "+7."), "0;4;3;5;6;15;13;0;9;7;8;14;0;;;7;\r\n"},
        {WithSkyplotterFields("1", "1", "12345678901234567"),
         "0;4;3;5;6;15;13;0;9;7;8;14;0;;;1.23456789012346E16;\r\n"},
        {WithSkyplotterFields("0", "48123456", "1"), std::nullopt},
        {WithSkyplotterFields("8123456", "0", "1"), std::nullopt},
        {WithSkyplotterFields("003", "48123456", "1"), std::nullopt}, // "003" edits to "0"
        {WithSkyplotterFields("8123456", "001", "1"), std::nullopt},
        {"0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", "0;4;3;5;6;15;13;0;9;7;8;14;0;1;1;12;\r\n"},
        // Three removed characters that are not a field and its ';' shift every field.
        {"000;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16", "0;3;2;4;5;14;12;0;8;6;7;13;0;1;;11;\r\n"},
        {"00;1;2;3;4;5;6;7;8;9;10;11;12;13;14;\"15\";\"a;b\"", // too few fields: skipped
         std::nullopt},
    };
    // A nullopt case is a line the exporter skipped: a zero coordinate, also one that is zero only
    // after editing as with "003", or too few fields.
    for (const auto& c : cases)
        EXPECT_EQ(SkyplotterLine(c.line, 408), c.written) << c.line;
}

TEST(ExportSkyplotter, WritesZeroForTheFieldsOldFirmwareDoesNotLog) {
    // Firmware 407 writes 0 for fields 15, 13 and 14 and for the height, so the unreadable height
    // "abc" does not matter.
    EXPECT_EQ(SkyplotterLine(WithSkyplotterFields("8123456", "48123456", "abc"), 407),
              "0;4;3;5;6;0;0;0;9;7;8;0;0;4812345;812345;0;\r\n");
    // A quoted field swallows four separators: enough fields for old firmware only.
    const std::string swallowed = "00;1;2;3;4;5;6;7;8;9;10;11;\"12;13;14;15;16\"";
    // The same line is skipped at firmware 408, which needs more fields than firmware 0.
    EXPECT_EQ(SkyplotterLine(swallowed, 0), "0;4;3;5;6;0;0;0;9;7;8;0;0;1;1;0;\r\n");
    EXPECT_EQ(SkyplotterLine(swallowed, 408), std::nullopt);
}

// SKP replaces the first three characters, and names of three or fewer become just SKP.
TEST(ExportSkyplotter, NamesTheOutputWithSkpForTheFirstThreeCharacters) {
    const struct {
        const char* log;
        const char* output;
    } cases[] = {
        {"VXL00001.CSV", "SKP00001.CSV"},
        {"ab", "SKP"},
        {"abc", "SKP"},
        {"abcd", "SKPd"},
        // Characters, not bytes, where the name is UTF-8; bytes where it is not.
        {"\xC3\x84\xC3\x96.CSV", "SKPCSV"},
        {"\xC3\x84\xC3\x96\xC3\x9C"
         "1.CSV",
         "SKP1.CSV"},
        {"\xF0\x9F\x9B\xA9\xE2\x82\xACx2.CSV", "SKP2.CSV"},
        {"\xC3\x84\xC3\x96", "SKP"},
        {"\xC4\xD6\xDC"
         "1.CSV",
         "SKP1.CSV"},
        {"\xC3\x84"
         "b\xFF"
         "4.CSV",
         "SKP\xFF"
         "4.CSV"},
    };
    for (const auto& c : cases) {
        std::filesystem::path log;
        try {
            log = PathFromUtf8(c.log);
        } catch (const std::filesystem::filesystem_error&) {
            continue; // Windows names are UTF-16: a name that is no UTF-8 cannot exist there
        }
        test::TempDir dir;
        test::WriteFile(dir.path() / log, "kopf\r\n");
        EXPECT_EQ(ExportSkyplotter(dir.path() / log, 408), c.output);
        // The output holds the opening alone, as the header line "kopf" gives no data line.
        EXPECT_EQ(test::ReadFile(dir.path() / PathFromUtf8(c.output)), kSkyplotterOpening);
    }
}

TEST(IntegerPartOfDecimal, CutsTowardZeroAndRejectsOtherTexts) {
    // A comma counts as the decimal point too, -0.5 gives "0" without a sign, and leading zeros
    // and a plus sign are dropped.
    EXPECT_EQ(IntegerPartOfDecimal("345"), "345");
    // Up to 15 digits the text stays; from 16 on it is a rounded number text.
    EXPECT_EQ(IntegerPartOfDecimal("123456789012345"), "123456789012345");
    EXPECT_EQ(IntegerPartOfDecimal("-123456789012345.9"), "-123456789012345");
    EXPECT_EQ(IntegerPartOfDecimal("1234567890123456"), "1.23456789012346E15");
    EXPECT_EQ(IntegerPartOfDecimal("-9999999999999999"), "-1E16");
    EXPECT_EQ(IntegerPartOfDecimal("0345"), "345");
    EXPECT_EQ(IntegerPartOfDecimal("-12.7"), "-12");
    EXPECT_EQ(IntegerPartOfDecimal("-12,7"), "-12");
    EXPECT_EQ(IntegerPartOfDecimal("-0.5"), "0");
    EXPECT_EQ(IntegerPartOfDecimal("+3"), "3");
    EXPECT_EQ(IntegerPartOfDecimal("000"), "0");
    // Texts with a space, an exponent, no digit before the decimal point, a second separator or a
    // doubled sign all fail with this message naming the text.
    for (const char* bad : {"", "abc", "-", ".5", "1.2.3", "1e3", " 1", "1 ", "1,5,", "--1"}) {
        EXPECT_FAILURE(IntegerPartOfDecimal(bad),
                       "'" + std::string(bad) + "' ist kein gültiger Gleitkommawert");
    }
}

} // namespace
} // namespace vx
