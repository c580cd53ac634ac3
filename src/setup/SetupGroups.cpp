#include "setup/SetupGroups.h"

namespace vx {

namespace {

using binding::Scale;

constexpr ValueGroup kValueGroups[] = {
    // setup, byte, scale, minimum, maximum, increment, start, off box, off value
    {0, 0, Scale::Whole, 0, 3, 1, 1, OffBox::None, 0}, // the warning level of byte 0
    {1, 1, Scale::Whole, 0, 120, 10, 60, OffBox::None, 0},
    {2, 2, Scale::Whole, 10, 60, 10, 20, OffBox::None, 0},
    {3, 3, Scale::Whole, 5, 30, 5, binding::kIntegralVarioIntervalRestored, OffBox::RestoresStart,
     binding::kNoIntegralVarioAnnouncement},
    {6, 6, Scale::Tenths, 44, 90, 1, 47, OffBox::None, 0},
    {7, 7, Scale::NegativeTenths, 20, 0, 1, 0, OffBox::None, 0}, // the up arrow lessens the sink
    {11, 11, Scale::Whole, 5, 125, 5, 5, OffBox::RestartsSpin, 0},
    {12, 12, Scale::Halves, 10, 100, 1, 10, OffBox::RestartsSpin, 0},
    {13, 13, Scale::Whole, 1, 3, 1, 1, OffBox::None, 0}, // the altitude announcement's index
    {16, 16, Scale::Whole, 3, 20, 1, 3, OffBox::None, 0},
    {17, 17, Scale::Tenths, 5, 99, 1, 5, OffBox::None, 0}, // the capacity bits of byte 17
    {18, 18, Scale::Whole, 20, 100, 10, 20, OffBox::TakesSpin, 0},
};

} // namespace

std::span<const ValueGroup> ValueGroups() {
    return kValueGroups;
}

const ValueGroup* ValueGroupOfByte(std::size_t byteIndex) {
    for (const ValueGroup& group : kValueGroups) {
        if (group.byteIndex == byteIndex)
            return &group;
    }
    return nullptr;
}

bool IsOff(const ValueGroup& group, std::uint8_t value) {
    return group.offBox != OffBox::None && (value == 0 || value == group.offValue);
}

} // namespace vx
