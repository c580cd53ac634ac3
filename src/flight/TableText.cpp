/*
 * Formats a summary row's figures as text: whole numbers, tenths and kilometres with a point, "-"
 * where a figure is absent, and the log name escaped so that it stays one tab-separated field.
 */
#include "flight/TableText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx {

void AppendWhole(std::string& row, std::int64_t value) {
    row += std::to_string(value);
}

void AppendTenths(std::string& row, std::int64_t tenths) {
    if (tenths < 0)
        row += '-';
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    row += std::to_string(magnitude / 10);
    row += '.';
    row += static_cast<char>('0' + magnitude % 10);
}

std::int64_t RoundedTenths(const ClimbRate& rate) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(rate.decimetres));
    const std::uint64_t seconds = static_cast<std::uint64_t>(rate.seconds);
    // Decimetres per second are tenths of m/s, and (2m + s) / (2s) rounds m/s half up: 25 dm over
    // 2 s gives 52 / 4 = 13, shown as 1.3.
    const auto tenths = static_cast<std::int64_t>((2 * magnitude + seconds) / (2 * seconds));
    // The sign is put back after rounding the magnitude, so -12.5 becomes -13 and halves round
    // away from zero.
    return rate.decimetres < 0 ? -tenths : tenths;
}

void AppendRate(std::string& row, const std::optional<ClimbRate>& rate) {
    if (rate)
        AppendTenths(row, RoundedTenths(*rate));
    else
        row += kNoFigure;
}

void AppendKilometres(std::string& row, const std::optional<double>& km) {
    if (!km) {
        row += kNoFigure;
        return;
    }
    const long long metres = std::llround(*km * 1000); // halves away from zero
    char text[32];
    // The metres are split into whole kilometres and a three-digit remainder: 12345 m gives
    // "12.345".
    std::snprintf(text, sizeof text, "%lld.%03lld", metres / 1000, metres % 1000);
    row += text;
}

void AppendLogName(std::string& row, std::string_view name) {
    for (const char c : name) {
        switch (c) {
        case '\t':
            row += "\\t";
            break;
        case '\n':
            row += "\\n";
            break;
        case '\r':
            row += "\\r";
            break;
        case '\\':
            row += "\\\\";
            break;
        default:
            row += c;
        }
    }
}

} // namespace vx
