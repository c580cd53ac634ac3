/*
 * Holds the one table of conversion formats and runs a chosen row. A caller finds a row by its id
 * or walks the whole span. RunConversion then derives the output name from the log's bare name,
 * calls the row's writer, and reports the name, the path beside the log and what the writer
 * returned. CompletionMessage turns that report into the text shown afterwards.
 */
#include "logconv/Conversions.h"

#include "fileio/PathText.h"
#include "logconv/Gpx.h"
#include "logconv/Igc.h"
#include "logconv/Kml.h"
#include "logconv/OutputFile.h"
#include "logconv/Skyplotter.h"

namespace vx {

namespace {

using BaseTime = std::optional<LocalDateTime>;
using Log = std::filesystem::path;

// The lambdas capture nothing, so each converts to the plain `write` function pointer and the
// table can be constexpr; the last two flags of each row tell whether the writer reads the
// firmware version and the IGC header texts.
constexpr ConversionFormat kConversionFormats[] = {
    {"kml2d", "nachKML2D1", "nach KML 2D", KmlOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions&) {
         // The three KML rows differ only in the two flags passed to WriteKml; like Skyplotter
         // they report nothing beyond the file.
         WriteKml(log, name, false, false);
         return WrittenOutput();
     },
     false, false},
    {"kml3d-gps", "nachKML3D1", "nach KML 3D mit GPS-Höhe", KmlOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions&) {
         WriteKml(log, name, true, true);
         return WrittenOutput();
     },
     false, false},
    {"kml3d-baro", "nachKMLmitbaromHhe1", "nach KML 3D mit barom. Höhe", KmlOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions&) {
         WriteKml(log, name, true, false);
         return WrittenOutput();
     },
     false, false},
    {"gpx", "nachGMX1", "nach GPX mit GPS-Höhe", GpxOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions&) {
         // GPX returns the base time it used, which RunConversion passes on for the completion
         // message; IGC instead returns the count of samples it left out.
         return WrittenOutput{WriteGpx(log, name)};
     },
     false, false},
    {"skyplotter", "frSkyplotter1", "für Skyplotter", SkyplotterOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions& options) {
         WriteSkyplotter(log, name, options.firmwareVersion);
         return WrittenOutput();
     },
     true, false},
    {"igc", "nachIGC1", "nach IGC", IgcOutputName,
     [](const Log& log, const std::string& name, const ConversionOptions& options) {
         return WrittenOutput{std::nullopt,
                              WriteIgc(log, name, {options.firmwareVersion, options.igcHeader})};
     },
     true, true},
};

} // namespace

std::span<const ConversionFormat> ConversionFormats() {
    return kConversionFormats;
}

// An exact, case-sensitive match on the id: "gpx" finds the GPX row, while "GPX" or an unknown id
// gives nullptr.
const ConversionFormat* FindConversion(std::string_view id) {
    for (const ConversionFormat& format : kConversionFormats) {
        if (id == format.id)
            return &format;
    }
    return nullptr;
}

ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               const ConversionOptions& options) {
    std::string outputName = format.outputName(BareName(log));
    const WrittenOutput written = format.write(log, outputName, options);
    // Built the same way as OutputPathOf, from the log's folder and the name computed above.
    std::filesystem::path outputPath = log.parent_path() / PathFromUtf8(outputName);
    return {std::move(outputName), std::move(outputPath), written.baseTime, written.samplesLeftOut};
}

ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               std::int32_t firmwareVersion) {
    ConversionOptions options;
    options.firmwareVersion = firmwareVersion;
    return RunConversion(format, log, options);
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

// With output name "A.GPX", a base time and one sample left out, this gives the opening text, CR,
// "A.GPX", CR, baseTimeText, CR, "1 Punkt ohne steigende Zeit ausgelassen".
std::string CompletionMessage(const ConversionResult& result, std::string_view baseTimeText) {
    std::string message = CompletionMessage(result.outputName);
    if (result.baseTime) {
        message += '\r';
        message += baseTimeText;
    }
    if (result.samplesLeftOut > 0)
        message += '\r' + LeftOutSamplesNote(result.samplesLeftOut);
    return message;
}

} // namespace vx
