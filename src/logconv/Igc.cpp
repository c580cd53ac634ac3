/*
 * Writes a log as an IGC flight record beside it. WriteFixes reads samples until the first one
 * with a position and builds the header from it. It then writes one B record per later fix whose
 * UTC time comes after the last one written, counting the others and noting them in an L record.
 * UtcClock turns local log times into UTC, asking the platform once per local hour. Header texts
 * pass through IgcText, so they stay printable ASCII within the record length.
 */
#include "logconv/Igc.h"

#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "fileio/Platform.h"
#include "logconv/LogDataLines.h"
#include "logconv/NumberParse.h"
#include "logconv/OutputFile.h"
#include "setup/Version.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vx {

namespace {

// A record's characters before its CR LF.
constexpr std::size_t kRecordLength = 76;

constexpr std::size_t kIgcFieldsRead = kSpeedField + 1;

// A coordinate in thousandths of a minute; the hemisphere is the log's sign even where the
// minutes round to zero.
struct Coordinate {
    std::int64_t thousandths;
    bool negative;
};

// One sample with a position, in the units of the B record.
struct Fix {
    std::int64_t utc; // seconds since 1970 UTC
    Coordinate latitude;
    Coordinate longitude;
    std::int64_t baroMetres;
    std::int64_t gpsMetres;
    std::int64_t speed;
};

std::int64_t RoundTenths(std::int64_t decimetres) {
    // Rounds decimetres to whole metres, half away from zero: 125 gives 13, -125 gives -13, -124
    // gives -12.
    return (decimetres + (decimetres < 0 ? -5 : 5)) / 10;
}

// The log's ddmm.mmmm integer as thousandths of a minute, the minutes rounded half away from
// zero, so that 59.9995 minutes carry into the degrees.
Coordinate ReadCoordinate(std::string_view text, std::int64_t limitDegrees) {
    const std::int64_t value = ParseInt32(text);
    const std::int64_t magnitude = std::abs(value);
    // Each degree becomes 60000 thousandths, and the lower six digits (minutes times 10000) are
    // rounded to thousandths: 48123456 gives 48 * 60000 + (123456 + 5) / 10 = 2892346.
    const std::int64_t thousandths = magnitude / 1000000 * 60000 + (magnitude % 1000000 + 5) / 10;
    // Latitude is limited to 90 degrees and longitude to 180; beyond that the whole conversion
    // stops with a Failure naming the field text.
    if (thousandths > limitDegrees * 60000)
        throw Failure("'" + QuotedFieldText(text) + "' ist keine gültige Koordinate");
    return {thousandths, value < 0};
}

// Local times turned into UTC, one question to the system per local hour: zones change their
// offset on the hour.
class UtcClock {
  public:
    explicit UtcClock(const LocalDateTime& baseTime) : base_(SecondsSinceEpoch(baseTime)) {}

    std::int64_t Utc(std::int64_t logTime) {
        const std::int64_t local = base_ + logTime;
        // Floor division, so negative seconds still fall in the right hour: -1 gives hour -1, not
        // 0.
        const std::int64_t hour = local >= 0 ? local / 3600 : (local - 3599) / 3600;
        // hour_ starts empty, so the first call always asks the platform; later calls in the same
        // local hour reuse the stored offset.
        if (hour != hour_) {
            // The offset is the local seconds read as UTC minus the platform's UTC for the same
            // calendar time; subtracting it below turns local time into UTC.
            offset_ = SecondsSinceEpoch(FromSecondsSinceEpoch(local)) -
                      platform::UtcSecondsOfLocalTime(FromSecondsSinceEpoch(local));
            hour_ = hour;
        }
        return local - offset_;
    }
    // Local time minus UTC at the last time asked.
    std::int64_t Offset() const { return offset_; }

  private:
    std::int64_t base_;
    std::optional<std::int64_t> hour_;
    std::int64_t offset_ = 0;
};

std::optional<Fix> ReadFix(std::span<const std::string_view> f, UtcClock& clock) {
    if (f[kLatitudeField] == "0" || f[kLongitudeField] == "0")
        return std::nullopt;
    Fix fix{};
    // The clock is asked before the coordinates are checked, so its offset follows every fix read;
    // a coordinate out of range then throws.
    fix.utc = clock.Utc(ParseInt32(f[kLogTimeField]));
    fix.latitude = ReadCoordinate(f[kLatitudeField], 90);
    fix.longitude = ReadCoordinate(f[kLongitudeField], 180);
    fix.baroMetres = RoundTenths(ParseInt32(f[kBaroHeightField]));
    fix.gpsMetres = ParseInt32(f[kGpsHeightField]);
    fix.speed = ParseInt32(f[kSpeedField]);
    return fix;
}

// Writes `value` zero-padded to `width` digits; only the lowest `width` digits fit, and zero or
// less gives all zeros, so callers keep values in range.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    std::string digits(static_cast<std::size_t>(width), '0');
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    out += digits;
}

