// Conversions that stop: the German message, no partial output, an older output untouched.

#include "fileio/Failure.h"
#include "logconv/Conversions.h"
#include "support/Conversion.h"
#include "support/Logs.h"
#include "support/SystemMessages.h"
#include "support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace vx {
namespace {

using test::ConversionFailureOf;
using test::kGoodLine;

// For every format, a missing log and a folder that bears a log's name both fail with their own
// message, and nothing is created beside them.
TEST(ConversionFailure, AMissingLogOrAFolderWritesNothing) {
    for (const ConversionFormat& format : ConversionFormats()) {
        const char* id = format.id;
        test::TempDir dir;
        EXPECT_EQ(ConversionFailureOf(id, dir / "VXL00001.CSV"), "Datei nicht gefunden") << id;
        std::filesystem::create_directory(dir / "VXL00002.CSV");
        EXPECT_EQ(ConversionFailureOf(id, dir / "VXL00002.CSV"), test::kFolderAsFileMessage) << id;
        EXPECT_EQ(dir.Listing(), "VXL00002.CSV") << id;
    }
}

#ifndef _WIN32
TEST(ConversionFailure, AnOutputThatCannotBeWrittenLeavesTheOlderOne) {
    std::string bigLog; // rising times, so that every format writes a fix for every line
    // 20000 lines make every output much larger than the 256 KiB file-size limit below, so writing
    // fails with EFBIG.
    for (int i = 1; i <= 20000; ++i)
        bigLog +=
            "00;12;" + std::to_string(i) + ";3;1234;5;6;7;8;9;8123456;48123456;345;54;14;15;16\r\n";
    for (const ConversionFormat& format : ConversionFormats()) {
        const char* id = format.id;
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", bigLog);
        const std::string older = "older output\r\n";
        // Each format's possible output name gets an older file, so whichever one the format
        // writes must keep its old bytes.
        for (const char* name : {"VXL00001.kml", "VXL00001.GPX", "SKP00001.CSV", "VXL00001.IGC"})
            test::WriteFile(dir / name, older);
        const std::string message = test::RunWithFileSizeLimit(
            256 * 1024, [&] { return ConversionFailureOf(id, dir / "VXL00001.CSV"); });
        EXPECT_EQ(message, "E/A-Fehler " + std::to_string(EFBIG)) << id;
        for (const char* name : {"VXL00001.kml", "VXL00001.GPX", "SKP00001.CSV", "VXL00001.IGC"})
            EXPECT_EQ(test::ReadFile(dir / name), older) << id << " " << name;
        // Exactly the five starting files remain, so no partial or temporary file was left.
        EXPECT_EQ(dir.Listing(), "SKP00001.CSV VXL00001.CSV VXL00001.GPX VXL00001.IGC VXL00001.kml")
            << id;
    }
}
#else
TEST(ConversionFailure, AnOutputThatCannotBeWrittenLeavesTheOlderOne) {
    GTEST_SKIP() << "needs a file-size limit (fork and setrlimit), which Windows lacks";
}
#endif

TEST(ConversionFailure, NeverWritesOverTheLogItself) {
    // Outputs are refused when their name equals the log's name without regard to case. For
    // example, "VXL00001.KML" and the output "VXL00001.kml" count as the same file.
    const struct {
        const char* id;
        const char* log;
        const char* output;
    } cases[] = {
        {"skyplotter", "SKP00001.CSV", "SKP00001.CSV"},
        {"skyplotter", "skp00001.csv", "SKP00001.csv"},
        {"skyplotter", "SKP", "SKP"},
        {"kml2d", "vxl00001.kml", "vxl00001.kml"},
        {"kml3d-gps", "VXL00001.KML", "VXL00001.kml"},
        {"gpx", "track.gpx", "track.GPX"},
        {"gpx", "track.GPX", "track.GPX"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / c.log, kGoodLine);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / c.log),
                  "'" + std::string(c.output) +
                      "' ist die Log-Datei selbst und wird nicht überschrieben")
            << c.id << " " << c.log;
        EXPECT_EQ(test::ReadFile(dir / c.log), kGoodLine);
        EXPECT_EQ(dir.Listing(), c.log);
    }
}

// A hard link gives the log a second name. The conversion is refused all the same, so the check
// compares files and not only names.
TEST(ConversionFailure, NeverWritesOverTheLogThroughAnotherLink) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    std::filesystem::create_hard_link(dir / "VXL00001.CSV", dir / "VXL00001.kml");
    EXPECT_EQ(ConversionFailureOf("kml2d", dir / "VXL00001.CSV"),
              "'VXL00001.kml' ist die Log-Datei selbst und wird nicht überschrieben");
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.CSV"), kGoodLine);
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.kml");
}

