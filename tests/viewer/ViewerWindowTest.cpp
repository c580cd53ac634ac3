// The flight viewer driven as a user drives it: opening logs from the command line, the dialog
// and by drag and drop; the list of sections and its figures; the cursors; saving the plots;
// converting the shown log; bad logs and a cancelled read; the settings of its own.

#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "logconv/Conversions.h"
#include "viewer/FlightListModel.h"
#include "viewer/LogLoader.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerDialogs.h"
#include "viewer/ViewerSettings.h"
#include "viewer/ViewerWindow.h"
#include "widgets/ChosenPath.h"
#include "widgets/Command.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>

#include <cmath>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using vx::test::OpenAndWait;
using vx::test::ReadBytes;
using vx::test::ScriptedDialogs;
using vx::test::ScriptedViewerDialogs;
using vx::test::TestFolder;
using vx::test::Trigger;
using vx::test::WriteBytes;
using vx::view::PlotPanel;
using vx::view::ViewerWindow;

namespace {

QTreeView* Tree(ViewerWindow& window) {
    // findChild returns null when no child has this object name, so renaming the tree in the
    // window breaks every test that uses it.
    return window.findChild<QTreeView*>(QStringLiteral("logTree"));
}

int LogCount(ViewerWindow& window) {
    // Counts only top-level rows, one per listed log; the sections are child rows under each one.
    return Tree(window)->model()->rowCount();
}

QString CursorText(ViewerWindow& window) {
    return window.findChild<QLabel*>(QStringLiteral("cursorLabel"))->text();
}

// The texts of a row of the list as the view shows them, column by column.
QStringList Row(const QModelIndex& index) {
    QStringList texts;
    // Columns are counted under index.parent(), so the same helper reads both log rows and the
    // section rows under them.
    const QAbstractItemModel* model = index.model();
    for (int c = 0; c < model->columnCount(index.parent()); ++c)
        texts << model->index(index.row(), c, index.parent()).data().toString();
    return texts;
}

void SetLogTime(const QString& log) {
    // QVERIFY returns only from this helper, so the calling test keeps running after a failure
    // here, which QTest still records.
    QVERIFY(vx::test::SetLogTime(log));
}

// The window at a fixed size and shown, with the known flight open and its plots drawn.
void ShowKnownFlight(ViewerWindow& window, const QString& log) {
    WriteBytes(log, vx::test::KnownFlight());
    SetLogTime(log);
    // A fixed size and an exposed window, so that pixelOf gives real pixels and clicks land on the
    // plots.
    window.resize(1000, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});
    // Forces a draw so the axis ranges that the cursor and zoom tests rely on are set before they
    // start.
    window.plotPanel()->replot();
}

} // namespace

// QTest runs each private slot as a test in the order declared; the _data slot fills the rows for
// the slot of the same name without the suffix.
class ViewerWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void commandLineLogIsShownWithItsSectionsAndFigures();
    void dialogOpensSeveralLogsAtOnce();
    void droppedLogsOpen();
    void choosingASectionShowsIt();
    void cursorsGiveTheirValuesAndTheDifference();
    void cursorsAreMarkedOnTheTrack();
    void timeZoomNarrowsThePlotsAndTheTrackFollows();
    void plotsSaveAsPng();
    void conversionOfTheShownLogMatchesTheToolsConversion_data();
    void conversionOfTheShownLogMatchesTheToolsConversion();
    void conversionErrorShowsTheToolsMessage();
    void badLinesAreCountedAndTheLogOpens();
    void logWithoutSampleSaysSo();
    void unreadableLogShowsTheError();
    void longReadCanBeCancelled();
    void readingReportsRisingProgress();
    void recentFilesAndGeometryLiveInTheViewersOwnSettings();
    void logWhoseNameIsNoUtf8OpensEveryWay();
    void recentFilesShowTheirPathsAsTheyAreAndAtMostEight();
    void fifoOrDeviceAsLogOrPictureSaysWhatItIs();
    void timeAxisZoomsOutNoFurtherThanItCanCount();
    void storedGeometryIsFittedIntoTheScreen();
};

