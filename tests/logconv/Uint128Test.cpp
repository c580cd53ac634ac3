/*
 * Tests the 128-bit helpers. Multiply gives the exact product of two 64-bit values as a Uint128,
 * with the high word first. BitsFrom and BitAt read bits across the two words. ProductGreater
 * compares a*b with c*d for signed 64-bit factors whose products may exceed 64 bits.
 */
#include "logconv/Uint128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vx {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMin64 = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax64 = std::numeric_limits<std::int64_t>::max();

TEST(Uint128, MultipliesExactly) {
    EXPECT_EQ(Multiply(0, kMax), (Uint128{0, 0}));
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1, so the high word is 2^64 - 2 and the low word 1.
    EXPECT_EQ(Multiply(kMax, kMax), (Uint128{kMax - 1, 1}));
    EXPECT_EQ(Multiply(1ull << 32, 1ull << 32), (Uint128{1, 0}));
    EXPECT_EQ(Multiply(0x123456789ABCDEF0ull, 0x0FEDCBA987654321ull),
              (Uint128{0x0121FA00AD77D742ull, 0x2236D88FE5618CF0ull}));
    // Taking bits from 63 up, the low word's top bit gives 1 and the high word's 5 shifted up one
    // gives 0xA, together 0xB.
    EXPECT_EQ(BitsFrom(Uint128{0x5, 0x8000000000000000ull}, 63), 0xBull);
    EXPECT_EQ(BitsFrom(Uint128{0xABCDull, 0}, 64), 0xABCDull);
    EXPECT_TRUE(BitAt(Uint128{0, 1ull << 40}, 40));
    EXPECT_FALSE(BitAt(Uint128{0, 1ull << 40}, 41));
    // Bit 65 is bit 1 of the high word.
    EXPECT_TRUE(BitAt(Uint128{2, 0}, 65));
}

// Equal products on both sides are not greater, and signs decide before magnitudes when a product
// is zero or negative.
TEST(Uint128, ComparesSignedProductsBeyondSixtyFourBits) {
    const struct {
        std::int64_t a, b, c, d;
        bool greater;
    } cases[] = {
        {3, 4, 2, 6, false},
        {3, 5, 2, 7, true},
        {-3, 5, -2, 7, false}, // -15 > -14 is false
        {-2, 7, -3, 5, true},
        {0, 5, -1, 1, true},
        {-1, 1, 0, 5, false},
        {0, -5, 0, 7, false},
        {kMax64, kMax64, kMax64 - 1, kMax64, true},
        {kMin64, 1, kMin64 + 1, 1, false},
        {kMin64, -1, kMax64, 1, true}, // 2^63 > 2^63 - 1
        {1LL << 40, 1LL << 40, (1LL << 40) - 1, (1LL << 40) + 1, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProductGreater(c.a, c.b, c.c, c.d), c.greater)
            << c.a << "*" << c.b << " > " << c.c << "*" << c.d;
}

} // namespace
} // namespace vx