TEST(ConversionFailure, ABadNumberMidwayLeavesNoPartialFileAndTheOlderOutput) {
    // Two good lines come first, so the failure happens after output has already begun.
    const std::string log = kGoodLine + kGoodLine +
                            "00;12;abc;3;12x;5;6;7;8;9;8123456;48123456;3.5;54;14;15;16\r\n" +
                            kGoodLine;
    const struct {
        const char* id;
        const char* output;
        const char* message;
    } cases[] = {
        {"kml2d", "VXL00001.kml", "'12x' ist kein gültiger Integerwert"},
        {"kml3d-baro", "VXL00001.kml", "'12x' ist kein gültiger Integerwert"},
        {"kml3d-gps", "VXL00001.kml", "'3.5' ist kein gültiger Integerwert"},
        {"gpx", "VXL00001.GPX", "'abc' ist kein gültiger Integerwert"},
        {"skyplotter", "SKP00001.CSV", "'3.5x' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        std::string thisLog = log;
        // Skyplotter reads that field as a floating-point value, where "3.5" is valid, so "3.5x"
        // is needed to make it fail.
        if (std::string(c.id) == "skyplotter")
            thisLog.replace(thisLog.find(";3.5;"), 5, ";3.5x;");
        test::WriteFile(dir / "VXL00001.CSV", thisLog);
        // An older output of 70000 bytes must survive unchanged, byte for byte.
        const std::string older(70000, '#');
        test::WriteFile(dir / c.output, older);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "VXL00001.CSV"), c.message) << c.id;
        EXPECT_EQ(test::ReadFile(dir / c.output), older) << c.id;
        EXPECT_EQ(test::ReadFile(dir / "VXL00001.CSV"), thisLog);
        const std::string output = c.output;
        // The listing is sorted. For example, "SKP00001.CSV" sorts before "VXL00001.CSV", and
        // "VXL00001.GPX" sorts after it.
        EXPECT_EQ(dir.Listing(),
                  output < "VXL00001.CSV" ? output + " VXL00001.CSV" : "VXL00001.CSV " + output)
            << c.id;
    }
}

TEST(ConversionFailure, ReportsTheFirstFieldInConversionOrder) {
    // Every interpreted field is bad; each conversion names the one it converts first.
    const std::string line = "00;12;t;3;b;5;6;7;8;9;lon;lat;g;v;14;15;16\r\n";
    const struct {
        const char* id;
        const char* message;
    } cases[] = {
        {"kml2d", "'b' ist kein gültiger Integerwert"},
        {"kml3d-gps", "'g' ist kein gültiger Integerwert"},
        {"gpx", "'t' ist kein gültiger Integerwert"},
        {"skyplotter", "'g' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", line);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "VXL00001.CSV"), c.message) << c.id;
    }
    // Each line clears one bad field at a time, which shows each format's order. kml2d reads lat
    // before lon, and gpx reads lon, lat, g, b, then v.
    const struct {
        const char* id;
        std::string line;
        const char* message;
    } later[] = {
        {"kml2d", "0;1;2;3;4;5;6;7;8;9;lon;lat;12;13;14;15;16",
         "'lat' ist kein gültiger Integerwert"},
        {"kml2d", "0;1;2;3;4;5;6;7;8;9;lon;4;12;13;14;15;16",
         "'lon' ist kein gültiger Integerwert"},
        {"gpx", "0;1;2;3;b;5;6;7;8;9;lon;lat;g;v;14;15;16", "'lon' ist kein gültiger Integerwert"},
        {"gpx", "0;1;2;3;b;5;6;7;8;9;1;lat;g;v;14;15;16", "'lat' ist kein gültiger Integerwert"},
        {"gpx", "0;1;2;3;b;5;6;7;8;9;1;1;g;v;14;15;16", "'g' ist kein gültiger Integerwert"},
        {"gpx", "0;1;2;3;b;5;6;7;8;9;1;1;1;v;14;15;16", "'b' ist kein gültiger Integerwert"},
        {"gpx", "0;1;2;3;4;5;6;7;8;9;1;1;1;v;14;15;16", "'v' ist kein gültiger Integerwert"},
        // The time is read before the skip test, the S11 number too.
        {"gpx", "0;1;abc;3;4;5;6;7;8;9;0;0;1;1;14;15;16", "'abc' ist kein gültiger Integerwert"},
        {"skyplotter", "00;1;2;3;4;5;6;7;8;9;0;0;;13;14;15;16",
         "'' ist kein gültiger Gleitkommawert"},
        {"skyplotter", "00;1;2;3;4;5;6;7;8;9;0;0;abc;13;14;15;16",
         "'abc' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& c : later) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", c.line);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "VXL00001.CSV"), c.message)
            << c.id << " " << c.line;
    }
}

// The longitude field is 0 in this line, so it has no position.
TEST(ConversionFailure, PassesOverBadFieldsOfLinesWithoutPosition) {
    // KML tests the position before it converts anything; GPX skips after reading the time.
    for (const char* id : {"kml2d", "kml3d-gps", "gpx"}) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", "0;1;2;3;b;5;6;7;8;9;0;lat;g;v;14;15;16\r\n");
        // An empty message means the conversion finished without a failure, even though other
        // fields of the line are bad.
        EXPECT_EQ(ConversionFailureOf(id, dir / "VXL00001.CSV"), "") << id;
    }
}

} // namespace
} // namespace vx
