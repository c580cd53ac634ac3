#pragma once
// The flight as a GPX 1.1 track: one track, one segment, one point per sample with a position.

#include "logconv/LocalDateTime.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

struct GpxResult {
    std::string outputName;
    LocalDateTime baseTime; // the log's modification time, to two seconds
};

// "<log name>.GPX": the log's name with ".GPX" for its extension.
std::string GpxOutputName(std::string_view logName);

// Writes the log's GPX as `outputName` beside the log; point times count from `baseTime`.
void WriteGpx(const std::filesystem::path& log, const std::string& outputName,
              const LocalDateTime& baseTime);
// The same from the log's modification time, to two seconds, which it returns.
LocalDateTime WriteGpx(const std::filesystem::path& log, const std::string& outputName);

// Writes "<log name>.GPX" beside the log. Point times count from the log's modification time.
GpxResult ExportGpx(const std::filesystem::path& log);
// The same with a given base time.
GpxResult ExportGpx(const std::filesystem::path& log, const LocalDateTime& baseTime);

} // namespace vx
