// `volantrix-convert --to igc` run as a user runs it, and its files read back by a real IGC
// reader: GPSBabel's IGC input, which gives each fix's position, height and UTC time.

#include "ProgramRun.h"
#include "logconv/LocalDateTime.h"
#include "support/TimeZone.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::Convert;
using test::ProgramRun;

// The examples folder sits two levels above the fixture folder.
const std::filesystem::path kExamples =
    std::filesystem::path(VX_FIXTURE_DIR) / ".." / ".." / "examples";

// Put before the command so the converter computes local times in Central European time.
const std::string kZone = std::string("TZ='") + test::kCentralEurope + "' ";

// A sample as the log gives it.
struct Sample {
    // The fields are taken from columns 2, 4, 10, 11 and 12 of a data line, in that order.
    std::int64_t logTime, baro, lon, lat, gps;
};

// A separator at the very end yields no empty last field, because getline stops at the end of the
// input.
std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, separator);)
        fields.push_back(field);
    return fields;
}

// The samples with a position of a log of plain data lines.
std::vector<Sample> SamplesOf(const std::string& log) {
    std::vector<Sample> samples;
    std::stringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = Split(line, ';');
        // Only lines of exactly 17 fields count: a header of 16 names is skipped, and so is any
        // sample with longitude or latitude 0. Note that std::stoll throws on a non-numeric field
        // in a 17-field line.
        if (f.size() != 17 || f[10] == "0" || f[11] == "0")
            continue;
        samples.push_back({std::stoll(f[2]), std::stoll(f[4]), std::stoll(f[10]), std::stoll(f[11]),
                           std::stoll(f[12])});
    }
    return samples;
}

// Reads degrees and minutes scaled by 10,000. Example: 48123456 → 48 + 123456 / 10000 / 60 = 48 +
// 12.3456 / 60 ≈ 48.20576. The magnitude is computed from the absolute value and the sign applied
// last, so the minutes are never taken from a negative remainder.
double Degrees(std::int64_t ddmm) {
    const double magnitude = static_cast<double>(std::llabs(ddmm) / 1000000) +
                             static_cast<double>(std::llabs(ddmm) % 1000000) / 10000.0 / 60.0;
    return ddmm < 0 ? -magnitude : magnitude;
}

// GPSBabel's reading of an IGC file: one line per fix, "lat,lon,alt,date,time", the track of
// pressure altitudes first, then the track of GNSS altitudes.
std::vector<std::vector<std::string>> ReadBack(const std::filesystem::path& igc) {
    // -t reads tracks; unicsv with utc=0 prints times in UTC. Error output is merged into the text
    // so a failing gpsbabel shows its message in the check below.
    const std::string command =
        "gpsbabel -t -i igc -f '" + igc.string() + "' -o unicsv,utc=0 -F - 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    // A pipe that could not be opened counts as status -1 and fails the check.
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0) << text;
    std::vector<std::vector<std::string>> fixes;
    std::stringstream in(text);
    std::string line;
    const auto nextLine = [&] {
        if (!std::getline(in, line))
            return false;
        if (!line.empty() && line.back() == '\r') // unicsv ends its lines with CR LF
            line.pop_back();
        return true;
    };
    // The first line is unicsv's header; its column names are checked here.
    nextLine();
    EXPECT_EQ(line, "No,Latitude,Longitude,Altitude,Date,Time");
    while (nextLine()) {
        std::vector<std::string> f = Split(line, ',');
        // Drops the running number, leaving the five fields lat, lon, alt, date and time.
        f.erase(f.begin());
        fixes.push_back(f);
    }
    return fixes;
}

