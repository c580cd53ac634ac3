#pragma once
// Reads a device log line by line through one fixed buffer. LF ends a line, every CR is dropped,
// a 0x1A at the start of a line ends the input, and a line of any length is read whole - or, for
// a reader that needs no long lines, passed over in pieces with a few facts kept.

#include "fileio/Platform.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

// A line read with a bound on its length: the text when it is short enough, else what the
// analysis asks of a line (its semicolons, its first character) without the text.
struct BoundedLine {
    std::string_view text;        // the whole text of a line within the bound
    bool tooLong = false;         // the text is longer than the bound and was not kept
    bool complete = true;         // false: a piece of a too long line, more of it follows (or,
                                  // passing over lines, only those were read)
    std::uint64_t length = 0;     // of a too long line's text, so far
    std::uint64_t semicolons = 0; // in a too long line's text, so far
    char first = 0;               // a too long line's first character
};

class LogReader {
  public:
    // Opens the log and reads its first block; throws vx::Failure (ThrowIoError) on failure.
    // Only a regular file is a log: anything else is refused at once.
    explicit LogReader(const std::filesystem::path& log);
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;

    // The next line's text, valid until the next call; false at the end of the input.
    bool NextLine(std::string_view& line);

    // The next line, or the next piece of a line longer than `bound` (below kBufferSize): at
    // most a buffer is read per call, so the memory and the time a call takes stay bounded.
    // The text is valid until the next call; false at the end of the input. Not to be mixed
    // with NextLine(std::string_view&) on one reader.
    bool NextLine(std::size_t bound, BoundedLine& line);

    // For the bounded reading: a line that holds no semicolon is passed over, never returned;
    // a stretch of such lines gives an incomplete line now and then, so that a call still
    // reads at most about a buffer.
    void PassOverLinesWithoutSemicolon() { passOverUnmarked_ = true; }

    // The bytes of the log consumed so far, CRs included: up to the end of the line or piece
    // last returned.
    std::uint64_t BytesRead() const { return filled_ - (end_ - begin_); }

    // The log's last modification time as local date and time.
    LocalDateTime ModificationTime() const;

    static constexpr std::size_t kBufferSize = 64 * 1024;

  private:
    bool Fill(); // reads more after the unread bytes; false at the end of the file
    bool Finish(char* begin, char* end, std::string_view& line);
    bool FinishBounded(char* begin, char* end, std::size_t bound, BoundedLine& line);
    bool StartLongLine(std::size_t bound, BoundedLine& line);
    bool ContinueLongLine(std::size_t bound, BoundedLine& line);
    void TakePiece(const char* begin, const char* end, std::size_t bound);
    void LongLineSoFar(std::size_t bound, bool complete, BoundedLine& line) const;
    void PassOverUnmarked();
    bool NextLineOrPiece(std::size_t bound, BoundedLine& line);

    platform::InputFile file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0; // first unread byte
    std::size_t end_ = 0;   // end of the bytes read
    bool endOfFile_ = false;
    bool ended_ = false;
    std::uint64_t filled_ = 0; // bytes read from the file
    std::string spill_;        // a line that outgrew the buffer; of a too long line its start
    bool inLongLine_ = false;  // between the pieces of a too long line
    BoundedLine longLine_;     // what is known of it so far
    bool passOverUnmarked_ = false;
};

} // namespace vx
