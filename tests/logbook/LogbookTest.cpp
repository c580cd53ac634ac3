// The logbook on real files and a real SQLite database: import from a card folder, figures,
// recognising known logs, edits across a restart, removal, damaged and newer databases, the
// migration of a version 1 logbook and the recovery of an interrupted import.

#include "LogbookFixtures.h"

#include "logbook/Import.h"
#include "logbook/LogCopy.h"
#include "logbook/Logbook.h"
#include "logconv/LocalDateTime.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>

namespace vx::logbook {
namespace {

using test::Bytes;
using test::FilesBelow;
using test::FlightBytes;
using test::PlaceIn;
using test::PutLog;
using test::Q;

// Runs one statement on the database beside the logbook, as another program would.
QVariant RawQuery(const QString& file, const QString& sql) {
    QVariant value;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery query(db);
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        if (query.next())
            value = query.value(0);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return value;
}

std::int64_t At(int y, int mo, int d, int h, int mi, int s) {
    return LocalSeconds({y, mo, d, h, mi, s});
}

class LogbookTest : public testing::Test {
  protected:
    test::TempDir dir;
    LogbookPlace place = PlaceIn(dir.path());
    QString card = Q(dir / "karte");
};

TEST_F(LogbookTest, ImportedCardListsItsFlightsWithTheirFigures) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    PutLog(card, "VXL00002.CSV", FlightBytes(30, -10, 200, false),
           QDateTime(QDate(2010, 6, 13), QTime(9, 0, 1)));
    PutLog(card, "notiz.csv", "nur;eine;Zeile\r\n");
    PutLog(card, "LIESMICH.TXT", "kein Log");
    const QStringList cardBefore = FilesBelow(card);
    QList<QByteArray> bytesBefore;
    for (const QString& f : cardBefore)
        bytesBefore << Bytes(QDir(card).filePath(f));

    Logbook logbook(place);
    const ImportResult result = ImportLogs(logbook, {card});
    EXPECT_EQ(result.summaryLine(),
              QStringLiteral("4 neue Flüge aus 2 Logs, 0 schon im Flugbuch, 1 nicht lesbar"));
    EXPECT_EQ(result.unreadable,
              QStringList{QStringLiteral("notiz.csv: Das Log enthält keine Messwerte.")});
    EXPECT_FALSE(result.stopped);

    const std::vector<FlightEntry> flights = logbook.flights();
    ASSERT_EQ(flights.size(), 4u);
    const FlightEntry& first = flights[0];
    // The base time is the even second below the modification time, as the viewer counts.
    EXPECT_EQ(first.start, At(2010, 6, 12, 14, 32, 10));
    EXPECT_EQ(first.durationSeconds, 20);
    EXPECT_EQ(first.maxBaroDm, 1400);
    EXPECT_EQ(first.maxGpsM, 120);
    EXPECT_EQ(first.maxSpeedKmh, 50);
    ASSERT_TRUE(first.bestClimb);
    EXPECT_DOUBLE_EQ(first.bestClimb->MetresPerSecond(), 2.0);
    const std::optional<FlightLog> analysed =
        AnalyseLog(CorePath(QDir(card).filePath("VXL00001.CSV")));
    ASSERT_TRUE(first.distanceM);
    EXPECT_EQ(*first.distanceM,
              std::llround(*analysed->Sections()[0].statistics.distanceKm * 1000));
    EXPECT_EQ(first.logName, QStringLiteral("VXL00001.CSV"));
    EXPECT_EQ(first.logFile, QStringLiteral("2010/2010-06-12_143210_VXL00001.CSV"));

    const FlightEntry& second = flights[1]; // the log's second section, 100 s later
    EXPECT_EQ(second.start, At(2010, 6, 12, 14, 33, 50));
    EXPECT_EQ(second.maxBaroDm, 505);
    EXPECT_FALSE(second.distanceM);
    EXPECT_FALSE(second.bestClimb);

    const FlightEntry& sinking = flights[2];
    EXPECT_EQ(sinking.start, At(2010, 6, 13, 9, 0, 0));
    EXPECT_EQ(sinking.maxBaroDm, 1000);
    EXPECT_FALSE(sinking.distanceM);
    EXPECT_DOUBLE_EQ(sinking.bestClimb->MetresPerSecond(), -1.0);

