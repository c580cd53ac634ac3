// The viewer's list of logs and flights, the figures panel, the time axis and the keys, driven
// as a pilot drives them, offscreen: flights named by their times of day, every figure readable
// at 1024×700, figures copied, folders of logs opened, logs closed and sorted.

#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "viewer/CompareWindow.h"
#include "viewer/FlightListModel.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

using vx::test::OpenAndWait;
using vx::test::ScriptedDialogs;
using vx::test::ScriptedViewerDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;
using vx::view::FlightListModel;
using vx::view::PlotPanel;
using vx::view::ViewerWindow;

namespace {

// The figures panel is found by its object name.
QTableWidget* Figures(ViewerWindow& window) {
    return window.findChild<QTableWidget*>(QStringLiteral("figuresTable"));
}

// The figures panel's rows as "label\tvalue".
QStringList FigureRows(ViewerWindow& window) {
    // Reads the panel's table rather than the window's figures, so it checks what is on screen.
    QTableWidget* table = Figures(window);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 0)->text() + QLatin1Char('\t') + table->item(r, 1)->text();
    return rows;
}

// Flights at LogTime 0-20 s, 600-1500 s and 3600-3700 s, each a sample every second.
QByteArray ThreeFlights() {
    // LogTime jumps from 20 to 600 and from 1500 to 3600, and the tests expect three flights from
    // these gaps.
    QByteArray log = "Volantrix Log;V0.394\r\n";
    for (const auto& [from, to] : {std::pair{0, 20}, std::pair{600, 1500}, std::pair{3600, 3700}})
        for (int t = from; t <= to; ++t)
            log += "1;2;" + QByteArray::number(t) + ";3;" + QByteArray::number(1000 + t % 50) +
                   ";5;6;7;8;9;0;0;400;20;14;15;16\r\n";
    return log;
}

// The known flight's first section, worked out by hand (see ViewerFixtures.h).
const QStringList kKnownFigures = {
    QStringLiteral("Datum\t12.06.2010"),
    QStringLiteral("Start\t14:22:10"),
    QStringLiteral("Ende\t14:22:30"),
    QStringLiteral("Dauer\t00:00:20"),
    QStringLiteral("max. Höhe baro\t120,0 m"),
    QStringLiteral("max. Höhe GPS\t120 m"),
    QStringLiteral("Höhengewinn\t20,0 m"),
    QStringLiteral("max. Geschwindigkeit\t50 km/h"),
    QStringLiteral("Strecke\t0,445 km"),
    QStringLiteral("bestes Steigen\t+2,0 m/s"),
    QStringLiteral("stärkstes Sinken\t-1,0 m/s"),
    QStringLiteral("Punkte\t21"),
    QStringLiteral("mit Position\t21"),
    QStringLiteral("übersprungene Zeilen\t2"),
    QStringLiteral("beschädigte Zeilen\t1"),
};

// The known flight with a line cut short by a power loss after its first flight.
QByteArray KnownFlightCut() {
    // This line has only 5 of the 17 fields.
    return vx::test::KnownFlight() + "22;1000;22;25;12\r\n";
}

} // namespace

class ViewerFlightsTest : public QObject {
    Q_OBJECT

  private slots:
    void flightsAreNamedByTheirTimesOfDay();
    void figuresPanelIsCompleteAndUnclippedAt1024x700();
    void figuresAreCopiedTabSeparatedWithDecimalCommas();
    void timeAxisShowsTheTimeOfDayOrTheTimeSinceSwitchOn();
    void aDroppedOrChosenFolderOpensItsLogs();
    void logsCloseAndSortByDate();
    void keysMoveZoomAndClear();
    void manyFlightsComeToTheListAsItScrolls();
    void aboutNamesVersionLicenceAndMapTerms();
    void twoFlightsChosenInTheListAreCompared();
};

