#pragma once
// Which data lines of a log become samples: one rule for the analysis and for every reader that
// must line up with its samples.

#include "flight/Sample.h"
#include "logconv/LogLine.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace vx {

// The fields of a data line that a sample needs: up to the speed.
inline constexpr std::size_t kSampleFields = kSpeedField + 1;

// The sample of a data line's fields (split with at least kSampleFields), or false when it holds
// none.
bool ReadSample(const std::vector<std::string_view>& fields, Sample& sample);

} // namespace vx
