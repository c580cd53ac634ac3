/*
 * Tests LogReader, which reads a log file line by line. NextLine with a string_view gives whole
 * lines. NextLine with a bound fills a BoundedLine that is either an unfinished piece, a complete
 * line, or a too-long line described by its length, semicolon count and first byte. Each file is
 * first written into a temporary folder, and most bounded cases are compared against the unbounded
 * reading passed through Described. The cases cover line ends, 0x1A as end of input, lines longer
 * than the reader's buffer, the byte count after each line, passing over lines without a
 * semicolon, and failures to open.
 */
#include "logconv/LogReader.h"
#include "fileio/Failure.h"
#include "support/Failure.h"
#include "support/SystemMessages.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vx {
namespace {

// Reads until NextLine returns false, then asks once more to check that the end does not reopen.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    LogReader reader(file);
    std::vector<std::string> lines;
    std::string_view line;
    while (reader.NextLine(line))
        lines.emplace_back(line);
    EXPECT_FALSE(reader.NextLine(line)) << "the end stays the end";
    return lines;
}

std::vector<std::string> ReadLinesOf(std::string_view bytes) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", bytes);
    return ReadLines(dir / "VXL00001.CSV");
}

using Lines = std::vector<std::string>;

// LF alone ends a line and each CR is dropped wherever it stands, so 'a\rb\r\r\n' gives 'ab'. A
// lone trailing CR still makes one empty line, and the last line needs no end. 0x1A ends the input
// only as a line's first byte; inside a line it is kept, as is a NUL byte.
TEST(LogReader, EndsLinesAtLfAndDropsEveryCr) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\nc", {"a", "b", "c"}}, // mixed line ends, last line without one
        {"\n\r\n\n", {"", "", ""}},
        {"a\rb\r\r\nc\r", {"ab", "c"}},
        {"\r", {""}},
        {"a;b\x1A"
         "c\nd",
         {"a;b\x1A"
          "c",
          "d"}}, // 0x1A inside a line is a character
        {"a\n\x1A"
         "b\nc\n",
         {"a"}}, // at a line's start it ends the input
        {"a\n\x1A", {"a"}},
        {"\x1A\n", {}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLinesOf(c.bytes), c.lines) << c.bytes;
}

TEST(LogReader, ReadsLinesAcrossBufferBoundaries) {
    std::string bytes;
    Lines expected;
    // Line i is its number followed by i % 97 'x's, so line ends fall at many offsets within the
    // buffer. Lines where i % 3 is 0 end in LF alone, the rest in CRLF. The loop stops once the
    // text passes five buffers.
    for (int i = 0; bytes.size() < 5 * LogReader::kBufferSize; ++i) {
        std::string line = std::to_string(i) + std::string(static_cast<std::size_t>(i % 97), 'x');
        bytes += line + (i % 3 ? "\r\n" : "\n");
        expected.push_back(line);
    }
    EXPECT_EQ(ReadLinesOf(bytes), expected);
}

TEST(LogReader, ReadsALineLongerThanItsBufferWhole) {
    // The long line is three buffers plus 17 bytes with a CR before its last character, which is
    // dropped. Next comes a line of exactly the buffer's size, then a last line one byte over it
    // with no line end.
    const std::string longLine = std::string(3 * LogReader::kBufferSize + 17, 'v') + "\rw";
    const std::string bufferSized(LogReader::kBufferSize, 'b');
    const Lines lines = ReadLinesOf("short\n" + longLine + "\r\n" + bufferSized + "\n" +
                                    std::string(LogReader::kBufferSize + 1, 'z'));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "short");
    EXPECT_EQ(lines[1], std::string(3 * LogReader::kBufferSize + 17, 'v') + "w");
    EXPECT_EQ(lines[2], bufferSized);
    EXPECT_EQ(lines[3], std::string(LogReader::kBufferSize + 1, 'z'));
}

TEST(LogReader, EndsAtA1AThatStartsALongLine) {
    const Lines lines =
        ReadLinesOf("a\n" + std::string(LogReader::kBufferSize - 1, 'p') + "\n\x1A" +
                    std::string(2 * LogReader::kBufferSize, 'q') + "\nafter\n");
    // The 0x1A starts a line longer than two buffers, and reading stops there, so 'after' never
    // comes back.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].size(), LogReader::kBufferSize - 1);
}