// Five characters: "00345", "-0012"; beyond what they can hold, the nearest they can.
void AppendAltitude(std::string& out, std::int64_t metres) {
    // 123456 m becomes "99999", -12 m becomes "-0012", and -20000 m becomes "-9999".
    metres = std::clamp<std::int64_t>(metres, -9999, 99999);
    if (metres < 0) {
        out += '-';
        AppendDigits(out, -metres, 4);
    } else {
        AppendDigits(out, metres, 5);
    }
}

// "DDMMmmmN" or "DDDMMmmmE".
void AppendCoordinate(std::string& out, const Coordinate& coordinate, int degreeDigits,
                      const char hemispheres[2]) {
    // 2892346 thousandths give the degrees "48" and the minutes "12346", so with a positive sign
    // the latitude reads "4812346N".
    AppendDigits(out, coordinate.thousandths / 60000, degreeDigits);
    AppendDigits(out, coordinate.thousandths % 60000, 5);
    out += hemispheres[coordinate.negative ? 1 : 0];
}

void AppendTimeOfDay(std::string& out, std::int64_t utc) {
    const LocalDateTime t = FromSecondsSinceEpoch(utc);
    AppendDigits(out, t.hour, 2);
    AppendDigits(out, t.minute, 2);
    AppendDigits(out, t.second, 2);
}

std::string BRecord(const Fix& fix, std::int64_t pressureOffset) {
    std::string b = "B";
    AppendTimeOfDay(b, fix.utc);
    AppendCoordinate(b, fix.latitude, 2, "NS");
    AppendCoordinate(b, fix.longitude, 3, "EW");
    b += 'A';
    // The barometric height is shifted by the offset found at the first fix, so both altitudes
    // start out equal.
    AppendAltitude(b, fix.baroMetres + pressureOffset);
    AppendAltitude(b, fix.gpsMetres);
    AppendDigits(b, std::clamp<std::int64_t>(fix.speed, 0, 999), 3);
    b += "\r\n";
    return b;
}

std::string Record(std::string_view start, std::string_view utf8Text) {
    std::string record(start);
    // The text gets what is left of the 76 characters after `start`; std::min keeps the
    // subtraction from wrapping when `start` is longer.
    record += IgcText(utf8Text, kRecordLength - std::min(kRecordLength, start.size()));
    record += "\r\n";
    return record;
}

// "+1.00": the offset from UTC in hours.
std::string ZoneOffsetText(std::int64_t offsetSeconds) {
    std::string text(offsetSeconds < 0 ? "-" : "+");
    // Hundredths of an hour, rounded half up: 3600 s gives 100 and "+1.00", 19800 s gives 550 and
    // "+5.50", -3600 s gives "-1.00".
    const std::int64_t hundredths = (std::abs(offsetSeconds) + 18) / 36;
    text += std::to_string(hundredths / 100) + '.';
    AppendDigits(text, hundredths % 100, 2);
    return text;
}

std::string Header(const Fix& first, std::int64_t zoneOffset, const IgcOptions& options) {
    // The header date is the first fix's UTC date, not its local one.
    const LocalDateTime date = FromSecondsSinceEpoch(first.utc);
    const IgcHeaderTexts& h = options.header;
    const std::string program = std::string("VolantrixTool ") + kProgramVersion;
    std::string text = Record("AXXXVXL", program);
    text += "HFDTEDATE:";
    AppendDigits(text, date.day, 2);
    AppendDigits(text, date.month, 2);
    AppendDigits(text, (date.year % 100 + 100) % 100, 2);
    text += ",01\r\n";
    text += Record("HFPLTPILOTINCHARGE:", h.pilot);
    text += "HFCM2CREW2:NIL\r\n";
    text += Record("HFGTYGLIDERTYPE:", h.gliderType);
    text += Record("HFGIDGLIDERID:", h.gliderId);
    text += "HFDTMGPSDATUM:WGS84\r\n";
    text += Record("HFRFWFIRMWAREVERSION:", std::to_string(options.firmwareVersion));
    text += "HFRHWHARDWAREVERSION:\r\n";
    text += Record("HFFTYFRTYPE:", "brelvik,Volantrix " + program);
    text += "HFGPSRECEIVER:\r\n";
    text += "HFPRSPRESSALTSENSOR:\r\n";
    text += "HFALGALTGPS:GEO\r\n";
    text += "HFALPALTPRESSURE:ISA\r\n";
    text += Record("HFTZNTIMEZONE:", ZoneOffsetText(zoneOffset));
    text += Record("HFCIDCOMPETITIONID:", h.competitionId);
    text += Record("HFCCLCOMPETITIONCLASS:", h.competitionClass);
    text += "I013638GSP\r\n";
    return text;
}

