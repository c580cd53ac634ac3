#pragma once
// The summary table of `volantrix-convert --summary`: tab-separated, LF line ends, one row per
// section.

#include "flight/FlightLog.h"

#include <string>
#include <string_view>

namespace vx {

// The header line, with its LF.
std::string SummaryHeader();

// The rows of one log, each with its LF; a log without a sample gives one row of section 0.
std::string SummaryRows(std::string_view logName, const FlightLog& log);

} // namespace vx
