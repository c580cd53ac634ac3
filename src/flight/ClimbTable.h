#pragma once
// The table of climb phases of `volantrix-convert --climbs`: tab-separated, LF line ends, one
// row per phase, numbered from 1 in each section.

#include "flight/ClimbPhases.h"
#include "flight/FlightLog.h"
#include "flight/Summary.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// The header line, with its LF.
std::string ClimbsHeader();

// Reads a log once and writes a row for each phase as it ends; a log without phases gives no
// row. The memory taken stays small whatever the log holds. Throws vx::Failure as AnalyseLog
// does; the rows written before stay written.
void WriteClimbRows(const std::filesystem::path& log, std::string_view logName,
                    const ClimbRules& rules, const RowsWriter& write);

// The same rows from a log analysed already.
std::string ClimbRows(std::string_view logName, const FlightLog& log, const ClimbRules& rules);

} // namespace vx
