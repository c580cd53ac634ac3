/*
 * Stores samples as they arrive, together with each section's first sample index. Full figures are
 * kept only for sections of at least 64 samples, and skipped and damaged line counts only for
 * sections that have any. SectionAt works out the figures of the other sections from their samples
 * when asked. Append and the Count methods run in reading order, then Finish adds the last section
 * and builds the series index. UseClimbWindow recomputes the drawn climb rates, the kept figures
 * and the index.
 */
#include "flight/FlightLog.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

// Sections with at least this many samples keep their figures; shorter ones work them out
// again when asked, which takes a moment only.
constexpr std::size_t kKeptSectionSamples = 64;

float DrawnRate(const std::optional<ClimbRate>& climb) {
    return climb ? static_cast<float>(climb->MetresPerSecond())
                 : std::numeric_limits<float>::quiet_NaN();
}

// The first entry of a table in section order that is not before `section`.
template <typename Table> auto FindSection(Table& table, std::size_t section) {
    // Keep pushes both tables in section order, so lower_bound applies. A missing section yields
    // the next entry, so callers check the entry's section.
    return std::lower_bound(table.begin(), table.end(), section,
                            [](const auto& entry, std::size_t s) { return entry.section < s; });
}

} // namespace

std::size_t SectionList::size() const {
    return log_->SectionCount();
}

Section SectionList::operator[](std::size_t index) const {
    return log_->SectionAt(index);
}

std::size_t FlightLog::EndOf(std::size_t section) const {
    return section + 1 < starts_.Size() ? starts_[section + 1] : samples_.Size();
}

Section FlightLog::SectionAt(std::size_t index) const {
    const std::size_t first = starts_[index];
    return Section{first, EndOf(index) - first, WorkOut(index)};
}

SectionStatistics FlightLog::WorkOut(std::size_t section) const {
    const auto kept = FindSection(kept_, section);
    if (kept != kept_.end() && kept->section == section)
        return kept->statistics;
    // Short sections are worked out again with the window in use. Their line counts are not in the
    // samples, so they come from lineCounts_.
    SectionAccumulator accumulator(climbWindow_);
    samples_.ForEach(starts_[section], EndOf(section),
                     [&accumulator](const Sample& sample) { accumulator.Add(sample); });
    SectionStatistics statistics = accumulator.Statistics();
    const auto counts = FindSection(lineCounts_, section);
    if (counts != lineCounts_.end() && counts->section == section) {
        statistics.skippedLines = counts->skipped;
        statistics.damagedLines = counts->damaged;
    }
    return statistics;
}

std::size_t FlightLog::SectionOf(std::size_t sampleIndex) const {
    // Example: with starts 0, 100 and 250, sample 100 ends the search at index 2, the first start
    // after it, so it lies in section 1.
    std::size_t low = 0, high = starts_.Size(); // the first section starting after the sample
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (starts_[middle] <= sampleIndex)
            low = middle + 1;
        else
            high = middle;
    }
    return low - 1;
}

namespace {
// The first sample of [first, end) for which `later` holds; LogTime never goes back within a
// section, so those samples form a suffix.
template <typename Later>
std::size_t FirstWhere(const SampleStore& samples, std::size_t first, std::size_t end,
                       Later later) {
    while (first < end) {
        const std::size_t middle = first + (end - first) / 2;
        if (later(samples[middle].logTime))
            end = middle;
        else
            first = middle + 1;
    }
    return first;
}
} // namespace

std::size_t FlightLog::FirstSampleFrom(std::size_t first, std::size_t end, double seconds) const {
    return FirstWhere(samples_, first, end, [seconds](std::int32_t t) { return t >= seconds; });
}

std::size_t FlightLog::FirstSampleAfter(std::size_t first, std::size_t end, double seconds) const {
    return FirstWhere(samples_, first, end, [seconds](std::int32_t t) { return t > seconds; });
}

