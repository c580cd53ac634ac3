#include "logconv/LogReader.h"

#include "fileio/Failure.h"

#include <algorithm>
#include <cstring>

namespace vx {

namespace {

constexpr char kEndOfInput = 0x1A;

// Drops every CR from [begin, end) in place; returns the new end.
char* DropCarriageReturns(char* begin, char* end) {
    char* cr = static_cast<char*>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
    if (!cr)
        return end;
    return std::remove(cr, end, '\r');
}

} // namespace

LogReader::LogReader(const std::filesystem::path& log)
    : file_(log), buffer_(new char[kBufferSize]) {
    Fill(); // an unreadable file fails here, before any output exists
}

LocalDateTime LogReader::ModificationTime() const {
    return file_.ModificationTime();
}

bool LogReader::Fill() {
    if (endOfFile_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    const std::size_t n = file_.Read(buffer_.get() + end_, kBufferSize - end_);
    if (n == 0) {
        endOfFile_ = true;
        return false;
    }
    end_ += n;
    filled_ += n;
    return true;
}

bool LogReader::Finish(char* begin, char* end, std::string_view& line) {
    if (begin != end && *begin == kEndOfInput) {
        ended_ = true;
        return false;
    }
    end = DropCarriageReturns(begin, end);
    line = std::string_view(begin, static_cast<std::size_t>(end - begin));
    return true;
}

bool LogReader::NextLine(std::string_view& line) {
    if (ended_)
        return false;
    spill_.clear();
    std::size_t searched = begin_;
    for (;;) {
        char* base = buffer_.get();
        auto* lf = static_cast<char*>(std::memchr(base + searched, '\n', end_ - searched));
        if (lf) {
            char* lineBegin = base + begin_;
            begin_ = static_cast<std::size_t>(lf - base) + 1;
            if (spill_.empty())
                return Finish(lineBegin, lf, line);
            spill_.append(lineBegin, lf);
            return Finish(spill_.data(), spill_.data() + spill_.size(), line);
        }
        if (end_ - begin_ == kBufferSize) {
            // The line outgrew the buffer: keep what we have and read on.
            spill_.append(base + begin_, end_ - begin_);
            begin_ = end_ = 0;
        }
        searched = end_ - begin_;
        if (!Fill()) {
            ended_ = true;
            spill_.append(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            if (spill_.empty())
                return false;
            return Finish(spill_.data(), spill_.data() + spill_.size(), line); // no line end
        }
    }
}

bool LogReader::FinishBounded(char* begin, char* end, std::size_t bound, BoundedLine& line) {
    if (begin != end && *begin == kEndOfInput) {
        ended_ = true;
        return false;
    }
    end = DropCarriageReturns(begin, end);
    const auto length = static_cast<std::size_t>(end - begin);
    line = BoundedLine{};
    if (length <= bound) {
        line.text = std::string_view(begin, length);
        return true;
    }
    line.tooLong = true;
    line.length = length;
    line.semicolons = static_cast<std::uint64_t>(std::count(begin, end, ';'));
    line.first = *begin;
    return true;
}

// What is known of a line that outgrew the buffer; once it has ended within the bound after
// all (its CRs dropped), its text.
void LogReader::LongLineSoFar(std::size_t bound, bool complete, BoundedLine& line) const {
    line = BoundedLine{};
    line.complete = complete;
    if (complete && longLine_.length <= bound) {
        line.text = spill_;
        return;
    }
    line.tooLong = longLine_.length > bound;
    line.length = longLine_.length;
    line.semicolons = longLine_.semicolons;
    line.first = spill_.empty() ? '\0' : spill_[0];
}

// Counts a piece of a long line; keeps its text only while that is within the bound.
void LogReader::TakePiece(const char* begin, const char* end, std::size_t bound) {
    const auto size = static_cast<std::uint64_t>(end - begin);
    longLine_.length += size - static_cast<std::uint64_t>(std::count(begin, end, '\r'));
    longLine_.semicolons += static_cast<std::uint64_t>(std::count(begin, end, ';'));
    for (const char* p = begin; p != end && spill_.size() <= bound; ++p)
        if (*p != '\r')
            spill_ += *p;
}

// The buffer is full of one line: it is passed over piece by piece from here on.
bool LogReader::StartLongLine(std::size_t bound, BoundedLine& line) {
    char* base = buffer_.get();
    if (base[begin_] == kEndOfInput) {
        ended_ = true;
        return false;
    }
    inLongLine_ = true;
    longLine_ = BoundedLine{};
    spill_.clear();
    TakePiece(base + begin_, base + end_, bound);
    begin_ = end_ = 0;
    LongLineSoFar(bound, false, line);
    return true;
}

bool LogReader::ContinueLongLine(std::size_t bound, BoundedLine& line) {
    if (begin_ == end_ && !Fill()) { // the file ends the line
        ended_ = true;
        inLongLine_ = false;
        LongLineSoFar(bound, true, line);
        return true;
    }
    char* base = buffer_.get();
    auto* lf = static_cast<char*>(std::memchr(base + begin_, '\n', end_ - begin_));
    char* stop = lf ? lf : base + end_;
    TakePiece(base + begin_, stop, bound);
    begin_ = static_cast<std::size_t>(stop - base) + (lf ? 1 : 0);
    inLongLine_ = lf == nullptr;
    LongLineSoFar(bound, !inLongLine_, line);
    return true;
}

// Moves past the whole lines at the front of the buffer that hold no semicolon, reading a
// buffer first when it is empty; stops at a line that begins with the end-of-input mark.
void LogReader::PassOverUnmarked() {
    if (begin_ == end_ && !Fill())
        return;
    char* base = buffer_.get();
    char* from = base + begin_;
    auto* mark = static_cast<char*>(std::memchr(from, ';', end_ - begin_));
    char* skipped = mark ? mark : base + end_; // up to the last line end before it
    while (skipped > from && skipped[-1] != '\n')
        --skipped;
    for (char* p = from; p < skipped; ++p) {
        p = static_cast<char*>(std::memchr(p, kEndOfInput, static_cast<std::size_t>(skipped - p)));
        if (!p)
            break;
        if (p == from || p[-1] == '\n') {
            skipped = p; // that line ends the input, as NextLine finds
            break;
        }
    }
    begin_ = static_cast<std::size_t>(skipped - base);
}

bool LogReader::NextLine(std::size_t bound, BoundedLine& line) {
    const std::uint64_t start = BytesRead();
    while (NextLineOrPiece(bound, line)) {
        const bool marked =
            line.tooLong ? line.semicolons > 0 : line.text.find(';') != std::string_view::npos;
        if (!passOverUnmarked_ || !line.complete || marked)
            return true;
        if (BytesRead() - start >= kBufferSize) { // a stretch of lines passed over
            line = BoundedLine{};
            line.complete = false;
            return true;
        }
    }
    return false;
}

bool LogReader::NextLineOrPiece(std::size_t bound, BoundedLine& line) {
    if (ended_)
        return false;
    if (inLongLine_)
        return ContinueLongLine(bound, line);
    if (passOverUnmarked_)
        PassOverUnmarked();
    std::size_t searched = begin_;
    for (;;) {
        char* base = buffer_.get();
        auto* lf = static_cast<char*>(std::memchr(base + searched, '\n', end_ - searched));
        if (lf) {
            char* lineBegin = base + begin_;
            begin_ = static_cast<std::size_t>(lf - base) + 1;
            return FinishBounded(lineBegin, lf, bound, line);
        }
        if (end_ - begin_ == kBufferSize)
            return StartLongLine(bound, line);
        searched = end_ - begin_;
        if (!Fill()) {
            ended_ = true;
            if (begin_ == end_)
                return false;
            char* lineBegin = base + begin_;
            char* lineEnd = base + end_;
            begin_ = end_;
            return FinishBounded(lineBegin, lineEnd, bound, line); // no line end
        }
    }
}

} // namespace vx
