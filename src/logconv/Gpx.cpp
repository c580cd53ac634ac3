/*
 * Writes a log as a GPX track file beside it. The log is read through LogDataLines, and
 * WritePoints streams the opening, one track point per sample with a position, and the closing
 * into an AtomicFile, then commits it. Each point's time is a base time plus the sample's log
 * time. That base is either given, or taken from the log's modification time through LogBaseTime
 * and returned. The ExportGpx pair also pick the output name.
 */
#include "logconv/Gpx.h"

#include "fileio/AtomicFile.h"
#include "logconv/Coordinates.h"
#include "logconv/LocalDateTime.h"
#include "logconv/LogDataLines.h"
#include "logconv/NumberFormat.h"
#include "logconv/NumberParse.h"
#include "logconv/OutputFile.h"

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

char* Append(char* out, std::string_view text) {
    return std::copy(text.begin(), text.end(), out);
}

char* WriteTwoDigits(char* out, int value) {
    *out++ = static_cast<char>('0' + value / 10);
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

// "2010-06-12T14:24:15": the local time, to which the track point appends its "Z".
char* WritePointTime(char* out, const LocalDateTime& t) {
    // Years 0 to 9999 come out as four digits with leading zeros, 2010 as "20" then "10"; any
    // other year falls back to WriteWholeNumber.
    if (t.year >= 0 && t.year <= 9999) {
        out = WriteTwoDigits(out, t.year / 100);
        out = WriteTwoDigits(out, t.year % 100);
    } else {
        out = WriteWholeNumber(out, t.year);
    }
    *out++ = '-';
    out = WriteTwoDigits(out, t.month);
    *out++ = '-';
    out = WriteTwoDigits(out, t.day);
    *out++ = 'T';
    out = WriteTwoDigits(out, t.hour);
    *out++ = ':';
    out = WriteTwoDigits(out, t.minute);
    *out++ = ':';
    return WriteTwoDigits(out, t.second);
}

// The schema types lat, lon and ele as plain decimals, so no exponent form here.
char* WriteCoordinate(char* out, double degrees) {
    // Only when WriteNumber's text holds an 'E' is the value written again through
    // FormatPlainDecimal, over the same place in the buffer.
    char* end = WriteNumber(out, degrees);
    if (std::memchr(out, 'E', static_cast<std::size_t>(end - out)) == nullptr)
        return end;
    const std::string plain = FormatPlainDecimal(degrees);
    return std::copy(plain.begin(), plain.end(), out);
}

// LogDataLines is asked for the fields up to and including kSpeedField.
constexpr std::size_t kGpxFieldsRead = kSpeedField + 1;

constexpr const char* kGpxNamespace = "http://www.topografix.com/GPX/1/1";

// The XML declaration and the gpx root with its namespace and schema location, then the opening of
// the one track, named "Track" with number 1, and of its segment; WritePoints closes all three
// after the points.
std::string GpxOpening() {
    std::string text = R"(<?xml version="1.0" standalone="yes" ?>)";
    text += '\r';
    text += R"(<gpx version="1.1" creator="brelvik" xmlns=")";
    text += kGpxNamespace;
    text += R"(" xmlns:xsi=")";
    text += "http://www.w3.org/2001/XMLSchema-instance";
    text += R"(" xsi:schemaLocation=")";
    text += kGpxNamespace;
    text += ' ';
    text += kGpxNamespace;
    text += "/gpx.xsd";
    text += R"(">)";
    text += "\r\n<trk>\r\n<name>Track</name>\r\n<number>1</number>\r\n<trkseg>\r\n";
    return text;
}

void WritePoints(LogDataLines& lines, const std::filesystem::path& log,
                 const std::string& outputName, const LocalDateTime& baseTime) {
    AtomicFile out(OutputPathBeside(log, outputName));
    out.Write(GpxOpening());

    // Each point's time is this base plus the sample's log time; a log time of 75 puts the point 1
    // min 15 s after the base.
    const std::int64_t baseSeconds = SecondsSinceEpoch(baseTime);
    // A coordinate without exponent needs at most 22 characters; the point time at most 30.
    char text[4 * kNumberTextCapacity + 64];
    while (lines.Next()) {
        const auto f = lines.Fields();
        // The time is read before the skip test: a bad time stops even a skipped line.
        const std::int32_t logTime = ParseInt32(f[kLogTimeField]);
        // A sample whose latitude, longitude or log time field reads exactly "0" gives no point.
        if (f[kLatitudeField] == "0" || f[kLongitudeField] == "0" || f[kLogTimeField] == "0")
            continue;
        const double longitude = NmeaCoordinateDegrees(ParseInt32(f[kLongitudeField]));
        const double latitude = NmeaCoordinateDegrees(ParseInt32(f[kLatitudeField]));
        char* end = Append(text, "<trkpt lat=\"");
        end = WriteCoordinate(end, latitude);
        end = Append(end, "\" lon=\"");
        end = WriteCoordinate(end, longitude);
        end = Append(end, "\">\r\n<ele>");
        // The elevation is the GPS height field, written as a whole number.
        end = WriteWholeNumber(end, ParseInt32(f[kGpsHeightField]));
        end = Append(end, "</ele>\r\n<time>");
        end = WritePointTime(end, FromSecondsSinceEpoch(baseSeconds + logTime));
        end = Append(end, "Z</time>\r\n");
        out.Write(std::string_view(text, static_cast<std::size_t>(end - text)));

        // The point's name carries the log time, the speed and the barometric height; that height
        // is kept in decimetres and written through WriteTenths.
        const std::int32_t baroHeight = ParseInt32(f[kBaroHeightField]);
        const std::int32_t speed = ParseInt32(f[kSpeedField]);
        end = Append(text, "<name>tp:");
        end = WriteWholeNumber(end, logTime);
        end = Append(end, "s   v=");
        end = WriteWholeNumber(end, speed);
        end = Append(end, "km/h   h=");
        end = WriteTenths(end, baroHeight);
        end = Append(end, "m</name>\r\n</trkpt>\r\n");
        out.Write(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    out.Write("</trkseg>\r\n</trk>\r\n</gpx>\r\n");
    out.Commit();
}

} // namespace

std::string GpxOutputName(std::string_view logName) {
    return ReplaceExtension(logName, ".GPX");
}

void WriteGpx(const std::filesystem::path& log, const std::string& outputName,
              const LocalDateTime& baseTime) {
    LogDataLines lines(log, kGpxFieldsRead);
    WritePoints(lines, log, outputName, baseTime);
}

LocalDateTime WriteGpx(const std::filesystem::path& log, const std::string& outputName) {
    LogDataLines lines(log, kGpxFieldsRead);
    // The base taken from the modification time is returned, so that callers can show which time
    // the points count from.
    const LocalDateTime baseTime = LogBaseTime(lines.ModificationTime());
    WritePoints(lines, log, outputName, baseTime);
    return baseTime;
}

GpxResult ExportGpx(const std::filesystem::path& log) {
    std::string outputName = GpxOutputName(BareName(log));
    const LocalDateTime baseTime = WriteGpx(log, outputName);
    return {std::move(outputName), baseTime};
}

GpxResult ExportGpx(const std::filesystem::path& log, const LocalDateTime& baseTime) {
    std::string outputName = GpxOutputName(BareName(log));
    WriteGpx(log, outputName, baseTime);
    return {std::move(outputName), baseTime};
}

} // namespace vx
