// The batch converter on Windows, run as a user runs it from a console: wide paths, drive
// letters and backslashes, the read-only attribute, letter case, and the settings in %APPDATA%.

#include "fileio/PathText.h"
#include "logconv/Conversions.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

#include <windows.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vx {
namespace {

const std::filesystem::path kLogs = std::filesystem::path(VX_FIXTURE_DIR) / "logs";

const std::string kGoodLine = "00;12;125;3;1234;5;6;7;8;9;8123456;48123456;345;54;14;15;16\r\n";

struct ProgramRun {
    // ~DWORD{0} when the program could not be started; otherwise its exit code.
    DWORD status;
    std::string out;
    std::string err;
};

HANDLE InheritableFile(const std::filesystem::path& file) {
    // The handle must be inheritable so the child receives it as its standard output or error;
    // CREATE_ALWAYS empties a file left from an earlier run.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs `volantrix-convert ARGS` in `dir` with standard output and error in files, the
// settings folder (%APPDATA%) being dir\config.
ProgramRun Convert(const test::TempDir& dir, const std::vector<std::wstring>& args) {
    // Every argument is put in double quotes, so paths with spaces stay one argument.
    std::wstring commandLine = L"\"" + std::filesystem::path(VX_CONVERT_PROGRAM).wstring() + L"\"";
    for (const std::wstring& arg : args)
        commandLine += L" \"" + arg + L"\"";
    ::SetEnvironmentVariableW(L"APPDATA", (dir / "config").c_str());
    const std::filesystem::path outFile = dir / "stdout.txt";
    const std::filesystem::path errFile = dir / "stderr.txt";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = InheritableFile(outFile);
    startup.hStdError = InheritableFile(errFile);
    PROCESS_INFORMATION process{};
    // The parent closes its copies of the two file handles right after the start. Otherwise the
    // files would stay open for writing here after the child ends.
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, dir.path().c_str(), &startup, &process);
    ::CloseHandle(startup.hStdOutput);
    ::CloseHandle(startup.hStdError);
    // If the start failed, the status stays ~0 and the output fields hold whatever the two files
    // contain.
    ProgramRun run{~DWORD{0}, {}, {}};
    if (started) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &run.status);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    run.out = test::ReadFile(outFile);
    run.err = test::ReadFile(errFile);
    // Both files are removed so that dir.Listing() shows only what the converter left.
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

TEST(WindowsConvert, TakesBackslashesDriveLettersAndForwardSlashes) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::copy_file(kLogs / "tricky-lines.csv", dir / "sub" / "VXL00001.CSV");
    const std::wstring absolute = std::filesystem::absolute(dir / "sub" / "VXL00001.CSV").wstring();
    // A drive-letter path has ':' as its second character, e.g. C:\\….
    ASSERT_EQ(absolute[1], L':') << "an absolute path starts with its drive letter";
    const struct {
        std::wstring log;
        std::string printed;
    } cases[] = {
        {L"sub\\VXL00001.CSV", "sub\\VXL00001.kml\r\n"},
        {L"sub/VXL00001.CSV", "sub\\VXL00001.kml\r\n"},
        {absolute, Utf8Text(absolute.substr(0, absolute.size() - 3) + L"kml") + "\r\n"},
    };
    for (const auto& c : cases) {
        // Removed before each case, so the check reads this case's output, not an earlier one.
        std::filesystem::remove(dir / "sub" / "VXL00001.kml");
        const ProgramRun run = Convert(dir, {L"--to", L"kml2d", c.log});
        EXPECT_EQ(run.status, 0u) << run.err;
        // The listed name uses backslashes even when the log was given with forward slashes, and
        // ends with CR LF.
        EXPECT_EQ(run.out, c.printed);
        EXPECT_EQ(test::ReadFile(dir / "sub" / "VXL00001.kml"),
                  test::ReadFile(kLogs / "tricky-lines.kml2d"));
    }
}

