#pragma once
// The flight path as a KML 2.0 document: one placemark "route" with one line string.

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// "<log name>.kml": the log's name with ".kml" for its extension.
std::string KmlOutputName(std::string_view logName);

// Writes the log's KML as `outputName` beside the log. `useGpsHeight` takes the altitude from the
// GPS height (and overrides `threeD`); otherwise from the barometric height.
void WriteKml(const std::filesystem::path& log, const std::string& outputName, bool threeD,
              bool useGpsHeight);

// Writes "<log name>.kml" beside the log and returns that bare name.
std::string ExportKml(const std::filesystem::path& log, bool threeD, bool useGpsHeight);

} // namespace vx
