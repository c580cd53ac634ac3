// Reading a log into a FlightLog. Unlike the conversions the reading is forgiving: a data line
// without the four values of a sample is counted and passed over, and so is a line that looks
// like a data line cut short.

#include "flight/FlightLog.h"

#include "fileio/Failure.h"
#include "logconv/LocalDateTime.h"
#include "logconv/LogLine.h"
#include "logconv/LogReader.h"
#include "logconv/NumberParse.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <vector>

namespace vx {

namespace {

constexpr std::size_t kSampleFields = kSpeedField + 1;
constexpr unsigned kLinesBetweenReports = 16384;

// The sample of a data line's fields, or false when it holds none.
bool ReadSample(const std::vector<std::string_view>& fields, Sample& sample) {
    if (fields.size() < kSampleFields)
        return false;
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

// A line that begins like a sample and holds a separator, but not the sixteen of a data line.
bool LooksDamaged(std::string_view line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9' &&
           line.find(';') != std::string_view::npos;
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
    LogReader reader(log);
    const std::uint64_t totalBytes = SizeOf(log);
    unsigned untilReport = kLinesBetweenReports;
    FlightLog flight;
    try {
        flight.SetBaseTime(LogBaseTime(reader.ModificationTime()));
    } catch (const Failure&) {
        // A time the system cannot give as local time leaves the flight without time of day.
    }
    Sample sample{};
    LogRecord record;
    std::string_view line;
    std::uint64_t bytesRead = 0;
    bool dataSeen = false;
    while (reader.NextLine(line)) {
        bytesRead += line.size() + 1;
        if (!IsLogDataLine(line)) {
            if (dataSeen && LooksDamaged(line))
                flight.CountDamagedLine();
            continue;
        }
        dataSeen = true;
        if (--untilReport == 0) {
            untilReport = kLinesBetweenReports;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
            if (progress)
                progress(std::min(bytesRead, totalBytes), totalBytes);
        }
        SplitLogLine(line, record, kSampleFields);
        if (ReadSample(record.fields, sample))
            flight.Append(sample);
        else
            flight.CountSkippedLine();
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    flight.Finish();
    if (progress)
        progress(totalBytes, totalBytes);
    return flight;
}

} // namespace vx
