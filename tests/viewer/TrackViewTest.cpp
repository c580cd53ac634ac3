// The track as a pilot sees it in the viewer's window: start and end labels that never overlap,
// the legend where it covers no track, a fit that fills the view for any flight and follows the
// window's size until the user zooms, a flight without positions saying so, a click on the track
// setting a cursor, and a flight across the 180th meridian drawn the short way.

#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "flight/FlightLog.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using vx::test::FlightAlong;
using vx::test::Line;
using vx::test::TestFolder;
using vx::test::WriteBytes;
using vx::view::PlotPanel;
using vx::view::TrackView;
using vx::view::ViewerWindow;

namespace {

// The window at a fixed size with `log` open and its track drawn.
struct TrackWindow {
    explicit TrackWindow(const QByteArray& log, QSize size = QSize(1000, 800)) {
        const QString path = folder.file(QStringLiteral("VXL00001.CSV"));
        WriteBytes(path, log);
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy finished(&window, &ViewerWindow::readingFinished);
        window.openLogs({path});
        QVERIFY(finished.wait(20000));
        track()->grab();
    }
    TrackView* track() const { return window.trackView(); }
    // The pixels of the shown section's samples.
    QList<QPointF> pixels() const {
        QList<QPointF> points;
        const std::size_t count = window.shownFlight()->Sections()[0].sampleCount;
        for (std::size_t i = 0; i < count; ++i)
            points << *track()->pixelOfSample(i);
        return points;
    }
    // How much of the view's width or height the track takes, whichever is more.
    double filled() const {
        const QList<QPointF> points = pixels();
        double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
        for (const QPointF& p : points) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        const QRectF view = track()->rect();
        if (left < view.left() || right > view.right() || top < view.top() ||
            bottom > view.bottom())
            return 0; // not all in view
        return std::max((right - left) / view.width(), (bottom - top) / view.height());
    }
    TestFolder folder;
    ViewerWindow window;
};

const QPointF kField(8.2058, 48.2058); // a model airfield, longitude and latitude

} // namespace

class TrackViewTest : public QObject {
    Q_OBJECT

  private slots:
    void startAndEndShareALabelWhenTheyMeet_data();
    void startAndEndShareALabelWhenTheyMeet();
    void legendCoversNoTrack();
    void fitFillsTheViewAndFollowsItsSizeUntilTheUserZooms();
    void flightWithoutPositionsSaysSoAndHasNoScaleBar();
    void clickOnTheTrackSetsACursor();
    void flightAcrossThe180thMeridianIsDrawnTheShortWay();
};

void TrackViewTest::startAndEndShareALabelWhenTheyMeet_data() {
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QStringList>("labels");
    // Out 300 m and back to where it took off.
    QList<QPointF> outAndBack = Line(kField, 45, 20, 16);
    QList<QPointF> back = outAndBack;
    std::reverse(back.begin(), back.end());
    outAndBack << back.mid(1);
    QTest::newRow("lands where it took off")
        << FlightAlong(outAndBack) << QStringList{QStringLiteral("Start/Ende")};
    QTest::newRow("lands 300 m away")
        << FlightAlong(Line(kField, 45, 20, 16))
        << QStringList{QStringLiteral("Ende"), QStringLiteral("Start")};
    // Lands 4 m from the take-off: at the fit of a 300 m flight that is a few pixels.
    QList<QPointF> nearly = outAndBack;
    nearly.last() = Line(kField, 90, 4, 2).last();
    QTest::newRow("lands 4 m away")
        << FlightAlong(nearly) << QStringList{QStringLiteral("Start/Ende")};
}

void TrackViewTest::startAndEndShareALabelWhenTheyMeet() {
    QFETCH(QByteArray, log);
    QFETCH(QStringList, labels);
    TrackWindow shown(log);
    QCOMPARE(shown.track()->labelsShown(), labels);
}