    // The copies hold the logs' bytes; the card is as it was.
    EXPECT_EQ(FilesBelow(place.logFolder), (QStringList{"2010/2010-06-12_143210_VXL00001.CSV",
                                                        "2010/2010-06-13_090000_VXL00002.CSV"}));
    EXPECT_EQ(Bytes(logbook.logPath(first)), FlightBytes());
    EXPECT_EQ(FilesBelow(card), cardBefore);
    for (int i = 0; i < cardBefore.size(); ++i)
        EXPECT_EQ(Bytes(QDir(card).filePath(cardBefore[i])), bytesBefore[i]);
    // The copy keeps the log's time, so that the viewer gives it the same time of day.
    EXPECT_EQ(QFileInfo(logbook.logPath(first)).lastModified(),
              QFileInfo(QDir(card).filePath("VXL00001.CSV")).lastModified());
}

TEST_F(LogbookTest, ImportingAgainOrARenamedCopyAddsNothing) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    PutLog(card, "VXL00002.CSV", FlightBytes(40));
    {
        Logbook logbook(place);
        EXPECT_EQ(ImportLogs(logbook, {card}).newLogs, 2);
    }
    Logbook logbook(place);
    EXPECT_EQ(ImportLogs(logbook, {card}).summaryLine(),
              QStringLiteral("0 neue Flüge aus 0 Logs, 2 schon im Flugbuch, 0 nicht lesbar"));
    const QString other = Q(dir / "gesichert");
    PutLog(other, "flug-am-samstag.csv", FlightBytes(40),
           QDateTime(QDate(2011, 1, 1), QTime(8, 0)));
    PutLog(other, "VXL00009.CSV", FlightBytes(20, 20, 100, true, 1));
    EXPECT_EQ(ImportLogs(logbook, {other}).summaryLine(),
              QStringLiteral("2 neue Flüge aus 1 Logs, 1 schon im Flugbuch, 0 nicht lesbar"));
    EXPECT_EQ(logbook.flights().size(), 6u);
    EXPECT_EQ(FilesBelow(place.logFolder).size(), 3);
}

TEST_F(LogbookTest, ModelAndRemarkSurviveARestart) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    std::int64_t id = 0;
    {
        Logbook logbook(place);
        ImportLogs(logbook, {card});
        id = logbook.flights()[0].id;
        logbook.setModel(id, QStringLiteral("  Easy Glider "));
        logbook.setRemark(id, QStringLiteral("Thermik; \"gut\"\nzweite Zeile"));
        logbook.setModel(logbook.flights()[1].id, QStringLiteral("Ärgernis 2"));
    }
    Logbook logbook(place);
    const std::vector<FlightEntry> flights = logbook.flights();
    EXPECT_EQ(flights[0].id, id);
    EXPECT_EQ(flights[0].model, QStringLiteral("Easy Glider"));
    EXPECT_EQ(flights[0].remark, QStringLiteral("Thermik; \"gut\"\nzweite Zeile"));
    EXPECT_EQ(logbook.modelNames(), (QStringList{"Easy Glider", "Ärgernis 2"}));
}

TEST_F(LogbookTest, RemovedFlightsStayAwayAndTheirCopyGoesOnlyWhenAsked) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    PutLog(card, "VXL00002.CSV", FlightBytes(40), QDateTime(QDate(2010, 6, 13), QTime(9, 0)));
    Logbook logbook(place);
    ImportLogs(logbook, {card});
    std::vector<FlightEntry> flights = logbook.flights();
    const QString firstCopy = logbook.logPath(flights[0]);
    const QString secondCopy = logbook.logPath(flights[2]);

    logbook.removeFlight(flights[0].id, false);
    logbook.removeFlight(flights[2].id, true); // its log has another flight: the copy stays
    EXPECT_TRUE(QFileInfo::exists(firstCopy));
    EXPECT_TRUE(QFileInfo::exists(secondCopy));
    logbook.removeFlight(flights[3].id, true); // the last one: the copy goes
    EXPECT_FALSE(QFileInfo::exists(secondCopy));
    ASSERT_EQ(logbook.flights().size(), 1u);
    EXPECT_EQ(logbook.flights()[0].id, flights[1].id);

    // Neither an import nor the next opening brings them back.
    EXPECT_EQ(ImportLogs(logbook, {card}).summaryLine(),
              QStringLiteral("0 neue Flüge aus 0 Logs, 2 schon im Flugbuch, 0 nicht lesbar"));
    const Logbook::Maintenance done = Logbook(place).maintain();
    EXPECT_EQ(done.recovered + done.removed, 0);
    EXPECT_EQ(logbook.flights().size(), 1u);
}

