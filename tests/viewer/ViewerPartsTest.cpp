// The viewer's small parts: Web Mercator and the scale bar, the figures as the window writes
// them, the climb colours, and the recent-files list of its settings.

#include "viewer/ClimbColours.h"
#include "viewer/FlightText.h"
#include "viewer/Mercator.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerSettings.h"

#include "ViewerFixtures.h"
#include "flight/FlightLog.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace vx::view;

class ViewerPartsTest : public QObject {
    Q_OBJECT

  private slots:
    void worldPoints_data();
    void worldPoints();
    void scaleBar_data();
    void scaleBar();
    void scaleBarTakesTheLargestLengthThatFits_data();
    void scaleBarTakesTheLargestLengthThatFits();
    void figureTexts();
    void climbColoursRunFromBlueToRed();
    void climbScaleReachesTheNextWholeMetrePerSecond_data();
    void climbScaleReachesTheNextWholeMetrePerSecond();
    void trackLegendSpansTheFlightsClimbAndSink();
    void recentFilesKeepTheNewestEightWithoutDuplicates();
};

// WorldPoint maps to Web Mercator world coordinates in 0..1, with x growing east from the date
// line and y growing south from the top edge.
void ViewerPartsTest::worldPoints_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QPointF>("world");
    QTest::newRow("null island") << 0.0 << 0.0 << QPointF(0.5, 0.5);
    QTest::newRow("date line west") << 0.0 << -180.0 << QPointF(0, 0.5);
    // 85.0511287798° is the latitude where the square Mercator world ends, so it lands at y 0, and
    // longitude 90 gives x 0.75.
    QTest::newRow("top edge") << 85.0511287798 << 90.0 << QPointF(0.75, 0);
    // Latitudes past the edge are held at y 0.
    QTest::newRow("beyond the top edge") << 89.9 << 0.0 << QPointF(0.5, 0);
    // Tile 8/133/88 holds 48.2 N 8.1 E: its corner is (133/256, 88/256).
    QTest::newRow("tile corner") << 48.92249926375824 << 7.03125
                                 << QPointF(133 / 256.0, 88 / 256.0);
}

void ViewerPartsTest::worldPoints() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QPointF, world);
    const QPointF p = WorldPoint(latitude, longitude);
    QVERIFY2(std::abs(p.x() - world.x()) < 1e-9 && std::abs(p.y() - world.y()) < 1e-9,
             qPrintable(QStringLiteral("%1, %2").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12)));
    // The inverse is checked only below 85°, since points held at the edge cannot map back to
    // their latitude.
    if (std::abs(latitude) < 85)
        QVERIFY(std::abs(LatitudeOfWorldY(p.y()) - latitude) < 1e-9);
}

// ScaleBarMetres(metresPerPixel, pixels) picks a length that fits in the given pixels, and
// ScaleBarText writes it; each row here allows 120 pixels.
void ViewerPartsTest::scaleBar_data() {
    QTest::addColumn<double>("metresPerPixel");
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("text");
    // 120 pixels at most.
    QTest::newRow("exactly 1 km fits") << 1000.0 / 120 << 1000.0 << QStringLiteral("1 km");
    // At 999/120 m per pixel, 1 km would take 120.12 pixels, which is too many, so 500 m is taken.
    QTest::newRow("just under 1 km") << 999.0 / 120 << 500.0 << QStringLiteral("500 m");
    QTest::newRow("2 km") << 30.0 << 2000.0 << QStringLiteral("2 km");
    QTest::newRow("5 km") << 50.0 << 5000.0 << QStringLiteral("5 km");
    QTest::newRow("20 m") << 0.2 << 20.0 << QStringLiteral("20 m");
    // Lengths under a metre are written with a decimal comma.
    QTest::newRow("half a metre") << 0.005 << 0.5 << QStringLiteral("0,5 m");
}

