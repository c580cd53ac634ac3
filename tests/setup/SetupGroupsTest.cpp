/*
 * Checks the value group table for consistency: each group is found again by its byte index, lies
 * inside the record, has a positive increment, and has a start between minimum and maximum in
 * either order. It also checks which values count as "off" for a few bytes.
 */
#include "setup/SetupGroups.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(SetupGroups, EachByteHasOneGroupWhoseStartLiesInItsRange) {
    for (const ValueGroup& group : ValueGroups()) {
        EXPECT_EQ(ValueGroupOfByte(group.byteIndex), &group) << "Setup " << group.setup;
        EXPECT_LT(group.byteIndex, kSetupRecordSize);
        EXPECT_GE(group.start, std::min(group.minimum, group.maximum)) << "Setup " << group.setup;
        EXPECT_LE(group.start, std::max(group.minimum, group.maximum)) << "Setup " << group.setup;
        EXPECT_GT(group.increment, 0) << "Setup " << group.setup;
    }
    EXPECT_EQ(ValueGroupOfByte(4), nullptr); // a choice of radio buttons
}

// Only announcement bytes treat 0 as off, and byte 3 treats 60 as off as well. A 0 in bytes 1, 7
// and 16 is an ordinary value.
TEST(SetupGroups, ZeroAndTheOffValueMeanNoAnnouncement) {
    const struct {
        std::size_t byte;
        std::uint8_t value;
        bool off;
    } cases[] = {
        {3, 0, true},   {3, 60, true}, {3, 30, false},  {3, 65, false}, {11, 0, true},
        {11, 5, false}, {12, 0, true}, {12, 60, false}, {18, 0, true},  {18, 20, false},
        {1, 0, false},  {7, 0, false}, {16, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOff(*ValueGroupOfByte(c.byte), c.value), c.off)
            << "byte " << c.byte << " value " << int{c.value};
}

} // namespace
} // namespace vx
