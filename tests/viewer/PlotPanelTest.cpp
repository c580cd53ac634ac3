// The plots on their own, offscreen: baro and GPS height each on an axis of its own, the wheel
// over a vertical axis, the hover tip, the cursors' labels and tick labels that never run into
// each other, at any width.

#include "ViewerFixtures.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "viewer/PlotPanel.h"
#include "widgets/ChosenPath.h"

#include <QTest>
#include <QToolTip>

using vx::test::TestFolder;
using vx::view::PlotPanel;

namespace {

// A flight of 600 s: baro height 0 to 115 m, GPS height 430 to 530 m.
QByteArray TwoHeights() {
    // One line per second for t from 0 to 600, semicolon-separated. The fifth field is t × 1150 /
    // 600 in integer division, running 0 to 1150. The thirteenth is 430 + t / 6, running 430 to
    // 530 (t = 600 gives 530). The fourteenth is t % 80.
    QByteArray log;
    for (int t = 0; t <= 600; ++t)
        log += "1;2;" + QByteArray::number(t) + ";3;" + QByteArray::number(t * 1150 / 600) +
               ";5;6;7;8;9;0;0;" + QByteArray::number(430 + t / 6) + ";" +
               QByteArray::number(t % 80) + ";14;15;16\r\n";
    return log;
}

vx::FlightLog Analysed(const QString& path, const QByteArray& bytes) {
    // The result of AnalyseLog is dereferenced, so the bytes must form a log it accepts.
    vx::test::WriteBytes(path, bytes);
    return *vx::AnalyseLog(vx::ui::ToPath(path));
}

} // namespace

class PlotPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void baroAndGpsHeightHaveAxesOfTheirOwn();
    void wheelOverAVerticalAxisZoomsThatAxis();
    void hoverTipAndCursorLabels();
    void tickLabelsNeverRunIntoEachOther();
    void phaseBandsOnlyWhereTheyCanBeToldApart();
};

void PlotPanelTest::baroAndGpsHeightHaveAxesOfTheirOwn() {
    TestFolder folder;
    const vx::FlightLog log = Analysed(folder.file(QStringLiteral("VXL00051.CSV")), TwoHeights());
    PlotPanel plots;
    plots.resize(900, 600);
    // The second argument of setFlight is 0 in every test here.
    plots.setFlight(&log, 0);
    plots.replot(QCustomPlot::rpImmediateRefresh);
    QCPAxis* baro = plots.baroGraph()->valueAxis();
    QCPAxis* gps = plots.gpsGraph()->valueAxis();
    QCOMPARE(baro, plots.heightRect()->axis(QCPAxis::atLeft));
    QCOMPARE(gps, plots.heightRect()->axis(QCPAxis::atRight));
    QCOMPARE(baro->label(), QStringLiteral("Höhe baro (m)"));
    QCOMPARE(gps->label(), QStringLiteral("Höhe GPS (m)"));
    // Each curve fills its own axis: neither is squashed by the other.
    for (const auto& [axis, low, high] :
         {std::tuple{baro, 0.0, 115.0}, std::tuple{gps, 430.0, 530.0}}) {
        // Each axis must cover its own data. Its span must also stay under 1.3 times that data's
        // span: for GPS, 100 m of data allows under 130 m.
        QVERIFY2(axis->range().lower <= low && axis->range().upper >= high,
                 qPrintable(axis->label()));
        QVERIFY2(axis->range().size() < (high - low) * 1.3, qPrintable(axis->label()));
    }
    // No legend lies over the data.
    QVERIFY(!plots.legend->visible());
}

void PlotPanelTest::wheelOverAVerticalAxisZoomsThatAxis() {
    TestFolder folder;
    const vx::FlightLog log = Analysed(folder.file(QStringLiteral("VXL00052.CSV")), TwoHeights());
    PlotPanel plots;
    plots.resize(900, 600);
    plots.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plots));
    plots.setFlight(&log, 0);
    plots.replot(QCustomPlot::rpImmediateRefresh);
    QCPAxis* gps = plots.gpsGraph()->valueAxis();
    QCPAxis* baro = plots.baroGraph()->valueAxis();
    const QCPRange gpsBefore = gps->range(), baroBefore = baro->range();
    const auto time = plots.timeRange();
    // Ten pixels right of the height rect, at its vertical middle, which lands on the right-hand
    // (GPS) axis.
    const QPointF overGpsAxis(plots.heightRect()->right() + 10, plots.heightRect()->center().y());
    // An angle delta of 240 is two steps of the usual 120 per wheel notch.
    QWheelEvent wheel(overGpsAxis, plots.mapToGlobal(overGpsAxis), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plots, &wheel);
    // Only the GPS axis shrinks, by at least 20 %; the baro axis and the time range stay as they
    // were.
    QVERIFY(gps->range().size() < gpsBefore.size() * 0.8);
    QCOMPARE(baro->range(), baroBefore);
    QCOMPARE(plots.timeRange(), time);
    // A zoomed axis stays as the user left it when the time axis moves.
    const QCPRange zoomed = gps->range();
    plots.setTimeRange(100, 200);
    plots.replot(QCustomPlot::rpImmediateRefresh);
    // The zoomed axis keeps its range when the time range changes. The baro axis, left alone, fits
    // the data now in view.
    QCOMPARE(gps->range(), zoomed);
    QVERIFY(baro->range().upper < baroBefore.upper); // the other one follows what is visible
}

