/*
 * Writes a log's flight path as KML beside the log: a header for one of three styles, then one
 * "longitude,latitude,height" line per data line with a position, then the closing tags. The style
 * sets the line's name, colour and altitude mode, and the height comes from the GPS or the
 * barometric field to match. Commit is called only after the last coordinate line and the closing
 * tags have been written.
 */
#include "logconv/Kml.h"

#include "fileio/AtomicFile.h"
#include "logconv/Coordinates.h"
#include "logconv/LogDataLines.h"
#include "logconv/Maker.h"
#include "logconv/NumberFormat.h"
#include "logconv/NumberParse.h"
#include "logconv/OutputFile.h"

#include <algorithm>
#include <cstdint>

namespace vx {

namespace {

// One of the three fixed styles that WriteKml picks from.
struct KmlVariant {
    const char* name;
    const char* colour; // alpha, blue, green, red
    const char* altitudeMode;
};

constexpr KmlVariant kKml2D{"Volantrix_2D", "ff00ff00", "clampToGround"};
constexpr KmlVariant kKmlBaro{"Volantrix_3D_BH", "ffff0000", "relativeToGround"};
constexpr KmlVariant kKmlGps{"Volantrix_3D_GH", "ff0000ff", "absolute"};

// The opening text; its two lone CRs are part of the format that viewers have always been given.
std::string KmlHeader(const KmlVariant& variant) {
    std::string text = R"(<?xml version="1.0" encoding="ISO-8859-1"?><kml xmlns=")";
    text += "http://earth.google.com/kml/2.0";
    text += R"("><Document>)";
    text += '\r';
    text += R"(<description><![CDATA[This route was created by<br><a href=")";
    text += kMakerWebAddress;
    text += R"(">)";
    text += variant.name;
    text += "</a>]]></description>";
    text += '\r';
    text += "<Placemark><name>route</name><Style><LineStyle><color>";
    text += variant.colour;
    text += "</color><width>3</width></LineStyle><IconStyle><Icon></Icon></IconStyle></Style>"
            "<LineString><tessellate>1</tessellate><altitudeMode>";
    text += variant.altitudeMode;
    text += "</altitudeMode><coordinates>\r\n";
    return text;
}

} // namespace

std::string KmlOutputName(std::string_view logName) {
    return ReplaceExtension(logName, ".kml");
}

void WriteKml(const std::filesystem::path& log, const std::string& outputName, bool threeD,
              bool useGpsHeight) {
    const std::size_t heightField = useGpsHeight ? kGpsHeightField : kBaroHeightField;
    // Splits fields up to the higher of the height and latitude fields; longitude (10) lies below
    // latitude (11), so 12 fields are read with barometric height (4) and 13 with GPS height (12).
    LogDataLines lines(log, std::max(heightField, kLatitudeField) + 1);
    AtomicFile out(OutputPathBeside(log, outputName));
    // GPS height takes precedence: it selects the GPS style whatever `threeD` says.
    out.Write(KmlHeader(useGpsHeight ? kKmlGps : threeD ? kKmlBaro : kKml2D));

    // Room for three numbers, two commas and CR LF.
    char text[3 * kNumberTextCapacity + 4];
    while (lines.Next()) {
        const std::string_view longitude = lines[kLongitudeField];
        const std::string_view latitude = lines[kLatitudeField];
        // A coordinate field of exactly "0" means the line has no position, so the line is passed
        // over before any field is parsed.
        if (latitude == "0" || longitude == "0")
            continue;
        // Converted in this order so that the first bad field is the one reported.
        const std::int32_t height = ParseInt32(lines[heightField]);
        const double latitudeDegrees = NmeaCoordinateDegrees(ParseInt32(latitude));
        const double longitudeDegrees = NmeaCoordinateDegrees(ParseInt32(longitude));
        char* end = WriteNumber(text, longitudeDegrees);
        *end++ = ',';
        end = WriteNumber(end, latitudeDegrees);
        *end++ = ',';
        // The GPS height is written as a whole number, the barometric height through WriteTenths.
        end = useGpsHeight ? WriteWholeNumber(end, height) : WriteTenths(end, height);
        *end++ = '\r';
        *end++ = '\n';
        out.Write(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    // These tags are written even when no line had a position, giving an empty coordinate list.
    out.Write("</coordinates>\r\n</LineString></Placemark>\r\n</Document></kml>\r\n");
    out.Commit();
}

std::string ExportKml(const std::filesystem::path& log, bool threeD, bool useGpsHeight) {
    // The output name comes from the log's bare name, and it is also what the caller gets back.
    std::string outputName = KmlOutputName(BareName(log));
    WriteKml(log, outputName, threeD, useGpsHeight);
    return outputName;
}

} // namespace vx