void ViewerWindowTest::commandLineLogIsShownWithItsSectionsAndFigures() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00007.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    SetLogTime(log);
    ViewerWindow window;
    window.show();
    // LogArguments takes an argument list with the program name first, just like argv.
    OpenAndWait(window, vx::view::LogArguments({QStringLiteral("volantrix-view"), log}));

    QCOMPARE(window.windowTitle(), QStringLiteral("VolantrixTool Flugansicht – VXL00007.CSV"));
    QCOMPARE(window.shownLog(), log);
    // Opening a log shows its first section.
    QCOMPARE(window.shownSection(), std::optional<std::size_t>(0));
    QTreeView* tree = Tree(window);
    const QAbstractItemModel* list = tree->model();
    QCOMPARE(list->rowCount(), 1);
    const QModelIndex top = list->index(0, 0);
    // The log's row gives its name and date, and its duration column is left empty.
    QCOMPARE(Row(top), QStringList({QStringLiteral("VXL00007.CSV"), QStringLiteral("12.06.2010"),
                                    QString()}));
    // Two sections, already expanded so that they are visible without a click.
    QCOMPARE(list->rowCount(top), 2);
    QVERIFY(tree->isExpanded(top));
    // The flights by their times of day; a second flight after a gap.
    QCOMPARE(Row(list->index(0, 0, top)),
             QStringList({QStringLiteral("Flug 1, 14:22–14:22"), QStringLiteral("12.06.2010"),
                          QStringLiteral("00:00:20")}));
    QCOMPARE(Row(list->index(1, 0, top)),
             QStringList({QStringLiteral("Flug 2, 14:23–14:23"), QStringLiteral("12.06.2010"),
                          QStringLiteral("00:00:01")}));
    // The current row is the first section, in step with shownSection above.
    QCOMPARE(tree->currentIndex(), list->index(0, 0, top));
    // Two lines of the known flight are skipped while reading, and the status bar says so after
    // the log's name.
    QCOMPARE(window.statusBar()->findChild<QLabel*>()->text(),
             QStringLiteral("Angezeigt: VXL00007.CSV – 2 Zeilen übersprungen"));
}

void ViewerWindowTest::dialogOpensSeveralLogsAtOnce() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    const QString first = folder.file(QStringLiteral("VXL00001.CSV"));
    const QString second = folder.file(QStringLiteral("VXL00002.CSV"));
    WriteBytes(first, vx::test::KnownFlight());
    WriteBytes(second, vx::test::NoSampleLog());
    ViewerWindow window;
    window.show();
    // One queued answer that picks both files at once: the first has a flight, the second no
    // samples.
    dialogs.logAnswers << QStringList{first, second};
    // The spy is set up before the trigger so that a reading that finishes quickly is not missed.
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    Trigger(window, QStringLiteral("actionOeffnen"));
    QVERIFY(finished.wait(20000));

    // The filter is passed as text with "|" between each caption and its pattern.
    QCOMPARE(dialogs.filters.value(0),
             QStringLiteral("Alle CSV-Dateien (*.CSV)|*.CSV|Volantrix Log-Datei (*.CSV)|"
                            "VXL?????.CSV|Alle Dateien (*.*)|*.*"));
    QCOMPARE(LogCount(window), 2);
    QCOMPARE(Tree(window)->model()->index(1, 0).data().toString(), QStringLiteral("VXL00002.CSV"));
    // The first one read is shown.
    QCOMPARE(window.shownLog(), first);

    // A cancelled dialog opens nothing.
    Trigger(window, QStringLiteral("actionOeffnen"));
    // No reading is under way right after the trigger, so the cancelled dialog started none.
    QVERIFY(!window.reading());
    QCOMPARE(LogCount(window), 2);
}

void ViewerWindowTest::droppedLogsOpen() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00003.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    ViewerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QMimeData data;
    // One local file and one web URL are dropped together; only the local file is opened, as the
    // count of 1 below shows.
    data.setUrls({QUrl::fromLocalFile(log), QUrl(QStringLiteral("https://example.org/x.csv"))});
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // The window has to accept the drag on entry, or Qt never sends it the drop.
    QVERIFY(enter.isAccepted());
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QVERIFY(finished.wait(20000));
    QCOMPARE(window.shownLog(), log);
    QCOMPARE(LogCount(window), 1);

    // Text without a file is refused.
    QMimeData text;
    text.setText(QStringLiteral("VXL00003.CSV"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Set to false before sending, so that accepted can only be set by the window and a refusal
    // shows up.
    refused.setAccepted(false);
    QApplication::sendEvent(&window, &refused);
    QVERIFY(!refused.isAccepted());
}

void ViewerWindowTest::choosingASectionShowsIt() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00004.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    QTreeView* tree = Tree(window);
    const QModelIndex top = tree->model()->index(0, 0);
    // Picks the second section, the child at row 1 under the log's row.
    tree->setCurrentIndex(tree->model()->index(1, 0, top));
    QCOMPARE(window.shownSection(), std::optional<std::size_t>(1));
    // The plots span the second section's time: LogTime 100 to 101.
    const auto [from, to] = window.plotPanel()->timeRange();
    // The bounds allow some padding: the range must cover 100 to 101 but be less than 5 seconds
    // wide.
    QVERIFY2(from <= 100 && to >= 101 && to - from < 5,
             qPrintable(QStringLiteral("%1..%2").arg(from).arg(to)));
    // The second section holds two samples; with the 21 of the first that makes the 23 of the log.
    QCOMPARE(window.plotPanel()->baroGraph()->dataCount(), 2);
    // That section has no position: the track view says so.
    QVERIFY(!window.trackView()->pixelOfSample(window.shownFlight()->Sections()[1].firstSample));

    tree->setCurrentIndex(tree->model()->index(0, 0, top));
    QCOMPARE(window.shownSection(), std::optional<std::size_t>(0));
    QCOMPARE(window.plotPanel()->baroGraph()->dataCount(), 21);
}

