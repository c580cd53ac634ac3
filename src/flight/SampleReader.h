#pragma once
// The walk over a log that the flight analysis and the summary share: the samples in order and,
// as they pass, the lines that were no sample. It keeps no line longer than a sample can be, so
// its memory stays small whatever the log holds, and it comes back now and then even while it
// passes over lines that count for nothing, so that its caller can report progress and cancel.

#include "flight/Sample.h"
#include "flight/SampleLine.h"
#include "logconv/LogLine.h"
#include "logconv/LogReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vx {

class SampleReader {
  public:
    // A line whose text is longer is no sample; it is passed over without being kept.
    static constexpr std::size_t kLongestLine = 4096;

    // Opens the log; throws vx::Failure as LogReader does. A reader of further fields of the
    // samples' lines asks for them: fields 0 to `fieldsRead` - 1 (at least kSampleFields).
    explicit SampleReader(const std::filesystem::path& log, std::size_t fieldsRead = kSampleFields);

    enum class Found {
        Sample,  // a data line with the four values of a sample: Current()
        Skipped, // a data line that is no sample
        Damaged, // after the first data line, no data line but one cut short: it begins with a
                 // digit and holds a semicolon
        Nothing, // some lines passed over that count for nothing
    };
    // Reads on to the next thing found, or for at most about kBytesPerStep without; false at
    // the end of the log.
    bool Next(Found& found);
    static constexpr std::uint64_t kBytesPerStep = 64 * 1024;

    const Sample& Current() const { return sample_; } // after Found::Sample, with climbRate 0
    // The fields of the current sample's line (fewer where the line has fewer), valid until the
    // next call of Next().
    std::span<const std::string_view> Fields() const { return record_.fields; }
    std::uint64_t BytesRead() const { return reader_.BytesRead(); }
    // Lines over kLongestLine that hold a semicolon (the others count for nothing at all).
    std::uint64_t LongLines() const { return longLines_; }
    LocalDateTime ModificationTime() const { return reader_.ModificationTime(); }

  private:
    bool Classify(const BoundedLine& line, Found& found);

    LogReader reader_;
    LogRecord record_;
    std::size_t fieldsRead_;
    Sample sample_{};
    bool dataSeen_ = false;
    std::uint64_t longLines_ = 0;
};

} // namespace vx
