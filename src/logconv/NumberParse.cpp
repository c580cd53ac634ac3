/*
 * Reads a log field as a signed 32-bit integer. ReadInt32 reports a bad text by returning false,
 * and ParseInt32 turns that into a thrown Failure that quotes the field.
 */
#include "logconv/NumberParse.h"

#include "fileio/Failure.h"

namespace vx {

bool ReadInt32(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t magnitude = 0;
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    bool valid = i < text.size();
    for (; valid && i < text.size(); ++i) {
        // A byte below '0' wraps to a large unsigned value, so the test digit <= 9 rejects every
        // non-digit. Checking the limit at each step keeps magnitude far from 64-bit overflow.
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        magnitude = magnitude * 10 + digit;
        valid = digit <= 9 && magnitude <= limit;
    }
    if (!valid)
        return false;
    value =
        negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
    return true;
}

std::int32_t ParseInt32(std::string_view text) {
    std::int32_t value = 0;
    if (!ReadInt32(text, value))
        throw Failure("'" + QuotedFieldText(text) + "' ist kein gültiger Integerwert");
    return value;
}

} // namespace vx