void ViewerPartsTest::scaleBar() {
    QFETCH(double, metresPerPixel);
    QFETCH(double, metres);
    QFETCH(QString, text);
    const double got = ScaleBarMetres(metresPerPixel, 120);
    QVERIFY2(std::abs(got - metres) < 1e-9 * metres, qPrintable(QString::number(got)));
    // Whatever is chosen must fit: its length in pixels stays within 120, with a tiny allowance
    // for rounding.
    QVERIFY(got / metresPerPixel <= 120 + 1e-9);
    QCOMPARE(ScaleBarText(got), text);
}

void ViewerPartsTest::scaleBarTakesTheLargestLengthThatFits_data() {
    QTest::addColumn<double>("metres");
    QTest::addColumn<double>("shorter"); // the standard length before it
    // The standard lengths run 1-2-5 per decade from 0.1 m to 20 000 km; each row pairs one with
    // the one before it, so 0.1 m gets no row of its own.
    const double lengths[] = {0.1,  0.2,  0.5, 1,   2,   5,   10,  20,  50,  100, 200, 500, 1000,
                              2000, 5000, 1e4, 2e4, 5e4, 1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7, 2e7};
    for (std::size_t i = 1; i < std::size(lengths); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 m").arg(lengths[i])))
            << lengths[i] << lengths[i - 1];
}

void ViewerPartsTest::scaleBarTakesTheLargestLengthThatFits() {
    QFETCH(double, metres);
    QFETCH(double, shorter);
    // Exactly as long as the room: it fits, drawn at the room's full width.
    QCOMPARE(ScaleBarMetres(1.0, metres), metres);
    // The room is metres per pixel times pixels, so 0.25 × 4·metres equals the length exactly,
    // just as 1 × metres does.
    QCOMPARE(ScaleBarMetres(0.25, 4 * metres), metres);
    // At the view's 120 pixels, as the track view asks.
    QCOMPARE(ScaleBarMetres(metres / 120, 120), metres);
    // A little more room changes nothing; a little less takes the length before.
    QCOMPARE(ScaleBarMetres(1.0, metres * (1 + 1e-6)), metres);
    // One millionth less room drops to the previous length: at 1 m per pixel with 999.999 pixels,
    // 1000 m gives way to 500 m.
    QCOMPARE(ScaleBarMetres(1.0, metres * (1 - 1e-6)), shorter);
}

void ViewerPartsTest::figureTexts() {
    QCOMPARE(TimeText(0), QStringLiteral("00:00:00"));
    QCOMPARE(TimeText(3 * 3600 + 2 * 60 + 1), QStringLiteral("03:02:01"));
    // A negative time keeps its minus sign in front of the hours.
    QCOMPARE(TimeText(-6), QStringLiteral("-00:00:06"));
    // Hours are not wrapped at 24, so 100 hours stays 100:00:00.
    QCOMPARE(TimeText(100 * 3600), QStringLiteral("100:00:00"));
    // Halves round away from zero (12.25 gives 12,3 and -12.25 gives -12,3), and a comma is the
    // decimal mark.
    QCOMPARE(FigureText(12.25, 1, QStringLiteral("m")), QStringLiteral("12,3 m"));
    QCOMPARE(FigureText(-12.25, 1, QStringLiteral("m")), QStringLiteral("-12,3 m"));
    // A value that rounds to zero is written without a minus sign.
    QCOMPARE(FigureText(-0.04, 1, QStringLiteral("m")), QStringLiteral("0,0 m"));
    QCOMPARE(FigureText(12345.6789, 3, QStringLiteral("km")), QStringLiteral("12345,679 km"));
    // Positive rates get a leading +, a rate rounding to zero gets no sign, and an empty or NaN
    // rate is written as an en dash.
    QCOMPARE(ClimbText(std::optional<double>(2.0)), QStringLiteral("+2,0 m/s"));
    QCOMPARE(ClimbText(std::optional<double>(-0.04)), QStringLiteral("0,0 m/s"));
    QCOMPARE(ClimbText(std::optional<double>(-1.05)), QStringLiteral("-1,1 m/s"));
    QCOMPARE(ClimbText(std::optional<double>()), QStringLiteral("–"));
    QCOMPARE(ClimbText(std::optional<double>(std::numeric_limits<double>::quiet_NaN())),
             QStringLiteral("–"));
}

void ViewerPartsTest::climbColoursRunFromBlueToRed() {
    // The limit is the larger of best climb and strongest sink, rounded up to whole m/s: 3.7 gives
    // 4, 0.2 gives 1, and 25 is held at 10.
    const ClimbScale scale = ClimbScale::ForFlight(2.4, -3.7);
    QCOMPARE(scale.limit(), 4.0);
    QCOMPARE(ClimbScale::ForFlight(0.2, -0.1).limit(), 1.0);
    QCOMPARE(ClimbScale::ForFlight(25, -1).limit(), 10.0);
    // Colours run from blue at −limit through green-dominant at 0 to red at +limit.
    const QColor sink = scale.colour(-4), climb = scale.colour(4), level = scale.colour(0);
    QVERIFY(sink.blue() > 200 && sink.red() < 60);
    QVERIFY(climb.red() > 200 && climb.blue() < 60);
    QVERIFY(level.green() > level.red() && level.green() > level.blue());
    // Beyond the limit the ends hold; no climb rate is grey.
    QCOMPARE(scale.colour(-9), sink);
    // band maps rates outside ±limit to the end bands 0 and kBands − 1, and maps NaN to −1, whose
    // bandColour is mid grey.
    QCOMPARE(scale.band(9), ClimbScale::kBands - 1);
    QCOMPARE(scale.band(-9), 0);
    QCOMPARE(scale.band(std::numeric_limits<double>::quiet_NaN()), -1);
    QCOMPARE(scale.bandColour(-1), QColor(128, 128, 128));
    QCOMPARE(scale.bandColour(scale.band(4)), climb);
}

void ViewerPartsTest::climbScaleReachesTheNextWholeMetrePerSecond_data() {
    QTest::addColumn<double>("bestClimb");
    QTest::addColumn<double>("strongestSink");
    QTest::addColumn<double>("limit");
    // NaN stands for a rate the flight does not have; the other side alone then sets the limit.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("2.3 up") << 2.3 << -0.5 << 3.0;
    QTest::newRow("0.4 up") << 0.4 << -0.1 << 1.0;
    // A whole value is its own limit (2.0 gives 2), while any excess, such as 2.0001, goes up to
    // 3.
    QTest::newRow("2.0 up") << 2.0 << -1.0 << 2.0;
    QTest::newRow("just over 2") << 2.0001 << -1.0 << 3.0;
    QTest::newRow("1.0 up") << 1.0 << 0.0 << 1.0;
    QTest::newRow("just over 1") << 1.01 << 0.0 << 2.0;
    QTest::newRow("sink 2.3") << 0.5 << -2.3 << 3.0;
    QTest::newRow("sink 4.0") << 3.5 << -4.0 << 4.0;
    QTest::newRow("sink below -2") << 2.0 << -2.01 << 3.0;
    // Level flight, like a flight with no known rate, still gets a limit of 1 m/s.
    QTest::newRow("level flight") << 0.0 << 0.0 << 1.0;
    QTest::newRow("no climb rate") << nan << nan << 1.0;
    QTest::newRow("only sink known") << nan << -4.2 << 5.0;
    QTest::newRow("only climb known") << 6.7 << nan << 7.0;
    QTest::newRow("9.2 up") << 9.2 << -1.0 << 10.0;
    QTest::newRow("10.0 up") << 10.0 << -1.0 << 10.0;
    // Beyond 10 m/s on either side, the limit stays at 10.
    QTest::newRow("beyond 10") << 12.0 << -15.0 << 10.0;
}

void ViewerPartsTest::climbScaleReachesTheNextWholeMetrePerSecond() {
    QFETCH(double, bestClimb);
    QFETCH(double, strongestSink);
    QFETCH(double, limit);
    const ClimbScale scale = ClimbScale::ForFlight(bestClimb, strongestSink);
    QCOMPARE(scale.limit(), limit);
    // Up to 10 m/s no sample is clipped: the best climb and the strongest sink keep colours of
    // their own, short of the ends unless they are the limit itself.
    for (const double rate : {bestClimb, strongestSink}) {
        // Only rates up to 10 m/s are checked, since higher ones are clipped to the limit of 10.
        if (std::isnan(rate) || std::abs(rate) > 10)
            continue;
        QVERIFY2(std::abs(rate) <= scale.limit(), qPrintable(QString::number(rate)));
        // end is the top band for a climb and the bottom band for a sink or zero; a rate more than
        // 0.1 below the limit must not fall into it.
        const int end = rate > 0 ? ClimbScale::kBands - 1 : 0;
        if (std::abs(rate) < scale.limit() - 0.1)
            QVERIFY2(scale.band(rate) != end, qPrintable(QString::number(rate)));
    }
}

void ViewerPartsTest::trackLegendSpansTheFlightsClimbAndSink() {
    // The known flight climbs at exactly 2 m/s and sinks at 1 m/s: the legend runs from
    // -2 to +2 m/s, and the climb takes the top colour.
    QTemporaryDir dir;
    // The known flight is written under a log name into a temporary folder, and AnalyseLog must
    // yield a flight from it.
    const QString log = dir.filePath(QStringLiteral("VXL00001.CSV"));
    vx::test::WriteBytes(log, vx::test::KnownFlight());
    const std::optional<vx::FlightLog> flight = vx::AnalyseLog(log.toStdString());
    QVERIFY(flight.has_value());
    TrackView view;
    view.setFlight(&*flight, 0);
    QCOMPARE(view.climbScale().limit(), 2.0);
    QCOMPARE(view.climbScale().band(2.0), ClimbScale::kBands - 1);
    // −1 m/s is a quarter of the way from −2 to +2, so it falls into band (kBands − 1) / 4, using
    // integer division.
    QCOMPARE(view.climbScale().band(-1.0), (ClimbScale::kBands - 1) / 4);
}

void ViewerPartsTest::recentFilesKeepTheNewestEightWithoutDuplicates() {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("VolantrixTool-Flugansicht.ini"));
    {
        // Fresh settings start with no map and the default tile address template.
        ViewerSettings settings(ini);
        QCOMPARE(settings.map(), MapChoice::Off);
        QCOMPARE(settings.tileUrl(),
                 QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
        // Ten files VXL00001 to VXL00010 are added, then the fifth again: it moves to the front
        // instead of appearing twice, and only the newest eight remain, so the first two drop out.
        for (int i = 1; i <= 10; ++i)
            settings.addRecentFile(
                QStringLiteral("/logs/VXL%1.CSV").arg(i, 5, 10, QLatin1Char('0')));
        settings.addRecentFile(QStringLiteral("/logs/VXL00005.CSV"));
    }
    // A second ViewerSettings on the same file reads the list after the first has gone out of
    // scope, so this checks what was written to the file.
    const QStringList files = ViewerSettings(ini).recentFiles();
    QCOMPARE(
        files,
        QStringList({QStringLiteral("/logs/VXL00005.CSV"), QStringLiteral("/logs/VXL00010.CSV"),
                     QStringLiteral("/logs/VXL00009.CSV"), QStringLiteral("/logs/VXL00008.CSV"),
                     QStringLiteral("/logs/VXL00007.CSV"), QStringLiteral("/logs/VXL00006.CSV"),
                     QStringLiteral("/logs/VXL00004.CSV"), QStringLiteral("/logs/VXL00003.CSV")}));
}

QTEST_MAIN(ViewerPartsTest)
#include "ViewerPartsTest.moc"
