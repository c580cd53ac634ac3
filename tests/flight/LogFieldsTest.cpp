// Every field of a log: the heading line that names them, and one field read on demand in line
// with the analysis's samples, also past lines that are no sample.

#include "flight/LogFields.h"
#include "flight/FlightLog.h"
#include "support/Failure.h"
#include "support/TempDir.h"

#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

// A sample whose field i (from 0) is 100 * line + i, with LogTime and baro height in their
// places, so every field of every sample tells where it came from.
std::string Line(int line) {
    std::string text;
    for (int i = 0; i < 17; ++i)
        text += (i ? ";" : "") + std::to_string(100 * line + i);
    return text + "\r\n";
}

struct HeadingCase {
    const char* name;
    std::string log;
    std::vector<std::string> expected; // empty: no heading
};

std::vector<std::string> Names(const std::string& first) {
    std::vector<std::string> names{first};
    for (int i = 1; i < 17; ++i)
        names.push_back("F" + std::to_string(i));
    return names;
}

std::string HeadingLine(const std::string& first, bool trailingSeparator) {
    std::string text = first;
    for (int i = 1; i < 17; ++i)
        text += ";F" + std::to_string(i);
    return text + (trailingSeparator ? ";" : "") + "\r\n";
}

TEST(LogFieldsTest, HeadingLineNamesTheFields) {
    const HeadingCase cases[] = {
        {"16 separators", "Volantrix Log;V0.394\r\n" + HeadingLine("Nr", false) + Line(1),
         Names("Nr")},
        {"17 separators, trailing", HeadingLine("Nr", true) + Line(1), Names("Nr")},
        {"numbers are no heading", Line(0).substr(0, Line(0).size() - 2) + ";\r\n" + Line(1), {}},
        {"after the first sample", Line(1) + HeadingLine("Nr", false), {}},
        {"15 separators", "a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p\r\n" + Line(1), {}},
        {"no heading at all", Line(1) + Line(2), {}},
        {"heading after a bad line", "7;abc\r\n" + HeadingLine("", false) + Line(1), Names("")},
    };
    for (const HeadingCase& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", c.log);
        const std::optional<std::vector<std::string>> names = ReadLogHeading(dir / "VXL00001.CSV");
        if (c.expected.empty())
            EXPECT_FALSE(names) << c.name;
        else
            EXPECT_EQ(names.value_or(std::vector<std::string>{}), c.expected) << c.name;
    }
}

TEST(LogFieldsTest, FieldLinesUpWithTheSamplesPastLinesThatAreNone) {
    std::string log = HeadingLine("Nr", false);
    std::vector<int> sampleLines;
    for (int line = 1; line <= 3000; ++line) {
        if (line % 7 == 0) {
            // A data line that is no sample (LogTime no integer) and a line cut short.
            log += "1;2;x;3;4;5;6;7;8;9;10;11;12;13;14;15;16\r\n";
            log += std::to_string(line) + ";5;6\r\n\r\n";
        }
        if (line % 11 == 0) { // the last field no integer: a sample without it
            std::string text = Line(line);
            log += text.substr(0, text.rfind(';') + 1) + "?\r\n";
        } else {
            log += Line(line);
        }
        sampleLines.push_back(line);
    }
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", log);
    const std::optional<FlightLog> flight = AnalyseLog(dir / "VXL00001.CSV");
    ASSERT_TRUE(flight);
    ASSERT_EQ(flight->SampleCount(), sampleLines.size());
    for (std::size_t field : {std::size_t{0}, std::size_t{2}, std::size_t{4}, std::size_t{16}}) {
        const std::optional<std::vector<std::int32_t>> values =
            ReadLogField(dir / "VXL00001.CSV", field);
        ASSERT_TRUE(values);
        ASSERT_EQ(values->size(), flight->SampleCount()) << field;
        for (std::size_t i = 0; i < values->size(); ++i) {
            const int line = sampleLines[i];
            const std::int32_t expected = field == 16 && line % 11 == 0
                                              ? kNoFieldValue
                                              : 100 * line + static_cast<std::int32_t>(field);
            ASSERT_EQ((*values)[i], expected) << "field " << field << ", sample " << i;
        }
    }
    // The analysis's own LogTime is the field read on demand.
    const std::vector<std::int32_t> times = *ReadLogField(dir / "VXL00001.CSV", 2);
    for (std::size_t i = 0; i < times.size(); i += 97)
        EXPECT_EQ(times[i], flight->SampleAt(i).logTime);
}

TEST(LogFieldsTest, ReadingStopsWhenCancelledAndFailsOnAMissingLog) {
    test::TempDir dir;
    std::string log;
    for (int line = 1; line <= 20000; ++line)
        log += Line(line);
    test::WriteFile(dir / "VXL00001.CSV", log);
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(ReadLogField(dir / "VXL00001.CSV", 5, &cancelled));
    EXPECT_FAILURE(ReadLogField(dir / "VXL00002.CSV", 5), "Datei nicht gefunden");
    EXPECT_FAILURE(ReadLogHeading(dir / "VXL00002.CSV"), "Datei nicht gefunden");
}

} // namespace
} // namespace vx
