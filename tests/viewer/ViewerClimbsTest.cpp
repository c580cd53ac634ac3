// The viewer's climb phases and averaged climb, driven as a pilot drives them, offscreen: the
// "Aufwinde" list of a flight worked out by hand, a phase chosen in the list setting the cursors
// and the time axis, the averaging window changing what the track's colours and the climb plot
// show, and the climb settings kept across a restart.

#include "ViewerFixtures.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "viewer/ClimbColours.h"
#include "viewer/ClimbPanel.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerSettings.h"
#include "viewer/ViewerWindow.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using vx::test::OpenAndWait;
using vx::test::TestFolder;
using vx::test::WriteBytes;
using vx::view::ClimbPanel;
using vx::view::ClimbScale;
using vx::view::PlotPanel;
using vx::view::ViewerWindow;

namespace {

// One flight, LogTime 0 to 119 (sample i at LogTime i), moving north-east: level at 100.0 m
// until 20, climbing 2 m/s to 160.0 m at 50, level until 60, climbing 1 m/s to 190.0 m at 90,
// then sinking 1 m/s. Averaged over 2 s it climbs at least 0.5 m/s from 21 to 51 and from 61
// (exactly 0.5) to 90: two phases 10 s apart, which do not join. Averaged over 10 s the runs are
// 23 to 57 and 65 to 92, 8 s apart: one phase.
int ThermalBaro(int t) {
    if (t <= 20)
        return 1000;
    if (t <= 50)
        return 1000 + 20 * (t - 20);
    if (t <= 60)
        return 1600;
    if (t <= 90)
        return 1600 + 10 * (t - 60);
    return 1900 - 10 * (t - 90);
}

QByteArray ThermalFlight() {
    QByteArray log = "Volantrix Log;V0.394\r\n";
    for (int t = 0; t < 120; ++t)
        log += QByteArray::number(t % 100) + ";1000;" + QByteArray::number(t) + ";25;" +
               QByteArray::number(ThermalBaro(t)) + ";118;23;8;0;0;" +
               QByteArray::number(8123456 + 100 * t) + ";" +
               QByteArray::number(48123456 + 100 * t) + ";500;40;0;7;0\r\n";
    return log;
}

QStringList PhaseRows(ViewerWindow& window) {
    const QAbstractItemModel* table =
        window.findChild<QTableView*>(QStringLiteral("phaseTable"))->model();
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

template <typename Box> Box* Spin(ViewerWindow& window, const char* name) {
    return window.findChild<Box*>(QString::fromLatin1(name));
}

} // namespace

class ViewerClimbsTest : public QObject {
    Q_OBJECT

  private slots:
    void phasesAreListedWithTheirTotals();
    void choosingAPhaseSetsTheCursorsAndZoomsToIt();
    void theAveragingWindowChangesColoursPlotAndPhases();
    void climbSettingsSurviveARestart();
};

void ViewerClimbsTest::phasesAreListedWithTheirTotals() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00031.CSV"));
    WriteBytes(log, ThermalFlight());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window(folder.file(QStringLiteral("viewer.ini")));
    window.show();
    OpenAndWait(window, {log});

    // Start as time of day (base 14:22:10), Dauer, Gewinn, Mittel (gain over duration), Bestes.
    const QStringList expected{
        QStringLiteral("1|14:22:31|00:00:30|+58,0 m|+1,9 m/s|+2,0 m/s"),
        QStringLiteral("2|14:23:11|00:00:29|+29,0 m|+1,0 m/s|+1,0 m/s"),
    };
    QCOMPARE(PhaseRows(window), expected);
    // 59 of the flight's 119 s in them.
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("phaseTotals"))->text(),
             QStringLiteral("2 Aufwinde, zusammen 00:00:59 (50 % des Flugs), Gewinn +87,0 m"));
    // Marked on the track and as bands in the three plots.
    const std::vector<std::pair<std::size_t, std::size_t>> marked{{21, 51}, {61, 90}};
    QCOMPARE(window.trackView()->phases(), marked);
    QCOMPARE(window.plotPanel()->phaseBandCount(), 2 * 3 + 2); // a band per plot, a number each

    // Stricter thresholds leave the weaker phase out: at least 1.5 m/s.
    Spin<QDoubleSpinBox>(window, "phaseMinClimbSpin")->setValue(1.5);
    QCOMPARE(PhaseRows(window).size(), 1);
    QVERIFY(PhaseRows(window).first().startsWith(QStringLiteral("1|14:22:32|")));
    // Joining runs up to 11 s apart at 0.5 m/s makes one phase of both.
    Spin<QDoubleSpinBox>(window, "phaseMinClimbSpin")->setValue(0.5);
    Spin<QSpinBox>(window, "phaseJoinSpin")->setValue(11);
    QCOMPARE(PhaseRows(window),
             QStringList{QStringLiteral("1|14:22:31|00:01:09|+88,0 m|+1,3 m/s|+2,0 m/s")});
    // A phase must last 70 s: none left.
    Spin<QSpinBox>(window, "phaseDurationSpin")->setValue(70);
    QCOMPARE(PhaseRows(window), QStringList{});
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("phaseTotals"))->text(),
             QStringLiteral("0 Aufwinde, zusammen 00:00:00 (0 % des Flugs), Gewinn 0,0 m"));
    QCOMPARE(window.trackView()->phases().size(), std::size_t{0});
    QCOMPARE(window.plotPanel()->phaseBandCount(), 0);
}

