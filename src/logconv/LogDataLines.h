#pragma once
// The walk over a log's data lines that every conversion shares: read a line, pass over all but
// data lines, split only the fields the caller reads and pass over a line that has fewer.

#include "logconv/LogLine.h"
#include "logconv/LogReader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace vx {

class LogDataLines {
  public:
    // Opens the log (throws vx::Failure as LogReader does). The caller reads fields 0 to
    // `fieldsRead` - 1; they are split from the line after its first `skippedCharacters`.
    LogDataLines(const std::filesystem::path& log, std::size_t fieldsRead,
                 std::size_t skippedCharacters = 0);

    // Moves to the next data line with at least `fieldsRead` fields; false at the end.
    bool Next();

    // The current line's first `fieldsRead` fields, valid until the next call of Next().
    std::span<const std::string_view> Fields() const { return record_.fields; }
    std::string_view operator[](std::size_t field) const { return record_.fields[field]; }

    LocalDateTime ModificationTime() const { return reader_.ModificationTime(); }

    // Data lines passed over for having fewer fields than the caller reads.
    std::uint64_t ShortLines() const { return shortLines_; }
    // The bytes of the log read so far, without the CRs (which the reader drops).
    std::uint64_t BytesRead() const { return bytesRead_; }

  private:
    LogReader reader_;
    LogRecord record_;
    std::size_t fieldsRead_;
    std::size_t skippedCharacters_;
    std::uint64_t shortLines_ = 0;
    std::uint64_t bytesRead_ = 0;
};

} // namespace vx
