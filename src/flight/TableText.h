#pragma once
// The texts of the tables volantrix-convert prints: one form for every figure, '.' as the
// separator, halves rounded away from zero, "-" where there is none.

#include "flight/SectionStatistics.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

inline constexpr const char* kNoFigure = "-";

void AppendWhole(std::string& row, std::int64_t value);
// A whole number of tenths with one decimal: -5 gives "-0.5", 4500 gives "450.0".
void AppendTenths(std::string& row, std::int64_t tenths);
// The rate in tenths of m/s, rounded half away from zero on the exact quotient.
std::int64_t RoundedTenths(const ClimbRate& rate);
void AppendRate(std::string& row, const std::optional<ClimbRate>& rate);
// Three decimals.
void AppendKilometres(std::string& row, const std::optional<double>& km);
// A log's name as the first column: a tab, LF, CR or backslash in it as the two characters
// "\t", "\n", "\r" or "\\", so that every row stays one line of the same columns.
void AppendLogName(std::string& row, std::string_view name);

} // namespace vx