// What a reader bounded to `bound` gives for each line: its text, or "LONG length;semicolons;
// first" for a line too long, its pieces put together; and the bytes read after each line.
struct BoundedReading {
    // Text of each complete line, or its LONG description.
    Lines lines;
    // BytesRead() after each complete line, one entry per entry in lines.
    std::vector<std::uint64_t> bytesRead;
    int pieces = 0; // calls that gave an unfinished piece
};

// Counts unfinished pieces without keeping them and records each complete line's text or
// description. With semicolonsOnly, the reader is told to pass over lines without a semicolon
// before the first read.
BoundedReading ReadBounded(std::string_view bytes, std::size_t bound, bool semicolonsOnly = false) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", bytes);
    LogReader reader(dir / "VXL00001.CSV");
    if (semicolonsOnly)
        reader.PassOverLinesWithoutSemicolon();
    BoundedReading reading;
    BoundedLine line;
    while (reader.NextLine(bound, line)) {
        if (!line.complete) {
            ++reading.pieces;
            continue;
        }
        // A 9-byte line without a semicolon that starts with 'l' becomes 'LONG 9;0;l'.
        reading.lines.push_back(line.tooLong ? "LONG " + std::to_string(line.length) + ";" +
                                                   std::to_string(line.semicolons) + ";" +
                                                   std::string(1, line.first)
                                             : std::string(line.text));
        reading.bytesRead.push_back(reader.BytesRead());
    }
    EXPECT_FALSE(reader.NextLine(bound, line)) << "the end stays the end";
    return reading;
}

// The same lines as the whole reading gives, a too long one described instead of kept; or only
// those that hold a semicolon.
Lines Described(const Lines& whole, std::size_t bound, bool semicolonsOnly = false) {
    // Only a line longer than the bound is described; one exactly at the bound is kept whole, as
    // the first case below needs.
    Lines described;
    for (const std::string& line : whole)
        if (!semicolonsOnly || line.find(';') != std::string::npos)
            described.push_back(line.size() <= bound ? line
                                                     : "LONG " + std::to_string(line.size()) + ";" +
                                                           std::to_string(std::count(
                                                               line.begin(), line.end(), ';')) +
                                                           ";" + std::string(1, line[0]));
    return described;
}

TEST(LogReader, BoundedReadingKeepsShortLinesAndDescribesLongOnes) {
    constexpr std::size_t kBound = 4096;
    const std::size_t buffer = LogReader::kBufferSize;
    // 200000 bytes of 'a;' with no line end: one long line full of semicolons.
    std::string alternating;
    for (int i = 0; i < 100000; ++i)
        alternating += "a;";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"at the bound and one over",
         std::string(kBound, 'x') + "\n" + std::string(kBound + 1, 'y') + "\r\nz"},
        {"CRs do not count", std::string(kBound, 'x') + "\r\r\r\n" + std::string(kBound - 1, '\r') +
                                 "0;1" + std::string(2, '\r')},
        {"more CRs than a buffer before a short text", std::string(buffer + 7, '\r') + "0;1\nb"},
        {"a long line across buffers without a line end", "h;\n" + alternating},
        {"a line the buffer's size", "a\n" + std::string(buffer, 'p') + "\nb\n"},
        {"NUL bytes", std::string(3 * buffer + 5, '\0')},
        {"0x1A starting a long line ends the input",
         "a\n\x1A" + std::string(2 * buffer, 'q') + "\nafter\n"},
        {"0x1A inside a long line is a character", "9" + std::string(buffer, '\x1A') + ";\nc"},
        {"CR-only line ends",
         [] {
             // Twenty thousand lines ended by CR only; since a CR never ends a line and is
             // dropped, they all make one long line.
             std::string text;
             for (int i = 0; i < 20000; ++i)
                 text += "0;7;" + std::to_string(i) + "\r";
             return text;
         }()},
    };
    // Each case is read bounded, bounded with semicolon-less lines passed over, and unbounded. The
    // unbounded reading, through Described, gives what both bounded readings must match.
    for (const auto& c : cases) {
        const BoundedReading bounded = ReadBounded(c.bytes, kBound);
        EXPECT_EQ(bounded.lines, Described(ReadLinesOf(c.bytes), kBound)) << c.what;
        EXPECT_EQ(ReadBounded(c.bytes, kBound, true).lines,
                  Described(ReadLinesOf(c.bytes), kBound, true))
            << c.what << ", lines without ';' passed over";
        // Byte counts never go back.
        EXPECT_TRUE(std::is_sorted(bounded.bytesRead.begin(), bounded.bytesRead.end()));
        // Without a 0x1A cutting the input short, the last count is the whole file, CRs included.
        if (c.bytes.find('\x1A') == std::string::npos) {
            EXPECT_EQ(bounded.bytesRead.back(), c.bytes.size()) << c.what;
            // A line longer than the buffer comes in pieces, each a buffer or less.
            EXPECT_GE(bounded.pieces, static_cast<int>(c.bytes.size() / buffer) - 1) << c.what;
        }
    }
}

