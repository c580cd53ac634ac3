/*
 * Walks a log with bounded line length and sorts each line into a sample, a skipped data line, a
 * damaged line or nothing. Next pulls lines from the LogReader and hands each complete one to
 * Classify. Classify keeps dataSeen_, so damaged lines count only once a data line has passed.
 * record_ and sample_ hold the latest line's fields and sample between calls.
 */
#include "flight/SampleReader.h"

#include "logconv/NumberParse.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace vx {

namespace {

// A line too long to keep is taken as a data line only when it has exactly this many semicolons.
constexpr std::uint64_t kDataLineSemicolons = 16;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool ReadSample(const std::vector<std::string_view>& fields, Sample& sample) {
    if (fields.size() < kSampleFields)
        return false;
    if (!ReadInt32(fields[kLogTimeField], sample.logTime) ||
        !ReadInt32(fields[kBaroHeightField], sample.baroHeight) ||
        !ReadInt32(fields[kGpsHeightField], sample.gpsHeight) ||
        !ReadInt32(fields[kSpeedField], sample.speed))
        return false;
    sample.hasPosition = fields[kLongitudeField] != "0" && fields[kLatitudeField] != "0" &&
                         ReadInt32(fields[kLongitudeField], sample.longitude) &&
                         ReadInt32(fields[kLatitudeField], sample.latitude);
    if (!sample.hasPosition)
        sample.longitude = sample.latitude = 0;
    sample.climbRate = 0;
    return true;
}

// Raising fieldsRead to kSampleFields means ReadSample always finds every field it indexes; asking
// for 2 still splits kSampleFields fields.
SampleReader::SampleReader(const std::filesystem::path& log, std::size_t fieldsRead)
    : reader_(log), fieldsRead_(std::max(fieldsRead, kSampleFields)) {
    reader_.PassOverLinesWithoutSemicolon(); // neither a data line nor a damaged one
}

bool SampleReader::Next(Found& found) {
    // The budget counts from where this call starts: with BytesRead at 100000 the call returns by
    // about 165536 even if nothing was found.
    const std::uint64_t stop = reader_.BytesRead() + kBytesPerStep;
    BoundedLine line;
    while (reader_.NextLine(kLongestLine, line)) {
        // A line that is not complete is never classified, but its bytes still count toward the
        // budget.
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
    // The text of a too-long line is not kept, so only its semicolon count and first character can
    // decide.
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
        // On false the line is marked Damaged but Next reads on, so such a line before the first
        // data line is passed over without being reported.
        return dataSeen_ && IsDigit(line.first) && line.semicolons > 0;
    }
    const std::string_view text = line.text;
    if (!IsLogDataLine(text)) {
        found = Found::Damaged;
        // The same test as for a long line, made on the kept text: a leading digit and at least
        // one semicolon.
        return dataSeen_ && !text.empty() && IsDigit(text[0]) &&
               text.find(';') != std::string_view::npos;
    }
    dataSeen_ = true;
    // Only fieldsRead_ fields are split into record_, which Fields() exposes until the next call.
    SplitLogLine(text, record_, fieldsRead_);
    // A data line whose values fail to parse is reported Skipped; it still counts as data seen.
    found = ReadSample(record_.fields, sample_) ? Found::Sample : Found::Skipped;
    return true;
}

} // namespace vx
