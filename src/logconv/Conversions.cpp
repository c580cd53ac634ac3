#include "logconv/Conversions.h"

#include "fileio/PathText.h"
#include "logconv/Gpx.h"
#include "logconv/Kml.h"
#include "logconv/OutputFile.h"
#include "logconv/Skyplotter.h"

namespace vx {

namespace {

using BaseTime = std::optional<LocalDateTime>;
using Log = std::filesystem::path;

constexpr ConversionFormat kConversionFormats[] = {
    {"kml2d", "nachKML2D1", "nach KML 2D", KmlOutputName,
     [](const Log& log, const std::string& name, std::int32_t) {
         WriteKml(log, name, false, false);
         return BaseTime();
     },
     false},
    {"kml3d-gps", "nachKML3D1", "nach KML 3D mit GPS-Höhe", KmlOutputName,
     [](const Log& log, const std::string& name, std::int32_t) {
         WriteKml(log, name, true, true);
         return BaseTime();
     },
     false},
    {"kml3d-baro", "nachKMLmitbaromHhe1", "nach KML 3D mit barom. Höhe", KmlOutputName,
     [](const Log& log, const std::string& name, std::int32_t) {
         WriteKml(log, name, true, false);
         return BaseTime();
     },
     false},
    {"gpx", "nachGMX1", "nach GPX mit GPS-Höhe", GpxOutputName,
     [](const Log& log, const std::string& name, std::int32_t) {
         return BaseTime(WriteGpx(log, name));
     },
     false},
    {"skyplotter", "frSkyplotter1", "für Skyplotter", SkyplotterOutputName,
     [](const Log& log, const std::string& name, std::int32_t firmwareVersion) {
         WriteSkyplotter(log, name, firmwareVersion);
         return BaseTime();
     },
     true},
};

} // namespace

std::span<const ConversionFormat> ConversionFormats() {
    return kConversionFormats;
}

const ConversionFormat* FindConversion(std::string_view id) {
    for (const ConversionFormat& format : kConversionFormats) {
        if (id == format.id)
            return &format;
    }
    return nullptr;
}

ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               std::int32_t firmwareVersion) {
    std::string outputName = format.outputName(BareName(log));
    std::optional<LocalDateTime> baseTime = format.write(log, outputName, firmwareVersion);
    std::filesystem::path outputPath = log.parent_path() / PathFromUtf8(outputName);
    return {std::move(outputName), std::move(outputPath), baseTime};
}

std::filesystem::path OutputPathOf(const ConversionFormat& format,
                                   const std::filesystem::path& log) {
    return log.parent_path() / PathFromUtf8(format.outputName(BareName(log)));
}

std::string CompletionMessage(std::string_view outputName) {
    std::string message = "Fertig mit Konvertierung nach:\r";
    message += outputName;
    return message;
}

} // namespace vx
