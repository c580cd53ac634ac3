// `volantrix-view --import` and `--logbook-csv` run as a script runs them: the built program,
// a data folder of the test's own, exit codes and output.

#include "../logbook/LogbookFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

using vx::test::Bytes;
using vx::test::FlightBytes;
using vx::test::PutLog;
using vx::test::Q;

// One run of the program: the exit code, or -1 when it did not end normally, and everything it
// wrote to stdout and stderr.
struct ViewRun {
    int status;
    std::string out;
    std::string err;
};

class LogbookCommandTest : public testing::Test {
  protected:
    // Runs the program through the shell inside the test's folder, with the XDG data and config
    // homes pointed into that folder so the logbook and settings of the run live there; output is
    // redirected to files in the folder and read back.
    ViewRun View(const std::string& args) {
        const std::string command = "cd '" + dir.path().string() + "' && XDG_DATA_HOME='" +
                                    (dir / "data").string() + "' XDG_CONFIG_HOME='" +
                                    (dir / "config").string() + "' '" + VX_VIEW_PROGRAM + "' " +
                                    args + " >stdout.txt 2>stderr.txt";
        const int status = std::system(command.c_str());
        // A run ended by a signal maps to -1, which matches none of the expected exit codes.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                vx::test::ReadFile(dir / "stdout.txt"), vx::test::ReadFile(dir / "stderr.txt")};
    }
    // The logbook file the program uses below the XDG data home that View sets.
    QString Database() const { return Q(dir / "data" / "volantrix-view" / "Flugbuch.sqlite"); }

    vx::test::TempDir dir;
};

TEST_F(LogbookCommandTest, ImportsCardsAndSaysWhatItDid) {
    PutLog(Q(dir / "karte"), "VXL00001.CSV", FlightBytes());
    PutLog(Q(dir / "karte"), "VXL00002.CSV", FlightBytes(40));
    PutLog(Q(dir / "alt"), "VXL00001.CSV", FlightBytes());
    PutLog(Q(dir / "alt"), "notiz.csv", "keine;Daten\r\n");

    // The cases run in order on the same data folder, so each sees what the ones before recorded:
    // the second import finds both card logs already there, and the third finds the copy of
    // VXL00001.CSV in "alt" already recorded while the missing folder "fehlt" and the
    // measurement-free notiz.csv count as unreadable and give exit code 1.
    const struct {
        const char* args;
        int status;
        const char* out;
    } cases[] = {
        {"--import karte", 0, "4 neue Flüge aus 2 Logs, 0 schon im Flugbuch, 0 nicht lesbar\n"},
        {"--import karte", 0, "0 neue Flüge aus 0 Logs, 2 schon im Flugbuch, 0 nicht lesbar\n"},
        {"--import alt fehlt", 1,
         "0 neue Flüge aus 0 Logs, 1 schon im Flugbuch, 2 nicht lesbar\n"
         "fehlt: Datei nicht gefunden\n"
         "notiz.csv: Das Log enthält keine Messwerte.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ViewRun run = View(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
    // Only the two distinct card logs are copied into the Logs folder; the duplicate from "alt"
    // adds no copy.
    EXPECT_EQ(vx::test::FilesBelow(Q(dir / "data" / "volantrix-view" / "Logs")).size(), 2);

    const ViewRun csv = View("--logbook-csv flugbuch.csv");
    EXPECT_EQ(csv.status, 0) << csv.err;
    const QStringList lines =
        QString::fromUtf8(Bytes(Q(dir / "flugbuch.csv")).mid(3)).split("\r\n");
    // The header, four flights and the empty string after the final CRLF make six.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith("Datum;Start;Ende;Dauer;Modell;"));
    EXPECT_TRUE(lines[1].startsWith("12.06.2010;14:32:10;14:32:30;00:00:20;;140,0;120;"))
        << lines[1].toStdString();
}

TEST_F(LogbookCommandTest, UsageErrorsAndAnUnusableLogbookEndWithStatusTwo) {
    // No folder after --import, no file after --logbook-csv, and one file too many.
    for (const char* args : {"--import", "--logbook-csv", "--logbook-csv a.csv b.csv"}) {
        SCOPED_TRACE(args);
        const ViewRun run = View(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("Aufruf: volantrix-view --import ORDNER..."), std::string::npos);
        EXPECT_EQ(run.out, "");
    }
    PutLog(Q(dir / "karte"), "VXL00001.CSV", FlightBytes());
    // 3000 'x' bytes in place of the logbook cannot be opened as a logbook.
    const QByteArray garbage(3000, 'x');
    PutLog(QFileInfo(Database()).path(), "Flugbuch.sqlite", garbage);
    for (const char* args : {"--import karte", "--logbook-csv flugbuch.csv"}) {
        SCOPED_TRACE(args);
        const ViewRun run = View(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "Das Flugbuch „" + Database().toStdString() +
                               "“ ist beschädigt oder keine Flugbuch-Datei.\n");
        // Neither command changes the damaged file.
        EXPECT_EQ(Bytes(Database()), garbage);
    }
    // The failed export leaves no file behind.
    EXPECT_FALSE(QFileInfo::exists(Q(dir / "flugbuch.csv")));
}

} // namespace