void ViewerWindowTest::cursorsGiveTheirValuesAndTheDifference() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00005.CSV"));
    ViewerWindow window;
    ShowKnownFlight(window, log);
    PlotPanel* plots = window.plotPanel();

    // A plain click sets cursor A; the values come from the sample at that time.
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, plots->pixelOf(4));
    QCOMPARE(CursorText(window),
             QStringLiteral("A 14:22:14: Höhe baro 108,0 m, Höhe GPS 104 m, Steigen +2,0 m/s, "
                            "Geschw. 34 km/h"));
    // A shift-click sets cursor B; from 14:22:14 to 14:22:24 is 10 s, 116,0 − 108,0 = +8,0 m, so
    // the mean climb is 8 / 10 = +0,8 m/s.
    QTest::mouseClick(plots, Qt::LeftButton, Qt::ShiftModifier, plots->pixelOf(14));
    QCOMPARE(CursorText(window),
             QStringLiteral("A 14:22:14: Höhe baro 108,0 m, Höhe GPS 104 m, Steigen +2,0 m/s, "
                            "Geschw. 34 km/h\n"
                            "B 14:22:24: Höhe baro 116,0 m, Höhe GPS 114 m, Steigen -1,0 m/s, "
                            "Geschw. 44 km/h\n"
                            "Δt 00:00:10, Δ Höhe +8,0 m, mittleres Steigen +0,8 m/s"));
    // B before A: the difference runs backwards.
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, plots->pixelOf(19));
    // Only the last line is checked, since the lines for A and B have just been shown.
    QVERIFY2(CursorText(window).endsWith(
                 QStringLiteral("Δt -00:00:05, Δ Höhe +5,0 m, mittleres Steigen -1,0 m/s")),
             qPrintable(CursorText(window)));
    // A drag pans and sets no cursor.
    const QString before = CursorText(window);
    const QPoint from = plots->pixelOf(8);
    QTest::mousePress(plots, Qt::LeftButton, Qt::NoModifier, from);
    // A move with the left button held, 60 pixels to the right of the press.
    QMouseEvent move(QEvent::MouseMove, from + QPoint(60, 0),
                     plots->mapToGlobal(from + QPoint(60, 0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(plots, &move);
    QTest::mouseRelease(plots, Qt::LeftButton, Qt::NoModifier, from + QPoint(60, 0));
    // The cursor text is unchanged, so the press and release of the drag did not count as a click.
    QCOMPARE(CursorText(window), before);
    // A lower end below zero shows the time range has moved toward earlier times.
    QVERIFY(plots->timeRange().first < 0);
}

void ViewerWindowTest::cursorsAreMarkedOnTheTrack() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00006.CSV"));
    ViewerWindow window;
    ShowKnownFlight(window, log);
    PlotPanel* plots = window.plotPanel();
    QTest::mouseClick(plots, Qt::LeftButton, Qt::NoModifier, plots->pixelOf(5));
    QTest::mouseClick(plots, Qt::LeftButton, Qt::ShiftModifier, plots->pixelOf(15));
    vx::view::TrackView* track = window.trackView();
    // The cursors are kept on the track as sample indices, 5 and 15.
    QCOMPARE(track->cursorA(), std::optional<std::size_t>(5));
    QCOMPARE(track->cursorB(), std::optional<std::size_t>(15));

    const QImage image = track->grab().toImage();
    // Searches a 7×7 square around the point and accepts a pixel whose channels each differ by
    // less than 12, leaving room for antialiasing.
    const auto colourNear = [&image](QPointF at, const QColor& wanted) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const QColor c = image.pixelColor(at.toPoint() + QPoint(dx, dy));
                if (std::abs(c.red() - wanted.red()) < 12 &&
                    std::abs(c.green() - wanted.green()) < 12 &&
                    std::abs(c.blue() - wanted.blue()) < 12)
                    return true;
            }
        return false;
    };
    const QPointF a = *track->pixelOfSample(5);
    const QPointF b = *track->pixelOfSample(15);
    // More than 20 pixels apart means one axis differs by over 10, so the two 7×7 squares cannot
    // overlap and one marker cannot satisfy both checks.
    QVERIFY((a - b).manhattanLength() > 20);
    // cursorColour(false) is A's colour and cursorColour(true) is B's.
    QVERIFY(colourNear(a, vx::view::TrackView::cursorColour(false)));
    QVERIFY(colourNear(b, vx::view::TrackView::cursorColour(true)));
    // A's point must not show B's colour, so markers that were swapped or drawn on top of each
    // other would fail.
    QVERIFY(!colourNear(a, vx::view::TrackView::cursorColour(true)));
}