void ViewerFlightsTest::flightsAreNamedByTheirTimesOfDay() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00021.CSV"));
    WriteBytes(log, ThreeFlights());
    // The default time puts LogTime 0 at 14:22:10.
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    const QAbstractItemModel* list = window.flightList();
    // The log is the top row; its flights are its children.
    const QModelIndex top = list->index(0, 0);
    QCOMPARE(list->rowCount(top), 3);
    // Flight 2 runs from 600 to 1500 s after 14:22:10, so 14:32:10 to 14:47:10 and 900 s,
    // 00:15:00; flight 3 runs from 3600 to 3700 s, so 15:22:10 to 15:23:50 and 100 s, 00:01:40.
    const QStringList expected[] = {
        {QStringLiteral("Flug 1, 14:22–14:22"), QStringLiteral("12.06.2010"),
         QStringLiteral("00:00:20")},
        {QStringLiteral("Flug 2, 14:32–14:47"), QStringLiteral("12.06.2010"),
         QStringLiteral("00:15:00")},
        {QStringLiteral("Flug 3, 15:22–15:23"), QStringLiteral("12.06.2010"),
         QStringLiteral("00:01:40")},
    };
    for (int row = 0; row < 3; ++row) {
        QStringList texts;
        // The columns are name, date and duration, in that order.
        for (int c = 0; c < FlightListModel::ColumnCount; ++c)
            texts << list->index(row, c, top).data().toString();
        QCOMPARE(texts, expected[row]);
        // The tip names the log too.
        QCOMPARE(list->index(row, 0, top).data(Qt::ToolTipRole).toString(),
                 expected[row][0] + QStringLiteral(" – VXL00021.CSV"));
    }
    // The window and the status bar name the shown log.
    QCOMPARE(window.windowTitle(), QStringLiteral("VolantrixTool Flugansicht – VXL00021.CSV"));
    // The status bar's first label names the log that is shown.
    QVERIFY(window.statusBar()->findChild<QLabel*>()->text().startsWith(
        QStringLiteral("Angezeigt: VXL00021.CSV")));
}

void ViewerFlightsTest::figuresPanelIsCompleteAndUnclippedAt1024x700() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00022.CSV"));
    WriteBytes(log, KnownFlightCut());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window;
    window.resize(1024, 700);
    window.show();
    // Waiting until the window is exposed gives the layout real sizes before anything is measured.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    // Lets the layout settle after the figures are filled in.
    QCoreApplication::processEvents();
    // The window must not grow to fit the table.
    QCOMPARE(window.size(), QSize(1024, 700));
    QCOMPARE(FigureRows(window), kKnownFigures);

    // Every label and value whole in its cell, every cell inside the visible part of the table,
    // and nothing to scroll sideways.
    QTableWidget* table = Figures(window);
    const QFontMetrics metrics(table->font());
    const QRect visible = table->viewport()->rect();
    // Each side of a cell's text needs the focus frame's margin plus one pixel; the text is
    // counted as cut if it does not fit with this.
    const int padding =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const QModelIndex index = table->model()->index(r, c);
            const QRect cell = table->visualRect(index);
            const QString text = index.data().toString();
            // Each cell lies wholly inside the viewport, so no row or column hides behind the
            // edge.
            QVERIFY2(visible.contains(cell),
                     qPrintable(text + QStringLiteral(": cell outside the visible table")));
            QVERIFY2(metrics.horizontalAdvance(text) + padding <= cell.width(),
                     qPrintable(text + QStringLiteral(" cut: %1 px in %2")
                                           .arg(metrics.horizontalAdvance(text))
                                           .arg(cell.width())));
        }
    // A header no wider than the viewport leaves nothing to scroll sideways.
    QVERIFY(table->horizontalHeader()->length() <= visible.width());
    // Every row fits without scrolling.
    QVERIFY(!table->verticalScrollBar()->isVisible());
    // The copy button is on the window, whole.
    auto* copy = window.findChild<QPushButton*>(QStringLiteral("copyFiguresButton"));
    // The button's rectangle in window coordinates, so that it can be checked against the window's
    // own.
    const QRect button(copy->mapTo(&window, QPoint(0, 0)), copy->size());
    QVERIFY(window.rect().contains(button));
    QVERIFY(copy->isVisible());
}

