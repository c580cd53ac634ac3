// The batch converter with odd inputs and outputs: settings files and logs that are no regular
// files, write-protected outputs, two logs naming one output, a standard output that cannot
// be written, fields a message cannot show whole, and signals during a conversion.

#include "../logconv/FlakyLog.h"
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vx {
namespace {

using test::Convert;
using test::ProgramRun;
using namespace std::string_view_literals;

const std::string kGoodLine = "00;12;125;3;1234;5;6;7;8;9;8123456;48123456;345;54;14;15;16\r\n";
// A hang fails the case with the status of timeout(1) instead of blocking the suite.
const std::string kTimeLimit = "timeout 20 env ";

TEST(ConvertRobustness, ReadsTheSettingsOnlyForSkyplotterAndOnlyARegularFile) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    std::filesystem::create_directory(dir / "config");
    // Opening a FIFO for reading blocks until some process opens it for writing, so a converter
    // that touched this settings file would hang; the timeout prefix turns such a hang into a
    // failed status.
    ASSERT_EQ(::mkfifo((dir / "config" / "VolantrixTool.ini").c_str(), 0666), 0);
    // Every format must finish with status 0 beside the FIFO, whether or not it uses the firmware
    // version from the settings.
    for (const char* format : {"kml2d", "gpx", "skyplotter"}) {
        const ProgramRun run =
            Convert(dir, std::string("--to ") + format + " VXL00001.CSV", kTimeLimit);
        EXPECT_EQ(run.status, 0) << format << ": " << run.err;
    }
    // A settings file beyond 1 MiB is no settings file: firmware 0, not the 408 it names.
    std::filesystem::remove(dir / "config" / "VolantrixTool.ini");
    test::WriteFile(dir / "config" / "VolantrixTool.ini", "[FW_Version]\nFW_Version=408\n");
    // Extending the file keeps its text at the start and pads it with zero bytes to 1,048,577
    // bytes, one past 1 MiB.
    std::filesystem::resize_file(dir / "config" / "VolantrixTool.ini", 1024 * 1024 + 1);
    const ProgramRun run = Convert(dir, "--to skyplotter VXL00001.CSV", kTimeLimit);
    EXPECT_EQ(run.status, 0) << run.err;
    // The first 31 characters are skipped and the rest is compared. Read with firmware 408 in the
    // Windows test, the same log gives 15, 54, 14 and 345 in columns that are 0 here.
    EXPECT_EQ(test::ReadFile(dir / "SKP00001.CSV").substr(31),
              "0;1234;3;5;6;0;0;0;9;7;8;0;0;4812345;812345;0;\r\n");
}

TEST(ConvertRobustness, AFailingSettingsFileKeepsFirmwareZero) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    std::filesystem::create_directory(dir / "config");
    // Both targets are read through a symbolic link named like the settings file: reading one
    // fails, and /dev/zero never reaches an end. Either way the conversion succeeds without a word
    // on standard error.
    for (const char* target : {"/proc/self/mem", "/dev/zero"}) {
        std::filesystem::remove(dir / "config" / "VolantrixTool.ini");
        std::filesystem::create_symlink(target, dir / "config" / "VolantrixTool.ini");
        const ProgramRun run = Convert(dir, "--to skyplotter VXL00001.CSV", kTimeLimit);
        EXPECT_EQ(run.status, 0) << target << ": " << run.err;
        EXPECT_EQ(run.err, "") << target;
    }
}

TEST(ConvertRobustness, RefusesLogsThatAreNoRegularFilesAtOnce) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "card");
    // The FIFO comes first and the link to /dev/zero last, so the regular log between them is
    // converted only if neither blocks the run.
    ASSERT_EQ(::mkfifo((dir / "card" / "VXL00001.CSV").c_str(), 0666), 0);
    test::WriteFile(dir / "card" / "VXL00002.CSV", kGoodLine);
    std::filesystem::create_symlink("/dev/zero", dir / "card" / "VXL00003.CSV");
    const ProgramRun run = Convert(
        dir, "--to kml2d card/VXL00001.CSV card/VXL00002.CSV card/VXL00003.CSV", kTimeLimit);
    // Status 1 when any log fails, although the second log was converted.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "card/VXL00001.CSV: E/A-Fehler 21\ncard/VXL00003.CSV: E/A-Fehler 21\n");
    EXPECT_EQ(run.out, "card/VXL00002.kml\n");
}

