// The Flugbuch window driven as a user drives it, offscreen, on a real logbook in a folder of
// the test's own: import with progress, the table with filter and totals, editing in place,
// deleting, export, a damaged logbook, a flight opened in the viewer, and two flights compared.

#include "../logbook/LogbookFixtures.h"
#ifdef VX_LINUX_FAULTS
#include "logconv/FlakyLog.h"
#include <sys/mount.h>
#endif
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "logbook/Import.h"
#include "viewer/CompareWindow.h"
#include "viewer/LogbookWindow.h"
#include "viewer/ViewerWindow.h"

#include <qcustomplot.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using vx::logbook::LogbookPlace;
using vx::test::FlightBytes;
using vx::test::PutLog;
using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::view::LogbookWindow;

namespace {

// Both the logbook and the folder for log copies lie under "daten" in the test's own folder, so
// each test starts with an empty logbook.
LogbookPlace PlaceIn(const TestFolder& folder) {
    return {folder.file(QStringLiteral("daten/Flugbuch.sqlite")),
            folder.file(QStringLiteral("daten/Logs"))};
}

// A card of two logs on two days, two flights each.
QString MakeCard(const TestFolder& folder) {
    const QString card = folder.file(QStringLiteral("karte"));
    PutLog(card, QStringLiteral("VXL00001.CSV"), FlightBytes(),
           QDateTime(QDate(2010, 6, 12), QTime(14, 32, 10)));
    // The second log lies a day after the first, so a date filter can tell the two logs apart.
    PutLog(card, QStringLiteral("VXL00002.CSV"), FlightBytes(60, 30, 500),
           QDateTime(QDate(2010, 6, 13), QTime(9, 0, 0)));
    return card;
}

QTableView* Table(LogbookWindow& window) {
    return window.findChild<QTableView*>(QStringLiteral("flightTable"));
}

// The label is dereferenced unchecked, so the window must have a label of this name.
QString Totals(LogbookWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("totalsLabel"))->text();
}

// The spy exists before importFrom is called, so a finish signalled during the call is still
// caught; a QVERIFY failure here returns only from this helper.
void ImportAndWait(LogbookWindow& window, const QStringList& sources) {
    QSignalSpy finished(&window, &LogbookWindow::importFinished);
    window.importFrom(sources);
    QVERIFY(finished.wait(20000));
}

// Opens the window, lets the tidying started at opening end, shows it at a fixed size and imports
// the card; returns null when the window cannot be opened.
std::unique_ptr<LogbookWindow> OpenWithCard(const TestFolder& folder, ScriptedDialogs& dialogs) {
    auto window = LogbookWindow::open(nullptr, PlaceIn(folder));
    if (!window)
        return nullptr;
    QSignalSpy tidied(window.get(), &LogbookWindow::importFinished);
    // The result is not checked: if no signal comes, the wait just ends after 20 s.
    tidied.wait(20000); // the tidying at the opening
    window->resize(1100, 600);
    window->show();
    ImportAndWait(*window, {MakeCard(folder)});
    // Drops the import summary, so a test's checks see only the dialogs of its own steps.
    dialogs.informations.clear();
    return window;
}

// The open editor of a cell (a closed one may linger until it is deleted).
QLineEdit* CellEditor(QTableView* table) {
    for (QLineEdit* editor : table->findChildren<QLineEdit*>(QStringLiteral("cellEditor")))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Selects whole rows and makes the first given row current without changing the selection; `rows`
// must not be empty, since rows.first() is read.
void SelectRows(LogbookWindow& window, const QList<int>& rows) {
    QTableView* table = Table(window);
    table->clearSelection();
    for (const int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->setCurrentIndex(table->model()->index(rows.first(), 0),
                                             QItemSelectionModel::NoUpdate);
}

} // namespace

// Each private slot is one test case, run by QTEST_MAIN in the order declared.
class LogbookWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void importListsTheCardsFlightsAndSaysWhatItDid();
    void filterAndTotalsFollowTheChoice();
    void modelEditedInPlaceWithCompletionSurvivesARestart();
    void deleteAsksAndTheCopyGoesOnlyWhenTicked();
    void importShowsProgressAndCanBeCancelled();
    void exportWritesTheShownRows();
    void damagedLogbookIsOfferedToBePutAside();
    void cardsAreOfferedFirst();
    void enterOpensTheFlightInTheViewer();
    void twoFlightsAreComparedWithBothTracksAndValues();
};