TEST(WindowsConvert, ConvertsTwiceOverItsOwnOutputAndEveryFormatMatchesLinux) {
    // The golden files' log was last written on New Year's Eve, Central European time.
    const test::ScopedTimeZone zone(test::kCentralEurope);
    if (!zone.Applied())
        GTEST_SKIP() << "Windows' time zone is not Central European time";
    const struct {
        std::vector<std::wstring> format;
        const char* output;
        const char* golden;
    } cases[] = {
        {{L"--to", L"kml2d"}, "VXL00001.kml", "tricky-lines.kml2d"},
        {{L"--to", L"kml3d-gps"}, "VXL00001.kml", "tricky-lines.kml3d-gps"},
        {{L"--to=kml3d-baro"}, "VXL00001.kml", "tricky-lines.kml3d-baro"},
        {{L"--to", L"skyplotter", L"--firmware", L"408"},
         "SKP00001.CSV",
         "tricky-lines.skyplotter"},
        {{L"--to", L"skyplotter", L"--firmware=1"}, "SKP00001.CSV", "tricky-lines.skyplotter-fw1"},
        {{L"--to", L"gpx"}, "VXL00001.GPX", "tricky-lines.gpx"},
        {{L"--to", L"igc", L"--firmware", L"408"}, "VXL00001.IGC", "tricky-lines.igc"},
    };
    std::set<std::wstring> covered;
    for (const auto& c : cases)
        covered.insert(c.format.size() > 1 ? c.format[1] : c.format[0].substr(5));
    // Every format the program knows must have a case, so a newly added format without a golden
    // file fails here.
    for (const ConversionFormat& format : ConversionFormats())
        EXPECT_TRUE(covered.count(std::filesystem::path(format.id).wstring())) << format.id;
    for (const auto& c : cases) {
        test::TempDir dir;
        std::filesystem::copy_file(kLogs / "tricky-lines.csv", dir / "VXL00001.CSV");
        test::SetModificationTime(dir / "VXL00001.CSV", {2010, 12, 31, 23, 59, 58});
        // The second round writes over the first round's output and must give the same bytes.
        for (int round = 0; round < 2; ++round) {
            std::vector<std::wstring> args = c.format;
            args.push_back(L"VXL00001.CSV");
            const ProgramRun run = Convert(dir, args);
            EXPECT_EQ(run.status, 0u) << c.golden << ": " << run.err;
            EXPECT_EQ(run.out, std::string(c.output) + "\r\n");
            EXPECT_EQ(test::ReadFile(dir / c.output), test::ReadFile(kLogs / c.golden)) << c.golden;
        }
        const std::string output = c.output;
        // The listing is in byte order: "SKP00001.CSV" sorts before "VXL00001.CSV", while
        // "VXL00001.GPX" and "VXL00001.kml" sort after it ('C' < 'G' < 'k').
        EXPECT_EQ(dir.Listing(),
                  output < "VXL00001.CSV" ? output + " VXL00001.CSV" : "VXL00001.CSV " + output)
            << "no temporary file left";
    }
}

TEST(WindowsConvert, RefusesAReadOnlyOutputAndLeavesItUntouched) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    test::WriteFile(dir / "VXL00001.GPX", "older\r\n");
    ASSERT_TRUE(::SetFileAttributesW((dir / "VXL00001.GPX").c_str(), FILE_ATTRIBUTE_READONLY));
    const ProgramRun run = Convert(dir, {L"--to", L"gpx", L"VXL00001.CSV"});
    EXPECT_EQ(run.status, 1u);
    EXPECT_EQ(run.out, "");
    // The same message as on Linux, with the C runtime's CR LF.
    EXPECT_EQ(run.err, "VXL00001.CSV: Dateizugriff verweigert\r\n");
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.GPX"), "older\r\n");
    // Neither a temporary file nor a replacement is left beside the log.
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.GPX");
    ::SetFileAttributesW((dir / "VXL00001.GPX").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsConvert, FindsALogInAFolderWithAGermanName) {
    test::TempDir dir;
    // The folder's name is built from UTF-8 bytes, while the argument below spells the same name
    // as a wide string.
    const std::filesystem::path folder = dir.path() / PathFromUtf8("Fl\xC3\xBCge");
    std::filesystem::create_directory(folder);
    test::WriteFile(folder / "VXL00001.CSV", kGoodLine);
    const ProgramRun run = Convert(dir, {L"--to", L"kml2d", L"Fl\u00FCge\\VXL00001.CSV"});
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(run.out, "Fl\xC3\xBCge\\VXL00001.kml\r\n"); // UTF-8, whatever the code page
    EXPECT_TRUE(std::filesystem::exists(folder / "VXL00001.kml"));

    const ProgramRun missing = Convert(dir, {L"--to", L"kml2d", L"Fl\u00FCge\\VXL00009.CSV"});
    EXPECT_EQ(missing.status, 1u);
    // The missing log's name is reported in UTF-8 as well.
    EXPECT_EQ(missing.err, "Fl\xC3\xBCge\\VXL00009.CSV: Datei nicht gefunden\r\n");
}

