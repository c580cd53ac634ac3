#include "flight/LogFields.h"

#include "flight/SampleLine.h"
#include "logconv/LogLine.h"
#include "logconv/LogReader.h"
#include "logconv/NumberParse.h"

#include <algorithm>
#include <string_view>

namespace vx {

namespace {

constexpr unsigned kLinesBetweenChecks = 4096;

bool IsNumber(std::string_view text) {
    std::int32_t value = 0;
    return ReadInt32(text, value);
}

} // namespace

std::optional<std::vector<std::string>> ReadLogHeading(const std::filesystem::path& log) {
    LogReader reader(log);
    LogRecord record;
    Sample sample{};
    std::string_view line;
    while (reader.NextLine(line)) {
        if (line.size() <= kLongestSampleLine && IsLogDataLine(line)) {
            SplitLogLine(line, record, kLogFieldCount);
            if (ReadSample(record.fields, sample))
                return std::nullopt; // the first sample: no heading before it
        }
        const auto separators = std::count(line.begin(), line.end(), ';');
        if (separators != 16 && separators != 17)
            continue;
        SplitLogLine(line, record, kLogFieldCount);
        const bool allNumbers =
            std::all_of(record.fields.begin(), record.fields.end(),
                        [](std::string_view field) { return field.empty() || IsNumber(field); });
        if (allNumbers)
            continue;
        std::vector<std::string> names(kLogFieldCount);
        for (std::size_t i = 0; i < record.fields.size() && i < kLogFieldCount; ++i)
            names[i] = std::string(record.fields[i]);
        return names;
    }
    return std::nullopt;
}

std::optional<std::vector<std::int32_t>>
ReadLogField(const std::filesystem::path& log, std::size_t field, const std::atomic<bool>* cancel) {
    LogReader reader(log);
    LogRecord record;
    Sample sample{};
    std::string_view line;
    std::vector<std::int32_t> values;
    unsigned untilCheck = kLinesBetweenChecks;
    while (reader.NextLine(line)) {
        if (--untilCheck == 0) {
            untilCheck = kLinesBetweenChecks;
            if (cancel && cancel->load(std::memory_order_relaxed))
                return std::nullopt;
        }
        if (line.size() > kLongestSampleLine || !IsLogDataLine(line))
            continue;
        // The first fields split alike however many are split: the same samples as the analysis.
        SplitLogLine(line, record, std::max(kSampleFields, field + 1));
        if (!ReadSample(record.fields, sample))
            continue;
        std::int32_t value = kNoFieldValue;
        if (field < record.fields.size() && !ReadInt32(record.fields[field], value))
            value = kNoFieldValue;
        values.push_back(value);
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    values.shrink_to_fit();
    return values;
}

} // namespace vx