void LogbookWindowTest::importListsTheCardsFlightsAndSaysWhatItDid() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    auto window = LogbookWindow::open(nullptr, PlaceIn(folder));
    QVERIFY(window);
    window->show();
    const QString card = MakeCard(folder);
    ImportAndWait(*window, {card});
    QCOMPARE(dialogs.informations,
             QStringList{
                 QStringLiteral("4 neue Flüge aus 2 Logs, 0 schon im Flugbuch, 0 nicht lesbar")});
    QCOMPARE(Table(*window)->model()->rowCount(), 4);
    QCOMPARE(Table(*window)->model()->index(0, 0).data().toString(), QStringLiteral("12.06.2010"));
    // The four flights last 20 s and 1 s on the first log and 60 s and 1 s on the second: 82 s,
    // shown as 00:01:22.
    QCOMPARE(Totals(*window),
             QStringLiteral("Flüge: 4 – Flugzeit gesamt: 00:01:22 – ohne Modell 00:01:22"));
    QVERIFY(window->findChild<QAction*>(QStringLiteral("actionImportieren"))->isEnabled());

    // A file without measurements in the same card: the re-import finds both logs already recorded
    // and reports only this file, the message lines joined by "\r" in the dialog text.
    PutLog(card, QStringLiteral("kaputt.csv"), "keine;Daten\r\n");
    ImportAndWait(*window, {card});
    QCOMPARE(dialogs.informations.last(),
             QStringLiteral("0 neue Flüge aus 0 Logs, 2 schon im Flugbuch, 1 nicht lesbar\r"
                            "kaputt.csv: Das Log enthält keine Messwerte."));
    QCOMPARE(Table(*window)->model()->rowCount(), 4);
    QCOMPARE(dialogs.errors, QStringList());
}

void LogbookWindowTest::filterAndTotalsFollowTheChoice() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    auto window = OpenWithCard(folder, dialogs);
    QVERIFY(window);
    auto& model = window->model();
    // Column 4 is the Modell column; row 2 is the 60 s flight, so that flight alone gets the name.
    QVERIFY(model.setData(model.index(2, 4), QStringLiteral("Thermikus")));
    auto* combo = window->findChild<QComboBox*>(QStringLiteral("modelCombo"));
    QCOMPARE(combo->count(), 2); // "Alle Modelle" and the one name
    combo->setCurrentIndex(1);
    // The window's model itself is filtered, so its row count follows the combo box.
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(Totals(*window),
             QStringLiteral("Flüge: 1 – Flugzeit gesamt: 00:01:00 – Thermikus 00:01:00"));
    combo->setCurrentIndex(0);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("filterEdit")),
                     QStringLiteral("00001"));
    QCOMPARE(model.rowCount(), 2);
    window->findChild<QLineEdit*>(QStringLiteral("filterEdit"))->clear();
    window->findChild<QDateEdit*>(QStringLiteral("fromDate"))->setDate(QDate(2010, 6, 13));
    window->findChild<QDateEdit*>(QStringLiteral("toDate"))->setDate(QDate(2010, 6, 30));
    QCOMPARE(model.rowCount(), 4); // the dates count only when ticked
    window->findChild<QCheckBox*>(QStringLiteral("dateCheck"))->setChecked(true);
    // 13 to 30 June keeps the second log's two flights: 60 s with Thermikus and 1 s without a
    // model, 00:01:01 in all.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(
        Totals(*window),
        QStringLiteral(
            "Flüge: 2 – Flugzeit gesamt: 00:01:01 – Thermikus 00:01:00, ohne Modell 00:00:01"));
}

