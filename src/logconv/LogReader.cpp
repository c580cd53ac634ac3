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

} // namespace vx
