/*
 * Builds and queries the smallest and largest values of each plotted series per block. Build
 * summarises every full run of 64 samples in the SampleStore. Extremes scans the partial blocks at
 * both ends sample by sample and takes whole blocks from the summary. After the samples change,
 * Build must run again, or the blocks give old values.
 */
#include "flight/SeriesIndex.h"

#include <algorithm>
#include <limits>

namespace vx {

void SeriesIndex::Build(const SampleStore& samples) {
    blocks_.clear();
    const std::size_t count = samples.Size();
    // Only full blocks are summarised: 200 samples give 3 blocks covering 0 to 191, and 192 to 199
    // are always scanned.
    blocks_.reserve(count / kBlockSize);
    for (std::size_t first = 0; first + kBlockSize <= count; first += kBlockSize) {
        constexpr float kInfinity = std::numeric_limits<float>::infinity();
        // Start values that any real value replaces; heights and speed are kept in the store's
        // units and scaled at query time.
        Block block{{INT32_MAX, INT32_MAX, INT32_MAX},
                    {INT32_MIN, INT32_MIN, INT32_MIN},
                    kInfinity,
                    -kInfinity};
        samples.ForEach(first, first + kBlockSize, [&block](const Sample& sample) {
            const std::int32_t values[3] = {sample.baroHeight, sample.gpsHeight, sample.speed};
            for (int i = 0; i < 3; ++i) {
                block.min[i] = std::min(block.min[i], values[i]);
                block.max[i] = std::max(block.max[i], values[i]);
            }
            // A NaN compares false, so a sample without a climb rate changes nothing.
            if (sample.climbRate < block.minClimb)
                block.minClimb = sample.climbRate;
            if (sample.climbRate > block.maxClimb)
                block.maxClimb = sample.climbRate;
        });
        blocks_.push_back(block);
    }
}

template <Series series>
bool SeriesIndex::ExtremesOf(const SampleStore& samples, std::size_t first, std::size_t end,
                             double& min, double& max) const {
    // With no value at all, such as an empty range or only NaN climb rates, low stays above high
    // and the call returns false.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    const auto scan = [&](std::size_t from, std::size_t to) {
        samples.ForEach(from, to, [&](const Sample& sample) {
            const double value = ValueOf<series>(sample);
            if (value < low)
                low = value;
            if (value > high)
                high = value;
        });
    };
    // first is rounded up and end down to block boundaries. With first 10, end 200 and 3 blocks:
    // scan 10 to 64, take blocks 1 and 2, then scan 192 to 200.
    const std::size_t firstBlock = (first + kBlockSize - 1) / kBlockSize;
    // Capped at the summarised blocks, so a range past them is scanned.
    const std::size_t endBlock = std::min(end / kBlockSize, blocks_.size());
    if (firstBlock >= endBlock) {
        scan(first, end);
    } else {
        scan(first, firstBlock * kBlockSize);
        for (std::size_t b = firstBlock; b < endBlock; ++b) {
            const Block& block = blocks_[b];
            if constexpr (series == Series::ClimbRate) {
                // A block without climb rates holds +inf and -inf, which leave low and high
                // unchanged.
                low = std::min<double>(low, block.minClimb);
                high = std::max<double>(high, block.maxClimb);
            } else {
                // The enumerators BaroHeight, GpsHeight and Speed are 0, 1 and 2, matching the
                // order of min and max.
                constexpr int i = static_cast<int>(series);
                // Baro height is stored in dm; dividing by 10 gives the metres that ValueOf
                // returns.
                const double scale = series == Series::BaroHeight ? 10.0 : 1.0;
                low = std::min(low, block.min[i] / scale);
                high = std::max(high, block.max[i] / scale);
            }
        }
        scan(endBlock * kBlockSize, end);
    }
    if (low > high)
        return false;
    min = low;
    max = high;
    return true;
}

bool SeriesIndex::Extremes(const SampleStore& samples, Series series, std::size_t first,
                           std::size_t end, double& min, double& max) const {
    switch (series) {
    case Series::BaroHeight:
        return ExtremesOf<Series::BaroHeight>(samples, first, end, min, max);
    case Series::GpsHeight:
        return ExtremesOf<Series::GpsHeight>(samples, first, end, min, max);
    case Series::Speed:
        return ExtremesOf<Series::Speed>(samples, first, end, min, max);
    case Series::ClimbRate:
        return ExtremesOf<Series::ClimbRate>(samples, first, end, min, max);
    }
    return false;
}

} // namespace vx
