#pragma once
// The figures of a flight section, worked out one sample at a time in constant memory. This is
// the one place that computes them: for the analysed log the viewer holds and for the summary
// that streams through a log of any size.

#include "flight/Sample.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vx {

// A climb rate as the exact quotient of two whole numbers, so that it rounds to the digit.
struct ClimbRate {
    std::int64_t decimetres; // baro height difference
    std::int64_t seconds;    // LogTime difference, at least the averaging window
    // One rounding only, so that equal quotients give equal values.
    double MetresPerSecond() const {
        return static_cast<double>(decimetres) / (10.0 * static_cast<double>(seconds));
    }
};

// a > b, exactly.
bool Steeper(const ClimbRate& a, const ClimbRate& b);

// The averaging window of the climb, in whole seconds.
inline constexpr int kDefaultClimbWindow = 2;
inline constexpr int kShortestClimbWindow = 1;
inline constexpr int kLongestClimbWindow = 30;

// A run of samples without a jump back in time or a gap of more than 30 s.
bool StartsSection(std::int32_t previousLogTime, std::int32_t logTime);

// The averaged climb over W seconds at each sample of a section, given in order: the baro
// height change since the last earlier sample of the section whose LogTime is at least W s
// before, divided by that time; none without such a sample. Holds one entry per second of the
// window, however many samples share a second.
class ClimbWindow {
  public:
    explicit ClimbWindow(int seconds = kDefaultClimbWindow); // kShortest.. kLongestClimbWindow
    int Seconds() const { return seconds_; }
    void Reset() { first_ = count_ = 0; }
    std::optional<ClimbRate> Add(std::int32_t logTime, std::int32_t baroHeight);

  private:
    struct Entry {
        std::int32_t logTime;
        std::int32_t baroHeight; // of the last sample at that time
    };
    Entry& At(std::size_t i) { return ring_[(first_ + i) % ring_.size()]; }

    std::array<Entry, kLongestClimbWindow + 2> ring_{};
    std::size_t first_ = 0, count_ = 0;
    int seconds_;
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
    std::optional<ClimbRate> maxClimb; // largest averaged climb
    std::optional<ClimbRate> maxSink;  // smallest averaged climb (negative when sinking)
    // Lines after the section's last sample up to the next section (and, for the first
    // section, those before its first sample): data lines that were no sample, damaged lines.
    std::uint64_t skippedLines = 0;
    std::uint64_t damagedLines = 0;
};

// The figures of one section, its samples given in order.
class SectionAccumulator {
  public:
    explicit SectionAccumulator(int climbWindowSeconds = kDefaultClimbWindow);
    void Reset(); // for the next section
    // Takes the section's next sample; returns its averaged climb.
    std::optional<ClimbRate> Add(const Sample& sample);
    void CountSkippedLine() { ++statistics_.skippedLines; }
    void CountDamagedLine() { ++statistics_.damagedLines; }
    const SectionStatistics& Statistics() const { return statistics_; }

  private:
    ClimbWindow climb_;
    SectionStatistics statistics_;
    std::int32_t lastBaroHeight_ = 0;
    bool hasLastPosition_ = false;
    Sample lastPosition_{};
};

// Cuts a log's samples into sections and works out each one's figures as its samples come.
class SectionCutter {
  public:
    explicit SectionCutter(int climbWindowSeconds = kDefaultClimbWindow);
    // Takes the log's next sample and gives its averaged climb. When the sample begins a section
    // after another, that one is finished first: its figures are returned, valid until the next
    // call. StartedSection() tells whether the sample began a section (the first one too).
    const SectionStatistics* Add(const Sample& sample, std::optional<ClimbRate>& climb);
    bool StartedSection() const { return started_; }
    // A line that was no sample, counted to the section in progress.
    void CountSkippedLine() { section_.CountSkippedLine(); }
    void CountDamagedLine() { section_.CountDamagedLine(); }
    // Finishes the last section: its figures; of a log without any sample, no sample and the
    // lines counted. Afterwards the cutter starts afresh.
    SectionStatistics Finish();

  private:
    SectionAccumulator section_;
    std::int32_t lastLogTime_ = 0;
    bool any_ = false;
    bool started_ = false;
    SectionStatistics finished_;
};

} // namespace vx
