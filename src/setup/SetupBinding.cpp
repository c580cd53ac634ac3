/*
 * Converts between setup record bytes and what the editor shows: value texts in whole numbers,
 * tenths or halves, and the bit fields packed into bytes 0 and 17. StoreChoice writes a radio
 * button's byte into the record and applies the rule that ties byte 9 to byte 12.
 */
#include "setup/SetupBinding.h"

#include <cstdlib>

namespace vx::binding {

namespace {

// Tenths are exact for every factor used here, so no floating point can leak "-0" or "4,70001".
std::string DecimalText(int tenths, std::string_view decimalPoint) {
    // Works on a count of tenths, with "," as point: 47 gives "4,7", 40 gives "4" and -5 gives
    // "-0,5".
    if (tenths == 0)
        return "0";
    std::string text = tenths < 0 ? "-" : "";
    int magnitude = std::abs(tenths);
    text += std::to_string(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalPoint;
        text += std::to_string(magnitude % 10);
    }
    return text;
}

} // namespace

std::string ValueText(int value, Scale scale, std::string_view decimalPoint) {
    switch (scale) {
    case Scale::Whole:
        return std::to_string(value);
    case Scale::Tenths:
        return DecimalText(value, decimalPoint);
    case Scale::NegativeTenths:
        return DecimalText(-value, decimalPoint);
    case Scale::Halves:
        // Halves become tenths by a factor of five: 21 gives 105 tenths, shown as "10,5".
        return DecimalText(5 * value, decimalPoint);
    }
    return {};
}

std::uint8_t LowByte(int value) {
    // Keeps bits 0-7, so 300 gives 44.
    return static_cast<std::uint8_t>(value & 0xFF);
}

bool IsNoIntegralVarioAnnouncement(std::uint8_t value) {
    return value == 0 || value == kNoIntegralVarioAnnouncement;
}

int WarningLevel(std::uint8_t optionFlags) {
    return optionFlags & 7;
}

bool HasSerialOutput(std::uint8_t optionFlags) {
    return (optionFlags & (kNmeaBit | kLogViewBit | kSkyNavBit)) != 0;
}

std::uint8_t OptionFlags(int warningLevel, bool nmea, bool logView, bool skyNav) {
    // Built by addition: level 2 with LogView gives 2 + 16 = 18.
    return LowByte(warningLevel + (nmea ? kNmeaBit : 0) + (logView ? kLogViewBit : 0) +
                   (skyNav ? kSkyNavBit : 0));
}

int Capacity(std::uint8_t motorBatteryCapacity) {
    return motorBatteryCapacity & 0x7F;
}

bool CapacityInPercent(std::uint8_t motorBatteryCapacity) {
    return (motorBatteryCapacity & kCapacityInPercentBit) != 0;
}

std::uint8_t MotorBatteryCapacity(int capacity, bool inPercent) {
    // A capacity of 47 in percent gives 47 + 128 = 175.
    return LowByte(capacity + (inPercent ? kCapacityInPercentBit : 0));
}

int AltitudeAnnouncementStep(int altitudeAnnouncementIndex) {
    switch (altitudeAnnouncementIndex) {
    case 0:
        return 0;
    case 1:
        return 2;
    case 2:
        return 5;
    case 3:
        return 10;
    default:
        return -1;
    }
}

std::optional<std::size_t> StoreChoice(SetupRecord& record, std::size_t byteIndex,
                                       std::uint8_t value) {
    SetupByte(record, byteIndex) = value;
    constexpr std::size_t kCurrentSensorAnnouncementsByte = 9;
    constexpr std::size_t kMotorBatteryVoltageAlarmByte = 12;
    // Byte 12 is cleared through its record field, and its index is returned so the caller can
    // redraw that group.
    if (byteIndex == kCurrentSensorAnnouncementsByte && value == kWithoutCurrentSensor) {
        record.MotorBatteryVoltageAlarm = 0;
        return kMotorBatteryVoltageAlarmByte;
    }
    return std::nullopt;
}

} // namespace vx::binding