TEST(ConvertRobustness, LeavesAWriteProtectedOutputAsItIs) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    test::WriteFile(dir / "VXL00001.GPX", "protected\r\n");
    ::chmod((dir / "VXL00001.GPX").c_str(), 0444);
    // No time limit here: nothing in this case can block.
    const ProgramRun run = Convert(dir, "--to gpx VXL00001.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "VXL00001.CSV: Dateizugriff verweigert\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.GPX"), "protected\r\n");
    // Only the log and the untouched output remain, so no temporary file is left beside them.
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.GPX");
}

TEST(ConvertRobustness, WritesThroughALinkedOutput) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    std::filesystem::create_directory(dir / "tracks");
    test::WriteFile(dir / "tracks" / "flight.kml", "old\r\n");
    // The link's relative target is resolved from the link's own folder, so it points to
    // dir/tracks/flight.kml.
    std::filesystem::create_symlink("tracks/flight.kml", dir / "VXL00001.kml");
    const ProgramRun run = Convert(dir, "--to kml2d VXL00001.CSV");
    EXPECT_EQ(run.status, 0) << run.err;
    // The output was written through the link into its target rather than replacing the link with
    // a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "VXL00001.kml"));
    EXPECT_TRUE(test::ReadFile(dir / "tracks" / "flight.kml").starts_with("<?xml"));
}

TEST(ConvertRobustness, RefusesASecondWriteToOneOutput) {
    // Each case gives two logs that map to one output: by the shared number for Skyplotter, by the
    // shared stem with a different extension, and by two spellings of one path.
    const struct {
        const char* args;
        const char* logs[2];
        const char* output;
    } cases[] = {
        {"--to skyplotter --firmware 408", {"VXL00001.CSV", "ABC00001.CSV"}, "SKP00001.CSV"},
        {"--to gpx", {"flight.CSV", "flight.TXT"}, "flight.GPX"},
        {"--to kml2d", {"sub/../VXL00001.CSV", "VXL00001.TXT"}, "VXL00001.kml"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        std::filesystem::create_directory(dir / "sub");
        // The first log is converted and must keep its output.
        test::WriteFile(dir / c.logs[0], kGoodLine);
        // The second log differs from kGoodLine (999 where it has 1234, other positions), so the
        // output's content shows which log wrote it.
        test::WriteFile(dir / c.logs[1], "00;12;125;3;999;5;6;7;8;9;1;2;3;4;14;15;16\r\n");
        const ProgramRun run =
            Convert(dir, std::string(c.args) + " " + c.logs[0] + " " + c.logs[1]);
        EXPECT_EQ(run.status, 1) << c.args;
        EXPECT_EQ(run.err, std::string(c.logs[1]) + ": '" + c.output +
                               "' wurde in diesem Aufruf schon geschrieben\n");
        // Exactly one output is listed: the first log's.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        // Skyplotter outputs start with 'S' and carry the value 1234 from kGoodLine. The other
        // formats are checked for 48.2057, which is kGoodLine's latitude 48123456 read as degrees
        // and minutes.
        EXPECT_NE(test::ReadFile(dir / c.output).find(c.output[0] == 'S' ? "1234" : "48.2057"),
                  std::string::npos)
            << "the first log's output was replaced";
    }
}

TEST(ConvertRobustness, ReportsAStandardOutputThatCannotBeWritten) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    // A conversion, the version and the help all print to standard output, so each must report the
    // failed write.
    for (const char* args : {"--to kml2d VXL00001.CSV", "--version", "-h"}) {
        const std::string command = "cd '" + dir.path().string() + "' && XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' '" + VX_CONVERT_PROGRAM + "' " +
                                    args + " >/dev/full 2>stderr.txt";
        // Writes to /dev/full fail with ENOSPC, and stderr goes to a file so the message can be
        // compared.
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << args;
        EXPECT_EQ(test::ReadFile(dir / "stderr.txt"),
                  "volantrix-convert: Standardausgabe: E/A-Fehler " + std::to_string(ENOSPC) + "\n")
            << args;
    }
    // The KML file is still written, although listing its name failed.
    EXPECT_TRUE(std::filesystem::exists(dir / "VXL00001.kml"));
}