void ViewerWindowTest::timeZoomNarrowsThePlotsAndTheTrackFollows() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00008.CSV"));
    ViewerWindow window;
    ShowKnownFlight(window, log);
    PlotPanel* plots = window.plotPanel();
    const auto full = plots->timeRange();

    // Six wheel steps that come before the window gets to draw are one zoom, in one frame.
    QSignalSpy changed(plots, &PlotPanel::timeRangeChanged);
    const QPoint at = plots->pixelOf(10);
    // Each step is one notch of 120 sent straight to the plots, all before the event loop runs.
    for (int step = 0; step < 6; ++step) {
        QWheelEvent wheel(at, plots->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plots, &wheel);
    }
    // QTRY_COMPARE runs the event loop until the single change arrives.
    QTRY_COMPARE(changed.count(), 1);
    QTest::qWait(50);
    // After another 50 ms there is still only one change, so the six steps were merged rather than
    // applied one by one.
    QCOMPARE(changed.count(), 1);
    const auto zoomed = plots->timeRange();
    // Six steps of 0.85 each: 0.85^6 ≈ 0.377 of the full width; QCOMPARE on doubles compares with
    // a fuzzy tolerance.
    QCOMPARE((zoomed.second - zoomed.first) / (full.second - full.first), std::pow(0.85, 6));
    // Around the time under the mouse.
    QVERIFY(zoomed.first < 10 && zoomed.second > 10);
    // All three plots share the time axis.
    for (QCPAxisRect* rect : {plots->heightRect(), plots->climbRect()})
        QCOMPARE(rect->axis(QCPAxis::atBottom)->range().lower, zoomed.first);

    // The track draws the visible time in colour and the rest faint.
    QCOMPARE(window.trackView()->timeRange(), zoomed);
    // The reset action brings back the full range in both the plots and the track.
    window.findChild<QAction*>(QStringLiteral("actionZeitachseZuruecksetzen"))->trigger();
    QCOMPARE(plots->timeRange(), full);
    QCOMPARE(window.trackView()->timeRange(), full);
}

void ViewerWindowTest::plotsSaveAsPng() {
    TestFolder folder;
    ScriptedViewerDialogs dialogs;
    const QString log = folder.file(QStringLiteral("VXL00009.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    const QString png = folder.file(QStringLiteral("diagramm.png"));
    // The queued answer is the file the save dialog will return.
    dialogs.imageAnswers << png;
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    // The first time in the pictures folder, never beside the log on the card.
    QCOMPARE(dialogs.proposals.value(0),
             QDir(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
                 .filePath(QStringLiteral("VXL00009.png")));
    // The size offered is 1600×1000, and the saved picture below has to match it.
    QCOMPARE(dialogs.sizeProposals.value(0), QSize(1600, 1000));
    QImage saved(png);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), QSize(1600, 1000));
    // It shows the plots: the baro height's blue is in it.
    bool blue = false;
    // Looks for the baro graph's pen colour exactly, stopping at the first match.
    for (int y = 0; y < saved.height() && !blue; ++y)
        for (int x = 0; x < saved.width() && !blue; ++x)
            blue = saved.pixelColor(x, y) == window.plotPanel()->baroGraph()->pen().color();
    QVERIFY(blue);

    // Cancelled: nothing written. A folder that does not exist: the error box, no file.
    dialogs.imageAnswers << std::nullopt;
    // The queued std::nullopt answers this dialog as cancelled.
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    // The next time in the folder saved to last.
    QCOMPARE(dialogs.proposals.value(1), folder.file(QStringLiteral("VXL00009.png")));
    ScriptedDialogs messages;
    // A path inside "fehlt", a folder that does not exist, so the write has to fail.
    dialogs.imageAnswers << folder.file(QStringLiteral("fehlt/diagramm.png"));
    Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
    // Exactly one error box, and no file is left behind.
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("fehlt/diagramm.png"))));
}

void ViewerWindowTest::conversionOfTheShownLogMatchesTheToolsConversion_data() {
    QTest::addColumn<QString>("item");
    // One row for each conversion format, named by its id and carrying the name of its menu
    // action.
    for (const vx::ConversionFormat& format : vx::ConversionFormats())
        QTest::newRow(format.id) << QString::fromLatin1(format.menuItemName);
}

