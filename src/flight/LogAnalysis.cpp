// Reading a log into a FlightLog. Unlike the conversions the reading is forgiving: a data line
// without the four values of a sample is counted and passed over, and so is a line that looks
// like a data line cut short.

#include "flight/FlightLog.h"
#include "flight/SampleReader.h"

#include "fileio/Failure.h"
#include "logconv/LocalDateTime.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace vx {

namespace {

// Progress and the cancel flag are looked at after each such stretch of the log.
constexpr std::uint64_t kBytesBetweenReports = 512 * 1024;

std::uint64_t SizeOf(const std::filesystem::path& log) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(log, error);
    return error ? 0 : size;
}

} // namespace

std::optional<FlightLog> AnalyseLog(const std::filesystem::path& log,
                                    const AnalysisProgress& progress,
                                    const std::atomic<bool>* cancel) {
    SampleReader reader(log);
    const std::uint64_t totalBytes = SizeOf(log);
    std::uint64_t nextReport = kBytesBetweenReports;
    FlightLog flight;
    try {
        flight.SetBaseTime(LogBaseTime(reader.ModificationTime()));
    } catch (const Failure&) {
        // A time the system cannot give as local time leaves the flight without time of day.
    }
    SampleReader::Found found;
    while (reader.Next(found)) {
        if (reader.BytesRead() >= nextReport) {
            nextReport = reader.BytesRead() + kBytesBetweenReports;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
            if (progress)
                progress(std::min(reader.BytesRead(), totalBytes), totalBytes);
        }
        switch (found) {
        case SampleReader::Found::Sample:
            flight.Append(reader.Current());
            break;
        case SampleReader::Found::Skipped:
            flight.CountSkippedLine();
            break;
        case SampleReader::Found::Damaged:
            flight.CountDamagedLine();
            break;
        case SampleReader::Found::Nothing:
            break;
        }
    }
    flight.CountLongLines(reader.LongLines());
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    flight.Finish();
    if (progress)
        progress(totalBytes, totalBytes);
    return flight;
}

} // namespace vx