TEST(ConvertRobustness, GoesOnAndReportsWhenTheReaderOfItsListStops) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", kGoodLine);
    test::WriteFile(dir / "VXL00002.CSV", kGoodLine);
    // The reader is gone before the first output is listed.
    const std::string command = "cd '" + dir.path().string() + "' && (sleep 1; XDG_CONFIG_HOME='" +
                                (dir / "config").string() + "' '" + VX_CONVERT_PROGRAM +
                                "' --to kml2d VXL00001.CSV VXL00002.CSV 2>stderr.txt; echo $? " +
                                ">status.txt) | true";
    // `true` exits without reading, so the converter writes its list into a pipe that has no
    // reader. The status of the whole command is that of `true`, which is why the converter's own
    // status is saved to status.txt.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Status 1 and an EPIPE message, not a death by SIGPIPE, show the program survives the closed
    // pipe.
    EXPECT_EQ(test::ReadFile(dir / "status.txt"), "1\n");
    EXPECT_EQ(test::ReadFile(dir / "stderr.txt"),
              "volantrix-convert: Standardausgabe: E/A-Fehler " + std::to_string(EPIPE) + "\n");
    // The second log is still converted after the first listing failed.
    EXPECT_TRUE(std::filesystem::exists(dir / "VXL00002.kml"));
}

TEST(ConvertRobustness, ShowsFieldsWholeUpToSixtyCharactersNulBytesIncluded) {
    test::TempDir dir;
    // The sv literal keeps the NUL byte and everything after it. The field ''812\0x is eight
    // characters long, so the message shows it whole, NUL included.
    test::WriteFile(dir / "VXL00001.CSV", "00;12;'812\0x;3;4;5;6;7;8;9;1;2;3;4;14;15;16"sv);
    // A field of ten million digits followed by an x; the message shows its first 60 characters
    // and then an ellipsis.
    test::WriteFile(dir / "VXL00002.CSV", "00;12;" + std::string(10'000'000, '7') +
                                              "x;3;4;5;6;7;8;9;1;2;3;4;14;15;16\r\n");
    const ProgramRun run = Convert(dir, "--to gpx VXL00001.CSV VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("VXL00001.CSV: ''812\0x' ist kein gültiger Integerwert\n"sv) +
                           "VXL00002.CSV: '" + std::string(60, '7') +
                           "…' ist kein gültiger Integerwert\n");
}

TEST(ConvertRobustness, TakesALogNamedDashAndShowsHelpForDashH) {
    test::TempDir dir;
    // A file literally named "-" is a log here, not standard input, and its output name keeps the
    // dash: "-.kml".
    test::WriteFile(dir / "-", kGoodLine);
    const ProgramRun run = Convert(dir, "--to kml2d -");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "-.kml\n");
    EXPECT_TRUE(test::ReadFile(dir / "-.kml").starts_with("<?xml"));
    // "-h" alone is an option, unlike the log named "-".
    const ProgramRun help = Convert(dir, "-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Aufruf: volantrix-convert --to FORMAT")) << help.out;
    EXPECT_NE(help.out.find("  skyplotter  für Skyplotter\n"), std::string::npos);
}