// Two folders hold the same log: the reference copy is converted straight through RunConversion,
// and the window converts the shown copy, so the outputs can be compared byte for byte.
void ViewerWindowTest::conversionOfTheShownLogMatchesTheToolsConversion() {
    QFETCH(QString, item);
    TestFolder folder;
    TestFolder reference;
    ScriptedDialogs messages;
    const QString log = folder.file(QStringLiteral("VXL00010.CSV"));
    WriteBytes(log, vx::test::KnownFlight(false));
    WriteBytes(reference.file(QStringLiteral("VXL00010.CSV")), vx::test::KnownFlight(false));
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    Trigger(window, item);

    // Finds the format whose menu item name was triggered; if none matches, format stays null and
    // the QVERIFY stops the test.
    const vx::ConversionFormat* format = nullptr;
    for (const vx::ConversionFormat& f : vx::ConversionFormats())
        if (item == QLatin1String(f.menuItemName))
            format = &f;
    QVERIFY(format);
    // The action's text is the format's caption, decoded from UTF-8.
    QCOMPARE(window.findChild<QAction*>(item)->text(), QString::fromUtf8(format->caption));
    const vx::ConversionResult expected = vx::RunConversion(
        *format, vx::ui::ToPath(reference.file(QStringLiteral("VXL00010.CSV"))), 0);
    // The window writes its output beside the shown log, under the same name the direct conversion
    // gives.
    const QString output = folder.file(QString::fromStdString(expected.outputName));
    QCOMPARE(ReadBytes(output),
             ReadBytes(reference.file(QString::fromStdString(expected.outputName))));
    QCOMPARE(messages.errors, QStringList());
    QCOMPARE(messages.informations.size(), 1);
    // The info box starts with the done message, a bare CR, then the output file name.
    QVERIFY(messages.informations[0].startsWith(QStringLiteral("Fertig mit Konvertierung nach:\r") +
                                                QString::fromStdString(expected.outputName)));
    // The log is never written.
    QCOMPARE(ReadBytes(log), vx::test::KnownFlight(false));
}

void ViewerWindowTest::conversionErrorShowsTheToolsMessage() {
    TestFolder folder;
    ScriptedDialogs messages;
    const QString log = folder.file(QStringLiteral("VXL00011.CSV"));
    // A speed that is no integer stops the conversion, while the viewer skips that line.
    WriteBytes(log, "1;0;1;0;100;0;0;0;0;0;8123456;48123456;10;abc;0;0;0\r\n"
                    "2;0;2;0;110;0;0;0;0;0;8123456;48123456;11;5;0;0;0\r\n");
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    // The action's object name picks the conversion from the menu.
    Trigger(window, QStringLiteral("nachGMX1"));
    // The conversion's error text is shown word for word, and no completion box appears.
    QCOMPARE(messages.errors, QStringList({QStringLiteral("'abc' ist kein gültiger Integerwert")}));
    QCOMPARE(messages.informations, QStringList());
}

void ViewerWindowTest::badLinesAreCountedAndTheLogOpens() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00012.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    QVERIFY(window.statusBar()->findChild<QLabel*>()->text().contains(
        QStringLiteral("2 Zeilen übersprungen")));
    // 23 samples read and 2 lines skipped, both as the status bar reports.
    QCOMPARE(window.shownFlight()->SampleCount(), std::size_t{23});
    QCOMPARE(window.shownFlight()->SkippedLines(), std::uint64_t{2});
}

void ViewerWindowTest::logWithoutSampleSaysSo() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00013.CSV"));
    WriteBytes(log, vx::test::NoSampleLog());
    ViewerWindow window;
    window.show();
    OpenAndWait(window, {log});
    QCOMPARE(window.windowTitle(), QStringLiteral("VolantrixTool Flugansicht – VXL00013.CSV"));
    const QModelIndex top = Tree(window)->model()->index(0, 0);
    // A log with no samples gets a placeholder row under it instead of a section.
    QCOMPARE(Tree(window)->model()->index(0, 0, top).data().toString(),
             QStringLiteral("keine Messwerte"));
    // grab() paints the view, so the message it draws is in place to be checked.
    window.trackView()->grab();
    QCOMPARE(window.trackView()->messageShown(),
             QStringLiteral("Das Log enthält keine Messwerte."));
    // With no samples there is nothing to plot, so saving the plots is disabled.
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("actionDiagrammSpeichern"))->isEnabled());
}

