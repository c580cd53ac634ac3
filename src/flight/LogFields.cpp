/*
 * Reads the field names from a heading line, and one chosen field's integers per sample. The
 * heading search gives up at the first line that reads as a sample. The field reader walks the log
 * with SampleReader as the analysis does, so the i-th value belongs to the i-th sample of the
 * FlightLog.
 */
#include "flight/LogFields.h"

#include "flight/SampleLine.h"
#include "flight/SampleReader.h"
#include "logconv/LogLine.h"
#include "logconv/LogReader.h"
#include "logconv/NumberParse.h"

#include <algorithm>
#include <string_view>

namespace vx {

namespace {

bool IsNumber(std::string_view text) {
    std::int32_t value = 0;
    return ReadInt32(text, value);
}

} // namespace

std::optional<std::vector<std::string>> ReadLogHeading(const std::filesystem::path& log) {
    LogReader reader(log);
    LogRecord record;
    Sample sample{};
    BoundedLine line;
    while (reader.NextLine(SampleReader::kLongestLine, line)) {
        if (!line.complete || line.tooLong)
            continue; // too long for a heading or a sample
        const std::string_view text = line.text;
        if (IsLogDataLine(text)) {
            SplitLogLine(text, record, kLogFieldCount);
            if (ReadSample(record.fields, sample))
                return std::nullopt; // the first sample: no heading before it
        }
        // 16 or 17 semicolons mean 17 or 18 fields. A data line that is no sample is put to the
        // same tests.
        const auto separators = std::count(text.begin(), text.end(), ';');
        if (separators != 16 && separators != 17)
            continue;
        SplitLogLine(text, record, kLogFieldCount);
        const bool allNumbers =
            std::all_of(record.fields.begin(), record.fields.end(),
                        [](std::string_view field) { return field.empty() || IsNumber(field); });
        // A line holding only numbers and empty fields is data, not names.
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
    // The analysis's own walk: the same lines become samples, long lines passed over alike.
    SampleReader reader(log, field + 1);
    std::vector<std::int32_t> values;
    SampleReader::Found found{};
    while (reader.Next(found)) {
        // Cancellation is checked on every line. The check after the loop catches a request that
        // arrives after the last line.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return std::nullopt;
        // Lines that yield no sample give no value, which keeps the values aligned with the
        // samples.
        if (found != SampleReader::Found::Sample)
            continue;
        const std::span<const std::string_view> fields = reader.Fields();
        std::int32_t value = kNoFieldValue;
        if (field >= fields.size() || !ReadInt32(fields[field], value))
            value = kNoFieldValue;
        values.push_back(value);
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    values.shrink_to_fit();
    return values;
}

} // namespace vx
