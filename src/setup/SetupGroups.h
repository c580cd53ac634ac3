#pragma once
// The setup editor's value groups: each byte shown as a number with spin arrows, described once.
// The editor builds its spins from these rows and its handlers read them, so a group's range,
// step, start position, scale and "keine Ansage" rule are changed here and nowhere else.

#include "setup/SetupBinding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vx {

// What the group's "keine Ansage" box does.
enum class OffBox {
    None,
    // Setup 3: ticking stores the off value; unticking puts the spin back to its start and
    // stores that.
    RestoresStart,
    // Setups 11 and 12: ticking stores the off value, unticking shows the byte as it is; either
    // way the spin starts over.
    RestartsSpin,
    // Setup 18: the box and the spin both store the spin position unless the box is ticked.
    TakesSpin,
};

struct ValueGroup {
    int setup;             // the number in the group's caption, "Setup 6"; 0: optional setups
    std::size_t byteIndex; // the record's byte
    binding::Scale scale;  // how the value text shows the byte
    int minimum, maximum;  // the spin's range; the minimum may lie above the maximum
    int increment;         // the spin's step
    int start;             // the spin's position when the window opens
    OffBox offBox;
    std::uint8_t offValue; // what "keine Ansage" stores; a stored 0 shows as off too
};

// Every group with spin arrows, by setup number.
std::span<const ValueGroup> ValueGroups();
// The group of byte `byteIndex`, or nullptr.
const ValueGroup* ValueGroupOfByte(std::size_t byteIndex);

// Whether the group's byte means "keine Ansage".
bool IsOff(const ValueGroup& group, std::uint8_t value);

} // namespace vx
