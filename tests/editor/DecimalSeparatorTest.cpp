// The scaled value texts use the decimal separator of the system's locale. CTest runs this test
// once per system locale (LC_ALL) and names the separator that run must see in
// VX_EXPECTED_DECIMAL_POINT; QLocale::setDefault would not do, since the editor asks the system.

#include "EditorDriver.h"

#include <QLocale>
#include <QTest>

using vx::test::EditorUnderTest;
using vx::test::Scenario;

class DecimalSeparatorTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs once before every row, so a run outside CTest, or under a locale whose separator
    // differs from the named one, fails before any editor is built.
    void initTestCase() {
        point_ = qEnvironmentVariable("VX_EXPECTED_DECIMAL_POINT");
        QVERIFY2(!point_.isEmpty(), "run through CTest, which names the expected separator");
        QCOMPARE(QLocale::system().decimalPoint(), point_);
    }

    void scaledTexts_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        // An empty steps string runs nothing, so this row checks the memo right after
        // construction; scaledTexts turns each '#' into the run's separator, so "4#7" reads "4,7"
        // under a comma locale and "4.7" under a point locale.
        QTest::newRow("receiver 4.7 at start-up") << ""
                                                  << "Memo6=4#7";
        QTest::newRow("receiver up") << "UpDown5+"
                                     << "[6]=48 Memo6=4#8";
        QTest::newRow("sink -0.5") << "load:7=5"
                                   << "Memo7=-0#5";
        QTest::newRow("sink down") << "UpDown6-"
                                   << "[7]=1 Memo7=-0#1";
        QTest::newRow("motor battery 10.5") << "load:12=21"
                                            << "Memo9=10#5";
        // UpDown8 starts at position 10, so one step up gives 11, and 11 halves reads 5#5; the
        // sink row above likewise expects 1 after one step down from UpDown6's start at 0.
        QTest::newRow("motor battery up") << "CheckBox3 UpDown8+"
                                          << "[12]=11 Memo9=5#5";
        QTest::newRow("capacity 0.5 in percent") << "CheckBox6"
                                                 << "[17]=133 Memo14=0#5";
        QTest::newRow("capacity 12.7 loaded") << "load:17=127"
                                              << "Memo14=12#7";
        // Neither expected text holds '#', so this row must pass unchanged under every locale: 90
        // tenths reads 9 and 20 halves reads 10.
        QTest::newRow("whole values keep no separator") << "load:6=90,12=20"
                                                        << "Memo6=9 Memo9=10";
    }
    void scaledTexts() {
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        // A new editor and scenario for each row keep one row's steps from changing the next row's
        // start values.
        EditorUnderTest e;
        Scenario scenario(e);
        scenario.Run(steps);
        scenario.Check(expected.replace(QLatin1Char('#'), point_));
        QVERIFY2(scenario.Failures().isEmpty(),
                 qPrintable(scenario.Failures().join(QStringLiteral("; "))));
    }

  private:
    QString point_;
};

QTEST_MAIN(DecimalSeparatorTest)
#include "DecimalSeparatorTest.moc"
