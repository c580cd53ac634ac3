// Reading a log into a FlightLog. Unlike the conversions the reading is forgiving: a data line
// without the four values of a sample is counted and passed over.

#include "flight/FlightLog.h"

#include "logconv/LogLine.h"
#include "logconv/LogReader.h"

#include <cstdint>
#include <string_view>
#include <system_error>

namespace vx {

namespace {

constexpr std::size_t kSampleFields = kSpeedField + 1;
constexpr unsigned kLinesBetweenReports = 16384;

// A signed 32-bit decimal integer: an optional '+' or '-', then digits (leading zeros allowed).
bool ReadInt32(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    if (i == text.size())
        return false;
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        magnitude = magnitude * 10 + digit;
        if (digit > 9 || magnitude > limit)
            return false;
    }
    value = static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

// The sample of a data line's fields, or false when it holds none.
bool ReadSample(const LogRecord& record, Sample& sample) {
    const auto& fields = record.fields;
    if (fields.size() < kSampleFields || !ReadInt32(fields[kLogTimeField], sample.logTime) ||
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
    LogReader reader(log);
    const std::uint64_t totalBytes = SizeOf(log);
    std::uint64_t bytesRead = 0; // the lines' texts and their LFs; dropped CRs are not counted
    unsigned untilReport = kLinesBetweenReports;
    FlightLog flight;
    LogRecord record;
    Sample sample{};
    std::string_view line;
    while (reader.NextLine(line)) {
        bytesRead += line.size() + 1;
        if (--untilReport == 0) {
            untilReport = kLinesBetweenReports;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
            if (progress)
                progress(std::min(bytesRead, totalBytes), totalBytes);
        }
        if (!IsLogDataLine(line))
            continue;
        SplitLogLine(line, record);
        if (ReadSample(record, sample))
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