// A database that cannot be used is named in the message and left exactly as it was; put
// aside, it makes room for a new logbook and is kept under another name.
TEST_F(LogbookTest, DamagedOrNewerDatabaseIsRefusedUnchanged) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    { // a real logbook, closed cleanly, to damage
        Logbook logbook(place);
        ImportLogs(logbook, {card});
    }
    const QByteArray good = Bytes(place.databaseFile);
    ASSERT_GT(good.size(), 4096);
    QByteArray newer = good;
    newer[63] = 9; // user_version 9
    QByteArray damagedPage = good;
    for (qsizetype i = 4096 + 8; i < 4096 + 200; ++i)
        damagedPage[i] = '\xA5';
    const struct {
        const char* what;
        QByteArray bytes;
        Problem problem;
        const char* text;
    } cases[] = {
        {"garbage", QByteArray(5000, 'x'), Problem::Damaged, "ist beschädigt oder keine"},
        {"truncated", good.left(good.size() / 2 + 100), Problem::Damaged,
         "ist beschädigt oder keine"},
        {"damaged page", damagedPage, Problem::Damaged, "ist beschädigt oder keine"},
        {"newer", newer, Problem::Newer, "stammt von einer neueren Version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(place.databaseFile);
        ASSERT_FALSE(
            PutLog(QFileInfo(place.databaseFile).path(), "Flugbuch.sqlite", c.bytes).isEmpty());
        try {
            Logbook logbook(place);
            ADD_FAILURE() << "opened";
        } catch (const LogbookError& error) {
            EXPECT_EQ(error.problem(), c.problem);
            EXPECT_TRUE(error.text().contains(QDir::toNativeSeparators(place.databaseFile)))
                << error.Message();
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.text))) << error.Message();
        }
        EXPECT_EQ(Bytes(place.databaseFile), c.bytes);
    }

    const QString aside = Logbook::setAside(place.databaseFile);
    EXPECT_EQ(Bytes(aside), newer);
    EXPECT_TRUE(QFileInfo(aside).fileName().startsWith("Flugbuch-alt-"));
    Logbook fresh(place);
    // The copies of the old logbook come back as flights of the new one.
    EXPECT_EQ(fresh.maintain().recovered, 1);
    EXPECT_EQ(fresh.flights().size(), 2u);
    EXPECT_EQ(Bytes(aside), newer);
}

TEST_F(LogbookTest, VersionOneLogbookIsBroughtUpToDate) {
    const std::filesystem::path fixture = std::filesystem::path(VX_FIXTURE_DIR) / "logbook" / "v1";
    std::filesystem::create_directories(dir / "daten");
    std::filesystem::copy(fixture, dir / "daten", std::filesystem::copy_options::recursive);
    Logbook logbook(place);
    EXPECT_EQ(RawQuery(place.databaseFile, "PRAGMA user_version").toInt(), Logbook::kSchemaVersion);
    std::vector<FlightEntry> flights = logbook.flights();
    ASSERT_EQ(flights.size(), 2u);
    // What the user entered stays; the start comes from the stored base time.
    EXPECT_EQ(flights[0].model, QStringLiteral("Easy Glider"));
    EXPECT_EQ(flights[0].remark, QStringLiteral("erster Flug; mit \"Thermik\""));
    EXPECT_EQ(flights[0].start, At(2010, 6, 12, 14, 32, 10));
    EXPECT_EQ(flights[1].start, At(2010, 6, 12, 14, 33, 50));
    EXPECT_EQ(flights[0].maxBaroDm, 1100); // as version 1 stored it

    // The figures version 1 lacked are worked out from the copied log.
    const Logbook::Maintenance done = logbook.maintain();
    EXPECT_EQ(done.reanalysed, 1);
    EXPECT_EQ(done.recovered + done.removed, 0);
    flights = logbook.flights();
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].maxBaroDm, 1200);
    EXPECT_EQ(flights[0].maxSpeedKmh, 50);
    EXPECT_EQ(flights[0].maxGpsM, 120);
    EXPECT_EQ(flights[0].model, QStringLiteral("Easy Glider"));
    EXPECT_EQ(flights[0].start, At(2010, 6, 12, 14, 32, 10));
    EXPECT_EQ(logbook.maintain().reanalysed, 0);
    // Its log is known.
    PutLog(card, "VXL00001.CSV", Bytes(Q(fixture / "Logs/2010/2010-06-12_143210_VXL00001.CSV")));
    EXPECT_EQ(ImportLogs(logbook, {card}).known, 1);
}