void ViewerWindowTest::unreadableLogShowsTheError() {
    TestFolder folder;
    ScriptedDialogs messages;
    ViewerWindow window;
    window.show();
    QSignalSpy failed(&window, &ViewerWindow::logFailed);
    // OpenAndWait also returns for a file that fails to open; here the file was never written.
    OpenAndWait(window, {folder.file(QStringLiteral("VXL99999.CSV"))});
    QCOMPARE(failed.size(), 1);
    // The box names the file.
    QCOMPARE(messages.errors, QStringList({QStringLiteral("VXL99999.CSV: Datei nicht gefunden")}));
    QCOMPARE(LogCount(window), 0);
}

void ViewerWindowTest::longReadCanBeCancelled() {
    TestFolder folder;
    const QString big = folder.file(QStringLiteral("VXL00014.CSV"));
    // 1.5 million samples, so the read is still running when the cancel button is clicked.
    WriteBytes(big, vx::test::LongFlight(1500000));
    const QString small = folder.file(QStringLiteral("VXL00015.CSV"));
    WriteBytes(small, vx::test::KnownFlight());
    ViewerWindow window;
    window.show();
    QSignalSpy cancelled(&window, &ViewerWindow::readingCancelled);
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    // openLogs returns before the read ends, which leaves the button and the progress bar visible
    // during it.
    window.openLogs({big, small});
    auto* cancel = window.findChild<QPushButton*>(QStringLiteral("cancelButton"));
    QVERIFY(cancel->isVisible());
    QCOMPARE(cancel->text(), QStringLiteral("Abbrechen"));
    QVERIFY(window.statusBar()->findChild<QProgressBar*>()->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(finished.wait(20000));
    QCOMPARE(cancelled.size(), 1);
    // The cancelled signal carries the path of the log being read at the time, not the one queued
    // behind it.
    QCOMPARE(cancelled[0][0].toString(), big);
    // The queued log is dropped too, nothing is listed, and the window goes on.
    QCOMPARE(LogCount(window), 0);
    QVERIFY(!cancel->isVisible());
    // After the cancel the window reads a new log as usual.
    OpenAndWait(window, {small});
    QCOMPARE(window.shownLog(), small);
}

void ViewerWindowTest::readingReportsRisingProgress() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00018.CSV"));
    WriteBytes(log, vx::test::LongFlight(400000));
    // The loader is used directly, with no window.
    vx::view::LogLoader loader;
    QSignalSpy progress(&loader, &vx::view::LogLoader::progress);
    QSignalSpy loaded(&loader, &vx::view::LogLoader::loaded);
    QSignalSpy idle(&loader, &vx::view::LogLoader::idle);
    loader.load({log});
    // load returns at once with the loader busy; idle follows once every queued log is done.
    QVERIFY(loader.busy());
    QVERIFY(idle.wait(20000));
    QCOMPARE(loaded.size(), 1);
    // The second argument of loaded is the shared FlightLog, holding all 400000 samples.
    QCOMPARE(loaded[0][1].value<std::shared_ptr<vx::FlightLog>>()->SampleCount(),
             std::size_t{400000});
    QVERIFY2(progress.size() >= 3, qPrintable(QString::number(progress.size())));
    // Starting at −1 lets the first report be 0.
    int previous = -1;
    for (const QList<QVariant>& report : progress) {
        const int perMille = report[0].toInt();
        // Reports are in per mille, never fall and never pass 1000.
        QVERIFY(perMille >= previous && perMille <= 1000);
        previous = perMille;
    }
    // The last report has to be above 900, so the progress got close to the end.
    QVERIFY(previous > 900);
}

void ViewerWindowTest::recentFilesAndGeometryLiveInTheViewersOwnSettings() {
    TestFolder folder;
    const QString first = folder.file(QStringLiteral("VXL00016.CSV"));
    const QString second = folder.file(QStringLiteral("VXL00017.CSV"));
    WriteBytes(first, vx::test::KnownFlight());
    WriteBytes(second, vx::test::KnownFlight());
    // The viewer's file sits in the same folder as the tool's own settings file but under its own
    // name.
    const QString ini = QFileInfo(folder.settingsFile())
                            .dir()
                            .filePath(QStringLiteral("VolantrixTool-Flugansicht.ini"));
    {
        ViewerWindow window;
        window.resize(900, 700);
        window.show();
        OpenAndWait(window, {first});
        OpenAndWait(window, {second});
        // Closing the window, then leaving the block, stores the size and the recent files before
        // the next window reads them.
        window.close();
    }
    QVERIFY(QFileInfo::exists(ini));
    // The tool's own settings file is never made or touched.
    QVERIFY(!QFileInfo::exists(folder.settingsFile()));

    ViewerWindow again;
    QCOMPARE(again.size(), QSize(900, 700));
    auto* recent = again.findChild<QMenu*>(QStringLiteral("menuZuletzt"));
    const QList<QAction*> items = recent->actions();
    // Two entries, the newest first: the second log above the first.
    QCOMPARE(items.size(), 2);
    QVERIFY(items[0]->text().endsWith(second));
    QVERIFY(items[1]->text().endsWith(first));
    again.show();
    QSignalSpy finished(&again, &ViewerWindow::readingFinished);
    // Opening the older entry moves it to the top of the list.
    items[1]->trigger();
    QVERIFY(finished.wait(20000));
    QCOMPARE(again.shownLog(), first);
    // Opened again, it moves to the top of the list.
    QVERIFY(recent->actions().value(0)->text().endsWith(first));
}