// Every fix in place: the count, each position to the thousandth of a minute, the UTC date and
// time, the pressure altitude (meeting the GPS height at the first fix) and the GNSS altitude.
void ExpectEveryFixInPlace(const std::filesystem::path& igc, const std::vector<Sample>& samples,
                           std::int64_t utcOfFirstLogTimeZero) {
    const auto fixes = ReadBack(igc);
    // Each sample appears twice, once in the pressure track and once in the GNSS track.
    ASSERT_EQ(fixes.size(), 2 * samples.size());
    // Decimetres to metres, rounding halves away from zero, because integer division truncates
    // toward zero: 2045 → 205, -2045 → -205.
    const auto metres = [](std::int64_t dm) { return (dm + (dm < 0 ? -5 : 5)) / 10; };
    // The pressure altitudes are shifted so that the first one equals the first GPS height.
    const std::int64_t offset = samples[0].gps - metres(samples[0].baro);
    for (std::size_t i = 0; i < fixes.size(); ++i) {
        // The second half of the fixes starts again at sample 0: that half is the GNSS track.
        const Sample& s = samples[i % samples.size()];
        const auto& f = fixes[i];
        SCOPED_TRACE("fix " + std::to_string(i) + " at LogTime " + std::to_string(s.logTime));
        ASSERT_EQ(f.size(), 5u);
        // Half a thousandth of a minute, and GPSBabel's sixth decimal of the degree.
        const double tolerance = 0.0005 / 60 + 0.0000006;
        EXPECT_NEAR(std::stod(f[0]), Degrees(s.lat), tolerance);
        EXPECT_NEAR(std::stod(f[1]), Degrees(s.lon), tolerance);
        const bool pressureTrack = i < samples.size();
        EXPECT_EQ(std::stod(f[2]),
                  static_cast<double>(pressureTrack ? metres(s.baro) + offset : s.gps));
        // Each fix's UTC time is the time at LogTime 0 plus its own LogTime, in seconds.
        const LocalDateTime t = FromSecondsSinceEpoch(utcOfFirstLogTimeZero + s.logTime);
        char when[32];
        std::snprintf(when, sizeof when, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day,
                      t.hour, t.minute, t.second);
        EXPECT_EQ(f[3] + " " + f[4], when);
    }
}

TEST(IgcProgram, ConvertsTheExampleWithOptionsOverTheSettingsAndGpsBabelReadsEveryFix) {
    const test::ScopedTimeZone zone(test::kCentralEurope);
    test::TempDir dir;
    std::filesystem::copy_file(kExamples / "VXL00003.CSV", dir / "VXL00003.CSV");
    // Summer time: 14:00:10 local is 12:00:10 UTC.
    test::SetModificationTime(dir / "VXL00003.CSV", {2021, 7, 15, 14, 0, 11});
    std::filesystem::create_directory(dir / "config");
    const std::string settings = "[FW_Version]\nFW_Version=408\n[IGC]\nPilot=Alt\nTyp=Ka 8\n"
                                 "Kennzeichen=D-0815\nKlasse=Offen\n";
    test::WriteFile(dir / "config" / "VolantrixTool.ini", settings);
    // The options win over the settings: the glider type is set empty against Typ=Ka 8 and the
    // class to Club against Offen. The glider id D-0815 and firmware 408 come only from the
    // settings.
    const ProgramRun run = Convert(dir,
                                   "--to igc --pilot 'Hans Müller' --competition-class Club "
                                   "--competition-id=HM --glider-type= VXL00003.CSV",
                                   kZone);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "VXL00003.IGC\n");
    EXPECT_EQ(run.err, "");
    const std::string igc = test::ReadFile(dir / "VXL00003.IGC");
    // "ü" in the pilot's name is written as "ue" in the header record.
    for (const char* record :
         {"HFDTEDATE:150721,01\r\n", "HFPLTPILOTINCHARGE:Hans Mueller\r\n", "HFGTYGLIDERTYPE:\r\n",
          "HFGIDGLIDERID:D-0815\r\n", "HFRFWFIRMWAREVERSION:408\r\n", "HFTZNTIMEZONE:+2.00\r\n",
          "HFCIDCOMPETITIONID:HM\r\n", "HFCCLCOMPETITIONCLASS:Club\r\n"})
        EXPECT_NE(igc.find(record), std::string::npos) << record << igc.substr(0, 600);
    // The settings file is only read, never rewritten.
    EXPECT_EQ(test::ReadFile(dir / "config" / "VolantrixTool.ini"), settings);

    const std::vector<Sample> samples = SamplesOf(test::ReadFile(dir / "VXL00003.CSV"));
    // The example log has 660 samples with a position.
    ASSERT_EQ(samples.size(), 660u);
    ExpectEveryFixInPlace(dir / "VXL00003.IGC", samples,
                          SecondsSinceEpoch({2021, 7, 15, 12, 0, 10}));
}

