// The logbook's table on a small logbook with known figures: texts, sorting by every column,
// the filter and the totals, editing in place, and the CSV export read back.

#include "LogbookFixtures.h"

#include "logbook/FlightTableModel.h"
#include "logbook/Import.h"
#include "logbook/LogbookCsv.h"

#include <gtest/gtest.h>

namespace vx::logbook {
namespace {

using test::FlightBytes;
using test::PlaceIn;
using test::PutLog;
using test::Q;

// Three logs on three days: A (20 s, climbing 2 m/s), B (30 s, sinking, no position),
// C (60 s, climbing 3 m/s, high GPS); each with a short second section.
class FlightTableTest : public testing::Test {
  protected:
    // The logbook is opened only after the three logs are on the card, and the model only after
    // the import, so the model starts with all six flights: each log brings its main section and a
    // short second one.
    void SetUp() override {
        const QString card = Q(dir / "karte");
        PutLog(card, "VXL00001.CSV", FlightBytes(20, 20, 100),
               QDateTime(QDate(2010, 6, 12), QTime(14, 32, 10)));
        PutLog(card, "VXL00002.CSV", FlightBytes(30, -10, 200, false),
               QDateTime(QDate(2010, 6, 13), QTime(9, 0, 0)));
        PutLog(card, "VXL00003.CSV", FlightBytes(60, 30, 500),
               QDateTime(QDate(2010, 7, 1), QTime(16, 45, 20)));
        logbook.emplace(place);
        // ASSERT in SetUp ends the test at once if the import does not give exactly six new
        // flights, since every row index below assumes them.
        ASSERT_EQ(ImportLogs(*logbook, {card}).newFlights, 6);
        model.emplace(*logbook);
    }

    // Maps a Column to its display index by searching kColumns, so the tests follow the table's
    // own column order; -1 for a column not in kColumns would give an invalid index.
    int ColumnOf(Column column) const {
        for (std::size_t c = 0; c < kColumns.size(); ++c)
            if (kColumns[c].column == column)
                return static_cast<int>(c);
        return -1;
    }
    QString Cell(int row, Column column) const {
        return model->data(model->index(row, ColumnOf(column))).toString();
    }
    // The shown rows as "LOG/SECTION", top to bottom.
    QStringList Rows() const {
        // mid(7, 1) takes the last digit of the log number, e.g. "VXL00003.CSV" gives "3", so
        // section 0 of that log reads "3/0"; this only tells logs apart while their numbers differ
        // in that digit.
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << QStringLiteral("%1/%2")
                        .arg(model->flightAt(r).logName.mid(7, 1))
                        .arg(model->flightAt(r).section);
        return rows;
    }
    // The parameter is named model_ only because the fixture already has a member called model.
    void Name(int row, const QString& model_) {
        ASSERT_TRUE(model->setData(model->index(row, ColumnOf(Column::Model)), model_));
    }

    // Members are built in declaration order, so dir must come before place, which is derived from
    // its path. They are destroyed in reverse, so the model goes before the logbook, and the
    // folder outlives both.
    test::TempDir dir;
    LogbookPlace place = PlaceIn(dir.path());
    std::optional<Logbook> logbook;
    std::optional<FlightTableModel> model;
};

// Before any sort the rows run 1/0, 1/1, 2/0, 2/1, 3/0, 3/1.
TEST_F(FlightTableTest, RowsShowTheFiguresAsAPilotReadsThem) {
    ASSERT_EQ(model->rowCount(), 6);
    QStringList headers;
    for (int c = 0; c < model->columnCount(); ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              (QStringList{"Datum", "Start", "Ende", "Dauer", "Modell", "max. Höhe baro",
                           "max. Höhe GPS", "Strecke", "bestes Steigen", "Bemerkung", "Log"}));
    QStringList first;
    for (int c = 0; c < model->columnCount(); ++c)
        first << model->data(model->index(0, c)).toString();
    EXPECT_EQ(first.mid(0, 7), (QStringList{"12.06.2010", "14:32:10", "14:32:30", "00:00:20", "",
                                            "140,0 m", "120 m"}));
    EXPECT_TRUE(first[7].endsWith(" km")) << first[7].toStdString();
    EXPECT_EQ(first.mid(8), (QStringList{"+2,0 m/s", "", "VXL00001.CSV"}));
    // The short second section of log A has no distance and no climb, shown as an en dash; a real
    // negative value such as B's "-1,0 m/s" keeps a plain minus.
    EXPECT_EQ(Cell(1, Column::Distance), QStringLiteral("–"));
    EXPECT_EQ(Cell(1, Column::BestClimb), QStringLiteral("–"));
    EXPECT_EQ(Cell(2, Column::BestClimb), QStringLiteral("-1,0 m/s"));
    EXPECT_EQ(model->flags(model->index(0, ColumnOf(Column::Model))) & Qt::ItemIsEditable,
              Qt::ItemIsEditable);
    EXPECT_EQ(model->flags(model->index(0, ColumnOf(Column::Remark))) & Qt::ItemIsEditable,
              Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, ColumnOf(Column::Duration))) & Qt::ItemIsEditable);
}