// The length of the UTF-8 sequence at the start of `text` and its code point; 0 when invalid.
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // Plain ASCII is one byte. The lead ranges below reject C0, C1 and F5 to FF, which start no
    // valid sequence.
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; `text` must hold at least one byte.
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = codePoint << 6 | (byte(i) & 0x3F);
    }
    // Overlong forms (below the smallest value for their length), surrogates and values past
    // U+10FFFF are rejected.
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// Only the German umlauts and sharp s get a two-letter spelling; any other code point outside
// printable ASCII becomes "?".
std::string_view Spelt(char32_t codePoint) {
    switch (codePoint) {
    case U'ä':
        return "ae";
    case U'ö':
        return "oe";
    case U'ü':
        return "ue";
    case U'ß':
        return "ss";
    case U'Ä':
        return "Ae";
    case U'Ö':
        return "Oe";
    case U'Ü':
        return "Ue";
    default:
        return "?";
    }
}

} // namespace

std::string IgcOutputName(std::string_view logName) {
    return ReplaceExtension(logName, ".IGC");
}

std::string IgcText(std::string_view utf8, std::size_t maxLength) {
    std::string text;
    while (!utf8.empty() && text.size() < maxLength) {
        char32_t codePoint = 0;
        std::size_t length = DecodeUtf8(utf8, codePoint);
        // An invalid byte is skipped on its own and comes out as "?", so decoding goes on at the
        // next byte.
        if (length == 0) {
            length = 1;
            codePoint = 0xFFFD;
        }
        utf8.remove_prefix(length);
        // Control characters such as CR or tab become "?" too, so no text can break a record line.
        if (codePoint >= 0x20 && codePoint < 0x7F)
            text += static_cast<char>(codePoint);
        else
            text += Spelt(codePoint);
    }
    // A two-letter spelling can run one character past the limit: with maxLength 3, "abä" gives
    // "abae", which is cut to "aba".
    text.resize(std::min(text.size(), maxLength));
    return text;
}

std::string LeftOutSamplesNote(std::uint64_t count) {
    return std::to_string(count) + (count == 1 ? " Punkt" : " Punkte") +
           " ohne steigende Zeit ausgelassen";
}

namespace {

std::uint64_t WriteFixes(LogDataLines& lines, const std::filesystem::path& output,
                         const LocalDateTime& baseTime, const IgcOptions& options) {
    UtcClock clock(baseTime);
    // The header needs the first fix: its date, its zone offset and its heights.
    std::optional<Fix> first;
    while (!first && lines.Next())
        first = ReadFix(lines.Fields(), clock);
    // No output is created until a first fix exists, so a log without positions throws before
    // AtomicFile is constructed.
    if (!first)
        throw Failure("Das Log enthält keine Position.");
    // Pressure altitude meets the GPS height at the first fix.
    const std::int64_t pressureOffset = first->gpsMetres - first->baroMetres;

    AtomicFile out(output);
    // The header's zone offset is the clock's offset at the first fix, the only one asked so far.
    out.Write(Header(*first, clock.Offset(), options));
    out.Write(BRecord(*first, pressureOffset));
    std::int64_t lastWritten = first->utc;
    std::uint64_t leftOut = 0;
    while (lines.Next()) {
        const std::optional<Fix> fix = ReadFix(lines.Fields(), clock);
        if (!fix)
            continue;
        // Fixes whose UTC is not after the last written one, such as repeated or falling times,
        // are counted and left out, so the UTC times of the B records strictly rise.
        if (fix->utc <= lastWritten) {
            ++leftOut;
            continue;
        }
        out.Write(BRecord(*fix, pressureOffset));
        lastWritten = fix->utc;
    }
    if (leftOut > 0)
        out.Write(Record("LXXX", LeftOutSamplesNote(leftOut)));
    out.Commit();
    return leftOut;
}

} // namespace

std::uint64_t WriteIgc(const std::filesystem::path& log, const std::string& outputName,
                       const LocalDateTime& baseTime, const IgcOptions& options) {
    LogDataLines lines(log, kIgcFieldsRead);
    const std::filesystem::path output = OutputPathBeside(log, outputName);
    return WriteFixes(lines, output, baseTime, options);
}

std::uint64_t WriteIgc(const std::filesystem::path& log, const std::string& outputName,
                       const IgcOptions& options) {
    LogDataLines lines(log, kIgcFieldsRead);
    const std::filesystem::path output = OutputPathBeside(log, outputName);
    // Without a given base time, the log's modification time is used through LogBaseTime; unlike
    // the GPX writer, this overload does not return that time.
    return WriteFixes(lines, output, LogBaseTime(lines.ModificationTime()), options);
}

} // namespace vx
