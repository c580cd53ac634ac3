#pragma once
// The conversions of a log, in the order of the main window's menu: the one list of formats.
// The menu, the batch converter's --to and its help text, the benchmark and the tests all read
// it; a new format is a writer and a row here.

#include "logconv/IgcHeader.h"
#include "logconv/LocalDateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// What a conversion takes besides the log: the tool's settings, or the batch converter's options.
struct ConversionOptions {
    std::int32_t firmwareVersion = 0; // Skyplotter's fields, the IGC header's firmware
    IgcHeaderTexts igcHeader;         // pilot and model in the IGC header
};

// What a writer tells beyond its file.
struct WrittenOutput {
    std::optional<LocalDateTime> baseTime; // for the formats whose message tells it
    std::uint64_t samplesLeftOut = 0;      // IGC: samples without a rising time
};

struct ConversionResult {
    std::string outputName;                // bare name, as the completion message shows it
    std::filesystem::path outputPath;      // beside the log
    std::optional<LocalDateTime> baseTime; // GPX only: the log's time for the message
    std::uint64_t samplesLeftOut = 0;      // IGC only: named in the message
};

struct ConversionFormat {
    const char* id;           // the batch converter's --to value
    const char* menuItemName; // the main window's menu item
    const char* caption;      // the menu caption, UTF-8
    // The output's bare name, from the log's.
    std::string (*outputName)(std::string_view logName);
    // Reads the log, then writes `outputName` beside it.
    WrittenOutput (*write)(const std::filesystem::path& log, const std::string& outputName,
                           const ConversionOptions& options);
    // Whether `write` needs the firmware version (which may have to be read from the settings).
    bool usesFirmwareVersion;
    // Whether `write` needs the IGC header texts (from the settings as well).
    bool usesIgcHeader;
};

std::span<const ConversionFormat> ConversionFormats();
const ConversionFormat* FindConversion(std::string_view id);

ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               const ConversionOptions& options);
// The same with no IGC header texts.
ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               std::int32_t firmwareVersion);

// Where `run` writes the output of `log`.
std::filesystem::path OutputPathOf(const ConversionFormat& format,
                                   const std::filesystem::path& log);

// "Fertig mit Konvertierung nach:", a CR, the output's name. The window adds the GPX date itself.
std::string CompletionMessage(std::string_view outputName);
// The whole message: the above, then a CR and `baseTimeText` when the result has a base time,
// then a CR and the note on samples left out when there were any.
std::string CompletionMessage(const ConversionResult& result, std::string_view baseTimeText);

} // namespace vx