void ViewerFlightsTest::figuresAreCopiedTabSeparatedWithDecimalCommas() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00023.CSV"));
    WriteBytes(log, KnownFlightCut());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    // One "label\tvalue" line per row, each ending in a newline, the last one too.
    const QString expected = kKnownFigures.join(QLatin1Char('\n')) + QLatin1Char('\n');

    // Clearing first keeps a stale clipboard from passing the comparison.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("copyFiguresButton")),
                      Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // Ctrl+C in the panel does the same.
    QGuiApplication::clipboard()->clear();
    QTableWidget* table = Figures(window);
    // Ctrl+C only reaches the table when the window is active and the table has focus.
    window.activateWindow();
    table->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);

    // The second flight's figures when it is chosen.
    const QModelIndex top = window.flightList()->index(0, 0);
    // The second flight is LogTime 100 and 101 without position, so it lasts 1 s and has no
    // distance.
    window.findChild<QTreeView*>(QStringLiteral("logTree"))
        ->setCurrentIndex(window.flightList()->index(1, 0, top));
    QVERIFY(FigureRows(window).contains(QStringLiteral("Dauer\t00:00:01")));
    QVERIFY(FigureRows(window).contains(QStringLiteral("Strecke\t–")));
}

void ViewerFlightsTest::timeAxisShowsTheTimeOfDayOrTheTimeSinceSwitchOn() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00024.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    QVERIFY(vx::test::SetLogTime(log));
    const auto labels = [](PlotPanel* plots) {
        // Replotting at once computes the ticks for the current range before their labels are
        // read.
        plots->replot(QCustomPlot::rpImmediateRefresh);
        return plots->speedRect()->axis(QCPAxis::atBottom)->tickVectorLabels();
    };
    {
        ViewerWindow window;
        window.resize(1000, 800);
        window.show();
        OpenAndWait(window, {log});
        PlotPanel* plots = window.plotPanel();
        QCPAxis* time = plots->speedRect()->axis(QCPAxis::atBottom);
        QCOMPARE(time->label(), QStringLiteral("Uhrzeit"));
        // Time of day is the mode the window opens with here.
        QVERIFY(window.findChild<QAction*>(QStringLiteral("actionZeitachseUhrzeit"))->isChecked());
        QVector<QString> shown = labels(plots);
        QVERIFY(shown.size() >= 2);
        // A tick at LogTime 5 reads 14:22:15 and one at 20 reads 14:22:30; each tick is cast to
        // whole seconds.
        for (int i = 0; i < shown.size(); ++i) {
            // Each tick's label is the base time plus its LogTime.
            const int logTime = static_cast<int>(time->tickVector()[i]);
            QCOMPARE(shown[i],
                     QStringLiteral("14:22:%1").arg(10 + logTime, 2, 10, QLatin1Char('0')));
        }
        // Since switch-on, a tick's label is its LogTime itself as hh:mm:ss.
        Trigger(window, QStringLiteral("actionZeitachseSeitEinschalten"));
        QCOMPARE(time->label(), QStringLiteral("Zeit seit Einschalten"));
        shown = labels(plots);
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(shown[i],
                     QStringLiteral("00:00:%1")
                         .arg(static_cast<int>(time->tickVector()[i]), 2, 10, QLatin1Char('0')));
        // Clicking at LogTime 4 puts cursor A there, and the cursor text uses the same time format
        // as the axis.
        QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, plots->pixelOf(4));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("cursorLabel"))
                    ->text()
                    .startsWith(QStringLiteral("A 00:00:04:")));
        // The window is closed before the next is made, so only what is kept between windows can
        // carry the choice.
        window.close();
    }
    // The choice is kept.
    ViewerWindow again;
    again.show();
    OpenAndWait(again, {log});
    QCOMPARE(again.plotPanel()->speedRect()->axis(QCPAxis::atBottom)->label(),
             QStringLiteral("Zeit seit Einschalten"));
    QVERIFY(
        again.findChild<QAction*>(QStringLiteral("actionZeitachseSeitEinschalten"))->isChecked());
}