// Starts the converter on a log whose reading stops halfway, and sends it `signalNumber` once it
// is stuck there with its output half written; `ignored`: started with the signal ignored, as
// nohup starts it, and with a first log VXL00000.CSV converted before, so that the signal meets
// whatever that first output set up. Returns the child's wait status (-2 without FUSE).
int InterruptConversion(const test::TempDir& dir, int signalNumber, bool ignored = false) {
    // 20,000 copies of kGoodLine, so that half the log is enough for the program to be caught with
    // its output partly written.
    std::string log;
    for (int i = 0; i < 20000; ++i)
        log += kGoodLine;
    // The file is created empty so the mount below has something to cover.
    test::WriteFile(dir / "VXL00001.CSV", "");
    if (ignored)
        test::WriteFile(dir / "VXL00000.CSV", kGoodLine);
    test::FlakyLog held(dir / "VXL00001.CSV", log, static_cast<long>(log.size()), 0);
    if (!held.MountError().empty())
        return -2;
    // Reads from the middle of the log on are held, which leaves the converter stuck with half its
    // input read.
    held.HoldReadsFrom(static_cast<long>(log.size() / 2));
    const pid_t child = ::fork();
    // The child sends its output to /dev/null so that nothing it writes mixes with the test's own
    // output.
    if (child == 0) {
        ::chdir(dir.path().c_str());
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
        // With `ignored`, VXL00000.CSV is converted first, so the signal arrives after one output
        // has been finished and a second is under way.
        if (ignored) {
            ::signal(signalNumber, SIG_IGN); // kept across exec
            ::execl(VX_CONVERT_PROGRAM, VX_CONVERT_PROGRAM, "--to", "gpx", "VXL00000.CSV",
                    "VXL00001.CSV", nullptr);
        }
        ::execl(VX_CONVERT_PROGRAM, VX_CONVERT_PROGRAM, "--to", "gpx", "VXL00001.CSV", nullptr);
        ::_exit(127);
    }
    // Waits at most 1,000 × 10 ms = 10 s for the converter to reach the held read. Signal 0 sends
    // nothing: kill only checks that the child exists.
    for (int i = 0; i < 1000 && !held.Holding(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, signalNumber);
    // The pause gives the kernel time to mark the signal pending before the held read is let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    held.Release(); // a read in progress ends before a handled signal is delivered
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST(ConvertRobustness, AnInterruptedConversionLeavesNothingBehind) {
    test::TempDir probe;
    // Probes whether this file system can create anonymous files with O_TMPFILE. Only then is
    // SIGKILL tested as well, since no cleanup code can run after it.
    const int fd = ::open(probe.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP};
    if (fd >= 0) {
        ::close(fd);
        signals.push_back(SIGKILL); // the output is an anonymous file until it is complete
    }
    for (int signalNumber : signals) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.GPX", "older\r\n");
        const int status = InterruptConversion(dir, signalNumber);
        if (status == -2)
            GTEST_SKIP() << "no FUSE to hold the log";
        // The child must have died by the signal itself, not by exiting with some status after
        // cleaning up.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        // Neither a temporary file nor a new output is left, and the older output keeps its bytes.
        EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.GPX") << "signal " << signalNumber;
        EXPECT_EQ(test::ReadFile(dir / "VXL00001.GPX"), "older\r\n");
    }
}

TEST(ConvertRobustness, AConversionStartedUnderNohupRunsToItsEnd) {
    // The terminal closes (SIGHUP) or a key is pressed (SIGINT) while the signal is ignored:
    // the conversion goes on and writes what it writes without any signal (signal 0).
    test::TempDir undisturbed;
    // Signal 0 gives the reference run: the same two logs under the same ignored start, with
    // nothing sent.
    if (InterruptConversion(undisturbed, 0, true) == -2)
        GTEST_SKIP() << "no FUSE to hold the log";
    const std::string whole = test::ReadFile(undisturbed / "VXL00001.GPX");
    ASSERT_TRUE(whole.ends_with("</gpx>\r\n"));
    // The three signals a terminal or nohup is concerned with, each ignored from the start.
    for (int signalNumber : {SIGHUP, SIGINT, SIGTERM}) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.GPX", "older\r\n");
        const int status = InterruptConversion(dir, signalNumber, true);
        // An ignored signal must not end the run: it exits 0 with its output complete.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "signal " << signalNumber << ": status " << status;
        EXPECT_TRUE(test::ReadFile(dir / "VXL00001.GPX") == whole) << "signal " << signalNumber;
        // Both logs' outputs exist, so the signal interrupted neither the finished first
        // conversion nor the held second one.
        EXPECT_EQ(dir.Listing(), "VXL00000.CSV VXL00000.GPX VXL00001.CSV VXL00001.GPX")
            << "signal " << signalNumber;
    }
}

} // namespace
} // namespace vx