void LogbookWindowTest::modelEditedInPlaceWithCompletionSurvivesARestart() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    {
        auto window = OpenWithCard(folder, dialogs);
        QVERIFY(window);
        QTableView* table = Table(*window);
        // Set through the model first, so the completer has a name to offer.
        QVERIFY(
            window->model().setData(window->model().index(0, 4), QStringLiteral("Easy Glider")));
        // The second flight's Modell, typed in place: the name used is offered.
        table->setCurrentIndex(table->model()->index(1, 4));
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F2);
        QLineEdit* editor = CellEditor(table);
        QVERIFY(editor);
        QVERIFY(editor->completer());
        // The lower-case prefix "ea" still completes to "Easy Glider", so the completion ignores
        // case.
        editor->completer()->setCompletionPrefix(QStringLiteral("ea"));
        QCOMPARE(editor->completer()->currentCompletion(), QStringLiteral("Easy Glider"));
        QTest::keyClicks(editor, QStringLiteral("Easy Glider"));
        QTest::keyClick(editor, Qt::Key_Return); // commits on the next turn of the event loop
        // QTRY_ waits, since the editor commits only on the next turn of the event loop.
        QTRY_COMPARE(table->model()->index(1, 4).data().toString(), QStringLiteral("Easy Glider"));
        table->setCurrentIndex(table->model()->index(1, 9));
        QTest::keyClick(table, Qt::Key_F2);
        editor = CellEditor(table);
        QVERIFY(editor);
        editor->insert(QStringLiteral("kurzer Hüpfer")); // typed: keyClicks takes only ASCII
        QCOMPARE(editor->text(), QStringLiteral("kurzer Hüpfer"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(table->model()->index(1, 9).data().toString(),
                     QStringLiteral("kurzer Hüpfer"));
    }
    // The earlier window is destroyed at the end of the block; a new one on the same place shows
    // only what was stored in the logbook.
    auto window = LogbookWindow::open(nullptr, PlaceIn(folder));
    QVERIFY(window);
    QCOMPARE(window->model().index(1, 4).data().toString(), QStringLiteral("Easy Glider"));
    QCOMPARE(window->model().index(1, 9).data().toString(), QStringLiteral("kurzer Hüpfer"));
    // Two flights carry the name, yet it is listed once.
    QCOMPARE(window->model().modelNames(), QStringList{QStringLiteral("Easy Glider")});
    QCOMPARE(dialogs.errors, QStringList());
}

void LogbookWindowTest::deleteAsksAndTheCopyGoesOnlyWhenTicked() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    auto window = OpenWithCard(folder, dialogs);
    QVERIFY(window);
    // The path of the log copy that row 0 refers to, inside the logbook's Logs folder.
    const QString copy = window->model().logPathAt(0);
    QVERIFY(QFileInfo::exists(copy));

    SelectRows(*window, {0});
    // No answer counts as "Nein": nothing is deleted, whatever the tick box says.
    dialogs.confirmAnswers.push_back(std::nullopt); // "Nein"
    vx::test::Trigger(*window, QStringLiteral("actionLoeschen"));
    QCOMPARE(window->model().rowCount(), 4);
    QCOMPARE(dialogs.questions.last(),
             QStringLiteral(
                 "Den Flug vom 12.06.2010 14:32:10 (VXL00001.CSV) aus dem Flugbuch löschen?"));
    QVERIFY(dialogs.options.last().startsWith(
        QStringLiteral("Die kopierte Log-Datei ebenfalls löschen")));

    // false confirms the deletion with the box unticked: the row goes, the copy stays.
    dialogs.confirmAnswers.push_back(false);
    vx::test::Trigger(*window, QStringLiteral("actionLoeschen"));
    QCOMPARE(window->model().rowCount(), 3);
    QVERIFY(QFileInfo::exists(copy));
    // Row 0 now holds the first log's other flight, which shares the same copy.
    SelectRows(*window, {0}); // the log's other flight
    // true confirms with the box ticked, so the copy goes with this flight.
    dialogs.confirmAnswers.push_back(true);
    vx::test::Trigger(*window, QStringLiteral("actionLoeschen"));
    QCOMPARE(window->model().rowCount(), 2);
    QVERIFY(!QFileInfo::exists(copy));
    // What remains is the second log's 60 s and 1 s flights.
    QCOMPARE(Totals(*window),
             QStringLiteral("Flüge: 2 – Flugzeit gesamt: 00:01:01 – ohne Modell 00:01:01"));
    // Importing the card again brings nothing back.
    ImportAndWait(*window, {folder.file(QStringLiteral("karte"))});
    // The deleted flights stay away: the card's first log still counts as recorded.
    QCOMPARE(window->model().rowCount(), 2);
}

