/*
 * Converts between degrees and the unit square of Web Mercator, gives ground metres per world unit
 * at a latitude, and picks and formats a round length for the map's scale bar.
 */
#include "Mercator.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vx::view {

QPointF WorldPoint(double latitude, double longitude) {
    constexpr double kMaxLatitude = 85.0511287798;
    // Clamping to the square's edge keeps tan finite and y within 0..1; at ±kMaxLatitude, y is 0
    // or 1.
    latitude = std::clamp(latitude, -kMaxLatitude, kMaxLatitude);
    const double phi = latitude * std::numbers::pi / 180.0;
    const double x = (longitude + 180.0) / 360.0;
    // Example: latitude 0 and longitude 0 give (0.5, 0.5); longitude 90 gives x 0.75.
    const double y = (1.0 - std::asinh(std::tan(phi)) / std::numbers::pi) / 2.0;
    return {x, y};
}

double LatitudeOfWorldY(double y) {
    // Inverts the y of WorldPoint: y 0.5 gives 0°, y 0 gives the square's northern edge.
    return std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y))) * 180.0 / std::numbers::pi;
}

double MetresPerWorldUnit(double latitude) {
    // The equator's length shrinks with the cosine of latitude: at 60° one world unit is half as
    // many metres as at the equator.
    return 2.0 * std::numbers::pi * kEarthRadiusM * std::cos(latitude * std::numbers::pi / 180.0);
}

double ScaleBarMetres(double metresPerPixel, double maxPixels) {
    const double maxMetres = metresPerPixel * maxPixels;
    // Zero, negative and NaN lengths all give 0, because the negated comparison is also true for
    // NaN.
    if (!(maxMetres > 0))
        return 0;
    double power = std::pow(10.0, std::floor(std::log10(maxMetres)));
    for (double step : {5.0, 2.0, 1.0})
        if (step * power <= maxMetres)
            return step * power;
    return power;
}

QString ScaleBarText(double metres) {
    if (metres >= 1000.0)
        return QStringLiteral("%1 km").arg(metres / 1000.0, 0, 'g', 6);
    if (metres >= 1.0)
        return QStringLiteral("%1 m").arg(metres, 0, 'f', 0);
    // Below one metre, three significant digits in German notation, with a decimal comma.
    return QLocale(QLocale::German, QLocale::Germany).toString(metres, 'g', 3) +
           QStringLiteral(" m");
}

} // namespace vx::view
