#include "flight/SampleReader.h"

#include "flight/SampleLine.h"

#include <string_view>
#include <vector>

namespace vx {

namespace {

constexpr std::uint64_t kDataLineSemicolons = 16;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

SampleReader::SampleReader(const std::filesystem::path& log) : reader_(log) {
    reader_.PassOverLinesWithoutSemicolon(); // neither a data line nor a damaged one
}

bool SampleReader::Next(Found& found) {
    const std::uint64_t stop = reader_.BytesRead() + kBytesPerStep;
    BoundedLine line;
    while (reader_.NextLine(kLongestLine, line)) {
        if (line.complete && Classify(line, found))
            return true;
        if (reader_.BytesRead() >= stop) {
            found = Found::Nothing;
            return true;
        }
    }
    return false;
}

bool SampleReader::Classify(const BoundedLine& line, Found& found) {
    if (line.tooLong) {
        if (line.semicolons == 0)
            return false; // neither a data line nor a damaged one
        ++longLines_;
        if (line.semicolons == kDataLineSemicolons) {
            dataSeen_ = true;
            found = Found::Skipped; // too long to be a sample
            return true;
        }
        found = Found::Damaged;
        return dataSeen_ && IsDigit(line.first) && line.semicolons > 0;
    }
    const std::string_view text = line.text;
    if (!IsLogDataLine(text)) {
        found = Found::Damaged;
        return dataSeen_ && !text.empty() && IsDigit(text[0]) &&
               text.find(';') != std::string_view::npos;
    }
    dataSeen_ = true;
    SplitLogLine(text, record_, kSampleFields);
    found = ReadSample(record_.fields, sample_) ? Found::Sample : Found::Skipped;
    return true;
}

} // namespace vx
