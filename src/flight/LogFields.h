#pragma once
// Every field of a log, beyond the few a sample keeps: the names a heading line gives them, and
// one field's integers read on demand, one per sample of the analysis, so that a field can be
// plotted beside the sample's own values without holding all seventeen fields of every line.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// The fields of a data line.
inline constexpr std::size_t kLogFieldCount = 17;
// Where a sample's field holds no integer (or the line has fewer fields).
inline constexpr std::int32_t kNoFieldValue = std::numeric_limits<std::int32_t>::min();

// The names a heading line gives the fields: a line of 16 or 17 semicolons, before the first
// line that is a sample, whose fields are not all numbers. Each of the kLogFieldCount names as
// the line spells it (empty where the line leaves one empty); none when the log has no such
// line. Throws vx::Failure when the log cannot be read.
std::optional<std::vector<std::string>> ReadLogHeading(const std::filesystem::path& log);

// The integers of field `field` (< kLogFieldCount), one per sample in the analysis's order
// (kNoFieldValue where there is none). When `cancel` becomes true the reading stops soon and the
// result is none. Throws vx::Failure when the log cannot be read.
std::optional<std::vector<std::int32_t>> ReadLogField(const std::filesystem::path& log,
                                                      std::size_t field,
                                                      const std::atomic<bool>* cancel = nullptr);

} // namespace vx