void ViewerClimbsTest::choosingAPhaseSetsTheCursorsAndZoomsToIt() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00032.CSV"));
    WriteBytes(log, ThermalFlight());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window(folder.file(QStringLiteral("viewer.ini")));
    window.resize(1200, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    OpenAndWait(window, {log});

    // The pilot opens "Aufwinde" and clicks the second phase.
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("listTabs"));
    tabs->setCurrentIndex(1);
    auto* table = window.findChild<QTableView*>(QStringLiteral("phaseTable"));
    QTRY_VERIFY(table->isVisible());
    const QRect cell = table->visualRect(table->model()->index(1, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());

    PlotPanel* plots = window.plotPanel();
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(61));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::optional<std::size_t>(90));
    QCOMPARE(window.trackView()->cursorA(), std::optional<std::size_t>(61));
    QCOMPARE(window.trackView()->cursorB(), std::optional<std::size_t>(90));
    // 29 s of phase with 5 s (the least margin) on either side, on the plots and the track.
    const std::pair<double, double> zoomed{56.0, 95.0};
    QCOMPARE(plots->timeRange(), zoomed);
    QCOMPARE(window.trackView()->timeRange(), zoomed);

    // The first phase, 30 s long, gets the least margin too (15 % of 30 s is 4.5 s).
    window.climbPanel()->choosePhase(0);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(21));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::optional<std::size_t>(51));
    QCOMPARE(plots->timeRange(), (std::pair<double, double>{16.0, 56.0}));
}

void ViewerClimbsTest::theAveragingWindowChangesColoursPlotAndPhases() {
    TestFolder folder;
    const QString log = folder.file(QStringLiteral("VXL00033.CSV"));
    WriteBytes(log, ThermalFlight());
    QVERIFY(vx::test::SetLogTime(log));
    ViewerWindow window(folder.file(QStringLiteral("viewer.ini")));
    window.show();
    OpenAndWait(window, {log});

    // The fixed scale: ±5 m/s whatever the flight.
    const ClimbScale scale(5.0);
    QCOMPARE(window.trackView()->climbScale().limit(), 5.0);
    const auto plotted = [&window](double logTime) {
        QCPGraph* climb = window.plotPanel()->climbGraph();
        const auto found = climb->data()->findBegin(logTime, false);
        return found != climb->data()->constEnd() && found->key == logTime ? found->value : qQNaN();
    };
    // At 55 the model is level, but 10 s earlier it was 10 m lower: 0 m/s over 2 s, 1 m/s over
    // 10 s. At 95 it sinks, but stands where it stood 10 s earlier. At 30 it climbs 2 m/s and at
    // 100 it sinks 1 m/s either way; at 5 it has no 10 s behind it.
    struct Case {
        std::size_t sample;
        double over2, over10; // NaN: none
    };
    const Case cases[] = {
        {55, 0.0, 1.0}, {30, 2.0, 2.0}, {95, -1.0, 0.0}, {100, -1.0, -1.0}, {5, 0.0, qQNaN()}};
    for (const Case& c : cases) {
        QCOMPARE(window.trackView()->bandOf(c.sample), scale.band(c.over2));
        QCOMPARE(plotted(static_cast<double>(c.sample)), c.over2);
    }
    QCOMPARE(PhaseRows(window).size(), 2);

    Spin<QSpinBox>(window, "climbWindowSpin")->setValue(10);
    QCOMPARE(window.shownFlight()->ClimbWindowSeconds(), 10);
    for (const Case& c : cases) {
        QCOMPARE(window.trackView()->bandOf(c.sample), scale.band(c.over10));
        const double value = plotted(static_cast<double>(c.sample));
        QVERIFY2(std::isnan(c.over10) ? std::isnan(value) : value == c.over10,
                 qPrintable(QStringLiteral("at %1: %2").arg(c.sample).arg(value)));
    }
    // The runs 23-57 and 65-92 are 8 s apart: one phase from 23 to 92.
    QCOMPARE(PhaseRows(window),
             QStringList{QStringLiteral("1|14:22:33|00:01:09|+82,0 m|+1,2 m/s|+2,0 m/s")});
    // The colour scale's limit changes the bands.
    Spin<QDoubleSpinBox>(window, "climbScaleSpin")->setValue(2.0);
    QCOMPARE(window.trackView()->climbScale().limit(), 2.0);
    QCOMPARE(window.trackView()->bandOf(55), ClimbScale(2.0).band(1.0));
    QVERIFY(ClimbScale(2.0).band(1.0) != scale.band(1.0));
}

