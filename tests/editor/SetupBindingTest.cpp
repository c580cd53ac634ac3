// The arithmetic between the editor's controls and the setup bytes.

#include "editor/SetupBinding.h"

#include <QTest>

using vx::binding::Scale;

// Registers Scale with Qt's meta-type system, which addColumn<Scale> and QFETCH(Scale, ...) need.
Q_DECLARE_METATYPE(vx::binding::Scale)

class SetupBindingTest : public QObject {
    Q_OBJECT

  private slots:
    void valueText_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<Scale>("scale");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole 5") << 5 << Scale::Whole << "5";
        QTest::newRow("whole 125") << 125 << Scale::Whole << "125";
        QTest::newRow("whole 0") << 0 << Scale::Whole << "0";
        // Tenths writes value / 10, then the separator and the remainder: 44 gives 4,4; when the
        // remainder is zero, as for 90, no separator is written.
        QTest::newRow("receiver 44") << 44 << Scale::Tenths << "4,4";
        QTest::newRow("receiver 47") << 47 << Scale::Tenths << "4,7";
        QTest::newRow("receiver 90 has no decimal part") << 90 << Scale::Tenths << "9";
        QTest::newRow("receiver 255") << 255 << Scale::Tenths << "25,5";
        QTest::newRow("tenths 0") << 0 << Scale::Tenths << "0";
        QTest::newRow("tenths 5 below 1") << 5 << Scale::Tenths << "0,5";
        // NegativeTenths prefixes a minus except for 0, so 5 gives -0,5 and 20 gives -2.
        QTest::newRow("sink 0 has no minus") << 0 << Scale::NegativeTenths << "0";
        QTest::newRow("sink 1") << 1 << Scale::NegativeTenths << "-0,1";
        QTest::newRow("sink 5") << 5 << Scale::NegativeTenths << "-0,5";
        QTest::newRow("sink 20") << 20 << Scale::NegativeTenths << "-2";
        QTest::newRow("sink 19") << 19 << Scale::NegativeTenths << "-1,9";
        // Halves shows value / 2 and appends ,5 for odd values: 21 gives 10,5 and 20 gives 10.
        QTest::newRow("motor 21") << 21 << Scale::Halves << "10,5";
        QTest::newRow("motor 20") << 20 << Scale::Halves << "10";
        QTest::newRow("motor 11") << 11 << Scale::Halves << "5,5";
        QTest::newRow("motor 255") << 255 << Scale::Halves << "127,5";
        QTest::newRow("motor 0") << 0 << Scale::Halves << "0";
    }
    void valueText() {
        QFETCH(int, value);
        QFETCH(Scale, scale);
        QFETCH(QString, text);
        // The separator is an argument here, so this test does not depend on the locale; each row
        // is checked once with ',' and once with '.', the second expectation made by swapping the
        // comma.
        QCOMPARE(QString::fromStdString(vx::binding::ValueText(value, scale, ",")), text);
        QString pointText = text;
        pointText.replace(QLatin1Char(','), QLatin1Char('.'));
        QCOMPARE(QString::fromStdString(vx::binding::ValueText(value, scale, ".")), pointText);
    }

    void lowByte() {
        QCOMPARE(vx::binding::LowByte(255), 255);
        QCOMPARE(vx::binding::LowByte(256), 0);
        // 2 * 127 + 2 is 256, so the result wraps to 0 just like 256 itself.
        QCOMPARE(vx::binding::LowByte(2 * 127 + 2), 0);
        QCOMPARE(vx::binding::LowByte(227), 227);
    }

    void optionFlags_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("nmea");
        QTest::addColumn<bool>("logView");
        QTest::addColumn<bool>("skyNav");
        QTest::addColumn<int>("byte");
        // In these rows the level fills the low bits and each output choice adds one bit: level 2
        // with NMEA gives 10 (2 + 8), level 3 with LogView gives 19 (3 + 16), and SkyNav alone
        // gives 32.
        QTest::newRow("level only") << 3 << false << false << false << 3;
        QTest::newRow("nmea") << 2 << true << false << false << 10;
        QTest::newRow("logview") << 3 << false << true << false << 19;
        QTest::newRow("skynav") << 0 << false << false << true << 32;
    }
    void optionFlags() {
        QFETCH(int, level);
        QFETCH(bool, nmea);
        QFETCH(bool, logView);
        QFETCH(bool, skyNav);
        QFETCH(int, byte);
        QCOMPARE(vx::binding::OptionFlags(level, nmea, logView, skyNav), byte);
    }

    void optionFlagParts() {
        // 0xC9 is 11001001 in binary and yields level 1, so bit 8 does not leak into the level;
        // 0xC7 (11000111) has none of 8, 16 or 32 set and reports no serial output, while 24 and
        // 32 do.
        QCOMPARE(vx::binding::WarningLevel(0xC9), 1);
        QCOMPARE(vx::binding::WarningLevel(7), 7);
        QVERIFY(!vx::binding::HasSerialOutput(0xC7));
        QVERIFY(vx::binding::HasSerialOutput(24));
        QVERIFY(vx::binding::HasSerialOutput(32));
    }

    void capacity() {
        // The percent flag adds 128, so 5 becomes 133 and 99 becomes 227; Capacity drops that bit
        // again (255 to 127, 128 to 0), and CapacityInPercent reads it.
        QCOMPARE(vx::binding::MotorBatteryCapacity(5, true), 133);
        QCOMPARE(vx::binding::MotorBatteryCapacity(99, true), 227);
        QCOMPARE(vx::binding::MotorBatteryCapacity(23, false), 23);
        QCOMPARE(vx::binding::Capacity(255), 127);
        QCOMPARE(vx::binding::Capacity(128), 0);
        QVERIFY(vx::binding::CapacityInPercent(128));
        QVERIFY(!vx::binding::CapacityInPercent(127));
    }

    void noIntegralVarioAnnouncement() {
        // Both 60 and 0 count as no announcement, while 30 and 65 do not.
        QVERIFY(vx::binding::IsNoIntegralVarioAnnouncement(60));
        QVERIFY(vx::binding::IsNoIntegralVarioAnnouncement(0));
        QVERIFY(!vx::binding::IsNoIntegralVarioAnnouncement(30));
        QVERIFY(!vx::binding::IsNoIntegralVarioAnnouncement(65));
    }

    void altitudeAnnouncementStep() {
        // Indices 0 to 3 map to steps 0, 2, 5 and 10; indices outside that range, such as 4 and
        // -1, give -1.
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(0), 0);
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(1), 2);
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(2), 5);
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(3), 10);
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(4), -1);
        QCOMPARE(vx::binding::AltitudeAnnouncementStep(-1), -1);
    }
};

// No QApplication is created, which is enough because only free functions are called.
QTEST_APPLESS_MAIN(SetupBindingTest)
#include "SetupBindingTest.moc"
