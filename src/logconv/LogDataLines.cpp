/*
 * Pulls lines from LogReader, passes over every line that is not a data line, and splits up to
 * `fieldsRead` fields of each data line, counting one with fewer fields as short.
 */
#include "logconv/LogDataLines.h"

#include <algorithm>

namespace vx {

LogDataLines::LogDataLines(const std::filesystem::path& log, std::size_t fieldsRead,
                           std::size_t skippedCharacters)
    : reader_(log), fieldsRead_(fieldsRead), skippedCharacters_(skippedCharacters) {}

bool LogDataLines::Next() {
    std::string_view line;
    while (reader_.NextLine(line)) {
        bytesRead_ += line.size() + 1; // its LF
        if (!IsLogDataLine(line))
            continue;
        // The min keeps substr in range when a line is shorter than the characters to skip.
        SplitLogLine(line.substr(std::min(skippedCharacters_, line.size())), record_, fieldsRead_);
        if (record_.fields.size() == fieldsRead_)
            return true;
        ++shortLines_;
    }
    return false;
}

} // namespace vx
