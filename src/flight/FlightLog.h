#pragma once
// A log read once into compact samples, cut into sections, with the figures a pilot asks for
// first: how long, how high, how fast, how far, the best climb. Every view reads this model and
// never the file again.

#include "fileio/LocalDateTime.h"
#include "flight/SampleStore.h"
#include "flight/SeriesIndex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace vx {

// A climb rate as the exact quotient of two whole numbers, so that it rounds to the digit.
struct ClimbRate {
    std::int64_t decimetres; // baro height difference
    std::int64_t seconds;    // LogTime difference, at least 2
    // One rounding only, so that equal quotients give equal values.
    double MetresPerSecond() const {
        return static_cast<double>(decimetres) / (10.0 * static_cast<double>(seconds));
    }
};

struct SectionStatistics {
    std::int32_t startSeconds = 0;    // LogTime of the first sample
    std::int64_t durationSeconds = 0; // last minus first LogTime
    std::size_t samples = 0;
    std::size_t withPosition = 0;
    std::int32_t maxBaroHeight = 0; // dm
    std::int32_t maxGpsHeight = 0;  // m
    std::int32_t maxSpeed = 0;      // km/h
    // Sum of the rises of the baro height from each sample to the next (dm).
    std::int64_t heightGainDecimetres = 0;
    // Great-circle distance along the samples with a position; none without any such sample.
    std::optional<double> distanceKm;
    std::optional<ClimbRate> maxClimb; // largest climb rate
    std::optional<ClimbRate> maxSink;  // smallest climb rate (negative when sinking)
};

// A run of samples without a jump back in time or a gap of more than 30 s.
struct Section {
    std::size_t firstSample = 0; // index into the log's samples
    std::size_t sampleCount = 0;
    SectionStatistics statistics;
};

class FlightLog {
  public:
    std::size_t SampleCount() const { return samples_.Size(); }
    const Sample& SampleAt(std::size_t index) const { return samples_[index]; } // < SampleCount()
    const SampleStore& Samples() const { return samples_; }
    const SeriesIndex& Index() const { return index_; } // the series' extremes per block
    const std::vector<Section>& Sections() const { return sections_; }
    // The section that holds a sample (index < SampleCount()).
    std::size_t SectionOf(std::size_t sampleIndex) const;
    // Data lines that were no sample.
    std::uint64_t SkippedLines() const { return skipped_; }
    // Lines after the first data line that are no data line but look like a cut one: they begin
    // with a digit and hold a semicolon (what a power loss leaves).
    std::uint64_t DamagedLines() const { return damaged_; }
    // The time LogTime counts from (the log's modification time, as the GPX export takes it);
    // none when the system could not give it. A sample's time of day is this plus its LogTime.
    const std::optional<LocalDateTime>& BaseTime() const { return baseTime_; }
    void SetBaseTime(const LocalDateTime& time) { baseTime_ = time; }
    // The exact climb rate at a sample, or none (no sample of its section 2 s or more before).
    std::optional<ClimbRate> ClimbRateAt(std::size_t index) const;

    // For building a log by hand or while reading; Finish() once afterwards.
    void Append(const Sample& sample) { samples_.Append(sample); }
    void CountSkippedLine() { ++skipped_; }
    void CountSkippedLines(std::uint64_t count) { skipped_ += count; }
    void CountDamagedLine() { ++damaged_; }
    void Finish(); // cuts the sections, works out climb rates and statistics

  private:
    void FinishSection(Section& section);

    SampleStore samples_;
    std::vector<Section> sections_;
    std::uint64_t skipped_ = 0;
    std::uint64_t damaged_ = 0;
    std::optional<LocalDateTime> baseTime_;
    SeriesIndex index_;
};

// Called now and then while reading, with the bytes read so far and the log's size. Runs on the
// reading thread.
using AnalysisProgress = std::function<void(std::uint64_t bytesRead, std::uint64_t totalBytes)>;

// Reads and analyses a log. Throws vx::Failure with the German message when the log cannot be
// read. When `cancel` becomes true the reading stops soon and the result is none.
std::optional<FlightLog> AnalyseLog(const std::filesystem::path& log,
                                    const AnalysisProgress& progress = {},
                                    const std::atomic<bool>* cancel = nullptr);

} // namespace vx
