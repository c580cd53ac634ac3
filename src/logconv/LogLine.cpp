#include "logconv/LogLine.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace vx {

namespace {

// Codes 1 to 32 in one comparison: code 0 wraps around to 255.
bool IsBlank(char c) {
    return static_cast<unsigned char>(static_cast<unsigned char>(c) - 1) < 32;
}

// Characters that end an unquoted field: the blanks and ';'.
constexpr std::array<bool, 256> kEndsField = [] {
    std::array<bool, 256> ends{};
    for (int code = 1; code <= 32; ++code)
        ends[code] = true;
    ends[';'] = true;
    return ends;
}();

bool EndsField(char c) {
    return kEndsField[static_cast<unsigned char>(c)];
}

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p))
        ++p;
    return p;
}

// The number of ';' in eight bytes: a byte equal to ';' becomes 0, and the high bit marks
// exactly the zero bytes.
int SemicolonsIn(std::uint64_t bytes) {
    constexpr std::uint64_t kSemicolons = 0x3B3B3B3B3B3B3B3Bull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t x = bytes ^ kSemicolons;
    const std::uint64_t zeros = ~(((x & kLow7) + kLow7) | x | kLow7);
    return static_cast<int>(((zeros >> 7) * 0x0101010101010101ull) >> 56); // adds the bytes' bits
}

// The quoted field starting at `i` (its opening quotation mark); sets `i` past the closing one.
// Without a closing quotation mark the field runs to the end of the line.
std::string_view QuotedField(std::string_view text, std::size_t& i, std::string& unquoted) {
    const std::size_t start = ++i;
    std::size_t close = text.find('"', start);
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '"') {
        // The common case: no doubled quotation mark, so the field is a view into the line.
        i = close == std::string_view::npos ? text.size() : close + 1;
        return text.substr(start, (close == std::string_view::npos ? text.size() : close) - start);
    }
    // Views into `unquoted` must survive every later append on this line, so the first unescaped
    // field of a line reserves room for the rest of it at once.
    if (unquoted.empty())
        unquoted.reserve(text.size() - start);
    const std::size_t first = unquoted.size();
    std::size_t from = start;
    for (;;) {
        if (close == std::string_view::npos) {
            unquoted.append(text.substr(from));
            i = text.size();
            break;
        }
        unquoted.append(text.substr(from, close - from));
        if (close + 1 < text.size() && text[close + 1] == '"') {
            unquoted.push_back('"');
            from = close + 2;
            close = text.find('"', from);
            continue;
        }
        i = close + 1;
        break;
    }
    return std::string_view(unquoted).substr(first);
}

} // namespace

bool IsLogDataLine(std::string_view line) {
    std::size_t semicolons = 0;
    std::size_t i = 0;
    for (; i + 8 <= line.size(); i += 8) {
        std::uint64_t bytes;
        std::memcpy(&bytes, line.data() + i, 8);
        semicolons += static_cast<std::size_t>(SemicolonsIn(bytes));
    }
    for (; i < line.size(); ++i)
        semicolons += line[i] == ';';
    return semicolons == 16;
}

void SplitLogLine(std::string_view line, LogRecord& out, std::size_t maxFields) {
    out.fields.clear();
    out.unquoted.clear();
    const char* const begin = line.data();
    const char* const end = begin + line.size();
    const char* p = SkipBlanks(begin, end);
    while (p < end && out.fields.size() < maxFields) {
        if (*p == '"') {
            auto i = static_cast<std::size_t>(p - begin);
            out.fields.push_back(QuotedField(line, i, out.unquoted));
            p = begin + i;
        } else {
            const char* const start = p;
            while (p < end && !EndsField(*p))
                ++p;
            out.fields.emplace_back(start, static_cast<std::size_t>(p - start));
        }
        p = SkipBlanks(p, end);
        if (p < end && *p == ';') {
            if (p + 1 == end && out.fields.size() < maxFields)
                out.fields.emplace_back();
            p = SkipBlanks(p + 1, end);
        }
    }
}

} // namespace vx
