#pragma once
// The log's coordinate encoding: ddmm.mmmm without the point, as a signed integer.

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// The coordinate as decimal degrees. The fraction passes through single precision, as the
// device's own tools have always done.
double NmeaCoordinateDegrees(std::int32_t encoded);

// A coordinate field's text as the conversions write its degrees ("48123456" gives
// "48.2057600021362").
std::string ConvertNmeaCoordinate(std::string_view text);

} // namespace vx
