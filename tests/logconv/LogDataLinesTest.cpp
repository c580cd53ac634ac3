/*
 * Tests LogDataLines and SplitLogLine. Walk drains a reader into copies of each yielded line's
 * fields. The tests check which lines are yielded for a number of fields read, how semicolons,
 * spaces and quotes split a line, and what the third argument skips. They also check the count of
 * lines passed over as short, the bytes consumed, and the stop at an end-of-input mark.
 */
#include "logconv/LogDataLines.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

using Lines = std::vector<std::vector<std::string>>;

Lines Walk(const std::filesystem::path& log, std::size_t fieldsRead, std::size_t skipped = 0) {
    LogDataLines lines(log, fieldsRead, skipped);
    Lines walked;
    // Fields() is copied right away, since each Next() refills it.
    while (lines.Next())
        walked.emplace_back(lines.Fields().begin(), lines.Fields().end());
    return walked;
}

TEST(LogDataLines, GivesTheFieldsReadOfEveryDataLineLongEnough) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", "Volantrix Log;V0.394\r\n"
                                          "00;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16\r\n"
                                          "not;a;data;line\r\n"
                                          "00;1;2;;;;;;;;;;;;;;\r\n" // fields 3 on are empty
                                          "a b;c;;;;;;;;;;;;;;;\r\n"
                                          ";;;;;;;;;;;;;;;;; \r\n" // seventeen semicolons
                                          "x;\"q;r\";;;;;;;;;;;;;;\r\n");
    EXPECT_EQ(Walk(dir / "VXL00001.CSV", 3),
              (Lines{{"00", "1", "2"}, {"00", "1", "2"}, {"a", "b", "c"}, {"x", "q;r", ""}}));
    // Fields 0 to 16: the line whose fields run out after 'c' and blanks is passed over.
    EXPECT_EQ(Walk(dir / "VXL00001.CSV", 17).size(), 3u);
    // "a b" counts as two fields.
    EXPECT_EQ(Walk(dir / "VXL00001.CSV", 18).size(), 1u); // only "a b" splits into 18
    // The third argument skips characters, not fields: dropping "00;" leaves "1", "2", and
    // dropping "a b" leaves "" and "c".
    EXPECT_EQ(Walk(dir / "VXL00001.CSV", 2, 3),
              (Lines{{"1", "2"}, {"1", "2"}, {"", "c"}, {"q", "r\""}}));
}

TEST(LogDataLines, CountsTheShortLinesAndTheBytesRead) {
    test::TempDir dir;
    const std::string log = "Volantrix Log;V0.394\r\n"
                            "00;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16\r\n"
                            "x;\"q;r;s;t\";;;;;;;;;;;;\n" // 16 semicolons, 14 fields
                            "00;1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16";
    test::WriteFile(dir / "VXL00001.CSV", log);
    LogDataLines lines(dir / "VXL00001.CSV", 15);
    EXPECT_EQ(lines.BytesRead(), 0u);
    ASSERT_TRUE(lines.Next());
    EXPECT_EQ(lines.BytesRead(), 22u + 43u - 2u); // two lines, their CRs not counted
    EXPECT_EQ(lines.ShortLines(), 0u);
    ASSERT_TRUE(lines.Next());
    // The third line's 14 fields are fewer than 15, so the second Next() passes over it and yields
    // the last line.
    EXPECT_EQ(lines.ShortLines(), 1u);
    EXPECT_FALSE(lines.Next());
    EXPECT_EQ(lines.BytesRead(), log.size() - 2 + 1); // and an LF for the last line's end
}

TEST(LogDataLines, EndsAtTheEndOfInputMark) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV",
                    "1;;;;;;;;;;;;;;;;\n\x1A;;;;;;;;;;;;;;;;\n2;;;;;;;;;;;;;;;;");
    // The walk ends at the 0x1A line, so the line "2" after it is never reached.
    EXPECT_EQ(Walk(dir / "VXL00001.CSV", 1), (Lines{{"1"}}));
}

TEST(SplitLogLine, StopsAfterTheFieldsAsked) {
    LogRecord record;
    SplitLogLine("1;2;3;4", record, 2);
    EXPECT_EQ(std::vector<std::string>(record.fields.begin(), record.fields.end()),
              (std::vector<std::string>{"1", "2"}));
    SplitLogLine("1;", record, 1);
    EXPECT_EQ(record.fields.size(), 1u); // the empty last field is a field past the limit
    // A doubled quote inside quotes stands for one quote; with a limit of 1, the second field is
    // not read.
    SplitLogLine("\"a\"\"b\";\"c\"\"d\"", record, 1);
    ASSERT_EQ(record.fields.size(), 1u);
    EXPECT_EQ(record.fields[0], "a\"b");
}

} // namespace
} // namespace vx
