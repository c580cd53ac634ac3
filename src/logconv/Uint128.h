#pragma once
// An unsigned 128-bit number from two 64-bit halves, for exact products of 64-bit numbers on
// every compiler (not all of them have a 128-bit type).

#include <compare>
#include <cstdint>

namespace vx {

struct Uint128 {
    std::uint64_t high;
    std::uint64_t low;
    friend auto operator<=>(const Uint128&, const Uint128&) = default; // high half first
};

inline Uint128 Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFFu;
    const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
    const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kLow32);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & kLow32)};
}

// The 64 bits of `v` from bit `shift` (1 to 127) on.
inline std::uint64_t BitsFrom(const Uint128& v, int shift) {
    if (shift >= 64)
        return v.high >> (shift - 64);
    return (v.low >> shift) | (v.high << (64 - shift));
}

inline bool BitAt(const Uint128& v, int bit) {
    return ((bit >= 64 ? v.high >> (bit - 64) : v.low >> bit) & 1) != 0;
}

// a * b > c * d for signed 64-bit numbers, exactly.
inline bool ProductGreater(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const auto magnitude = [](std::int64_t v) {
        return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    };
    const bool leftNegative = (a < 0) != (b < 0) && a != 0 && b != 0;
    const bool rightNegative = (c < 0) != (d < 0) && c != 0 && d != 0;
    const Uint128 left = Multiply(magnitude(a), magnitude(b));
    const Uint128 right = Multiply(magnitude(c), magnitude(d));
    if (leftNegative != rightNegative)
        return rightNegative; // a non-negative product is greater than a negative one
    return leftNegative ? left < right : left > right;
}

} // namespace vx