void ViewerFlightsTest::aDroppedOrChosenFolderOpensItsLogs() {
    TestFolder folder;
    const QString card = folder.file(QStringLiteral("karte"));
    // The subfolder holds a log that dropping the card folder must not reach.
    QVERIFY(QDir().mkpath(card + QStringLiteral("/SUB")));
    WriteBytes(card + QStringLiteral("/VXL00002.CSV"), vx::test::KnownFlight());
    WriteBytes(card + QStringLiteral("/vxl00001.csv"), vx::test::KnownFlight());
    WriteBytes(card + QStringLiteral("/VXL0001.CSV"), vx::test::KnownFlight());      // too short
    WriteBytes(card + QStringLiteral("/NOTIZEN.CSV"), vx::test::KnownFlight());      // no log
    WriteBytes(card + QStringLiteral("/SUB/VXL00003.CSV"), vx::test::KnownFlight()); // below
    // Catches the window's messages, so that any error while reading shows up in the list.
    ScriptedDialogs messages;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(card)});
    const QPoint at = window.rect().center();
    // A drop only reaches the window after its drag enter is accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    // The spy is made before the drop so that the end of reading cannot be missed.
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QVERIFY(finished.wait(20000));
    QCOMPARE(messages.errors, QStringList());
    const FlightListModel* list = window.flightList();
    // Of the five files, only the two logs named in full directly in the folder are opened,
    // whatever the case of their names.
    QCOMPARE(list->logCount(), 2);
    QCOMPARE(list->path(0), QDir(card).filePath(QStringLiteral("vxl00001.csv")));
    QCOMPARE(list->path(1), QDir(card).filePath(QStringLiteral("VXL00002.CSV")));
    // After opening, the first log in the list is shown.
    QCOMPARE(window.shownLog(), list->path(0));

    // "Ordner öffnen…" the same; logs open already are read again, not listed twice.
    ScriptedViewerDialogs dialogs;
    // The chosen folder holds one new log, so the list grows from 2 to 3.
    dialogs.folderAnswers << card + QStringLiteral("/SUB");
    QSignalSpy again(&window, &ViewerWindow::readingFinished);
    Trigger(window, QStringLiteral("actionOrdnerOeffnen"));
    QVERIFY(again.wait(20000));
    QCOMPARE(list->logCount(), 3);
    QVERIFY(list->path(2).endsWith(QStringLiteral("SUB/VXL00003.CSV")));
}

void ViewerFlightsTest::logsCloseAndSortByDate() {
    TestFolder folder;
    const QString older = folder.file(QStringLiteral("VXL00031.CSV"));
    const QString newer = folder.file(QStringLiteral("VXL00032.CSV"));
    const QString timeless = folder.file(QStringLiteral("VXL00033.CSV"));
    WriteBytes(older, vx::test::KnownFlight());
    WriteBytes(newer, vx::test::KnownFlight());
    WriteBytes(timeless, vx::test::NoSampleLog());
    // The newer log's time is 86470 s, one day and 70 s, after the older one's.
    QVERIFY(vx::test::SetLogTime(older, 1276352530));
    QVERIFY(vx::test::SetLogTime(newer, 1276439000));
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The log with no sample is opened first and is the one shown.
    OpenAndWait(window, {timeless, newer, older});
    FlightListModel* list = window.flightList();
    QCOMPARE(window.shownLog(), timeless);
    // Shows the second flight of the second log, the newer one.
    window.showSection(1, 1);

    Trigger(window, QStringLiteral("actionNachDatumSortieren"));
    // Sorting by date puts the log without samples last.
    QCOMPARE(QStringList({list->path(0), list->path(1), list->path(2)}),
             QStringList({older, newer, timeless}));
    // The shown flight stays shown and chosen in the list.
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("logTree"));
    QCOMPARE(window.shownLog(), newer);
    // The newer log is now row 1 and its second flight is still current.
    QCOMPARE(tree->currentIndex(), list->indexOf(1, 1));

    // Entf on the list closes the chosen log; the next one is shown.
    tree->setFocus();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(tree, Qt::Key_Delete);
    // Closing the newer log, the log that takes its row is shown.
    QCOMPARE(list->logCount(), 2);
    QCOMPARE(QStringList({list->path(0), list->path(1)}), QStringList({older, timeless}));
    QCOMPARE(window.shownLog(), timeless);
    // The context menu offers the same.
    QVERIFY(tree->actions().contains(
        window.findChild<QAction*>(QStringLiteral("actionLogSchliessen"))));
    // Choosing a log in the list also shows it.
    tree->setCurrentIndex(list->index(0, 0));
    QCOMPARE(window.shownLog(), older);
    window.findChild<QAction*>(QStringLiteral("actionLogSchliessen"))->trigger();
    QCOMPARE(list->logCount(), 1);
    QCOMPARE(window.shownLog(), timeless);
    // With the last log closed nothing is shown, the title loses its log name and the figures are
    // emptied.
    window.closeLog(0);
    QCOMPARE(list->logCount(), 0);
    QCOMPARE(window.shownFlight(), nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("VolantrixTool Flugansicht"));
    QCOMPARE(Figures(window)->rowCount(), 0);
}

