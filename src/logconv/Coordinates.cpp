/*
 * Converts the log's integer coordinate encoding to decimal degrees, and to the text the
 * conversions write.
 */
#include "logconv/Coordinates.h"

#include "logconv/NumberFormat.h"
#include "logconv/NumberParse.h"

namespace vx {

double NmeaCoordinateDegrees(std::int32_t encoded) {
    // Negating in unsigned arithmetic keeps even the most negative int32 well defined.
    const std::uint32_t magnitude = encoded < 0 ? 0u - static_cast<std::uint32_t>(encoded)
                                                : static_cast<std::uint32_t>(encoded);
    const std::uint32_t degrees = magnitude / 1000000;
    const float fraction = static_cast<float>(magnitude - degrees * 1000000) / 1000000.0f;
    // For 48123456 this gives 48 degrees and the fraction 0.123456, so 48 + 12.3456 / 60 =
    // 48.20576; a negative input only flips the sign.
    const double result = static_cast<double>(static_cast<float>(degrees)) +
                          (static_cast<double>(fraction) * 100.0) / 60.0;
    return encoded < 0 ? -result : result;
}

std::string ConvertNmeaCoordinate(std::string_view text) {
    return FormatNumber(NmeaCoordinateDegrees(ParseInt32(text)));
}

} // namespace vx