TEST(WindowsConvert, ReadsA1AInsideALineAsData) {
    // Only a 0x1A that starts a line ends the log; text mode would stop at the first one.
    auto kmlOf = [](const std::string& log) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", log);
        const ProgramRun run = Convert(dir, {L"--to", L"kml2d", L"VXL00001.CSV"});
        EXPECT_EQ(run.status, 0u) << run.err;
        return test::ReadFile(dir / "VXL00001.kml");
    };
    const std::string twoPositions = kmlOf(kGoodLine + kGoodLine);
    // One position and two give different KML, so the comparison below can tell them apart.
    EXPECT_NE(twoPositions, kmlOf(kGoodLine));
    // The note line has its 0x1A in the middle and is read as a line. The 0x1A that starts the
    // next line ends the log, so the third good line is never read and the result equals two
    // positions.
    EXPECT_EQ(
        kmlOf(kGoodLine + "Notiz\x1A mitten in der Zeile\r\n" + kGoodLine + "\x1A" + kGoodLine),
        twoPositions);
}

TEST(WindowsConvert, RefusesTheLogItselfInAnotherLetterCase) {
    test::TempDir dir;
    // The log is named in lower case, like the Skyplotter output name "SKP00001.csv" that it maps
    // to.
    test::WriteFile(dir / "skp00001.csv", kGoodLine);
    const ProgramRun run =
        Convert(dir, {L"--to", L"skyplotter", L"--firmware", L"408", L"skp00001.csv"});
    EXPECT_EQ(run.status, 1u);
    // Windows compares file names without regard to case, so the output name is the log itself and
    // the converter refuses to write it.
    EXPECT_EQ(run.err, "skp00001.csv: 'SKP00001.csv' ist die Log-Datei selbst und wird nicht "
                       "\xC3\xBC"
                       "berschrieben\r\n");
    // The log keeps its bytes.
    EXPECT_EQ(test::ReadFile(dir / "skp00001.csv"), kGoodLine);
}

TEST(WindowsConvert, TakesTheFirmwareVersionFromTheSettingsInAppData) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    std::filesystem::create_directory(dir / "config");
    // The section name is in lower case and is still found, since the expected output carries the
    // values that firmware 408 gives.
    test::WriteFile(dir / "config" / "VolantrixTool.ini", "[fw_version]\r\nFW_Version=408\r\n");
    const ProgramRun run = Convert(dir, {L"--to", L"skyplotter", L"VXL00001.CSV"});
    EXPECT_EQ(run.status, 0u) << run.err;
    EXPECT_EQ(test::ReadFile(dir / "SKP00001.CSV").substr(31),
              "0;1234;3;5;6;15;54;0;9;7;8;14;0;4812345;812345;345;\r\n");
    EXPECT_EQ(test::ReadFile(dir / "config" / "VolantrixTool.ini"),
              "[fw_version]\r\nFW_Version=408\r\n");
}

