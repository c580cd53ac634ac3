#pragma once
// Climb phases: where a model climbed, for how long and how well. A phase is a run of samples
// whose averaged climb reaches a threshold, runs close in time joined, short ones dropped.

#include "flight/SectionStatistics.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx {

struct ClimbRules {
    int windowSeconds = kDefaultClimbWindow; // W: the averaging window of the climb, 1 to 30
    std::int32_t minClimbCentimetres = 50;   // C in cm/s: a sample climbs with at least this
    std::int64_t joinSeconds = 10;           // G: runs less than this apart join
    std::int64_t minDurationSeconds = 20;    // D: shorter phases are dropped after joining
};

// The bounds of the rules' values that volantrix-convert takes.
inline constexpr std::int32_t kMostClimbCentimetres = 2000; // 20 m/s
inline constexpr std::int64_t kLongestJoinSeconds = 600;
inline constexpr std::int64_t kLongestMinDurationSeconds = 3600;

struct ClimbPhase {
    std::size_t firstSample = 0; // numbered as its samples were given
    std::size_t lastSample = 0;
    std::int32_t startSeconds = 0;    // LogTime of its first sample
    std::int64_t durationSeconds = 0; // last minus first LogTime
    std::int64_t gainDecimetres = 0;  // baro height of its last sample minus its first
    ClimbRate best{};                 // its largest averaged climb
};

// A climb of at least `centimetresPerSecond`, exactly.
bool ClimbsAtLeast(const ClimbRate& climb, std::int32_t centimetresPerSecond);

// Finds the phases of one section as its samples come, in constant memory.
class ClimbPhaseFinder {
  public:
    explicit ClimbPhaseFinder(const ClimbRules& rules);
    // Takes the section's next sample with its averaged climb (over the rules' window). Returns
    // a phase that ended before this sample, valid until the next call.
    const ClimbPhase* Add(std::size_t sampleNumber, std::int32_t logTime, std::int32_t baroHeight,
                          const std::optional<ClimbRate>& climb);
    // At the section's end: the last phase, if long enough. The finder starts afresh.
    const ClimbPhase* Finish();

  private:
    const ClimbPhase* Close(); // the open phase, when long enough

    ClimbRules rules_;
    bool open_ = false;  // a phase has begun and may grow
    bool inRun_ = false; // the last sample climbed
    std::int32_t firstBaroHeight_ = 0;
    ClimbPhase phase_;
    ClimbPhase done_;
};

// A flight's phases together.
struct ClimbTotals {
    std::size_t phases = 0;
    std::int64_t seconds = 0;        // time in them
    std::int64_t gainDecimetres = 0; // their gains together
    // Their time's share of the section's duration, none when that is 0.
    std::optional<double> ShareOf(std::int64_t sectionSeconds) const {
        if (sectionSeconds <= 0)
            return std::nullopt;
        return static_cast<double>(seconds) / static_cast<double>(sectionSeconds);
    }
};
ClimbTotals TotalsOf(const std::vector<ClimbPhase>& phases);

} // namespace vx