void PlotPanelTest::hoverTipAndCursorLabels() {
    TestFolder folder;
    const vx::FlightLog log = Analysed(folder.file(QStringLiteral("VXL00053.CSV")), TwoHeights());
    PlotPanel plots;
    plots.resize(900, 600);
    // Time since the start instead of clock time, so 300 s reads 00:05:00.
    plots.setClockTime(false);
    plots.setFlight(&log, 0);
    // At t = 300 the baro field is 575 and the GPS field is 480. Decimals use a comma.
    QCOMPARE(plots.valuesAt(300.2),
             QStringLiteral("00:05:00\nHöhe baro 57,5 m\nHöhe GPS 480 m\nSteigen +0,2 m/s\n"
                            "Geschw. 60 km/h"));
    // Hovering shows them at the mouse's time.
    plots.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plots));
    plots.replot(QCustomPlot::rpImmediateRefresh);
    // The pixel of time 300, so the tip must show the values at the time under the mouse.
    const QPoint at = plots.pixelOf(300);
    QMouseEvent move(QEvent::MouseMove, at, plots.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&plots, &move);
    QVERIFY(QToolTip::isVisible());
    // The tip text is exactly valuesAt for the time the mouse's x stands for on the bottom time
    // axis.
    QCOMPARE(QToolTip::text(),
             plots.valuesAt(plots.speedRect()->axis(QCPAxis::atBottom)->pixelToCoord(at.x())));
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("00:05:00\n")));
    plots.placeCursor(PlotPanel::Cursor::B, 120);
    plots.replot(QCustomPlot::rpImmediateRefresh);
    // Only B was placed, so only B's label shows.
    QCPItemText* b = plots.cursorLabel(PlotPanel::Cursor::B);
    QVERIFY(b->visible());
    QVERIFY(!plots.cursorLabel(PlotPanel::Cursor::A)->visible());
    QCOMPARE(b->text(), QStringLiteral("B"));
    // Over its line.
    QCOMPARE(qRound(b->position->pixelPosition().x()), plots.pixelOf(120).x());
    plots.clearCursors();
    // clearCursors hides the labels as well.
    QVERIFY(!b->visible());
}

void PlotPanelTest::tickLabelsNeverRunIntoEachOther() {
    TestFolder folder;
    const vx::FlightLog log = Analysed(folder.file(QStringLiteral("VXL00054.CSV")), TwoHeights());
    // Six widths from narrow to wide, each with clock time and with elapsed time.
    for (const int width : {260, 330, 480, 700, 1100, 1900}) {
        for (const bool clock : {true, false}) {
            PlotPanel plots;
            plots.resize(width, 500);
            plots.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plots));
            // Checks the panel really got the width asked for, so every width is tested.
            QCOMPARE(plots.width(), width);
            plots.setClockTime(clock);
            plots.setFlight(&log, 0);
            plots.replot(QCustomPlot::rpImmediateRefresh);
            plots.replot(QCustomPlot::rpImmediateRefresh);
            QCPAxis* time = plots.speedRect()->axis(QCPAxis::atBottom);
            const QFontMetrics metrics(time->tickLabelFont());
            const QVector<double> ticks = time->tickVector();
            const QVector<QString> labels = time->tickVectorLabels();
            QVERIFY2(ticks.size() >= 2, qPrintable(QString::number(width)));
            // Starts far to the left, so the first label always passes.
            double previousRight = -1e9;
            for (int i = 0; i < ticks.size(); ++i) {
                const double x = time->coordToPixel(ticks[i]);
                // Labels are centred on their tick, so each reaches half its width to either side.
                const double half = metrics.horizontalAdvance(labels[i]) / 2.0;
                // Each label must start at least 4 px right of where the previous one ends.
                QVERIFY2(x - half > previousRight + 4,
                         qPrintable(QStringLiteral("width %1: %2 runs into the label before")
                                        .arg(width)
                                        .arg(labels[i])));
                previousRight = x + half;
            }
        }
    }
}

void PlotPanelTest::phaseBandsOnlyWhereTheyCanBeToldApart() {
    // A band per phase in view (one per plot, the number in the height plot); none where more
    // phases crowd the view than can be told apart, as on a long log zoomed out.
    TestFolder folder;
    const vx::FlightLog log = Analysed(folder.file(QStringLiteral("VXL00052.CSV")), TwoHeights());
    PlotPanel plots;
    plots.resize(900, 600);
    plots.setFlight(&log, 0);
    const int before = plots.itemCount();
    // Each phase adds one item per axis rect plus one for its number, as the comment above says.
    const int perPhase = static_cast<int>(plots.axisRects().size()) + 1;
    std::vector<std::pair<double, double>> spans;
    // Phase i spans i × 5 to i × 5 + 3 s. One more phase than kMostBandsInView lies in the full
    // view.
    for (std::size_t i = 0; i < PlotPanel::kMostBandsInView + 1; ++i)
        spans.emplace_back(i * 5.0, i * 5.0 + 3);
    plots.setPhases(spans);
    // With too many phases in view, no band is drawn at all.
    QCOMPARE(plots.itemCount(), before);
    // Phases start at 0, 5 and 10, so exactly three lie between 0 and 12.
    plots.setTimeRange(0, 12); // phases 1 to 3
    QCOMPARE(plots.itemCount(), before + 3 * perPhase);
    // Down to kMostBandsInView phases, the full view shows a band for each one.
    spans.pop_back();
    plots.setPhases(spans);
    plots.resetTimeRange();
    QCOMPARE(plots.itemCount(), before + static_cast<int>(spans.size()) * perPhase);
}

QTEST_MAIN(PlotPanelTest)
#include "PlotPanelTest.moc"
