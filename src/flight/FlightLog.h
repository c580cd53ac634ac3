#pragma once
// A log read once into compact samples, cut into sections, with the figures a pilot asks for
// first: how long, how high, how fast, how far, the best climb. Every view reads this model and
// never the file again.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vx {

// One data line that holds the four values of a sample. 32 bytes, so that a million fit in 32 MB.
struct Sample {
    std::int32_t logTime;    // s
    std::int32_t baroHeight; // dm
    std::int32_t gpsHeight;  // m
    std::int32_t speed;      // km/h
    std::int32_t longitude;  // the log's encoding (dddmm.mmmm without the point); see hasPosition
    std::int32_t latitude;   // the log's encoding (ddmm.mmmm without the point); see hasPosition
    float climbRate;  // m/s, NaN where the sample has none; for drawing, ClimbRateAt is exact
    bool hasPosition; // both coordinates are integers and neither text is exactly "0"
};
static_assert(sizeof(Sample) <= 32);

// Decimal degrees as the conversions write them (south and west negative). Meaningful only for
// a sample with a position.
double LatitudeDegrees(const Sample& sample);
double LongitudeDegrees(const Sample& sample);

// A climb rate as the exact quotient of two whole numbers, so that it rounds to the digit.
struct ClimbRate {
    std::int64_t decimetres; // baro height difference
    std::int64_t seconds;    // LogTime difference, at least 2
    double MetresPerSecond() const { return static_cast<double>(decimetres) / 10.0 / seconds; }
};

struct SectionStatistics {
    std::int32_t startSeconds = 0;    // LogTime of the first sample
    std::int64_t durationSeconds = 0; // last minus first LogTime
    std::size_t samples = 0;
    std::size_t withPosition = 0;
    std::int32_t maxBaroHeight = 0; // dm
    std::int32_t maxGpsHeight = 0;  // m
    std::int32_t maxSpeed = 0;      // km/h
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
    FlightLog();
    ~FlightLog();
    FlightLog(FlightLog&&) noexcept;
    FlightLog& operator=(FlightLog&&) noexcept;

    std::size_t SampleCount() const;
    const Sample& SampleAt(std::size_t index) const; // index < SampleCount()
    const std::vector<Section>& Sections() const;
    // The section that holds a sample (index < SampleCount()).
    std::size_t SectionOf(std::size_t sampleIndex) const;
    // Data lines that were no sample.
    std::uint64_t SkippedLines() const;
    // The exact climb rate at a sample, or none (no sample of its section 2 s or more before).
    std::optional<ClimbRate> ClimbRateAt(std::size_t index) const;

    void Append(const Sample& sample); // for building a log by hand; Finish() once afterwards
    void CountSkippedLine();
    void Finish(); // cuts the sections, works out climb rates and statistics

  private:
    struct Data;
    std::unique_ptr<Data> data_;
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