// The import runs beside the window: while a log on a slow card is read, the progress shows and
// "Abbrechen" stops the import; what was recorded stays.
void LogbookWindowTest::importShowsProgressAndCanBeCancelled() {
#ifndef VX_LINUX_FAULTS
    QSKIP("holds a read on a FUSE card: Linux only");
#else
    TestFolder folder;
    ScriptedDialogs dialogs;
    const QString card = MakeCard(folder);
    // PutLog creates the file on the card; FlakyLog then answers reads of that path with the bytes
    // it is given.
    const QString slow = PutLog(card, QStringLiteral("VXL00003.CSV"), "x");
    vx::test::FlakyLog flaky(slow.toStdString(), FlightBytes(30, 10, 100, true, 3).toStdString(),
                             1 << 30, 0);
    // Without a FUSE mount the test cannot hold a read and is skipped.
    if (!flaky.MountError().empty())
        QSKIP(flaky.MountError().c_str());
    // Reads from offset 0 on are held, so the import blocks as soon as it reads this log.
    flaky.HoldReadsFrom(0);
    auto window = LogbookWindow::open(nullptr, PlaceIn(folder));
    QVERIFY(window);
    QSignalSpy finished(window.get(), &LogbookWindow::importFinished);
    // The tidying import at opening must end first, or its signal would satisfy the later wait.
    QVERIFY(finished.wait(20000)); // the tidying at the opening
    window->show();
    window->importFrom({card});
    // Waits until the import is blocked on the held read, so the progress widgets are showing.
    QTRY_VERIFY(flaky.Holding());
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cancelButton"));
    QVERIFY(cancel->isVisible());
    QVERIFY(window->findChild<QProgressBar*>()->isVisible());
    QVERIFY(!window->findChild<QAction*>(QStringLiteral("actionImportieren"))->isEnabled());
    // Cancelling comes first; releasing the held read then lets the blocked import reach its end.
    QTest::mouseClick(cancel, Qt::LeftButton);
    flaky.Release();
    QVERIFY(finished.wait(20000));
    QVERIFY(!cancel->isVisible());
    QCOMPARE(dialogs.informations.size(), 1);
    QVERIFY(dialogs.informations[0].endsWith(QStringLiteral("\rImport abgebrochen.")));
    // Which logs were read before the cancel depends on their order; each finished log adds two
    // flights and one copy, so the rows are even, at most four, and the copies number half the
    // rows.
    QVERIFY(window->model().rowCount() <= 4);
    QCOMPARE(window->model().rowCount() % 2, 0);
    const int listed = window->model().rowCount() / 2;
    QCOMPARE(vx::test::FilesBelow(PlaceIn(folder).logFolder).size(), listed);
#endif
}

void LogbookWindowTest::exportWritesTheShownRows() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    auto window = OpenWithCard(folder, dialogs);
    QVERIFY(window);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("filterEdit")),
                     QStringLiteral("00002"));
    const QString file = folder.file(QStringLiteral("export.csv"));
    // The next save dialog answers with this path.
    dialogs.Answer(file);
    vx::test::Trigger(*window, QStringLiteral("actionExportieren"));
    // The save dialog is offered "Flugbuch.csv" as the file name.
    QCOMPARE(dialogs.savePresets, QStringList{QStringLiteral("Flugbuch.csv")});
    const QByteArray bytes = vx::test::ReadBytes(file);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The header, the filter's two rows and the empty string after the final CRLF.
    QCOMPARE(lines.size(), 4);
    QVERIFY(
        lines[1].startsWith(QStringLiteral("13.06.2010;09:00:00;09:01:00;00:01:00;;280,0;560;")));
    // The last field of a row is the log's file name.
    QVERIFY(lines[2].endsWith(QStringLiteral(";VXL00002.CSV")));
}

