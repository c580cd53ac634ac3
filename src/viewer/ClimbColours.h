#pragma once
// The colours of the track: sink in blue through green and yellow to climb in red.

#include <QColor>

namespace vx::view {

class ClimbScale {
  public:
    // A scale from -limit (blue) to +limit (red) m/s; limit at least 0.5.
    explicit ClimbScale(double limit = 3.0);
    // The limit that suits a flight whose best climb and strongest sink are given: the larger
    // magnitude, rounded up to a whole m/s, between 1 and 10.
    static ClimbScale ForFlight(double bestClimb, double strongestSink);

    double limit() const { return limit_; }
    // NaN (no climb rate) gives grey.
    QColor colour(double climbRate) const;
    // The colour as one of `kBands` bands, for drawing the track in few pen changes.
    static constexpr int kBands = 33;
    int band(double climbRate) const; // -1 for no climb rate
    QColor bandColour(int band) const;

  private:
    double limit_;
};

} // namespace vx::view
