// The windows' stored and specified places on a small screen: 1200 × 1000 logical pixels, as a
// laptop at 200 % scaling has. A place that fits is kept to the pixel; one that does not is moved
// inside the screen (and shrunk only where the window is larger than the screen).

#include "support/ScriptedDialogs.h"

#include "addresses/Unit2.h"
#include "app/Unit1.h"
#include "widgets/OuterGeometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using vx::test::TestFolder;
using vx::test::WriteBytes;

// Qt Test class: QTEST_MAIN runs each private slot as a test, and each slot ending in _data
// supplies the rows that the slot of the same name reads with QFETCH.
class WindowPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void theScreenIsSmall();
    void fittedInto_data();
    void fittedInto();
    void mainWindowKeepsAPlaceThatFitsAndMovesInsideOtherwise_data();
    void mainWindowKeepsAPlaceThatFitsAndMovesInsideOtherwise();
    void addressWindowKeepsItsPlace();
};

// The other tests' rectangles are in logical pixels of this 1200 × 1000 area at device pixel ratio
// 2, so this check shows when a failure elsewhere comes from a different screen rather than from
// the placement code.
void WindowPlacementTest::theScreenIsSmall() {
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1200, 1000));
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
}

// Worked rows: 945 + 868 = 1813 passes 1200, so x becomes 1200 − 868 = 332 while y and size stay;
// "far away" gives x = 1200 − 700 = 500 and y = 1000 − 500 = 500; "taller" keeps x and width but
// shrinks the height from 1400 to 1000, which forces y to 0.
void WindowPlacementTest::fittedInto_data() {
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QRect>("fitted");
    const QRect screen(0, 0, 1200, 1000);
    QTest::newRow("fits") << QRect(100, 120, 700, 500) << QRect(100, 120, 700, 500);
    QTest::newRow("fits exactly") << screen << screen;
    QTest::newRow("off to the right") << QRect(945, 55, 868, 852) << QRect(332, 55, 868, 852);
    QTest::newRow("off to the left and top") << QRect(-300, -40, 700, 500) << QRect(0, 0, 700, 500);
    QTest::newRow("far away") << QRect(90000, 90000, 700, 500) << QRect(500, 500, 700, 500);
    QTest::newRow("huge") << QRect(0, 0, 50000, 50000) << screen;
    QTest::newRow("taller than the screen")
        << QRect(200, 300, 600, 1400) << QRect(200, 0, 600, 1000);
}

// Both forms must agree, so FittedIntoScreen is expected to use the same 1200 × 1000 area that
// theScreenIsSmall checks.
void WindowPlacementTest::fittedInto() {
    QFETCH(QRect, outer);
    QFETCH(QRect, fitted);
    QCOMPARE(vx::ui::FittedInto(outer, QRect(0, 0, 1200, 1000)), fitted);
    QCOMPARE(vx::ui::FittedIntoScreen(outer), fitted);
}

void WindowPlacementTest::mainWindowKeepsAPlaceThatFitsAndMovesInsideOtherwise_data() {
    QTest::addColumn<QByteArray>("settings"); // "" for none
    QTest::addColumn<QRect>("shown");
    // The specified place, 945 + 868 pixels wide, is a third off this screen.
    QTest::newRow("specified place") << QByteArray() << QRect(332, 55, 868, 852);
    // Each key sits in its own section named after it; the expected frame is (Left, Top, Width,
    // Height) = (100, 120, 700, 500), unchanged because it fits.
    QTest::newRow("stored place that fits")
        << QByteArray(
               "[Top]\nTop=120\n[Left]\nLeft=100\n[Width]\nWidth=700\n[Height]\nHeight=500\n")
        << QRect(100, 120, 700, 500);
    // Clamped like the "huge" row of fittedInto: the stored size is cut to the screen and the
    // position stays at the origin.
    QTest::newRow("stored huge")
        << QByteArray(
               "[Top]\nTop=0\n[Left]\nLeft=0\n[Width]\nWidth=50000\n[Height]\nHeight=50000\n")
        << QRect(0, 0, 1200, 1000);
}

// frameGeometry is compared only after the window is exposed, so the check sees the place the
// window was actually shown at.
void WindowPlacementTest::mainWindowKeepsAPlaceThatFitsAndMovesInsideOtherwise() {
    QFETCH(QByteArray, settings);
    QFETCH(QRect, shown);
    TestFolder folder;
    // The file is written only for non-empty rows, so the "specified place" row runs with no
    // settings file at all, not with an empty one.
    if (!settings.isEmpty())
        WriteBytes(folder.settingsFile(), settings);
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), shown);
}

// No settings are written here; the frame ends at 443 + 352 = 795 and 214 + 567 = 781, inside 1200
// × 1000, so it is expected unchanged.
void WindowPlacementTest::addressWindowKeepsItsPlace() {
    TForm2 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), QRect(443, 214, 352, 567));
}

QTEST_MAIN(WindowPlacementTest)
#include "WindowPlacementTest.moc"
