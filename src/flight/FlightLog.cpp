#include "flight/FlightLog.h"

#include "logconv/Coordinates.h"
#include "logconv/Uint128.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx {

namespace {

constexpr std::int64_t kSectionGapSeconds = 30;
constexpr std::int64_t kClimbBaseSeconds = 2;
constexpr double kEarthRadiusKm = 6371.0088; // the mean earth radius

// a > b for two climb rates; both have a positive time difference.
bool Steeper(const ClimbRate& a, const ClimbRate& b) {
    return ProductGreater(a.decimetres, b.seconds, b.decimetres, a.seconds); // exactly
}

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
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

ClimbRate RateBetween(const Sample& earlier, const Sample& later) {
    return ClimbRate{std::int64_t{later.baroHeight} - earlier.baroHeight,
                     std::int64_t{later.logTime} - earlier.logTime};
}

bool StartsSection(const Sample& previous, const Sample& sample) {
    const std::int64_t step = std::int64_t{sample.logTime} - previous.logTime;
    return step < 0 || step > kSectionGapSeconds;
}

} // namespace

double LatitudeDegrees(const Sample& sample) {
    return NmeaCoordinateDegrees(sample.latitude);
}
double LongitudeDegrees(const Sample& sample) {
    return NmeaCoordinateDegrees(sample.longitude);
}

std::size_t FlightLog::SectionOf(std::size_t sampleIndex) const {
    const auto after =
        std::upper_bound(sections_.begin(), sections_.end(), sampleIndex,
                         [](std::size_t index, const Section& s) { return index < s.firstSample; });
    return static_cast<std::size_t>(after - sections_.begin()) - 1;
}

std::optional<ClimbRate> FlightLog::ClimbRateAt(std::size_t index) const {
    const Section& section = sections_[SectionOf(index)];
    const std::int64_t latest = std::int64_t{samples_[index].logTime} - kClimbBaseSeconds;
    // LogTime never goes back within a section: the samples early enough form a prefix.
    std::size_t low = section.firstSample, high = index;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (samples_[middle].logTime <= latest)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == section.firstSample)
        return std::nullopt;
    return RateBetween(samples_[low - 1], samples_[index]);
}

void FlightLog::Finish() {
    sections_.clear();
    for (std::size_t i = 0; i < samples_.Size(); ++i) {
        if (i == 0 || StartsSection(samples_[i - 1], samples_[i]))
            sections_.push_back(Section{i, 0, {}});
        ++sections_.back().sampleCount;
    }
    for (Section& section : sections_)
        FinishSection(section);
    index_.Build(samples_);
}

void FlightLog::FinishSection(Section& section) {
    SectionStatistics& stats = section.statistics;
    const std::size_t first = section.firstSample;
    const std::size_t end = first + section.sampleCount;
    stats = SectionStatistics{};
    stats.startSeconds = samples_[first].logTime;
    stats.durationSeconds = std::int64_t{samples_[end - 1].logTime} - samples_[first].logTime;
    stats.samples = section.sampleCount;
    stats.maxBaroHeight = samples_[first].baroHeight;
    stats.maxGpsHeight = samples_[first].gpsHeight;
    stats.maxSpeed = samples_[first].speed;

    std::size_t base = first; // one past the last sample early enough for a climb rate
    const Sample* lastPositioned = nullptr;
    for (std::size_t i = first; i < end; ++i) {
        Sample& sample = samples_[i];
        if (i > first && sample.baroHeight > samples_[i - 1].baroHeight)
            stats.heightGainDecimetres +=
                std::int64_t{sample.baroHeight} - samples_[i - 1].baroHeight;
        stats.maxBaroHeight = std::max(stats.maxBaroHeight, sample.baroHeight);
        stats.maxGpsHeight = std::max(stats.maxGpsHeight, sample.gpsHeight);
        stats.maxSpeed = std::max(stats.maxSpeed, sample.speed);
        if (sample.hasPosition) {
            ++stats.withPosition;
            stats.distanceKm = stats.distanceKm.value_or(0) +
                               (lastPositioned ? GreatCircleKm(*lastPositioned, sample) : 0);
            lastPositioned = &sample;
        }
        const std::int64_t latest = std::int64_t{sample.logTime} - kClimbBaseSeconds;
        while (base < i && samples_[base].logTime <= latest)
            ++base;
        if (base == first) {
            sample.climbRate = std::numeric_limits<float>::quiet_NaN();
            continue;
        }
        const ClimbRate rate = RateBetween(samples_[base - 1], sample);
        sample.climbRate = static_cast<float>(rate.MetresPerSecond());
        if (!stats.maxClimb || Steeper(rate, *stats.maxClimb))
            stats.maxClimb = rate;
        if (!stats.maxSink || Steeper(*stats.maxSink, rate))
            stats.maxSink = rate;
    }
}

} // namespace vx
