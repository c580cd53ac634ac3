/*
 * Tests the two log-line helpers. IsLogDataLine decides only by counting semicolons. SplitLogLine
 * fills a LogRecord's fields, and the local Split copies those fields into strings so they can be
 * compared. The cases cover the semicolon count at every byte value, trimming of blank codes,
 * quotation marks with doubled or unclosed quotes, and one record reused across two calls.
 */
#include "logconv/LogLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

std::vector<std::string> Split(std::string_view line) {
    LogRecord record;
    SplitLogLine(line, record);
    // Builds owning strings from the fields so the returned vector stays usable after the local
    // record is gone.
    return std::vector<std::string>(record.fields.begin(), record.fields.end());
}

using Fields = std::vector<std::string>;

// Only a count of exactly sixteen makes a data line, so seventeen fields with sixteen separators
// pass. One more or one fewer semicolon fails, whatever the line's length or the other bytes.
TEST(IsLogDataLine, CountsExactlySixteenSemicolonsAnywhere) {
    const std::string sixteen = "0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16";
    EXPECT_TRUE(IsLogDataLine(sixteen));
    EXPECT_FALSE(IsLogDataLine(sixteen + ";17"));
    EXPECT_FALSE(IsLogDataLine("0;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15"));
    EXPECT_FALSE(IsLogDataLine(""));
    EXPECT_TRUE(IsLogDataLine(std::string(16, ';')));
    EXPECT_TRUE(IsLogDataLine("\"a;b\";" + std::string(14, ';'))); // quoted ones count too
    std::string longLine = sixteen + std::string(300 - sixteen.size(), 'x');
    EXPECT_TRUE(IsLogDataLine(longLine));
    EXPECT_FALSE(IsLogDataLine(longLine + ";"));
}

TEST(IsLogDataLine, CountsOnlySemicolonsAmongEveryByteValue) {
    for (int code = 0; code < 256; ++code) {
        if (code == ';')
            continue;
        // Sixteen semicolons at every offset within eight bytes, the other bytes all `code`.
        std::string line;
        // Field i gets i % 9 filler bytes before its semicolon, so gaps run from 0 to 8 bytes. For
        // i = 10 that is one filler byte then ';', and the line holds sixteen semicolons in all.
        for (int i = 0; i < 16; ++i)
            line += std::string(static_cast<std::size_t>(i % 9), static_cast<char>(code)) + ";";
        EXPECT_TRUE(IsLogDataLine(line)) << code;
        EXPECT_FALSE(IsLogDataLine(line + ";" + std::string(7, static_cast<char>(code)))) << code;
        // Drops everything up to and including the first semicolon, leaving fifteen.
        EXPECT_FALSE(IsLogDataLine(line.substr(1 + line.find(';')))) << code;
    }
}

// Blank codes end and surround unquoted fields. An empty or all-blank line gives no fields, while
// ';' alone gives two empty ones. Inside quotes a doubled quotation mark stands for one, and text
// after a closing quote starts a new field, as '"a"b;c' gives three.
TEST(SplitLogLine, SeparatesTrimsAndUnquotes) {
    const struct {
        const char* line;
        Fields fields;
    } cases[] = {
        {"1;;3", {"1", "", "3"}},
        {"1; 2 ;3", {"1", "2", "3"}},
        {"1 2;3", {"1", "2", "3"}}, // a blank ends an unquoted field
        {"1;2;", {"1", "2", ""}},
        {"1;2; ", {"1", "2"}}, // the empty last field only when ';' is the very last character
        {";", {"", ""}},
        {"", {}},
        {"   ", {}},
        {"\t1\x01;\x1A"
         "2",
         {"1", "2"}}, // codes 1 to 32 are all blanks
        {"\"a;b\";c", {"a;b", "c"}},
        {"\" x \";y", {" x ", "y"}},
        {"\"say \"\"hi\"\"\";z", {"say \"hi\"", "z"}},
        {"\"\";1", {"", "1"}},
        {"\"\"\"\"", {"\""}},
        {"\"open;to the end", {"open;to the end"}}, // no closing quotation mark
        {"\"open \"\"x\"\";y", {"open \"x\";y"}},
        {"\"a\"b;c", {"a", "b", "c"}},
        {"a\"b\";c", {"a\"b\"", "c"}}, // a quotation mark inside a field is an ordinary character
        {"\xE4\xF6;\xFC", {"\xE4\xF6", "\xFC"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.line), c.fields) << c.line;
}

TEST(SplitLogLine, GivesSeventeenFieldsForAPlainDataLine) {
    const Fields fields = Split("00;12;125;3;1234;5;6;7;8;9;8123456;48123456;345;54;14;15;16");
    ASSERT_EQ(fields.size(), 17u);
    EXPECT_EQ(fields[kLogTimeField], "125");
    EXPECT_EQ(fields[kBaroHeightField], "1234");
    EXPECT_EQ(fields[kLongitudeField], "8123456");
    EXPECT_EQ(fields[kLatitudeField], "48123456");
    EXPECT_EQ(fields[kGpsHeightField], "345");
    EXPECT_EQ(fields[kSpeedField], "54");
}

// The first line's fields all need unquoting. The second reuses the record with fields that again
// need rewriting, the last of them far longer than anything before, and every field must still
// read correctly afterwards.
TEST(SplitLogLine, KeepsEveryUnquotedFieldValidInAReusedRecord) {
    LogRecord record;
    SplitLogLine("\"a\"\"1\";\"b\"\"2\";\"c\"\"3\";\"d\"\"4\"", record);
    SplitLogLine("\"first\"\"\";\"second\"\"\";\"" + std::string(5000, 'q') + "\"\"\"", record);
    // The second call replaces the first call's four fields instead of adding to them.
    ASSERT_EQ(record.fields.size(), 3u);
    EXPECT_EQ(record.fields[0], "first\"");
    EXPECT_EQ(record.fields[1], "second\"");
    EXPECT_EQ(record.fields[2], std::string(5000, 'q') + "\"");
}

} // namespace
} // namespace vx