// Lines without a semicolon are passed over a buffer at a time; a 0x1A that begins one of them
// still ends the input, one inside a line does not.
TEST(LogReader, PassesOverLinesWithoutASemicolonUpToTheEndOfInput) {
    // Three buffers of empty lines, so passing over them takes several buffer fills.
    const std::string emptyLines(3 * LogReader::kBufferSize, '\n');
    // In 'abc\x1A\nq;r\r\n\x1A' the 0x1A inside 'abc' is kept as a character, 'q;r' is returned,
    // and the final 0x1A starts a line and ends the input.
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\n\n\x1A;b\nc;d\n", {}},
        {"x;1\n\n\n\x1Ano\n;y", {"x;1"}},
        {"\x1A"
         "abc\nq;r",
         {}},
        {"abc\x1A\nq;r\r\n\x1A", {"q;r"}},
        {emptyLines + "1;2\n" + emptyLines + "\x1A\n3;4", {"1;2"}},
        {emptyLines + "\r\r5;6\r\n" + emptyLines, {"5;6"}},
    };
    for (const auto& c : cases) {
        const BoundedReading bounded = ReadBounded(c.bytes, 4096, true);
        EXPECT_EQ(bounded.lines, c.lines) << c.bytes.size();
    }
    // The only line with a semicolon has no line end, so its single count is the whole file: the
    // empty lines plus three bytes.
    const BoundedReading empty = ReadBounded(emptyLines + "7;8", 4096, true);
    EXPECT_EQ(empty.lines, Lines{"7;8"});
    EXPECT_EQ(empty.bytesRead, std::vector<std::uint64_t>{emptyLines.size() + 3});
}

TEST(LogReader, BytesReadCountTheCrsAndEndAtTheLineReturned) {
    // The counts trace as 4 for 'ab\r\n' and 6 after the empty CRLF line. Next, 16 adds 'long
    // line\n', ten bytes whose 9-byte text exceeds the bound 4. Last, 19 adds 'end', which has no
    // line end.
    const BoundedReading bounded = ReadBounded("ab\r\n\r\nlong line\nend", 4);
    EXPECT_EQ(bounded.lines, (Lines{"ab", "", "LONG 9;0;l", "end"}));
    EXPECT_EQ(bounded.bytesRead, (std::vector<std::uint64_t>{4, 6, 16, 19}));
}

// Each failure comes from the constructor, with its own message for a missing file, a folder, and
// a path through a regular file.
TEST(LogReader, ReportsAMissingLogAndAFolder) {
    test::TempDir dir;
    EXPECT_FAILURE(LogReader(dir / "VXL00001.CSV"), "Datei nicht gefunden");
    EXPECT_FAILURE(LogReader(dir.path()), test::kFolderAsFileMessage);
    test::WriteFile(dir / "file", "x");
    EXPECT_FAILURE(LogReader(dir / "file" / "VXL00001.CSV"), test::kPathThroughFileMessage);
}

} // namespace
} // namespace vx
