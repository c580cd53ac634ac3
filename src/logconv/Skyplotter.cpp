/*
 * Rewrites a log's data lines as Skyplotter text beside the log. WriteSkyplotter writes a fixed
 * header, then one output line of sixteen ';'-ended fields per data line. These hold log fields in
 * a new order, longitude and latitude trimmed by EditCoordinate, and the GPS height cut to its
 * integer part by WriteIntegerPart. Lines whose position is "0" are left out, and the output is
 * committed only after the last line.
 */
#include "logconv/Skyplotter.h"

#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "logconv/LogDataLines.h"
#include "logconv/NumberFormat.h"
#include "logconv/OutputFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx {

namespace {

// Firmware after this one logs the GPS height and the fields beside it.
constexpr std::int32_t kLastFirmwareWithoutGpsFields = 407;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Writes the integer part of `text` into `out` (kNumberTextCapacity bytes); nullptr when the
// text is not a decimal number.
char* WriteIntegerPart(char* out, std::string_view text) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    const std::size_t digitsEnd = i;
    if (digitsEnd == digitsStart)
        return nullptr;
    // The fraction may be empty, so "12." and "12," both give "12".
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
    }
    if (i != text.size())
        return nullptr;
    // Leading zeros go, but one digit stays. A zero integer part is written "0" without a sign, so
    // "-0.5" gives "0", while "-007,9" gives "-7".
    std::size_t first = digitsStart;
    while (first + 1 < digitsEnd && text[first] == '0')
        ++first;
    const std::string_view digits = text.substr(first, digitsEnd - first);
    if (digits == "0") {
        *out++ = '0';
        return out;
    }
    if (digits.size() <= 15) {
        if (negative)
            *out++ = '-';
        return std::copy(digits.begin(), digits.end(), out);
    }
    double value = 0; // beyond 15 digits the number text rounds and takes exponent form
    // A 16-digit text such as "1234567890123456" becomes "1.23456789012346E15".
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (parsed.ec != std::errc())
        return nullptr; // too large for any floating-point value, as the device's tools say too
    return WriteNumber(out, negative ? -value : value);
}

// Drops one leading '0' and then the last character: "012345" gives "1234", and "0" gives an empty
// text.
std::string_view EditCoordinate(std::string_view text) {
    if (!text.empty() && text.front() == '0')
        text.remove_prefix(1);
    if (!text.empty())
        text.remove_suffix(1);
    return text;
}

// S9 is edited only when it sorts after "0" byte by byte.
bool SortsAfterZero(std::string_view text) {
    // The bytes are compared as unsigned, so "", "0" and texts starting with a byte below '0',
    // such as '-', stay unedited.
    return !text.empty() &&
           (static_cast<unsigned char>(text[0]) > '0' || (text[0] == '0' && text.size() > 1));
}

[[noreturn]] void ThrowNotDecimal(std::string_view text) {
    throw Failure("'" + QuotedFieldText(text) + "' ist kein gültiger Gleitkommawert");
}

void Field(AtomicFile& out, std::string_view value) {
    out.Write(value);
    out.Put(';');
}

} // namespace

std::string IntegerPartOfDecimal(std::string_view text) {
    char out[kNumberTextCapacity];
    char* end = WriteIntegerPart(out, text);
    if (!end)
        ThrowNotDecimal(text);
    return std::string(out, end);
}

std::string SkyplotterOutputName(std::string_view logName) {
    return SkyplotterName(logName);
}

void WriteSkyplotter(const std::filesystem::path& log, const std::string& outputName,
                     std::int32_t firmwareVersion) {
    const bool gpsFields = firmwareVersion > kLastFirmwareWithoutGpsFields;
    // The fields count from the line's fourth character on.
    LogDataLines lines(log, gpsFields ? 15 : 11, 3);
    AtomicFile out(OutputPathBeside(log, outputName));
    out.Write("2;126;71;49;0;0;0;10;\r\n0;0;0;\r\n");

    // The buffer is reused for each line, so gpsHeight points into it only until the next line.
    char height[kNumberTextCapacity];
    while (lines.Next()) {
        const auto s = lines.Fields();
        const std::string_view longitude = SortsAfterZero(s[9]) ? EditCoordinate(s[9]) : s[9];
        const std::string_view latitude = s[10] != "0" ? EditCoordinate(s[10]) : s[10];
        std::string_view gpsHeight = "0";
        if (gpsFields) {
            // The height is read before the position test, so a bad height text throws even on a
            // line that would be left out.
            char* end = WriteIntegerPart(height, s[11]);
            if (!end)
                ThrowNotDecimal(s[11]);
            gpsHeight = std::string_view(height, static_cast<std::size_t>(end - height));
        }
        // The test sees the edited texts, so a coordinate that edits down to "0" is left out as
        // well.
        if (longitude == "0" || latitude == "0")
            continue;
        const std::string_view zero = "0";
        // Output positions 1 to 16 are: 0, s3, s2, s4, s5, s14, s12, 0, s8, s6, s7, s13, 0,
        // latitude, longitude, height. Every field ends with ';', the last one too.
        out.Write("0;");
        Field(out, s[3]);
        Field(out, s[2]);
        Field(out, s[4]);
        Field(out, s[5]);
        Field(out, gpsFields ? s[14] : zero);
        Field(out, gpsFields ? s[12] : zero);
        out.Write("0;");
        Field(out, s[8]);
        Field(out, s[6]);
        Field(out, s[7]);
        Field(out, gpsFields ? s[13] : zero);
        out.Write("0;");
        Field(out, latitude);
        Field(out, longitude);
        Field(out, gpsHeight);
        out.Write("\r\n");
    }
    out.Commit();
}

std::string ExportSkyplotter(const std::filesystem::path& log, std::int32_t firmwareVersion) {
    std::string outputName = SkyplotterOutputName(BareName(log));
    WriteSkyplotter(log, outputName, firmwareVersion);
    return outputName;
}

} // namespace vx