TEST(IgcProgram, GpsBabelReadsSouthWestBelowZeroAndAcrossMidnightUtc) {
    const test::ScopedTimeZone zone(test::kCentralEurope);
    test::TempDir dir;
    std::string log = "Nr;Zeit;LogTime;Vario;Baro;A;B;C;D;E;Lon;Lat;GPS;Speed;F;G\r\n";
    for (int i = 0; i < 200; ++i) {
        // `%` binds tighter than `+`, so i * 4999 % 600000 is added. It stays below 600,000, i.e.
        // below 60 minutes, and likewise the longitude offset stays below 9000.
        const int lat = -(33000000 + i * 4999 % 600000);
        const int lon = -(70595000 + i * 1234 % 9000);
        // LogTime rises by 10 s. Baro falls by 37 per sample and ends at 3000 - 37 × 199 = -4363,
        // and GPS ends at 250 - 3 × 199 = -347, so both go below zero.
        log += "00;1;" + std::to_string(i * 10) + ";3;" + std::to_string(3000 - i * 37) +
               ";5;6;7;8;9;" + std::to_string(lon) + ";" + std::to_string(lat) + ";" +
               std::to_string(250 - i * 3) + ";" + std::to_string(i % 130) + ";14;15;16\r\n";
        // For i = 7, 57, 107 and 157 an extra sample without position follows; SamplesOf skips it,
        // and the checks below require the IGC to leave it out too.
        if (i % 50 == 7)
            log += "00;1;" + std::to_string(i * 10 + 5) + ";3;0;5;6;7;8;9;0;0;0;0;14;15;16\r\n";
    }
    test::WriteFile(dir / "VXL00001.CSV", log);
    // 01:50 local in summer is 23:50 UTC the day before; the flight lasts 2,000 seconds.
    test::SetModificationTime(dir / "VXL00001.CSV", {2021, 7, 15, 1, 50, 0});
    const ProgramRun run = Convert(dir, "--to igc VXL00001.CSV", kZone);
    EXPECT_EQ(run.status, 0) << run.err;
    // The date record gives the UTC date of the first fix, 14 July, not the local date.
    EXPECT_NE(test::ReadFile(dir / "VXL00001.IGC").find("HFDTEDATE:140721,01\r\n"),
              std::string::npos);
    const std::vector<Sample> samples = SamplesOf(log);
    ASSERT_EQ(samples.size(), 200u);
    ExpectEveryFixInPlace(dir / "VXL00001.IGC", samples,
                          SecondsSinceEpoch({2021, 7, 14, 23, 50, 0}));
}

TEST(IgcProgram, NamesTheSamplesLeftOutAndRefusesALogWithoutPosition) {
    test::TempDir dir;
    // LogTimes 5, 4, 5: the second and third do not rise above 5, so two samples are left out.
    test::WriteFile(dir / "VXL00001.CSV", "00;1;5;3;0;5;6;7;8;9;8123456;48123456;0;0;14;15;16\r\n"
                                          "00;1;4;3;0;5;6;7;8;9;8123456;48123456;0;0;14;15;16\r\n"
                                          "00;1;5;3;0;5;6;7;8;9;8123456;48123456;0;0;14;15;16\r\n");
    // Longitude 0 in the only line, so this log has no position and no IGC file is written for it.
    test::WriteFile(dir / "VXL00002.CSV", "00;1;5;3;0;5;6;7;8;9;0;48123456;0;0;14;15;16\r\n");
    const ProgramRun run = Convert(dir, "--to igc VXL00001.CSV VXL00002.CSV", kZone);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "VXL00001.IGC\n");
    EXPECT_EQ(run.err, "VXL00001.CSV: 2 Punkte ohne steigende Zeit ausgelassen\n"
                       "VXL00002.CSV: Das Log enthält keine Position.\n");
    // Only the first log has an IGC file.
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.IGC VXL00002.CSV");
}

TEST(IgcProgram, HelpListsTheFormatAndItsOptions) {
    test::TempDir dir;
    const ProgramRun help = Convert(dir, "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* text :
         {"  igc         nach IGC\n", "  --pilot TEXT", "  --glider-type TEXT",
          "  --glider-id TEXT", "  --competition-id TEXT", "  --competition-class TEXT"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text << help.out;
    // --pilot as the last argument has no value, which is a usage error with status 2.
    const ProgramRun missing = Convert(dir, "--to igc --pilot");
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(missing.err.starts_with("volantrix-convert: Option --pilot braucht einen Wert\n"))
        << missing.err;
}

} // namespace
} // namespace vx
