// The logbook under real failures: an import killed at random points, a logbook folder that
// runs full, a card pulled from its reader, a log on a bad sector, and another process that
// holds the database.

#include "LogbookFixtures.h"
#include "logconv/FlakyLog.h"
#include "support/FaultCard.h"

#include "logbook/Import.h"
#include "logbook/LogCopy.h"
#include "logbook/Logbook.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx::logbook {
namespace {

using test::FilesBelow;
using test::FlightBytes;
using test::PlaceIn;
using test::PutLog;
using test::Q;

// Opens the file on its own Qt connection named "check" and returns the first row of SQLite's
// integrity_check, which is "ok" for a sound database. It returns an empty string when the file
// cannot be opened or the query fails. The inner block ends `db` and `query` before
// removeDatabase, because Qt wants no live handle on a connection that it removes.
QString IntegrityOf(const QString& file) {
    QString result;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                result = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// Takes the list by value and returns it without the names that IsTemporaryName accepts. Only the
// file name is tested, so a temporary file in a year folder is dropped too.
QStringList WithoutTemporaries(QStringList files) {
    files.removeIf([](const QString& f) { return IsTemporaryName(QFileInfo(f).fileName()); });
    return files;
}

// Every copy in the folder is listed once with both its flights, and no log is there twice.
void ExpectConsistent(const Logbook& logbook) {
    // A torn write or a half-finished transaction from a killed import would show up here as
    // something other than "ok".
    EXPECT_EQ(IntegrityOf(logbook.place().databaseFile), QStringLiteral("ok"));
    // Temporary files are left out, because only a finished copy has to be matched by flights.
    const QStringList copies = WithoutTemporaries(FilesBelow(logbook.place().logFolder));
    // Counts flights per copy. QMap keys come out sorted, as FilesBelow's list does, so the
    // comparison below checks that copies and listed logs match one to one.
    QMap<QString, int> flightsOf;
    for (const FlightEntry& f : logbook.flights())
        ++flightsOf[f.logFile];
    EXPECT_EQ(QStringList(flightsOf.keys()), copies);
    // Every log these tests write has two sections and so gives exactly two flights. Any other
    // count means a log was recorded in part.
    for (auto it = flightsOf.begin(); it != flightsOf.end(); ++it)
        EXPECT_EQ(it.value(), 2) << it.key().toStdString();
    // Equal contents collapse in the set, so fewer hashes than copies means one log was stored
    // twice under different names.
    QSet<QByteArray> contents;
    for (const QString& copy : copies)
        contents.insert(Sha256OfFile(QDir(logbook.place().logFolder).filePath(copy)));
    EXPECT_EQ(contents.size(), copies.size());
}

// Each test gets a fresh temporary folder. The logbook and the card folder "karte" both lie inside
// it.
class ImportFaultTest : public testing::Test {
  protected:
    // `count` different logs of about `lines` lines each.
    void FillCard(int count, int lines = 200) {
        // For example, i = 3 gives "VXL00003.CSV" with mark 3, which makes its bytes differ from
        // the other logs, and a modification time of 10:30. Each log is 600 s later than the one
        // before.
        for (int i = 1; i <= count; ++i)
            PutLog(card, QStringLiteral("VXL%1.CSV").arg(i, 5, 10, QLatin1Char('0')),
                   FlightBytes(lines, 20, 100, true, i),
                   QDateTime(QDate(2010, 6, 12), QTime(10, 0)).addSecs(600 * i));
    }

    // `dir` must come first, because members are initialised in declaration order and `place` and
    // `card` use its path.
    test::TempDir dir;
    LogbookPlace place = PlaceIn(dir.path());
    QString card = Q(dir / "karte");
};

TEST_F(ImportFaultTest, ImportKilledAtRandomPointsLeavesEveryLogListedOnce) {
    constexpr int kLogs = 12;
    FillCard(kLogs);
    // A fresh seed each run. The trace prints it, so a failing round can be replayed with the same
    // kill points.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // The number of logs that are already listed when a round starts. Each round lets the child
    // get a little past that point.
    int known = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The child writes one byte per progress report, and the parent counts the bytes to choose
        // when to kill it.
        int reports[2];
        ASSERT_EQ(::pipe(reports), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // In the child, any exception is swallowed and _exit ends it. The forked copy of the test
        // process must not run gtest's teardown or static destructors.
        if (child == 0) {
            ::close(reports[0]);
            try {
                Logbook logbook(place);
                logbook.maintain();
                ImportLogs(logbook, {card},
                           [&](const ImportProgress&) { (void)!::write(reports[1], "x", 1); });
            } catch (...) {
            }
            ::_exit(0);
        }
        ::close(reports[1]);
        // Killed after the known logs and a random number of new ones, a random moment into
        // the next one.
        const int logs = known + std::uniform_int_distribution<int>(0, 2)(random);
        char c;
        // Stops after `logs` bytes, or earlier when read returns 0 or fails because the child has
        // ended and its write end is closed.
        for (int i = 0; i < logs && ::read(reports[0], &c, 1) == 1; ++i) {
        }
        ::usleep(std::uniform_int_distribution<unsigned>(0, 1500)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(reports[0]);

        // Opening and maintain() must repair whatever the kill left, before the consistency check
        // runs.
        Logbook logbook(place);
        logbook.maintain();
        ExpectConsistent(logbook);
        // With two flights per log, this is the number of logs recorded so far. The next round
        // kills the child no earlier than this point.
        known = static_cast<int>(logbook.flights().size() / 2);
    }
    // A final import that is not interrupted must complete the logbook: 12 logs, 24 flights and
    // exactly 12 copies.
    Logbook logbook(place);
    ImportLogs(logbook, {card});
    EXPECT_EQ(logbook.flights().size(), 2u * kLogs);
    ExpectConsistent(logbook);
    EXPECT_EQ(WithoutTemporaries(FilesBelow(place.logFolder)).size(), kLogs);
}

TEST_F(ImportFaultTest, FullFolderStopsTheImportKeepingWhatWasRecorded) {
    const std::filesystem::path full = dir / "voll";
    std::filesystem::create_directories(full);
    // A 320 KiB tmpfs gives a folder that really runs full. Mounting needs privileges, so without
    // them the test is skipped.
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=320k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    place = PlaceIn(full);
    const QString small = Q(dir / "klein");
    PutLog(small, "VXL00001.CSV", FlightBytes(20, 20, 100, true, 99));
    // 12 logs of about 90 KB each need about 1 MB, far more than the tmpfs holds, so the import
    // must stop partway.
    FillCard(12, 1200); // about 90 KB a log
    {
        Logbook logbook(place);
        // One small log is recorded first, so there is something that must survive the failed
        // import.
        ASSERT_EQ(ImportLogs(logbook, {small}).newLogs, 1);
        const ImportResult result = ImportLogs(logbook, {card});
        ASSERT_TRUE(result.stopped);
        EXPECT_TRUE(result.stopped->startsWith(QStringLiteral("In „")))
            << result.stopped->toStdString();
        EXPECT_TRUE(result.stopped->contains(QStringLiteral("kann nicht geschrieben werden")))
            << result.stopped->toStdString();
        EXPECT_LT(result.newLogs, 12);
        // What was recorded before stays; no half-copied log, no temporary file.
        EXPECT_EQ(logbook.flights().size(), 2u * (1 + result.newLogs));
        EXPECT_EQ(result.report().last(), QStringLiteral("Import angehalten: ") + *result.stopped);
        // Counted without WithoutTemporaries, so a leftover temporary file or a partial copy would
        // show up here.
        EXPECT_EQ(FilesBelow(place.logFolder).size(), 1 + result.newLogs);
        ExpectConsistent(logbook);
    }
    {
        // Reopening after the logbook is closed must find the same consistent state on disk.
        Logbook logbook(place);
        ExpectConsistent(logbook);
    }
    ::umount2(full.c_str(), MNT_DETACH);
}

TEST_F(ImportFaultTest, CardPulledDuringImportStopsWithAMessageAndIsOnlyRead) {
    const std::filesystem::path mount = dir / "karte";
    std::filesystem::create_directories(mount);
    // The card is served from memory at the card's path. Its file table is filled under its mutex.
    std::optional<test::FaultCard> faultCard(std::in_place, mount);
    if (!faultCard->MountError().empty())
        GTEST_SKIP() << faultCard->MountError();
    {
        std::lock_guard lock(faultCard->mutex);
        for (int i = 1; i <= 6; ++i)
            faultCard
                ->files[QStringLiteral("VXL%1.CSV").arg(i, 5, 10, QLatin1Char('0')).toStdString()]
                .content = FlightBytes(20, 20, 100, true, i).toStdString();
    }
    faultCard->PullAfterReads(5);
    Logbook logbook(place);
    const ImportResult result = ImportLogs(logbook, {card});
    ASSERT_TRUE(result.stopped);
    EXPECT_TRUE(result.stopped->contains(QStringLiteral("ist nicht mehr lesbar")))
        << result.stopped->toStdString();
    EXPECT_TRUE(result.stopped->contains(QDir::toNativeSeparators(card)));
    EXPECT_LT(result.newLogs, 6);
    // A pulled card stops the import as a whole. Its logs are not reported one by one as
    // unreadable.
    EXPECT_TRUE(result.unreadable.isEmpty());
    EXPECT_EQ(logbook.flights().size(), 2u * result.newLogs);
    ExpectConsistent(logbook);
    // Every file-system call that the card saw is checked: the import may never create, write,
    // rename or unlink anything on it.
    for (const std::string& operation : faultCard->Operations())
        EXPECT_FALSE(operation.starts_with("create") || operation.starts_with("write") ||
                     operation.starts_with("rename") || operation.starts_with("unlink"))
            << operation;
    faultCard.reset();
}

TEST_F(ImportFaultTest, LogOnABadSectorIsListedUnreadableAndTheRestImported) {
    FillCard(3);
    const QString bad = QDir(card).filePath("VXL00002.CSV");
    // The second log is replaced by one that fails with EIO while it is being read.
    test::FlakyLog flaky(bad.toStdString(), FlightBytes(50).toStdString(), 300, EIO);
    if (!flaky.MountError().empty())
        GTEST_SKIP() << flaky.MountError();
    Logbook logbook(place);
    const ImportResult result = ImportLogs(logbook, {card});
    // The other two logs still give two flights each, and the bad one is counted once as
    // unreadable, with the error number in its line.
    EXPECT_EQ(result.summaryLine(),
              QStringLiteral("4 neue Flüge aus 2 Logs, 0 schon im Flugbuch, 1 nicht lesbar"));
    EXPECT_EQ(result.unreadable, QStringList{QStringLiteral("VXL00002.CSV: E/A-Fehler 5")});
    EXPECT_FALSE(result.stopped);
    ExpectConsistent(logbook);
}

// Another process writing: a short write is waited for; one that holds the database longer
// than the wait gives the logbook's own message, never SQLite's "database is locked".
TEST_F(ImportFaultTest, AnotherProcessHoldingTheLogbook) {
    // The first log is imported beforehand, so the later import finds one log known and one new.
    FillCard(2);
    {
        Logbook logbook(place);
        ImportLogs(logbook, {QDir(card).filePath("VXL00001.CSV")});
    }
    // A child that takes the write lock, says so, and lets go when told (or after `holdMs`).
    auto holder = [this](int holdMs, int& locked, int& release) {
        int lockedPipe[2], releasePipe[2];
        EXPECT_EQ(::pipe(lockedPipe), 0);
        EXPECT_EQ(::pipe(releasePipe), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(lockedPipe[0]);
            ::close(releasePipe[1]);
            // The child uses its own connection. BEGIN IMMEDIATE takes SQLite's write lock at
            // once, and the UPDATE leaves a mark that appears after COMMIT.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "other");
            db.setDatabaseName(place.databaseFile);
            QSqlQuery query(db);
            // Exit status 1 tells the parent that the child never held the lock.
            if (!db.open() || !query.exec("BEGIN IMMEDIATE") ||
                !query.exec("UPDATE flights SET remark = 'vom anderen'"))
                ::_exit(1);
            (void)!::write(lockedPipe[1], "l", 1);
            // With holdMs > 0 the lock is held for that long. With 0 it is held until a byte
            // arrives or the release pipe closes.
            if (holdMs > 0)
                ::usleep(static_cast<useconds_t>(holdMs) * 1000);
            else {
                char c;
                (void)!::read(releasePipe[0], &c, 1);
            }
            query.exec("COMMIT");
            ::_exit(0);
        }
        ::close(lockedPipe[1]);
        ::close(releasePipe[0]);
        char c = 0;
        // The parent blocks until the child holds the lock, so the logbook below is opened only
        // while the database is taken.
        EXPECT_EQ(::read(lockedPipe[0], &c, 1), 1);
        locked = lockedPipe[0];
        release = releasePipe[1];
        return child;
    };

    int locked = -1, release = -1;
    pid_t child = holder(0, locked, release);
    {
        // This holder keeps the lock until it is released, so any wait here runs out and the write
        // must fail with the logbook's InUse error.
        Logbook logbook(place, {200});
        const std::int64_t id = logbook.flights()[0].id;
        try {
            logbook.setModel(id, QStringLiteral("Easy Glider"));
            ADD_FAILURE() << "written while another process held the logbook";
        } catch (const LogbookError& error) {
            EXPECT_EQ(error.problem(), Problem::InUse);
            EXPECT_EQ(error.text(),
                      QStringLiteral("Das Flugbuch „%1“ wird gerade von einem anderen "
                                     "Programm benutzt. Bitte später noch einmal "
                                     "versuchen.")
                          .arg(QDir::toNativeSeparators(place.databaseFile)));
        }
        const ImportResult result = ImportLogs(logbook, {card});
        ASSERT_TRUE(result.stopped);
        EXPECT_TRUE(result.stopped->contains(QStringLiteral("anderen Programm benutzt")));
        EXPECT_FALSE(result.stopped->contains(QStringLiteral("locked")));
        EXPECT_EQ(result.newLogs, 0);
        EXPECT_EQ(FilesBelow(place.logFolder).size(), 1); // the new log's copy went again
    }
    (void)!::write(release, "r", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ::close(locked);
    ::close(release);

    // A write that ends soon is waited for.
    child = holder(300, locked, release);
    {
        // The holder lets go after 300 ms, well inside this logbook's wait, so the import and the
        // edit both go through.
        Logbook logbook(place, {20000});
        EXPECT_EQ(ImportLogs(logbook, {card}).summaryLine(),
                  QStringLiteral("2 neue Flüge aus 1 Logs, 1 schon im Flugbuch, 0 nicht lesbar"));
        logbook.setModel(logbook.flights()[0].id, QStringLiteral("Easy Glider"));
        EXPECT_EQ(logbook.flights()[0].model, QStringLiteral("Easy Glider"));
        // The remark comes from the child's committed UPDATE, which shows that its write was
        // waited for and kept.
        EXPECT_EQ(logbook.flights()[0].remark, QStringLiteral("vom anderen"));
        ExpectConsistent(logbook);
    }
    ::waitpid(child, &status, 0);
    ::close(locked);
    ::close(release);
}

} // namespace
} // namespace vx::logbook