TEST_F(LogbookTest, FiguresOfAnOlderAnalysisAreWorkedOutAgainKeepingWhatTheUserEntered) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    {
        Logbook logbook(place);
        ImportLogs(logbook, {card});
        logbook.setModel(logbook.flights()[0].id, QStringLiteral("Easy Glider"));
        logbook.removeFlight(logbook.flights()[1].id, false);
    }
    RawQuery(place.databaseFile, "UPDATE flights SET max_baro_dm = 1, duration_s = 2");
    RawQuery(place.databaseFile, "UPDATE logs SET analysis = 0");
    Logbook logbook(place);
    EXPECT_EQ(logbook.maintain().reanalysed, 1);
    const std::vector<FlightEntry> flights = logbook.flights();
    ASSERT_EQ(flights.size(), 1u); // the removed one stays removed
    EXPECT_EQ(flights[0].maxBaroDm, 1400);
    EXPECT_EQ(flights[0].durationSeconds, 20);
    EXPECT_EQ(flights[0].model, QStringLiteral("Easy Glider"));
}

// What an import killed between copying and recording leaves: copies without their flights
// (listed at the next opening), a copy of a log listed already (removed), and temporary files
// (removed once they are old; a young one may be another program's write in progress).
TEST_F(LogbookTest, OpeningAfterAnInterruptedImportListsEveryCopyOnce) {
    PutLog(card, "VXL00001.CSV", FlightBytes());
    {
        Logbook logbook(place);
        ImportLogs(logbook, {card});
    }
    const QString year = QDir(place.logFolder).filePath("2011");
    PutLog(year, "2011-05-01_101500_VXL00007.CSV", FlightBytes(50));
    PutLog(year, "2011-05-01_101500_VXL00001.CSV", FlightBytes()); // the known log again
    PutLog(year, "2011-05-01_101600_kaputt.CSV", "kein;Log\r\n");
    const QString oldTemporary =
        PutLog(year, ".volantrix-abc123.tmp", "halb", QDateTime::currentDateTime().addDays(-1));
    const QString youngTemporary =
        PutLog(year, ".volantrix-def456.tmp", "halb", QDateTime::currentDateTime());

    Logbook logbook(place);
    const Logbook::Maintenance done = logbook.maintain();
    EXPECT_EQ(done.recovered, 1);
    EXPECT_EQ(done.removed, 2);
    EXPECT_FALSE(QFileInfo::exists(oldTemporary));
    EXPECT_TRUE(QFileInfo::exists(youngTemporary));
    EXPECT_EQ(FilesBelow(place.logFolder),
              (QStringList{"2010/2010-06-12_143210_VXL00001.CSV", "2011/.volantrix-def456.tmp",
                           "2011/2011-05-01_101500_VXL00007.CSV"}));
    const std::vector<FlightEntry> flights = logbook.flights();
    ASSERT_EQ(flights.size(), 4u);
    EXPECT_EQ(flights[2].logName, QStringLiteral("VXL00007.CSV"));
    EXPECT_EQ(flights[2].start, At(2011, 5, 1, 10, 15, 0)); // from the copy's name
    EXPECT_EQ(flights[2].durationSeconds, 50);
    EXPECT_EQ(logbook.maintain().recovered, 0);
}

} // namespace
} // namespace vx::logbook
