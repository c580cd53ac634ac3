/*
 * Maps climb rates to colours along a hue range from blue at -limit to red at +limit, either
 * smoothly or in 33 bands.
 */
#include "ClimbColours.h"

#include <algorithm>
#include <cmath>

namespace vx::view {

ClimbScale::ClimbScale(double limit) : limit_(std::max(0.5, limit)) {}

ClimbScale ClimbScale::ForFlight(double bestClimb, double strongestSink) {
    double magnitude = 0;
    if (std::isfinite(bestClimb))
        magnitude = std::max(magnitude, std::abs(bestClimb));
    if (std::isfinite(strongestSink))
        magnitude = std::max(magnitude, std::abs(strongestSink));
    // Non-finite rates are ignored. A best climb of 2.3 and a strongest sink of -4.1 give 5, and
    // two NaN give 1.
    return ClimbScale(std::clamp(std::ceil(magnitude), 1.0, 10.0));
}

namespace {
QColor Hue(double t) { // t from 0 (sink, blue) to 1 (climb, red)
    return QColor::fromHsvF(static_cast<float>((1.0 - std::clamp(t, 0.0, 1.0)) * 240.0 / 360.0),
                            0.9f, 0.9f);
}
} // namespace

QColor ClimbScale::colour(double climbRate) const {
    if (std::isnan(climbRate))
        return QColor(128, 128, 128);
    // Rates beyond the limit saturate through the clamp in Hue. With limit 3, a rate of 0 gives t
    // 0.5, which is green.
    return Hue((climbRate + limit_) / (2 * limit_));
}

int ClimbScale::band(double climbRate) const {
    if (std::isnan(climbRate))
        return -1;
    const double t = std::clamp((climbRate + limit_) / (2 * limit_), 0.0, 1.0);
    // With limit 3, a rate of 1.5 m/s gives t 0.75, which is band 24 of 0-32.
    return static_cast<int>(std::lround(t * (kBands - 1)));
}

QColor ClimbScale::bandColour(int band) const {
    if (band < 0)
        return QColor(128, 128, 128);
    return Hue(static_cast<double>(band) / (kBands - 1));
}

} // namespace vx::view