void TrackViewTest::legendCoversNoTrack() {
    TrackWindow shown(vx::test::KnownFlight());
    // Along the view's top edge to the upper right corner, where the legend usually sits, and
    // down the right edge: a track of the view's own shape, so that the fit takes it to the
    // corners.
    const double step = 10; // metres
    const int across = 40;
    const int down = static_cast<int>(across * shown.track()->height() / shown.track()->width());
    QList<QPointF> path = Line(kField, 90, step, across + 1);
    path << Line(path.last(), 180, step, down + 1).mid(1);
    const QString log = shown.folder.file(QStringLiteral("VXL00002.CSV"));
    WriteBytes(log, FlightAlong(path));
    QSignalSpy finished(&shown.window, &ViewerWindow::readingFinished);
    shown.window.openLogs({log});
    QVERIFY(finished.wait(20000));
    shown.track()->grab();
    QVERIFY2(shown.filled() > 0.8, qPrintable(QString::number(shown.filled())));
    const QRectF legend = shown.track()->legendShown();
    QVERIFY(!legend.isEmpty());
    QVERIFY(QRectF(shown.track()->rect()).contains(legend));
    for (const QPointF& p : shown.pixels())
        QVERIFY2(!legend.contains(p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TrackViewTest::fitFillsTheViewAndFollowsItsSizeUntilTheUserZooms() {
    // 100 m to the north-east: at the map's closest zoom still a good part of the view.
    TrackWindow shown(FlightAlong(Line(kField, 45, 5, 21)));
    TrackView* track = shown.track();
    QVERIFY2(shown.filled() > 0.6, qPrintable(QString::number(shown.filled())));
    QVERIFY(track->fitted());

    // The window grows: the track is fitted anew.
    const double before = track->scale();
    shown.window.resize(1300, 1000);
    QTRY_VERIFY(track->scale() > before);
    QVERIFY2(shown.filled() > 0.6, qPrintable(QString::number(shown.filled())));

    // Once the user zooms, a change of size keeps the zoom.
    QWheelEvent wheel(QPointF(track->width() / 2.0, track->height() / 2.0),
                      track->mapToGlobal(QPointF(track->width() / 2.0, track->height() / 2.0)),
                      QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(track, &wheel);
    QVERIFY(!track->fitted());
    const double zoomed = track->scale();
    shown.window.resize(1000, 800);
    QTest::qWait(20);
    QCOMPARE(track->scale(), zoomed);

    // "Track einpassen" fits it again, by its shortcut too.
    auto* fit = shown.window.findChild<QAction*>(QStringLiteral("actionTrackEinpassen"));
    QVERIFY(!fit->shortcut().isEmpty());
    vx::test::Trigger(shown.window, QStringLiteral("actionTrackEinpassen"));
    QVERIFY(track->fitted());
    QVERIFY2(shown.filled() > 0.6, qPrintable(QString::number(shown.filled())));
}

void TrackViewTest::flightWithoutPositionsSaysSoAndHasNoScaleBar() {
    TrackWindow shown(vx::test::KnownFlight());
    QVERIFY(!shown.track()->scaleBarShown().isEmpty());
    shown.window.showSection(0, 1); // LogTime 100 and 101, no position
    shown.track()->grab();
    QCOMPARE(shown.track()->messageShown(), QStringLiteral("Keine Positionen in diesem Flug"));
    QCOMPARE(shown.track()->scaleBarShown(), QString());
    QVERIFY(shown.track()->legendShown().isEmpty());
    QCOMPARE(shown.track()->labelsShown(), QStringList());
}

void TrackViewTest::clickOnTheTrackSetsACursor() {
    TrackWindow shown(FlightAlong(Line(kField, 45, 20, 21)));
    TrackView* track = shown.track();
    PlotPanel* plots = shown.window.plotPanel();
    const QPoint five = track->pixelOfSample(5)->toPoint() + QPoint(2, 1);
    QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, five);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(5));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::nullopt);
    const QPoint twelve = track->pixelOfSample(12)->toPoint();
    QTest::mouseClick(track, Qt::LeftButton, Qt::ShiftModifier, twelve);
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(5));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::B), std::optional<std::size_t>(12));
    // The track shows them too.
    QCOMPARE(track->cursorA(), std::optional<std::size_t>(5));
    QCOMPARE(track->cursorB(), std::optional<std::size_t>(12));
    // A click far from the track, and a drag, set nothing.
    QTest::mouseClick(track, Qt::LeftButton, Qt::NoModifier, QPoint(track->width() - 5, 5));
    QTest::mousePress(track, Qt::LeftButton, Qt::NoModifier, five);
    QTest::mouseMove(track, five + QPoint(40, 30));
    QTest::mouseRelease(track, Qt::LeftButton, Qt::NoModifier, five + QPoint(40, 30));
    QCOMPARE(plots->cursor(PlotPanel::Cursor::A), std::optional<std::size_t>(5));
}

void TrackViewTest::flightAcrossThe180thMeridianIsDrawnTheShortWay() {
    // 1 km eastwards over the date line near Fiji.
    TrackWindow shown(FlightAlong(Line(QPointF(179.996, -16.5), 90, 50, 21)));
    QVERIFY(shown.window.shownFlight()->Sections()[0].statistics.distanceKm.has_value());
    const QList<QPointF> points = shown.pixels();
    for (qsizetype i = 1; i < points.size(); ++i)
        QVERIFY2(QLineF(points[i - 1], points[i]).length() < 100,
                 qPrintable(QStringLiteral("step %1").arg(i)));
    QVERIFY2(shown.filled() > 0.6, qPrintable(QString::number(shown.filled())));
    // The map on both sides: the world's last and first column of tiles.
    const QList<vx::view::TileKey> tiles = shown.track()->visibleTiles();
    const int last = (1 << tiles.value(0).z) - 1;
    const auto has = [&](int x) {
        return std::any_of(tiles.begin(), tiles.end(),
                           [x](const vx::view::TileKey& k) { return k.x == x; });
    };
    QVERIFY(has(0));
    QVERIFY(has(last));
}

QTEST_MAIN(TrackViewTest)
#include "TrackViewTest.moc"