void ViewerClimbsTest::climbSettingsSurviveARestart() {
    TestFolder folder;
    const QString settings = folder.file(QStringLiteral("viewer.ini"));
    const QString log = folder.file(QStringLiteral("VXL00034.CSV"));
    WriteBytes(log, ThermalFlight());
    QVERIFY(vx::test::SetLogTime(log));
    {
        ViewerWindow window(settings);
        Spin<QSpinBox>(window, "climbWindowSpin")->setValue(10);
        Spin<QDoubleSpinBox>(window, "climbScaleSpin")->setValue(3.5);
        Spin<QDoubleSpinBox>(window, "phaseMinClimbSpin")->setValue(0.75);
        Spin<QSpinBox>(window, "phaseJoinSpin")->setValue(11);
        Spin<QSpinBox>(window, "phaseDurationSpin")->setValue(25);
        window.close();
    }
    {
        // Read back as the program reads its file.
        vx::view::ViewerSettings read(settings);
        QCOMPARE(read.climbWindow(), 10);
        QCOMPARE(read.climbScaleLimit(), 3.5);
        QCOMPARE(read.phaseMinClimb(), 0.75);
        QCOMPARE(read.phaseJoinSeconds(), 11);
        QCOMPARE(read.phaseMinDuration(), 25);
    }
    ViewerWindow again(settings);
    again.show();
    QCOMPARE(Spin<QSpinBox>(again, "climbWindowSpin")->value(), 10);
    QCOMPARE(Spin<QDoubleSpinBox>(again, "climbScaleSpin")->value(), 3.5);
    QCOMPARE(Spin<QDoubleSpinBox>(again, "phaseMinClimbSpin")->value(), 0.75);
    QCOMPARE(again.trackView()->climbScale().limit(), 3.5);
    const vx::ClimbRules rules = again.climbPanel()->choice().rules;
    QCOMPARE(rules.windowSeconds, 10);
    QCOMPARE(rules.minClimbCentimetres, 75);
    QCOMPARE(rules.joinSeconds, std::int64_t{11});
    QCOMPARE(rules.minDurationSeconds, std::int64_t{25});
    // A log opened after the restart is averaged over the kept window.
    OpenAndWait(again, {log});
    QCOMPARE(again.shownFlight()->ClimbWindowSeconds(), 10);

    // Values out of range in the file fall back within bounds, nonsense to the defaults.
    WriteBytes(settings, "[Steigen]\nMittelung=99\nFarbskala=abc\n[Aufwinde]\nVerbinden=-4\n");
    vx::view::ViewerSettings odd(settings);
    QCOMPARE(odd.climbWindow(), 30);
    QCOMPARE(odd.climbScaleLimit(), 5.0);
    QCOMPARE(odd.phaseJoinSeconds(), 0);
    QCOMPARE(odd.phaseMinClimb(), 0.5);
    QCOMPARE(odd.phaseMinDuration(), 20);
}

QTEST_MAIN(ViewerClimbsTest)
#include "ViewerClimbsTest.moc"