void LogbookWindowTest::damagedLogbookIsOfferedToBePutAside() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    const LogbookPlace place = PlaceIn(folder);
    // 4000 'x' bytes at the logbook's path, which cannot be opened as a logbook.
    const QByteArray garbage(4000, 'x');
    PutLog(QFileInfo(place.databaseFile).path(), QStringLiteral("Flugbuch.sqlite"), garbage);

    // Choice 1, "Ohne Flugbuch weiter": open returns null and leaves the file as it is.
    dialogs.choiceAnswers.push_back(1); // go on without
    QVERIFY(!LogbookWindow::open(nullptr, place));
    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(
        dialogs.questions[0].startsWith(QStringLiteral("Das Flugbuch „%1“ ist beschädigt")
                                            .arg(QDir::toNativeSeparators(place.databaseFile))));
    QCOMPARE(dialogs.offeredChoices[0], (QStringList{QStringLiteral("Neues Flugbuch anlegen"),
                                                     QStringLiteral("Ohne Flugbuch weiter")}));
    QCOMPARE(vx::test::ReadBytes(place.databaseFile), garbage);

    // Choice 0 moves the damaged file aside under a "Flugbuch-alt-" name and starts an empty
    // logbook at the old path.
    dialogs.choiceAnswers.push_back(0); // a new one beside it
    auto window = LogbookWindow::open(nullptr, place);
    QVERIFY(window);
    QCOMPARE(window->model().rowCount(), 0);
    const QStringList aside = QDir(QFileInfo(place.databaseFile).path())
                                  .entryList({QStringLiteral("Flugbuch-alt-*.sqlite")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(vx::test::ReadBytes(QFileInfo(place.databaseFile).dir().filePath(aside[0])), garbage);
    QCOMPARE(dialogs.errors, QStringList());
}

// A mounted volume with a device log in its root is offered before any other folder.
void LogbookWindowTest::cardsAreOfferedFirst() {
#ifndef VX_LINUX_FAULTS
    QSKIP("mounts a tmpfs: Linux only");
#else
    TestFolder folder;
    ScriptedDialogs dialogs;
    const QString mountPoint = folder.file(QStringLiteral("karte"));
    QDir().mkpath(mountPoint);
    // Mounting needs privileges; where it fails the test is skipped.
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("cannot mount a tmpfs here");
    PutLog(mountPoint, QStringLiteral("VXL00001.CSV"), FlightBytes());
    auto window = LogbookWindow::open(nullptr, PlaceIn(folder));
    QVERIFY(window);
    QSignalSpy finished(window.get(), &LogbookWindow::importFinished);
    // Waits for the tidying at opening and clears the spy, so only the card import counts later.
    finished.wait(20000);
    finished.clear();
    // -1 is a closed choice dialog: no import starts and no folder dialog opens.
    dialogs.choiceAnswers.push_back(-1); // closed: nothing happens
    window->chooseImport();
    QVERIFY(dialogs.offeredChoices.last().contains(QDir::toNativeSeparators(mountPoint)));
    QCOMPARE(dialogs.offeredChoices.last().last(), QStringLiteral("Anderer Ordner…"));
    QCOMPARE(dialogs.folderTitles, QStringList());
    // Choosing the mount point's entry imports its one log, two flights.
    const int card = static_cast<int>(
        dialogs.offeredChoices.last().indexOf(QDir::toNativeSeparators(mountPoint)));
    dialogs.choiceAnswers.push_back(card);
    window->chooseImport();
    QVERIFY(finished.wait(20000));
    QCOMPARE(window->model().rowCount(), 2);
    // "Anderer Ordner…" asks for a folder.
    dialogs.choiceAnswers.push_back(static_cast<int>(dialogs.offeredChoices.last().size() - 1));
    // The folder dialog is cancelled, so nothing is imported; its title is still recorded.
    dialogs.Answer(std::nullopt);
    window->chooseImport();
    QCOMPARE(dialogs.folderTitles, QStringList{QStringLiteral("Flüge importieren")});
    // The window goes before the unmount; MNT_DETACH detaches the mount even while files on it are
    // still open.
    window.reset();
    ::umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH);
#endif
}