TEST(WindowsConvert, ShowsHelpAndVersionAndRefusesWrongUse) {
    test::TempDir dir;
    const ProgramRun help = Convert(dir, {L"--help"});
    EXPECT_EQ(help.status, 0u);
    EXPECT_EQ(help.err, "");
    // UTF-8 whatever the console's code page; the C runtime ends lines with CR LF.
    EXPECT_NE(help.out.find("  kml3d-gps   nach KML 3D mit GPS-H\xC3\xB6he\r\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("  skyplotter  f\xC3\xBCr Skyplotter\r\n"), std::string::npos);
    const ProgramRun version = Convert(dir, {L"--version"});
    EXPECT_EQ(version.status, 0u);
    EXPECT_EQ(version.out, "V0.394\r\n");

    const ProgramRun wrong = Convert(dir, {L"--to", L"kml", L"VXL00001.CSV"});
    EXPECT_EQ(wrong.status, 2u);
    EXPECT_EQ(wrong.out, "");
    // A wrong format prints the reason first, then the usage, and ends with status 2.
    EXPECT_TRUE(wrong.err.starts_with("volantrix-convert: Unbekanntes FORMAT 'kml'\r\n"
                                      "Aufruf: volantrix-convert --to FORMAT"))
        << wrong.err;
    // Empty: nothing was written, and Convert removed its own two capture files.
    EXPECT_EQ(dir.Listing(), "");
}

TEST(WindowsConvert, SummarisesLogsGivenWithBackslashesAndGoesOnAfterAFailure) {
    const std::filesystem::path flights = std::filesystem::path(VX_FIXTURE_DIR) / "flight";
    test::TempDir dir;
    std::filesystem::create_directories(dir / "card" / "LOGS");
    std::filesystem::copy_file(flights / "gaps.csv", dir / "card" / "LOGS" / "VXL00001.CSV");
    const std::filesystem::path folder = dir.path() / PathFromUtf8("Fl\xC3\xBCge");
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(flights / "single-sample.csv", folder / "VXL00002.CSV");
    // A folder with a log's name, which the summary cannot read as a log.
    std::filesystem::create_directory(dir / "folder.CSV");
    // Taken after the folders are made, so the check at the end sees only what the summary adds.
    const std::string before = dir.Listing();
    const ProgramRun run = Convert(dir, {L"--summary", L"card\\LOGS\\VXL00001.CSV", L"missing.CSV",
                                         L"folder.CSV", L"Fl\u00FCge\\VXL00002.CSV"});
    EXPECT_EQ(run.status, 1u);
    // The table as on Linux, UTF-8 whatever the code page, each line ended by CR LF; the
    // backslashes of the names escaped as every backslash is.
    EXPECT_EQ(run.out,
              "log\tabschnitt\tstart_s\tdauer_s\tpunkte\tmit_position\tmax_baro_m\t"
              "max_gps_m\tmax_speed_kmh\tstrecke_km\tmax_steigen_ms\tmax_sinken_ms\t"
              "uebersprungen\tbeschaedigt\r\n"
              "card\\\\LOGS\\\\VXL00001.CSV\t1\t0\t30\t2\t0\t20.5\t11\t2\t-\t0.4\t0.4\t0\t0\r\n"
              "card\\\\LOGS\\\\VXL00001.CSV\t2\t61\t3\t3\t0\t-0.5\t13\t5\t-\t-0.4\t-0.4\t0\t0\r\n"
              "Fl\xC3\xBCge\\\\VXL00002.CSV\t1\t-5\t0\t1\t1\t-0.5\t0\t0\t0.000\t-\t-\t0\t0\r\n");
    // Opening the folder fails here as a refused access, where on Linux it is reported as an
    // input/output error.
    EXPECT_EQ(run.err, "missing.CSV: Datei nicht gefunden\r\n"
                       "folder.CSV: Dateizugriff verweigert\r\n");
    EXPECT_EQ(dir.Listing(), before);
}

TEST(WindowsConvert, AConversionEndedFromOutsideLeavesNoTemporaryFile) {
    test::TempDir dir;
    std::string log;
    // 400,000 lines make the conversion last long enough to catch its temporary file.
    for (int i = 0; i < 400000; ++i)
        log += kGoodLine;
    test::WriteFile(dir / "VXL00001.CSV", log);
    test::WriteFile(dir / "VXL00001.GPX", "older\r\n");
    std::wstring commandLine =
        L"\"" + std::filesystem::path(VX_CONVERT_PROGRAM).wstring() + L"\" --to gpx VXL00001.CSV";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No file handles are handed over; the child's output is not read in this case.
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_NO_WINDOW, nullptr, dir.path().c_str(), &startup,
                                 &process));
    // As the Task Manager ends a program: at once, while it writes its temporary file.
    bool writing = false;
    // Busy polling of the folder's listing for the temporary name, up to 200,000 times, with no
    // pause in between.
    for (int polls = 0; !writing && polls < 200000; ++polls)
        writing = dir.Listing().find(".volantrix-") != std::string::npos;
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    // Checked only after the process is ended and its handles are closed, so that a failure leaves
    // nothing running.
    ASSERT_TRUE(writing) << "the conversion ended before it could be interrupted";
    // Waits up to 100 × 50 ms = 5 s for the temporary file to vanish after the process has ended.
    for (int waits = 0; waits < 100 && dir.Listing() != "VXL00001.CSV VXL00001.GPX"; ++waits)
        ::Sleep(50); // the system closes the ended process's files
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.GPX");
    // The older output keeps its bytes.
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.GPX"), "older\r\n");
}

} // namespace
} // namespace vx
