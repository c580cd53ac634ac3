#pragma once
// The conversions of a log, in the order of the main window's menu: the one list of formats.
// The menu, the batch converter's --to and its help text, the benchmark and the tests all read
// it; a new format is a writer and a row here.

#include "logconv/LocalDateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx {

struct ConversionResult {
    std::string outputName;                // bare name, as the completion message shows it
    std::filesystem::path outputPath;      // beside the log
    std::optional<LocalDateTime> baseTime; // GPX only: the log's time for the message
};

struct ConversionFormat {
    const char* id;           // the batch converter's --to value
    const char* menuItemName; // the main window's menu item
    const char* caption;      // the menu caption, UTF-8
    // The output's bare name, from the log's.
    std::string (*outputName)(std::string_view logName);
    // Reads the log, then writes `outputName` beside it. Returns the time the output's times
    // count from, for the formats whose message tells it.
    std::optional<LocalDateTime> (*write)(const std::filesystem::path& log,
                                          const std::string& outputName,
                                          std::int32_t firmwareVersion);
    // Whether `write` needs the firmware version (which may have to be read from the settings).
    bool usesFirmwareVersion;
};

std::span<const ConversionFormat> ConversionFormats();
const ConversionFormat* FindConversion(std::string_view id);

// `firmwareVersion` matters to the Skyplotter conversion only.
ConversionResult RunConversion(const ConversionFormat& format, const std::filesystem::path& log,
                               std::int32_t firmwareVersion);

// Where `run` writes the output of `log`.
std::filesystem::path OutputPathOf(const ConversionFormat& format,
                                   const std::filesystem::path& log);

// "Fertig mit Konvertierung nach:", a CR, the output's name. The window adds the GPX date itself.
std::string CompletionMessage(std::string_view outputName);

} // namespace vx
