#pragma once
// Web Mercator as the tile servers use it: the world is a square from (0, 0) at 180° W, 85.05° N
// to (1, 1) at 180° E, 85.05° S; at zoom level z it is 256 · 2^z pixels wide.

#include <QPointF>

namespace vx::view {

inline constexpr double kTileSize = 256.0;
inline constexpr double kEarthRadiusM = 6378137.0; // the sphere of Web Mercator

// The world point of a position in degrees.
QPointF WorldPoint(double latitude, double longitude);
// The latitude in degrees of a world y.
double LatitudeOfWorldY(double y);
// Metres on the ground per world unit at a latitude.
double MetresPerWorldUnit(double latitude);

// A length for the scale bar: 1, 2 or 5 times a power of ten, in metres, as long as fits into
// `maxPixels` at `metresPerPixel`.
double ScaleBarMetres(double metresPerPixel, double maxPixels);
// "500 m", "2 km".
QString ScaleBarText(double metres);

} // namespace vx::view
