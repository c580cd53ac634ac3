#pragma once
// The flight as an IGC file, the flight-recorder format that gliding contests, flight portals and
// glider analysis programs read: header records, then one B record per sample with a position.

#include "logconv/IgcHeader.h"
#include "logconv/LocalDateTime.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

// "<log name>.IGC": the log's name with ".IGC" for its extension.
std::string IgcOutputName(std::string_view logName);

struct IgcOptions {
    std::int32_t firmwareVersion = 0; // the firmware setting, for the header
    IgcHeaderTexts header;
};

// Writes the log's IGC file as `outputName` beside the log. Fix times are `baseTime` plus
// LogTime as local time, turned into UTC by the system's zone rules. A sample whose UTC time is
// not later than the last written fix's is left out (IGC readers need rising times); returns how
// many were. Throws vx::Failure("Das Log enthält keine Position.") and writes nothing when no
// sample has a position.
std::uint64_t WriteIgc(const std::filesystem::path& log, const std::string& outputName,
                       const LocalDateTime& baseTime, const IgcOptions& options);
// The same from the log's modification time, to two seconds, as the GPX times count.
std::uint64_t WriteIgc(const std::filesystem::path& log, const std::string& outputName,
                       const IgcOptions& options);

// A text as an IGC record may hold it: printable ASCII, German umlauts and ß spelt out, any
// other character '?', cut after `maxLength` characters.
std::string IgcText(std::string_view utf8, std::size_t maxLength);

// "1 Punkt ohne steigende Zeit ausgelassen", "3 Punkte ...": the note that names the samples
// left out, in the file's comment record and in the completion message.
std::string LeftOutSamplesNote(std::uint64_t count);

} // namespace vx