void ViewerFlightsTest::keysMoveZoomAndClear() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00025.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    ViewerWindow window;
    window.resize(1000, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    PlotPanel* plots = window.plotPanel();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Clicking at LogTime 4 puts cursor A on sample 4.
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, plots->pixelOf(4));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(4));
    // The cursor label's place before the keys, to check that it keeps its size.
    const QRect before = window.findChild<QLabel*>(QStringLiteral("cursorLabel"))->geometry();

    // Sample by sample: the right arrow moves A, with shift B (from the flight's start).
    QTest::keyClick(plots, Qt::Key_Right);
    QTest::keyClick(plots, Qt::Key_Right);
    QTest::keyClick(plots, Qt::Key_Left);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(5));
    // B is not set, so the first shift step puts it on the flight's first sample, 0, and the
    // second on 1.
    QTest::keyClick(plots, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(plots, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::optional<std::size_t>(1));
    // Not past the flight's first sample.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(plots, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::optional<std::size_t>(0));
    // The cursor text's place keeps its size: nothing moves.
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("cursorLabel"))->geometry(), before);
    // The track view follows cursor A.
    QCOMPARE(window.trackView()->cursorA(), std::optional<std::size_t>(5));

    // + and − zoom the time axis around its middle.
    const auto full = plots->timeRange();
    QTest::keyClick(&window, Qt::Key_Plus);
    const auto zoomed = plots->timeRange();
    // Plus narrows the range to less than 90 % of its width while keeping its middle.
    QVERIFY(zoomed.second - zoomed.first < (full.second - full.first) * 0.9);
    QCOMPARE((zoomed.first + zoomed.second) / 2, (full.first + full.second) / 2);
    QTest::keyClick(&window, Qt::Key_Minus);
    // Minus gives back the full width, to within rounding.
    QVERIFY(std::abs((plots->timeRange().second - plots->timeRange().first) -
                     (full.second - full.first)) < 1e-6);

    // Esc clears both cursors.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::nullopt);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::nullopt);
    QCOMPARE(window.trackView()->cursorA(), std::nullopt);

    // Ctrl+S and Ctrl+P reach saving and printing.
    ScriptedViewerDialogs dialogs;
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs.proposals.size(), 1);
    // Printing is checked only by its shortcut, without triggering it.
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("actionDrucken"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+P")));
}