void LogbookWindowTest::enterOpensTheFlightInTheViewer() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    // The viewer's logbook lies below this XDG data home, so it starts empty.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file(QStringLiteral("data"))));
    vx::view::ViewerWindow viewer(folder.settingsFile());
    viewer.show();
    // The menu action opens the logbook window, which the viewer keeps and returns from
    // logbookWindow().
    vx::test::Trigger(viewer, QStringLiteral("actionFlugbuch"));
    LogbookWindow* window = viewer.logbookWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->model().rowCount() == 0);
    ImportAndWait(*window, {MakeCard(folder)});
    QTableView* table = Table(*window);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 0)); // the first log's second flight
    QSignalSpy finished(&viewer, &vx::view::ViewerWindow::readingFinished);
    // Return opens the current flight in the viewer, which signals readingFinished once the log is
    // read.
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(finished.wait(20000));
    // Handles the events queued after the signal before the viewer's state is checked.
    QCoreApplication::processEvents();
    QCOMPARE(viewer.shownLog(), window->model().logPathAt(1));
    // Section 1 counts from zero: the log's second flight.
    QCOMPARE(viewer.shownSection(), std::optional<std::size_t>(1));
    // Unset so the tests after this one use the default data folder.
    qunsetenv("XDG_DATA_HOME");
}

void LogbookWindowTest::twoFlightsAreComparedWithBothTracksAndValues() {
    TestFolder folder;
    ScriptedDialogs dialogs;
    auto window = OpenWithCard(folder, dialogs);
    QVERIFY(window);
    SelectRows(*window, {0});
    vx::test::Trigger(*window, QStringLiteral("actionVergleichen"));
    // A single selected row only gets a hint.
    QCOMPARE(dialogs.informations,
             QStringList{QStringLiteral("Zum Vergleichen genau zwei Flüge in der Liste wählen.")});
    // Rows 0 and 2 are the first flight of each log, 20 s and 60 s long.
    SelectRows(*window, {0, 2});
    vx::test::Trigger(*window, QStringLiteral("actionVergleichen"));
    vx::view::CompareWindow* compare = window->compareWindow();
    QVERIFY(compare);
    QVERIFY(compare->isVisible());
    QCOMPARE(compare->trackPlot()->plottableCount(), 2);
    QCOMPARE(compare->heightPlot()->graphCount(), 2);
    QCOMPARE(compare->flightName(0), QStringLiteral("1: 12.06.2010 14:32:10 (VXL00001.CSV)"));
    QCOMPARE(compare->flightName(1), QStringLiteral("2: 13.06.2010 09:00:00 (VXL00002.CSV)"));
    QCOMPARE(compare->heightPlot()->graph(0)->name(), compare->flightName(0));
    QVERIFY(compare->heightPlot()->legend->visible());
    QVERIFY(compare->trackPlot()->graph(0) == nullptr); // tracks are curves, not graphs
    // Over the time since each start: the second flight lasts 60 s, the first 20 s.
    QCOMPARE(compare->heightPlot()->graph(1)->data()->size(), 61);
    QCOMPARE(compare->heightPlot()->graph(1)->data()->at(60)->key, 60.0);

    // The cursors stand at 10 s and 30 s after each start; at 30 s the 20 s flight has already
    // ended.
    compare->setCursor(vx::view::CompareWindow::Cursor::A, 10);
    compare->setCursor(vx::view::CompareWindow::Cursor::B, 30);
    QCOMPARE(
        compare->cursorText(),
        QStringLiteral("A 00:00:10 – Flug 1: Höhe baro 120,0 m, Steigen +2,0 m/s, Geschw. 40 km/h"
                       " – Flug 2: Höhe baro 130,0 m, Steigen +3,0 m/s, Geschw. 40 km/h\n"
                       "B 00:00:30 – Flug 1: schon gelandet"
                       " – Flug 2: Höhe baro 190,0 m, Steigen +3,0 m/s, Geschw. 60 km/h"));
    // Both flights are marked on the tracks at cursor A; the first has landed at B.
    QCOMPARE(compare->trackPlot()->itemCount(), 3);
}

// QTEST_MAIN builds the application and runs every test slot; the moc output is included because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(LogbookWindowTest)
#include "LogbookWindowTest.moc"
