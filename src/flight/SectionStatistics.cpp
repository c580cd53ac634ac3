/*
 * Computes a section's figures one sample at a time. SectionCutter decides where a section starts
 * from the time step between samples and feeds each sample to a SectionAccumulator. The
 * accumulator keeps maxima, height gain and great-circle distance, and gets the averaged climb
 * from a ClimbWindow ring. Samples must come in log order: a finished section's figures are handed
 * out only when the next section's first sample arrives, and Finish gives the last.
 */
#include "flight/SectionStatistics.h"

#include "logconv/Coordinates.h"
#include "logconv/Uint128.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr std::int64_t kSectionGapSeconds = 30;
constexpr double kEarthRadiusKm = 6371.0088; // the mean earth radius

double Radians(double degrees) {
    return degrees * (3.14159265358979323846 / 180.0);
}

// Haversine distance on a sphere of the mean earth radius.
double GreatCircleKm(const Sample& from, const Sample& to) {
    const double lat1 = Radians(LatitudeDegrees(from));
    const double lat2 = Radians(LatitudeDegrees(to));
    const double halfLat = (lat2 - lat1) / 2;
    const double halfLon = Radians(LongitudeDegrees(to) - LongitudeDegrees(from)) / 2;
    const double a = std::sin(halfLat) * std::sin(halfLat) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(halfLon) * std::sin(halfLon);
    // Rounding can push sqrt(a) slightly above 1, where asin would give NaN; the clamp keeps it at
    // most 1.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace

double LatitudeDegrees(const Sample& sample) {
    return NmeaCoordinateDegrees(sample.latitude);
}
double LongitudeDegrees(const Sample& sample) {
    return NmeaCoordinateDegrees(sample.longitude);
}

bool Steeper(const ClimbRate& a, const ClimbRate& b) {
    // Compares the quotients by cross-multiplying, with no division or rounding: 5 dm/2 s against
    // 7 dm/3 s gives 15 > 14, so the first is steeper.
    return ProductGreater(a.decimetres, b.seconds, b.decimetres, a.seconds); // both times > 0
}

bool StartsSection(std::int32_t previousLogTime, std::int32_t logTime) {
    // Widened so that the difference of two int32 values cannot overflow. After 100, a time of 131
    // or 99 starts a section and 130 does not.
    const std::int64_t step = std::int64_t{logTime} - previousLogTime;
    return step < 0 || step > kSectionGapSeconds;
}

ClimbWindow::ClimbWindow(int seconds)
    : seconds_(std::clamp(seconds, kShortestClimbWindow, kLongestClimbWindow)) {}

std::optional<ClimbRate> ClimbWindow::Add(std::int32_t logTime, std::int32_t baroHeight) {
    // latest is the newest LogTime far enough back to measure from: window 2 at time 10 gives 8.
    const std::int64_t latest = std::int64_t{logTime} - seconds_;
    // Of the entries old enough, only the newest can still be looked back to.
    while (count_ >= 2 && At(1).logTime <= latest) {
        first_ = (first_ + 1) % ring_.size();
        --count_;
    }
    std::optional<ClimbRate> rate;
    // With entries at 7 and 9 and a sample at 10 with window 2, 9 is newer than 8 and stays, and
    // the rate is measured from 7 over 3 s.
    if (count_ > 0 && At(0).logTime <= latest)
        rate = ClimbRate{std::int64_t{baroHeight} - At(0).baroHeight,
                         std::int64_t{logTime} - At(0).logTime};
    // Several samples in one second overwrite that second's entry with the newest height, so the
    // ring holds one entry per second.
    if (count_ > 0 && At(count_ - 1).logTime == logTime) {
        At(count_ - 1).baroHeight = baroHeight;
    } else {
        At(count_) = Entry{logTime, baroHeight}; // at most one per second of the window, and one
        ++count_;                                // before it
    }
    return rate;
}

SectionAccumulator::SectionAccumulator(int climbWindowSeconds) : climb_(climbWindowSeconds) {}

void SectionAccumulator::Reset() {
    statistics_ = SectionStatistics{};
    climb_.Reset();
    hasLastPosition_ = false;
}

std::optional<ClimbRate> SectionAccumulator::Add(const Sample& sample) {
    SectionStatistics& s = statistics_;
    // The first sample seeds start and maxima; height gain counts only from the second, because
    // lastBaroHeight_ still belongs to an earlier section.
    if (s.samples == 0) {
        s.startSeconds = sample.logTime;
        s.maxBaroHeight = sample.baroHeight;
        s.maxGpsHeight = sample.gpsHeight;
        s.maxSpeed = sample.speed;
    } else if (sample.baroHeight > lastBaroHeight_) {
        s.heightGainDecimetres += std::int64_t{sample.baroHeight} - lastBaroHeight_;
    }
    lastBaroHeight_ = sample.baroHeight;
    ++s.samples;
    s.durationSeconds = std::int64_t{sample.logTime} - s.startSeconds;
    s.maxBaroHeight = std::max(s.maxBaroHeight, sample.baroHeight);
    s.maxGpsHeight = std::max(s.maxGpsHeight, sample.gpsHeight);
    s.maxSpeed = std::max(s.maxSpeed, sample.speed);
    if (sample.hasPosition) {
        ++s.withPosition;
        // Distance becomes 0 at the first sample with a position. Samples without one are bridged:
        // the next leg runs from the last position.
        s.distanceKm = s.distanceKm.value_or(0) +
                       (hasLastPosition_ ? GreatCircleKm(lastPosition_, sample) : 0);
        lastPosition_ = sample;
        hasLastPosition_ = true;
    }
    const std::optional<ClimbRate> climb = climb_.Add(sample.logTime, sample.baroHeight);
    if (climb) {
        if (!s.maxClimb || Steeper(*climb, *s.maxClimb))
            s.maxClimb = climb;
        // maxSink keeps the least steep rate, so it is negative when the section sank.
        if (!s.maxSink || Steeper(*s.maxSink, *climb))
            s.maxSink = climb;
    }
    return climb;
}

SectionCutter::SectionCutter(int climbWindowSeconds) : section_(climbWindowSeconds) {}

const SectionStatistics* SectionCutter::Add(const Sample& sample, std::optional<ClimbRate>& climb) {
    // The first sample ever starts a section with no earlier one to finish.
    started_ = !any_ || StartsSection(lastLogTime_, sample.logTime);
    const SectionStatistics* done = nullptr;
    if (started_ && any_) {
        // Copied before Reset, so the returned pointer still shows the old section; it stays valid
        // until the next Add.
        finished_ = section_.Statistics();
        section_.Reset();
        done = &finished_;
    }
    any_ = true;
    lastLogTime_ = sample.logTime;
    // Added after the reset, the sample opens the new section, while lines counted before it stay
    // with the finished one.
    climb = section_.Add(sample);
    return done;
}

SectionStatistics SectionCutter::Finish() {
    // For a log without samples, these figures hold only the counted lines.
    SectionStatistics last = section_.Statistics();
    section_.Reset();
    any_ = started_ = false;
    return last;
}

} // namespace vx