std::optional<ClimbRate> FlightLog::ClimbRateAt(std::size_t index, int windowSeconds) const {
    const std::size_t first = starts_[SectionOf(index)];
    // Example with W = 2 and LogTimes 10, 11, 12 and 13 up to the index: latest is 11, and the
    // first sample after it is the one at 12. The base is then the sample at 11, and the climb is
    // the height change over 2 s.
    const std::int64_t latest =
        std::int64_t{samples_[index].logTime} -
        std::clamp(windowSeconds, kShortestClimbWindow, kLongestClimbWindow);
    // The last sample early enough, before the first that is not.
    const std::size_t low = FirstSampleAfter(first, index, static_cast<double>(latest));
    // No earlier sample of the section is at least W seconds older than this one.
    if (low == first)
        return std::nullopt;
    const Sample& base = samples_[low - 1];
    return ClimbRate{std::int64_t{samples_[index].baroHeight} - base.baroHeight,
                     std::int64_t{samples_[index].logTime} - base.logTime};
}

void FlightLog::Append(const Sample& sample) {
    std::optional<ClimbRate> climb;
    // The cutter reports the ended section before this sample's new section is recorded, so
    // starts_.Size() - 1 still names the ended section.
    if (const SectionStatistics* done = cutter_.Add(sample, climb))
        Keep(starts_.Size() - 1, *done);
    if (cutter_.StartedSection())
        starts_.Append(samples_.Size());
    Sample stored = sample;
    stored.climbRate = DrawnRate(climb);
    samples_.Append(stored);
}

void FlightLog::CountSkippedLine() {
    ++skipped_;
    cutter_.CountSkippedLine();
}

void FlightLog::CountSkippedLines(std::uint64_t count) {
    // One call per line, so that the cutter's per-section count rises as well.
    for (; count > 0; --count)
        CountSkippedLine();
}

void FlightLog::CountDamagedLine() {
    ++damaged_;
    cutter_.CountDamagedLine();
}

void FlightLog::Keep(std::size_t section, const SectionStatistics& statistics) {
    if (statistics.skippedLines > 0 || statistics.damagedLines > 0)
        lineCounts_.push_back(
            LineCounts{section, statistics.skippedLines, statistics.damagedLines});
    if (statistics.samples >= kKeptSectionSamples)
        kept_.push_back(KeptStatistics{section, statistics});
}

void FlightLog::Finish() {
    const SectionStatistics last = cutter_.Finish();
    if (last.samples > 0)
        Keep(starts_.Size() - 1, last);
    // The index is built last, over all samples and their climb rates.
    index_.Build(samples_);
}

void FlightLog::UseClimbWindow(int seconds) {
    climbWindow_ = std::clamp(seconds, kShortestClimbWindow, kLongestClimbWindow);
    vx::ClimbWindow window(climbWindow_);
    for (std::size_t section = 0; section < starts_.Size(); ++section) {
        // The window restarts at each section, so a climb never spans two sections.
        window.Reset();
        for (std::size_t i = starts_[section]; i < EndOf(section); ++i)
            samples_[i].climbRate =
                DrawnRate(window.Add(samples_[i].logTime, samples_[i].baroHeight));
    }
    for (KeptStatistics& kept : kept_) {
        SectionAccumulator accumulator(climbWindow_);
        samples_.ForEach(starts_[kept.section], EndOf(kept.section),
                         [&accumulator](const Sample& sample) { accumulator.Add(sample); });
        // The accumulator sees samples only, so the line counts are carried over from the old
        // figures.
        const std::uint64_t skipped = kept.statistics.skippedLines;
        const std::uint64_t damaged = kept.statistics.damagedLines;
        kept.statistics = accumulator.Statistics();
        kept.statistics.skippedLines = skipped;
        kept.statistics.damagedLines = damaged;
    }
    // The climb-rate series has changed, so its per-block extremes are built again.
    index_.Build(samples_);
}

} // namespace vx
