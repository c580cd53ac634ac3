#pragma once
// The figures of a flight as the viewer writes them: German decimal commas, units, "–" where a
// figure does not exist.

#include "flight/FlightLog.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vx::view {

// LogTime as hh:mm:ss ("00:01:05"); a negative time with a leading '-'.
QString TimeText(std::int64_t seconds);
// `decimals` fixed, decimal comma, then a blank and the unit: "123,4 m".
QString FigureText(double value, int decimals, const QString& unit);
// A climb rate with one decimal and an explicit sign: "+2,5 m/s", "-1,0 m/s"; "–" for none.
QString ClimbText(std::optional<double> metresPerSecond);
QString ClimbText(const std::optional<vx::ClimbRate>& rate);

} // namespace vx::view