// Rows are named by their index in the initial order, so 0 is 1/0, 2 is 2/0 and 4 is 3/0.
TEST_F(FlightTableTest, SortsByEveryColumnBothWays) {
    Name(0, "Zeta");
    Name(2, "alpha");
    Name(4, "Mitte");
    ASSERT_TRUE(model->setData(model->index(5, ColumnOf(Column::Remark)), "b"));
    ASSERT_TRUE(model->setData(model->index(1, ColumnOf(Column::Remark)), "A"));
    // In the model order, unnamed rows come first, then alpha, Mitte, Zeta. A case-sensitive order
    // would put Mitte and Zeta before alpha, so sorting ignores case; the remarks "A" and "b"
    // check the same. In the BestClimb order, the rows shown as "–" sort below B's -1,0 m/s.
    const struct {
        Column column;
        QStringList ascending;
    } cases[] = {
        {Column::Date, {"1/0", "1/1", "2/0", "2/1", "3/0", "3/1"}},
        {Column::Start, {"1/0", "1/1", "2/0", "2/1", "3/0", "3/1"}},
        {Column::End, {"1/0", "1/1", "2/0", "2/1", "3/0", "3/1"}},
        {Column::Duration, {"1/1", "2/1", "3/1", "1/0", "2/0", "3/0"}},
        {Column::Model, {"1/1", "2/1", "3/1", "2/0", "3/0", "1/0"}},
        {Column::MaxBaro, {"1/1", "2/1", "3/1", "2/0", "1/0", "3/0"}},
        {Column::MaxGps, {"1/1", "2/1", "3/1", "1/0", "2/0", "3/0"}},
        {Column::Distance, {"1/1", "2/0", "2/1", "3/1", "1/0", "3/0"}},
        {Column::BestClimb, {"1/1", "2/1", "3/1", "2/0", "1/0", "3/0"}},
        {Column::Remark, {"1/0", "2/0", "2/1", "3/0", "1/1", "3/1"}},
        {Column::Log, {"1/0", "1/1", "2/0", "2/1", "3/0", "3/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kColumns[static_cast<std::size_t>(ColumnOf(c.column))].header);
        model->sort(ColumnOf(c.column), Qt::AscendingOrder);
        EXPECT_EQ(Rows(), c.ascending);
        // Descending must be the exact reverse of ascending, so rows with equal keys, such as the
        // empty model names, must also come out reversed rather than keeping their previous order.
        model->sort(ColumnOf(c.column), Qt::DescendingOrder);
        QStringList descending = Rows();
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(descending, c.ascending);
    }
}

TEST_F(FlightTableTest, FilterAndTotalsCoverWhatIsShown) {
    Name(0, "Easy Glider");
    Name(1, "Easy Glider");
    Name(4, "Thermikus");
    ASSERT_TRUE(model->setData(model->index(2, ColumnOf(Column::Remark)), "Hangflug am Morgen"));
    // 113 s in all: Easy Glider has 1/0 with 20 s and 1/1 with 1 s (21 s), Thermikus has 3/0 with
    // 60 s, and the unnamed 2/0, 2/1 and 3/1 have 30 + 1 + 1 = 32 s. Named models are listed by
    // name, and "ohne Modell" comes last.
    EXPECT_EQ(model->totalsText(),
              QStringLiteral("Flüge: 6 – Flugzeit gesamt: 00:01:53 – Easy Glider 00:00:21, "
                             "Thermikus 00:01:00, ohne Modell 00:00:32"));
    // The two rows named "Easy Glider" yield one entry.
    EXPECT_EQ(model->modelNames(), (QStringList{"Easy Glider", "Thermikus"}));

    // The FlightFilter fields are text, model, first day and last day. The text matches the remark
    // case-insensitively and also matches the log name. Both days are inclusive, a missing day
    // leaves that end open, and all set fields must hold together. In "all together", "easy" can
    // only be found in the model name. With nothing shown, the totals drop the per-model part.
    const struct {
        const char* what;
        FlightFilter filter;
        QStringList rows;
        QString totals;
    } cases[] = {
        {"model",
         {QString(), "Easy Glider", {}, {}},
         {"1/0", "1/1"},
         "Flüge: 2 – Flugzeit gesamt: 00:00:21 – Easy Glider 00:00:21"},
        {"text in remark",
         {"hangflug", QString(), {}, {}},
         {"2/0"},
         "Flüge: 1 – Flugzeit gesamt: 00:00:30 – ohne Modell 00:00:30"},
        {"text in log name",
         {"00003", QString(), {}, {}},
         {"3/0", "3/1"},
         "Flüge: 2 – Flugzeit gesamt: 00:01:01 – Thermikus 00:01:00, ohne Modell 00:00:01"},
        {"one day",
         {QString(), QString(), QDate(2010, 6, 13), QDate(2010, 6, 13)},
         {"2/0", "2/1"},
         "Flüge: 2 – Flugzeit gesamt: 00:00:31 – ohne Modell 00:00:31"},
        {"from a day on",
         {QString(), QString(), QDate(2010, 6, 13), std::nullopt},
         {"2/0", "2/1", "3/0", "3/1"},
         "Flüge: 4 – Flugzeit gesamt: 00:01:32 – Thermikus 00:01:00, ohne Modell 00:00:32"},
        {"nothing",
         {"gibt es nicht", QString(), {}, {}},
         {},
         "Flüge: 0 – Flugzeit gesamt: 00:00:00"},
        {"all together",
         {"easy", "Easy Glider", QDate(2010, 6, 1), QDate(2010, 6, 12)},
         {"1/0", "1/1"},
         "Flüge: 2 – Flugzeit gesamt: 00:00:21 – Easy Glider 00:00:21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model->setFilter(c.filter);
        EXPECT_EQ(Rows(), c.rows);
        EXPECT_EQ(model->totalsText(), c.totals);
        EXPECT_EQ(model->totals().flights, c.rows.size());
    }
}

TEST_F(FlightTableTest, EditsGoToTheLogbookAtOnce) {
    // 3/0 is the longest flight at 60 s, so it is row 0 after this sort.
    model->sort(ColumnOf(Column::Duration), Qt::DescendingOrder); // 3/0 first
    // The surrounding spaces must be trimmed before storing.
    Name(0, " Thermikus ");
    ASSERT_TRUE(model->setData(model->index(0, ColumnOf(Column::Remark)), "bester Flug"));
    // Duration is not editable, so setData refuses it.
    EXPECT_FALSE(model->setData(model->index(0, ColumnOf(Column::Duration)), "00:00:01"));
    EXPECT_EQ(Cell(0, Column::Model), QStringLiteral("Thermikus"));
    const std::int64_t id = model->flightAt(0).id;
    // A second logbook on the same place sees the edits, so setData wrote them through without a
    // separate save. The flight is looked up by id because the new model's row order need not
    // match.
    Logbook reopened(place);
    FlightTableModel again(reopened);
    bool found = false;
    for (int r = 0; r < again.rowCount(); ++r)
        if (again.flightAt(r).id == id) {
            found = true;
            EXPECT_EQ(again.flightAt(r).model, QStringLiteral("Thermikus"));
            EXPECT_EQ(again.flightAt(r).remark, QStringLiteral("bester Flug"));
            EXPECT_EQ(again.flightAt(r).logName, QStringLiteral("VXL00003.CSV"));
        }
    EXPECT_TRUE(found);
}

TEST_F(FlightTableTest, RemovingARowUpdatesTableAndTotals) {
    // Row 1 is 1/1 in the initial order.
    model->removeFlight(1, false);
    EXPECT_EQ(Rows(), (QStringList{"1/0", "2/0", "2/1", "3/0", "3/1"}));
    EXPECT_EQ(model->totals().flights, 5);
    // After reload the row is still gone, so the removal reached the logbook and not just the
    // table.
    model->reload();
    EXPECT_EQ(model->rowCount(), 5);
}

// The export read back as a spreadsheet reads it: BOM, ';', decimal commas, quoted texts.
TEST_F(FlightTableTest, CsvExportOfTheShownRowsReadsBack) {
    Name(0, "Easy Glider");
    ASSERT_TRUE(model->setData(model->index(0, ColumnOf(Column::Remark)), "Wind; \"böig\""));
    // Only 12 June is shown, so the export holds 1/0 and 1/1.
    model->setFilter({QString(), QString(), QDate(2010, 6, 12), QDate(2010, 6, 12)});
    const QString file = Q(dir / "Flugbuch.csv");
    WriteFlightsCsv(file, model->shownFlights());
    const QByteArray bytes = test::Bytes(file);
    // The UTF-8 byte order mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4); // heading, two flights, the empty rest after the last CR LF
    EXPECT_EQ(lines[0], QStringLiteral("Datum;Start;Ende;Dauer;Modell;max. Höhe baro (m);"
                                       "max. Höhe GPS (m);Strecke (km);bestes Steigen (m/s);"
                                       "Bemerkung;Log"));
    EXPECT_TRUE(lines[1].startsWith(
        QStringLiteral("12.06.2010;14:32:10;14:32:30;00:00:20;Easy Glider;140,0;120;0,")))
        << lines[1].toStdString();
    // The remark is quoted because it holds the separator, and its inner quotes are doubled.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(";2,0;\"Wind; \"\"böig\"\"\";VXL00001.CSV")))
        << lines[1].toStdString();
    // Missing values are left empty here, unlike the en dash in the table.
    EXPECT_EQ(lines[2],
              QStringLiteral("12.06.2010;14:33:50;14:33:51;00:00:01;;50,5;7;;;;VXL00001.CSV"));
    EXPECT_EQ(lines[3], QString());

    // A target that cannot take the file is refused with a failure.
    const QString folderAsFile = Q(dir / "ordner");
    // A folder at the target path stops the file from being written, and WriteFlightsCsv must
    // throw vx::Failure for that.
    std::filesystem::create_directories(dir / "ordner");
    EXPECT_THROW(WriteFlightsCsv(folderAsFile, model->shownFlights()), vx::Failure);
}

} // namespace
} // namespace vx::logbook
