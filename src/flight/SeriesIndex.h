#pragma once
// The smallest and largest value of each series per block of 64 samples, so that the extremes of
// a long run of samples take a look at a few blocks instead of every sample.

#include "flight/SampleStore.h"
#include "flight/Series.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

class SeriesIndex {
  public:
    static constexpr std::size_t kBlockSize = 64;

    // Summarises every block of the samples; again after the samples changed.
    void Build(const SampleStore& samples);

    // The extremes of a series over the samples [first, end); false when none has a value.
    bool Extremes(const SampleStore& samples, Series series, std::size_t first, std::size_t end,
                  double& min, double& max) const;

  private:
    struct Block {
        std::int32_t min[3], max[3]; // baro height, GPS height, speed
        float minClimb, maxClimb;    // +inf and -inf without a climb rate
    };
    template <Series series>
    bool ExtremesOf(const SampleStore& samples, std::size_t first, std::size_t end, double& min,
                    double& max) const;

    std::vector<Block> blocks_;
};

} // namespace vx
