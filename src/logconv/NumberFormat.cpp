/*
 * Turns numbers into the texts the conversions write. WriteNumber chooses between two forms: a
 * plain decimal form, which WritePlainForm builds from the exact binary value of the double using
 * 128-bit products, and an exponent form, which it takes from std::to_chars and trims. WriteDigits
 * and DecimalDigits serve the plain form. The integer writers use std::to_chars, and each Format*
 * function wraps a Write* function in a string; FormatPlainDecimal also spells an exponent form
 * out in full.
 */
#include "logconv/NumberFormat.h"

#include "logconv/NumberParse.h"
#include "logconv/Uint128.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace vx {

namespace {

constexpr std::uint64_t kPow10[] = {1ull,
                                    10ull,
                                    100ull,
                                    1000ull,
                                    10000ull,
                                    100000ull,
                                    1000000ull,
                                    10000000ull,
                                    100000000ull,
                                    1000000000ull,
                                    10000000000ull,
                                    100000000000ull,
                                    1000000000000ull,
                                    10000000000000ull,
                                    100000000000000ull,
                                    1000000000000000ull,
                                    10000000000000000ull,
                                    100000000000000000ull,
                                    1000000000000000000ull};

// The number of decimal digits of n (1 for 0), up to 19.
int DecimalDigits(std::uint64_t n) {
    // bit_width * log10(2), which is exact or one too few; the table settles it.
    const int guess = static_cast<int>((std::bit_width(n | 1) * 1233) >> 12);
    // 1233 / 4096 is just under log10(2). n = 1000 has bit width 10, so guess = (10 * 1233) >> 12
    // = 3, and 1000 >= 10^3 raises it to 4. n = 0 gives guess 0 and fails the table test.
    const int digits = guess + (guess < 19 && n >= kPow10[guess] ? 1 : 0);
    return digits < 1 ? 1 : digits;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233"
    "34353637383940414243444546474849505152535455565758596061626364656667"
    "6869707172737475767778798081828384858687888990919293949596979899";

static_assert(sizeof kDigitPairs == 201);

// The last `count` decimal digits of n, two at a time.
char* WriteDigits(char* out, std::uint64_t n, int count) {
    // Fills out[0..count) from the right. For n = 12345 and count = 5, the pairs 45 and 23 go to
    // out[3..4] and out[1..2], and the odd digit 1 lands in out[0]. A larger count pads with
    // leading zeros.
    int i = count;
    while (i >= 2) {
        const auto pair = static_cast<std::size_t>(n % 100) * 2;
        n /= 100;
        out[--i] = kDigitPairs[pair + 1];
        out[--i] = kDigitPairs[pair];
    }
    if (i == 1)
        out[0] = static_cast<char>('0' + n % 10);
    return out + count;
}

// Exponent form from the shortest 15-digit scientific text: "8.33333312281563E-5", "1E15".
char* WriteExponentForm(char* out, double magnitude) {
    char text[40];
    // Precision 14 after the point gives 15 significant digits, for example "1.00000000000000e+15"
    // for 1e15.
    auto [end, ec] =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
    (void)ec;
    const char* e = static_cast<const char*>(std::memchr(text, 'e', end - text));
    const char* mantissaEnd = e;
    while (mantissaEnd > text + 1 && mantissaEnd[-1] == '0')
        --mantissaEnd;
    if (mantissaEnd[-1] == '.')
        --mantissaEnd;
    out = std::copy(static_cast<const char*>(text), mantissaEnd, out);
    *out++ = 'E';
    const char* exponent = e + 1;
    // std::to_chars writes the exponent with a sign and at least two digits. Only a '-' is copied,
    // and leading zeros are dropped down to the last digit, so "e+15" gives "15" and "e-05" gives
    // "-5".
    if (*exponent == '-')
        *out++ = '-';
    ++exponent; // the sign, '+' or '-'
    while (exponent + 1 < end && *exponent == '0')
        ++exponent;
    return std::copy(exponent, static_cast<const char*>(end), out);
}

// Plain form for 1e-4 <= magnitude < 1e15, rounded half up on the exact binary value; returns
// nullptr when rounding carries the value into exponent form.
char* WritePlainForm(char* out, double magnitude) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t mantissa = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    // The 53-bit mantissa has its hidden bit set. Over [1e-4, 1e15) the shift runs from 3 (values
    // just below 1e15) to 66 (values near 1e-4).
    const int shift = 1075 - static_cast<int>(bits >> 52); // magnitude = mantissa / 2^shift

    int fractionDigits;
    // Aims for 15 significant digits: a value of 1 or more keeps 15 minus its integer digits after
    // the point, so 48.2 keeps 13.
    if (magnitude >= 1.0)
        fractionDigits = 15 - DecimalDigits(static_cast<std::uint64_t>(magnitude));
    else
        fractionDigits = 15;
    Uint128 scaled;
    std::uint64_t kept;
    // kept = floor(magnitude * 10^fractionDigits) is exact, because a 53-bit mantissa times at
    // most 10^18 fits in 128 bits. Below 1 the count grows until kept has 15 digits: 0.000833
    // reaches 10^14 only at 18 fraction digits.
    for (;;) {
        scaled = Multiply(mantissa, kPow10[fractionDigits]);
        kept = BitsFrom(scaled, shift);
        if (kept >= kPow10[14] || fractionDigits == 18)
            break;
        ++fractionDigits;
    }
    if (BitAt(scaled, shift - 1)) // the rest below the kept digits is half or more
        ++kept;
    // Rounding 15 nines up gives 10^15, one digit too many, so kept becomes 10^14 with one
    // fraction digit fewer. The double just below 10 ends as "10". 999999999999999.875 has no
    // fraction digit to give up, so the caller writes "1E15".
    if (kept == kPow10[15]) {
        kept = kPow10[14];
        if (--fractionDigits < 0)
            return nullptr;
    }
    while (fractionDigits > 0 && kept % 10 == 0) {
        kept /= 10;
        --fractionDigits;
    }
    const int digits = DecimalDigits(kept);
    // Zero or fewer integer digits means -integerDigits zeros follow "0.". Kept 833333312281563
    // with 18 fraction digits gives "0.000833333312281563".
    const int integerDigits = digits - fractionDigits;
    if (integerDigits > 0) {
        char all[20];
        WriteDigits(all, kept, digits);
        out = std::copy(all, all + integerDigits, out);
        if (fractionDigits > 0) {
            *out++ = '.';
            out = std::copy(all + integerDigits, all + digits, out);
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    for (int i = integerDigits; i < 0; ++i)
        *out++ = '0';
    return WriteDigits(out, kept, digits);
}

} // namespace

char* WriteNumber(char* out, double value) {
    // -0.0 compares equal to 0.0, so both, like NaN, give an unsigned "0".
    if (value == 0.0 || std::isnan(value)) {
        *out++ = '0';
        return out;
    }
    const double magnitude = std::fabs(value);
    if (std::signbit(value))
        *out++ = '-';
    if (magnitude >= 1e-4 && magnitude < 1e15) {
        if (char* end = WritePlainForm(out, magnitude))
            return end;
    }
    return WriteExponentForm(out, magnitude);
}

char* WriteWholeNumber(char* out, std::int32_t value) {
    return std::to_chars(out, out + kNumberTextCapacity, value).ptr;
}

char* WriteTenths(char* out, std::int32_t value) {
    // Negating in unsigned arithmetic handles INT32_MIN. -12 gives "-1.2", 30 gives "3" with its
    // zero tenth left out, and -5 gives "-0.5".
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    if (value < 0)
        *out++ = '-';
    out = std::to_chars(out, out + kNumberTextCapacity, magnitude / 10).ptr;
    if (magnitude % 10 != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return out;
}

std::string FormatNumber(double value) {
    char text[kNumberTextCapacity];
    return std::string(text, WriteNumber(text, value));
}

std::string FormatPlainDecimal(double value) {
    const std::string number = FormatNumber(value);
    const std::size_t e = number.find('E');
    if (e == std::string::npos)
        return number;
    const bool negative = number[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
        if (number[i] != '.')
            digits += number[i];
    }
    // The bare mantissa digits are shifted by the exponent. "8.33333312281563E-5" gets four zeros
    // after "0.", and "1E15" pads "1" with fifteen zeros.
    const int exponent = std::stoi(number.substr(e + 1));
    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            out += digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return out;
}

std::string FormatWholeNumber(std::string_view text) {
    char out[kNumberTextCapacity];
    return std::string(out, WriteWholeNumber(out, ParseInt32(text)));
}

std::string FormatTenths(std::string_view text) {
    char out[kNumberTextCapacity];
    return std::string(out, WriteTenths(out, ParseInt32(text)));
}

} // namespace vx