void ViewerFlightsTest::manyFlightsComeToTheListAsItScrolls() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00026.CSV"));
    // LogTime goes back on every line: 2500 flights of one sample each.
    QByteArray bytes;
    // LogTime falls by one on each line, so every line starts a flight of its own: 2500 flights.
    for (int i = 0; i < 2500; ++i)
        bytes +=
            "1;2;" + QByteArray::number(3000 - i) + ";3;1000;5;6;7;8;9;0;0;400;20;14;15;16\r\n";
    WriteBytes(log, bytes);
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    FlightListModel* list = window.flightList();
    const QModelIndex top = list->index(0, 0);
    QCOMPARE(window.shownFlight()->Sections().size(), std::size_t{2500});
    // A thousand at a time (unfolding the log brings one more thousand).
    const int listed = list->rowCount(top);
    QVERIFY2(listed >= 1000 && listed <= 2000 && listed % 1000 == 0,
             qPrintable(QString::number(listed)));
    // Showing a flight further down brings it and those before it.
    window.showSection(0, 2199);
    QCOMPARE(list->rowCount(top), 2200);
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("logTree"));
    QCOMPARE(tree->currentIndex(), list->index(2199, 0, top));
    QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Flug 2200, 14:35–14:35"));
    // Scrolling to the end of the list brings the rest.
    tree->scrollToBottom();
    QTRY_COMPARE(list->rowCount(top), 2500);
}

void ViewerFlightsTest::aboutNamesVersionLicenceAndMapTerms() {
    ScriptedDialogs messages;
    TestFolder folder;
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // F1 belongs to the guide; "Über" is an item of the help menu.
    Trigger(window, QStringLiteral("actionUeber"));
    // The about text comes as a single information message.
    QCOMPARE(messages.informations.size(), 1);
    const QString about = messages.informations[0];
    for (const QString& part :
         {QStringLiteral("Version 0.394"), QStringLiteral("GPL-3.0-or-later"),
          QStringLiteral("OpenStreetMap"),
          QStringLiteral("https://operations.osmfoundation.org/policies/tiles/")})
        QVERIFY2(about.contains(part), qPrintable(about));
}

void ViewerFlightsTest::twoFlightsChosenInTheListAreCompared() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00022.CSV"));
    WriteBytes(log, ThreeFlights());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window;
    window.resize(1200, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    auto* compare = window.findChild<QAction*>(QStringLiteral("actionFluegeVergleichen"));
    QVERIFY(compare);

    // The shown flight alone is no pair.
    ScriptedDialogs messages;
    // With only the shown flight chosen, comparing says so and opens no window.
    compare->trigger();
    QCOMPARE(messages.informations,
             QStringList{QStringLiteral("Zum Vergleichen genau zwei Flüge in der Liste wählen.")});
    QVERIFY(!window.compareWindow());

    // Ctrl+click on the third flight chooses it besides the shown first one, and shows it.
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("logTree"));
    // The third flight under the log's row.
    const QModelIndex third = window.flightList()->index(2, 0, window.flightList()->index(0, 0));
    // The Ctrl+click adds the third flight to the choice and shows it, so the time axis spans 3600
    // to 3700.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(third).center());
    QCOMPARE(tree->selectionModel()->selectedRows().size(), 2);
    QCOMPARE(window.plotPanel()->timeRange(), (std::pair<double, double>{3600.0, 3700.0}));
    compare->trigger();
    // Comparing two flights adds no message.
    QCOMPARE(messages.informations.size(), 1);
    QVERIFY(window.compareWindow() && window.compareWindow()->isVisible());
    // In the order of the list, named by date, start and log as in the logbook.
    QCOMPARE(window.compareWindow()->flightName(0),
             QStringLiteral("1: 12.06.2010 14:22:10 (VXL00022.CSV)"));
    QCOMPARE(window.compareWindow()->flightName(1),
             QStringLiteral("2: 12.06.2010 15:22:10 (VXL00022.CSV)"));
    // Both flights' heights, over the time since each start.
    QCustomPlot* heights = window.compareWindow()->heightPlot();
    QCOMPARE(heights->graphCount(), 2);
    // LogTime 0 to 20 gives 21 samples, 3600 to 3700 gives 101.
    QCOMPARE(heights->graph(0)->dataCount(), 21);
    QCOMPARE(heights->graph(1)->dataCount(), 101);
}

QTEST_MAIN(ViewerFlightsTest)
#include "ViewerFlightsTest.moc"
