#pragma once
// A log read once into compact samples, cut into sections, with the figures a pilot asks for
// first: how long, how high, how fast, how far, the best climb. Every view reads this model and
// never the file again.

#include "fileio/LocalDateTime.h"
#include "flight/ClimbPhases.h"
#include "flight/SampleStore.h"
#include "flight/SectionStatistics.h"
#include "flight/SeriesIndex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace vx {

class FlightLog;

// A run of samples without a jump back in time or a gap of more than 30 s, with its figures.
struct Section {
    std::size_t firstSample = 0; // index into the log's samples
    std::size_t sampleCount = 0;
    SectionStatistics statistics;
};

// The sections of a log, each put together when asked for: the log keeps a few bytes per
// section and the figures of the long ones only, so a million short sections take little.
class SectionList {
  public:
    explicit SectionList(const FlightLog& log) : log_(&log) {}
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    Section operator[](std::size_t index) const; // index < size()
    Section front() const { return (*this)[0]; }
    Section back() const { return (*this)[size() - 1]; }

    class Iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Section;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Section;
        Iterator(const SectionList* list, std::size_t index) : list_(list), index_(index) {}
        Section operator*() const { return (*list_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

      private:
        const SectionList* list_;
        std::size_t index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

  private:
    const FlightLog* log_;
};

class FlightLog {
  public:
    std::size_t SampleCount() const { return samples_.Size(); }
    const Sample& SampleAt(std::size_t index) const { return samples_[index]; } // < SampleCount()
    const SampleStore& Samples() const { return samples_; }
    const SeriesIndex& Index() const { return index_; } // the series' extremes per block
    SectionList Sections() const { return SectionList(*this); }
    std::size_t SectionCount() const { return starts_.Size(); }
    Section SectionAt(std::size_t index) const; // index < SectionCount()
    // The section that holds a sample (index < SampleCount()).
    std::size_t SectionOf(std::size_t sampleIndex) const;
    // Of the samples [first, end) of one section (where LogTime never goes back): the first
    // whose LogTime is at or after `seconds`, and the first whose LogTime is after it; `end`
    // where there is none.
    std::size_t FirstSampleFrom(std::size_t first, std::size_t end, double seconds) const;
    std::size_t FirstSampleAfter(std::size_t first, std::size_t end, double seconds) const;
    // Data lines that were no sample.
    std::uint64_t SkippedLines() const { return skipped_; }
    // Lines after the first data line that are no data line but look like a cut one: they begin
    // with a digit and hold a semicolon (what a power loss leaves).
    std::uint64_t DamagedLines() const { return damaged_; }
    // Lines too long to be a sample (over 4 KiB) that hold a semicolon, passed over unread;
    // those among them that are data lines count as skipped too, those that look cut short as
    // damaged.
    std::uint64_t LongLines() const { return longLines_; }
    // The time LogTime counts from (the log's modification time, as the GPX export takes it);
    // none when the system could not give it. A sample's time of day is this plus its LogTime.
    const std::optional<LocalDateTime>& BaseTime() const { return baseTime_; }
    void SetBaseTime(const LocalDateTime& time) { baseTime_ = time; }

    // The exact averaged climb at a sample over a window of W seconds (1 to 30): the baro
    // height change since the last earlier sample of its section at least W s older, over that
    // time; none without such a sample.
    std::optional<ClimbRate> ClimbRateAt(std::size_t index, int windowSeconds) const;
    // The same over the window in use.
    std::optional<ClimbRate> ClimbRateAt(std::size_t index) const {
        return ClimbRateAt(index, climbWindow_);
    }
    // The window of the samples' climbRate, the series' index and the sections' best climb and
    // sink; 2 s until changed. Changing it works them out again (after Finish()).
    int ClimbWindowSeconds() const { return climbWindow_; }
    void UseClimbWindow(int seconds);
    // The climb phases of a section under the rules (their own window, whatever the one in
    // use), in order; their samples numbered as the log's.
    std::vector<ClimbPhase> ClimbPhases(std::size_t section, const ClimbRules& rules) const;

    // For building a log by hand or while reading; Finish() once afterwards.
    void Append(const Sample& sample);
    void CountSkippedLine();
    void CountSkippedLines(std::uint64_t count);
    void CountDamagedLine();
    void CountLongLines(std::uint64_t count) { longLines_ += count; }
    void Finish(); // the last section's figures and the series' index

  private:
    struct LineCounts {
        std::size_t section;
        std::uint64_t skipped, damaged;
    };
    struct KeptStatistics {
        std::size_t section;
        SectionStatistics statistics;
    };
    void Keep(std::size_t section, const SectionStatistics& statistics);
    SectionStatistics WorkOut(std::size_t section) const;
    std::size_t EndOf(std::size_t section) const;

    SampleStore samples_;
    BlockStore<std::size_t, 14> starts_; // each section's first sample
    std::vector<LineCounts> lineCounts_; // of the sections that have any, in order
    std::vector<KeptStatistics> kept_;   // of the long sections, in order
    SectionCutter cutter_;
    int climbWindow_ = kDefaultClimbWindow;
    std::uint64_t skipped_ = 0;
    std::uint64_t damaged_ = 0;
    std::uint64_t longLines_ = 0;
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