void ViewerWindowTest::logWhoseNameIsNoUtf8OpensEveryWay() {
    TestFolder folder;
    ScriptedDialogs messages;
    ScriptedViewerDialogs dialogs;
    // "Flüge.CSV" as a system with Latin-1 names writes it: the byte 0xFC, no UTF-8.
    const std::filesystem::path file = vx::ui::ToPath(folder.path()) / std::string("Fl\xFC"
                                                                                   "ge.CSV");
    {
        std::ofstream out(file, std::ios::binary);
        const QByteArray bytes = vx::test::KnownFlight();
        out.write(bytes.constData(), bytes.size());
    }
    const QString path = vx::ui::PathText(file);
    // The QString form has to convert back to the same bytes, or none of the ways below could find
    // the file.
    QCOMPARE(vx::ui::ToPath(path), file);
    ViewerWindow window;
    window.show();
    QSignalSpy opened(&window, &ViewerWindow::logOpened);
    // Each way has to emit logOpened exactly once; takeFirst empties the spy so the next way again
    // expects one, and QVERIFY2 returns only from this lambda.
    const auto openedAgain = [&](const char* way) {
        QVERIFY2(opened.size() == 1, way);
        QCOMPARE(vx::ui::ToPath(opened.takeFirst().value(0).toString()), file);
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(vx::ui::ToPath(window.shownLog()), file);
    };

    // The command line, its bytes as the system hands them over.
    std::string program = "volantrix-view", argument = file.string();
    char* argv[] = {program.data(), argument.data()};
    OpenAndWait(window, vx::ui::PathArguments(2, argv));
    openedAgain("command line");

    dialogs.logAnswers << QStringList{path};
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    Trigger(window, QStringLiteral("actionOeffnen"));
    QVERIFY(finished.wait(20000));
    openedAgain("dialog");

    // A drop names it by a URL whose percent-escapes hold the bytes.
    QMimeData data;
    // toPercentEncoding("/") escapes every other byte but leaves the slashes, so the raw byte
    // reaches the window as %FC.
    data.setUrls({QUrl::fromEncoded(
        "file://" + QByteArray::fromStdString(file.string()).toPercentEncoding("/"))});
    QDragEnterEvent enter(window.rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(window.rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QVERIFY(finished.wait(20000));
    openedAgain("drop");

    auto* recent = window.findChild<QMenu*>(QStringLiteral("menuZuletzt"));
    // Opened four ways yet listed once: opening the same file again does not add a second entry.
    QCOMPARE(recent->actions().size(), 1);
    recent->actions().first()->trigger();
    QVERIFY(finished.wait(20000));
    openedAgain("recent files");
}

void ViewerWindowTest::recentFilesShowTheirPathsAsTheyAreAndAtMostEight() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("R&D Flug.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    // A settings file written by hand, or by a version without a cap: 5000 recent files.
    QByteArray ini = "[Zuletzt]\nDatei1=" + QFile::encodeName(log) + "\n";
    for (int i = 2; i <= 5000; ++i)
        ini += "Datei" + QByteArray::number(i) + "=/logs/" + QByteArray::number(i) + ".CSV\n";
    WriteBytes(QFileInfo(folder.settingsFile())
                   .dir()
                   .filePath(QStringLiteral("VolantrixTool-Flugansicht.ini")),
               ini);
    ViewerWindow window;
    window.show();
    auto* recent = window.findChild<QMenu*>(QStringLiteral("menuZuletzt"));
    const QList<QAction*> items = recent->actions();
    // Only eight of the 5000 entries are shown.
    QCOMPARE(items.size(), 8);
    // "&&" shows one "&"; a single one would underline the next letter and vanish.
    QCOMPARE(items[0]->text(),
             QStringLiteral("&1 ") +
                 QDir::toNativeSeparators(log).replace(QStringLiteral("&"), QStringLiteral("&&")));
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    items[0]->trigger();
    QVERIFY(finished.wait(20000));
    // The shown log is the path as stored, with the "&" undoubled.
    QCOMPARE(window.shownLog(), log);
}

void ViewerWindowTest::fifoOrDeviceAsLogOrPictureSaysWhatItIs() {
    TestFolder folder;
    ScriptedDialogs messages;
    ScriptedViewerDialogs dialogs;
    const QString fifo = folder.file(QStringLiteral("VXL00030.CSV"));
    // The FIFO is made by every user; the device node is made only as superuser, so that case is
    // skipped otherwise.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString device = folder.file(QStringLiteral("VXL00031.CSV"));
    const bool root = ::geteuid() == 0; // as CI is; only the superuser makes a device node
    if (root)
        QCOMPARE(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 5)), 0);
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {fifo,
         QStringLiteral("„VXL00030.CSV“ ist keine Datei, sondern eine FIFO (benannte Pipe).")},
        {device, QStringLiteral("„VXL00031.CSV“ ist keine Datei, sondern ein Gerät.")},
    };
    ViewerWindow window;
    // A third log with a flight, so that saving the plots is enabled for the picture part of each
    // case.
    ShowKnownFlight(window, folder.file(QStringLiteral("VXL00032.CSV")));
    for (const auto& c : cases) {
        if (c.path == device && !root)
            continue;
        // Cleared for each case, so the two checks below count only this case's boxes.
        messages.errors.clear();
        OpenAndWait(window, {c.path});
        // Opening the FIFO or device as a log gives a single box naming what it is.
        QCOMPARE(messages.errors, QStringList{c.message});
        // The same path is then given as the target for the picture.
        dialogs.imageAnswers << c.path;
        Trigger(window, QStringLiteral("actionDiagrammSpeichern"));
        // Saving to it gives the same message a second time.
        QCOMPARE(messages.errors, QStringList({c.message, c.message}));
    }
    // After both attempts the FIFO is still a FIFO, so neither the open nor the save replaced it.
    QVERIFY(std::filesystem::is_fifo(vx::ui::ToPath(fifo)));
    if (root)
        QVERIFY(std::filesystem::is_character_file(vx::ui::ToPath(device)));
}

