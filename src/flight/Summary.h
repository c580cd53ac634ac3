#pragma once
// The summary table of `volantrix-convert --summary`: tab-separated, LF line ends, one row per
// section.

#include "flight/FlightLog.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace vx {

// The header line, with its LF.
std::string SummaryHeader();

// Takes finished rows, some kilobytes at a time.
using RowsWriter = std::function<void(std::string_view rows)>;

// Reads a log once and writes its rows as its sections end, each with its LF; a log without a
// sample gives one row of section 0. The memory taken stays small whatever the log holds.
// Throws vx::Failure as AnalyseLog does; the rows written before stay written.
void WriteSummaryRows(const std::filesystem::path& log, std::string_view logName,
                      int climbWindowSeconds, const RowsWriter& write);

// The same rows from a log analysed already (with the climb window it uses).
std::string SummaryRows(std::string_view logName, const FlightLog& log);

} // namespace vx
