// The arithmetic between the editor's controls and the setup bytes, and the rules a choice
// brings with it.

#include "setup/SetupBinding.h"

#include <gtest/gtest.h>
#include <string>

namespace vx::binding {
namespace {

// Tenths divides by 10, NegativeTenths negates and divides by 10, and Halves divides by 2. A zero
// fraction is dropped, so 90 tenths gives "9" and 20 halves gives "10", and 0 never gets a minus
// sign.
TEST(SetupBinding, ValueTextScalesWithEitherDecimalPoint) {
    const struct {
        const char* label;
        int value;
        Scale scale;
        const char* text;
    } cases[] = {
        {"whole 5", 5, Scale::Whole, "5"},
        {"whole 125", 125, Scale::Whole, "125"},
        {"whole 0", 0, Scale::Whole, "0"},
        {"receiver 44", 44, Scale::Tenths, "4,4"},
        {"receiver 47", 47, Scale::Tenths, "4,7"},
        {"receiver 90 has no decimal part", 90, Scale::Tenths, "9"},
        {"receiver 255", 255, Scale::Tenths, "25,5"},
        {"tenths 0", 0, Scale::Tenths, "0"},
        {"tenths 5 below 1", 5, Scale::Tenths, "0,5"},
        {"sink 0 has no minus", 0, Scale::NegativeTenths, "0"},
        {"sink 1", 1, Scale::NegativeTenths, "-0,1"},
        {"sink 5", 5, Scale::NegativeTenths, "-0,5"},
        {"sink 20", 20, Scale::NegativeTenths, "-2"},
        {"sink 19", 19, Scale::NegativeTenths, "-1,9"},
        {"motor 21", 21, Scale::Halves, "10,5"},
        {"motor 20", 20, Scale::Halves, "10"},
        {"motor 11", 11, Scale::Halves, "5,5"},
        {"motor 255", 255, Scale::Halves, "127,5"},
        {"motor 0", 0, Scale::Halves, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ValueText(c.value, c.scale, ","), c.text) << c.label;
        // The same cases are checked again with "." as the separator; their expected text is
        // derived by swapping each ',' for '.'.
        std::string pointText = c.text;
        for (char& ch : pointText)
            ch = ch == ',' ? '.' : ch;
        EXPECT_EQ(ValueText(c.value, c.scale, "."), pointText) << c.label;
    }
}

TEST(SetupBinding, LowByteKeepsTheLowEightBits) {
    EXPECT_EQ(LowByte(255), 255);
    EXPECT_EQ(LowByte(256), 0);
    // 2 * 127 + 2 is 256, so this wraps to 0 like the line above.
    EXPECT_EQ(LowByte(2 * 127 + 2), 0);
    EXPECT_EQ(LowByte(227), 227);
}

// The level fills the low bits and each output adds its own bit: NMEA adds 8 (2 + 8 = 10), LogView
// adds 16 (3 + 16 = 19), and SkyNav adds 32.
TEST(SetupBinding, OptionFlagsFromLevelAndOutput) {
    const struct {
        const char* label;
        int level;
        bool nmea, logView, skyNav;
        int byte;
    } cases[] = {
        {"level only", 3, false, false, false, 3},
        {"nmea", 2, true, false, false, 10},
        {"logview", 3, false, true, false, 19},
        {"skynav", 0, false, false, true, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OptionFlags(c.level, c.nmea, c.logView, c.skyNav), c.byte) << c.label;
}

TEST(SetupBinding, OptionFlagParts) {
    // 0xC9 is 201, whose low three bits are 001, so the level is 1 and the higher bits are
    // ignored.
    EXPECT_EQ(WarningLevel(0xC9), 1);
    EXPECT_EQ(WarningLevel(7), 7);
    // 0xC7 has bits 8, 16 and 32 clear, so there is no output. 24 is 8 + 16, and 32 is the SkyNav
    // bit.
    EXPECT_FALSE(HasSerialOutput(0xC7));
    EXPECT_TRUE(HasSerialOutput(24));
    EXPECT_TRUE(HasSerialOutput(32));
}

TEST(SetupBinding, CapacityAndItsPercentBit) {
    // Percent adds bit 128: 5 + 128 = 133 and 99 + 128 = 227. Capacity strips that bit again, so
    // 255 gives 127 and 128 gives 0.
    EXPECT_EQ(MotorBatteryCapacity(5, true), 133);
    EXPECT_EQ(MotorBatteryCapacity(99, true), 227);
    EXPECT_EQ(MotorBatteryCapacity(23, false), 23);
    EXPECT_EQ(Capacity(255), 127);
    EXPECT_EQ(Capacity(128), 0);
    EXPECT_TRUE(CapacityInPercent(128));
    EXPECT_FALSE(CapacityInPercent(127));
}

TEST(SetupBinding, NoIntegralVarioAnnouncementIsSixtyOrZero) {
    EXPECT_TRUE(IsNoIntegralVarioAnnouncement(60));
    EXPECT_TRUE(IsNoIntegralVarioAnnouncement(0));
    EXPECT_FALSE(IsNoIntegralVarioAnnouncement(30));
    EXPECT_FALSE(IsNoIntegralVarioAnnouncement(65));
}

// Indexes 0 to 3 map to steps 0, 2, 5 and 10. Any other index, including a negative one, gives -1.
TEST(SetupBinding, AltitudeAnnouncementStep) {
    EXPECT_EQ(AltitudeAnnouncementStep(0), 0);
    EXPECT_EQ(AltitudeAnnouncementStep(1), 2);
    EXPECT_EQ(AltitudeAnnouncementStep(2), 5);
    EXPECT_EQ(AltitudeAnnouncementStep(3), 10);
    EXPECT_EQ(AltitudeAnnouncementStep(4), -1);
    EXPECT_EQ(AltitudeAnnouncementStep(-1), -1);
}

// StoreChoice returns the index of any other byte it changed. Here, choosing "without current
// sensor" also clears the motor battery voltage alarm, and 12 is reported.
TEST(SetupBinding, OperationWithoutCurrentSensorSwitchesTheMotorBatteryAlarmOff) {
    SetupRecord record;
    record.MotorBatteryVoltageAlarm = 21;
    record.CurrentSensorAnnouncements = 3;
    EXPECT_EQ(StoreChoice(record, 9, 1), std::nullopt);
    EXPECT_EQ(record.CurrentSensorAnnouncements, 1);
    EXPECT_EQ(record.MotorBatteryVoltageAlarm, 21);
    EXPECT_EQ(StoreChoice(record, 9, kWithoutCurrentSensor), 12u);
    EXPECT_EQ(record.CurrentSensorAnnouncements, 0);
    EXPECT_EQ(record.MotorBatteryVoltageAlarm, 0);

    // A 0 in another byte is no such choice.
    record.MotorBatteryVoltageAlarm = 21;
    // Storing 0 into byte 10 changes only PitotSensor and reports no other byte.
    EXPECT_EQ(StoreChoice(record, 10, 0), std::nullopt);
    EXPECT_EQ(record.MotorBatteryVoltageAlarm, 21);
    EXPECT_EQ(record.PitotSensor, 0);
}

} // namespace
} // namespace vx::binding
