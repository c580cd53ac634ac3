// Reading a log into a FlightLog. Unlike the conversions the reading is forgiving: a data line
// without the four values of a sample is counted and passed over.

#include "flight/FlightLog.h"

#include "fileio/Failure.h"
#include "logconv/LocalDateTime.h"
#include "logconv/LogDataLines.h"
#include "logconv/NumberParse.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace vx {

namespace {

constexpr std::size_t kSampleFields = kSpeedField + 1;
constexpr unsigned kLinesBetweenReports = 16384;

// The sample of a data line's fields, or false when it holds none.
bool ReadSample(const LogDataLines& fields, Sample& sample) {
    if (!ReadInt32(fields[kLogTimeField], sample.logTime) ||
        !ReadInt32(fields[kBaroHeightField], sample.baroHeight) ||
        !ReadInt32(fields[kGpsHeightField], sample.gpsHeight) ||
        !ReadInt32(fields[kSpeedField], sample.speed))
        return false;
    sample.hasPosition = fields[kLongitudeField] != "0" && fields[kLatitudeField] != "0" &&
                         ReadInt32(fields[kLongitudeField], sample.longitude) &&
                         ReadInt32(fields[kLatitudeField], sample.latitude);
    if (!sample.hasPosition)
        sample.longitude = sample.latitude = 0;
    sample.climbRate = 0;
    return true;
}

std::uint64_t SizeOf(const std::filesystem::path& log) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log, error);
    return error ? 0 : size;
}

} // namespace

std::optional<FlightLog> AnalyseLog(const std::filesystem::path& log,
                                    const AnalysisProgress& progress,
                                    const std::atomic<bool>* cancel) {
    LogDataLines lines(log, kSampleFields);
    const std::uint64_t totalBytes = SizeOf(log);
    unsigned untilReport = kLinesBetweenReports;
    FlightLog flight;
    try {
        flight.SetBaseTime(LogBaseTime(lines.ModificationTime()));
    } catch (const Failure&) {
        // A time the system cannot give as local time leaves the flight without time of day.
    }
    Sample sample{};
    while (lines.Next()) {
        if (--untilReport == 0) {
            untilReport = kLinesBetweenReports;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
            if (progress)
                progress(std::min(lines.BytesRead(), totalBytes), totalBytes);
        }
        if (ReadSample(lines, sample))
            flight.Append(sample);
        else
            flight.CountSkippedLine();
    }
    flight.CountSkippedLines(lines.ShortLines());
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    flight.Finish();
    if (progress)
        progress(totalBytes, totalBytes);
    return flight;
}

} // namespace vx
