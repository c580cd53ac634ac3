#pragma once
// Values in fixed-size blocks: growing never copies what is stored, so a log's peak memory is
// its samples and not twice that.

#include "flight/Sample.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace vx {

template <typename T, std::size_t BlockBits> class BlockStore {
  public:
    static constexpr std::size_t kBlockBits = BlockBits;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;

    std::size_t Size() const { return size_; }
    const T& operator[](std::size_t i) const {
        return blocks_[i >> kBlockBits][i & (kBlockSize - 1)];
    }
    T& operator[](std::size_t i) { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }

    void Append(const T& value) {
        if ((size_ & (kBlockSize - 1)) == 0)
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kBlockSize));
        (*this)[size_++] = value;
    }

    // Calls f(value) for the values [first, end) in order, a block at a time.
    template <typename F> void ForEach(std::size_t first, std::size_t end, F&& f) const {
        while (first < end) {
            const T* block = blocks_[first >> kBlockBits].get();
            const std::size_t offset = first & (kBlockSize - 1);
            const std::size_t stop = std::min(end - first, kBlockSize - offset) + offset;
            for (std::size_t i = offset; i < stop; ++i)
                f(block[i]);
            first += stop - offset;
        }
    }

  private:
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

using SampleStore = BlockStore<Sample, 14>; // 16384 samples, 512 KB a block

} // namespace vx