void ViewerWindowTest::timeAxisZoomsOutNoFurtherThanItCanCount() {
    TestFolder folder;
    ViewerWindow window;
    ShowKnownFlight(window, folder.file(QStringLiteral("VXL00033.CSV")));
    PlotPanel* plots = window.plotPanel();
    const QPoint middle = plots->speedRect()->rect().center();
    // Each step is a notch of −120, turning the wheel the other way to zoom out, 250 times over.
    for (int i = 0; i < 250; ++i) {
        QWheelEvent wheel(middle, plots->mapToGlobal(middle), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plots, &wheel);
    }
    // Delivers the posted zoom, which the earlier test shows runs after the wheel events, before
    // the range is read.
    QCoreApplication::sendPostedEvents(plots);
    plots->replot();
    const auto [from, to] = plots->timeRange();
    // However far the wheel was turned, the range stays between −20 and 40.
    QVERIFY2(from >= -20 && to <= 40, qPrintable(QStringLiteral("%1 %2").arg(from).arg(to)));
    // Each tick label has to fit in 9 characters and contain no "--".
    for (const QString& label : plots->speedRect()->axis(QCPAxis::atBottom)->tickVectorLabels())
        QVERIFY2(!label.contains(QStringLiteral("--")) && label.size() <= 9, qPrintable(label));
    // Asked directly for an absurd range, it gives the same.
    plots->setTimeRange(-1e15, 1e15);
    // Asked for ±1e15, the range is clamped to the same bounds the wheel reached.
    QCOMPARE(plots->timeRange(), std::make_pair(from, to));
    // Zoomed in, a second at least.
    plots->setTimeRange(5, 5.000001);
    // A width of a millionth of a second is widened to at least one second.
    QVERIFY(plots->timeRange().second - plots->timeRange().first >= 1.0);
}

void ViewerWindowTest::storedGeometryIsFittedIntoTheScreen() {
    TestFolder folder;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // A huge window far outside any screen, whose geometry is stored through a settings
        // object.
        ViewerWindow huge;
        huge.setGeometry(-20000, 3000, 50000, 50000);
        // Default-constructed, so it uses the same settings file the windows below read.
        vx::view::ViewerSettings settings;
        settings.setGeometry(huge.saveGeometry());
    }
    {
        ViewerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect shown = window.frameGeometry();
        // The whole frame, not just a corner, must lie inside the screen's available area.
        QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1,%2 %3×%4 in %5×%6")
                                                        .arg(shown.x())
                                                        .arg(shown.y())
                                                        .arg(shown.width())
                                                        .arg(shown.height())
                                                        .arg(screen.width())
                                                        .arg(screen.height())));
        // A place that fits is kept.
        window.setGeometry(110, 130, 900, 700);
        // Closing stores this place, which fits, so the next window has to come back there
        // unchanged.
        window.close();
    }
    ViewerWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), QRect(110, 130, 900, 700));
}

QTEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"
