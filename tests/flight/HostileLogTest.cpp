// Logs made to hurt the analysis: lines that count for nothing, as many as a card holds, and
// lines of any length. The reading must report progress and obey a cancel all along, and keep
// no line longer than a sample can be: this program counts the bytes it holds at its peak.

#include "flight/ClimbTable.h"
#include "flight/FlightLog.h"
#include "flight/SampleReader.h"
#include "flight/Summary.h"
#include "support/TempDir.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
constexpr std::size_t kHeader = 16; // keeps the block's size, and malloc's alignment
} // namespace

// Every allocation of this test program is counted while it lives.
void* operator new(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block)
        throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t live = liveBytes += size;
    for (std::size_t peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);)
        ;
    return block + kHeader;
}
void operator delete(void* p) noexcept {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    liveBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace vx {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

const std::string kSampleLine = "0;7;10;0;100;0;0;0;0;0;0;0;5;3;0;0;0\r\n";

// `size` bytes of `unit` repeated, after `head`.
void WriteRepeated(const std::filesystem::path& path, const std::string& head,
                   const std::string& unit, std::size_t size) {
    std::string chunk;
    while (chunk.size() < kMegabyte)
        chunk += unit;
    std::ofstream out(path, std::ios::binary);
    out << head;
    for (std::size_t written = head.size(); written < size; written += chunk.size())
        out.write(chunk.data(),
                  static_cast<std::streamsize>(std::min(chunk.size(), size - written)));
}

struct Hostile {
    const char* what;
    std::string head, unit;
};

const Hostile kHostile[] = {
    {"empty lines", "", "\n"},
    {"CR-only line ends", kSampleLine, "0;7;11;0;100;0;0;0;0;0;0;0;5;3;0;0;0\r"},
    {"NUL bytes", "", std::string(1, '\0')},
    {"data lines of 8 KiB", "",
     "0;7;10;0;100;0;0;0;0;0;0;0;5;3;0;0;" + std::string(8156, '1') + "\n"},
};

// The old reading looked at progress and cancel only after so many data lines: none of these
// logs has one it could take, so it neither reported nor stopped until the end.
TEST(HostileLog, ReportsProgressAndObeysACancelAllAlong) {
    constexpr std::size_t kSize = 24 * kMegabyte;
    for (const Hostile& log : kHostile) {
        test::TempDir dir;
        WriteRepeated(dir / "log.csv", log.head, log.unit, kSize);
        std::vector<std::uint64_t> reports;
        const auto record = [&](std::uint64_t done, std::uint64_t total) {
            EXPECT_EQ(total, kSize);
            reports.push_back(done);
        };
        ASSERT_TRUE(AnalyseLog(dir / "log.csv", record)) << log.what;
        ASSERT_GE(reports.size(), kSize / kMegabyte) << log.what;
        EXPECT_LE(reports.front(), kMegabyte) << log.what;
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end())) << log.what;
        EXPECT_EQ(reports.back(), kSize) << log.what;

        std::atomic<bool> cancel = false;
        reports.clear();
        const auto cancelAtOnce = [&](std::uint64_t done, std::uint64_t total) {
            record(done, total);
            cancel = true;
        };
        EXPECT_FALSE(AnalyseLog(dir / "log.csv", cancelAtOnce, &cancel)) << log.what;
        EXPECT_EQ(reports.size(), 1u) << log.what;
    }
}

// The old reading held each line whole: a log of one endless line took its size and more.
TEST(HostileLog, PassesOverLongLinesInSmallMemory) {
    constexpr std::size_t kSize = 64 * kMegabyte;
    const struct {
        const Hostile& log;
        std::size_t samples, skipped, damaged, longLines;
    } cases[] = {
        {kHostile[1], 1, 0, 1, 1}, // one line after the sample, cut short as it looks
        {kHostile[2], 0, 0, 0, 0}, // no semicolon: nothing it could be
        {kHostile[3], 0, kSize / 8192, 0, kSize / 8192},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        WriteRepeated(dir / "log.csv", c.log.head, c.log.unit, kSize);
        const std::size_t before = liveBytes;
        peakBytes = before;
        const std::optional<FlightLog> flight = AnalyseLog(dir / "log.csv");
        EXPECT_LT(peakBytes - before, kMegabyte) << c.log.what;
        ASSERT_TRUE(flight) << c.log.what;
        EXPECT_EQ(flight->SampleCount(), c.samples) << c.log.what;
        EXPECT_EQ(flight->SkippedLines(), c.skipped) << c.log.what;
        EXPECT_EQ(flight->DamagedLines(), c.damaged) << c.log.what;
        EXPECT_EQ(flight->LongLines(), c.longLines) << c.log.what;

        std::string rows; // the summary reads alike
        peakBytes = liveBytes.load();
        const std::size_t summaryBefore = peakBytes;
        WriteSummaryRows(dir / "log.csv", "log", kDefaultClimbWindow,
                         [&rows](std::string_view text) { rows += text; });
        EXPECT_LT(peakBytes - summaryBefore, kMegabyte) << c.log.what;
        EXPECT_TRUE(rows == SummaryRows("log", *flight)) << c.log.what;
    }
}

// A sample's line may be 4096 bytes long, its CRs not counted; one byte more and it is none.
TEST(HostileLog, TheBoundIsOnALinesTextWithoutItsCrs) {
    const auto padded = [](std::size_t length, const std::string& crs) {
        std::string line = "0;7;10;0;100;0;0;0;0;0;0;0;5;3;0;0;";
        line += std::string(length - line.size(), '9') + crs + "\n";
        return line;
    };
    const struct {
        std::string line;
        std::size_t samples, skipped, longLines;
    } cases[] = {
        {padded(SampleReader::kLongestLine, ""), 1, 0, 0},
        {padded(SampleReader::kLongestLine, std::string(5000, '\r')), 1, 0, 0},
        {padded(SampleReader::kLongestLine + 1, "\r"), 0, 1, 1},
        {padded(SampleReader::kLongestLine + 70000, ""), 0, 1, 1},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        test::WriteFile(dir / "log.csv", c.line);
        const std::optional<FlightLog> flight = AnalyseLog(dir / "log.csv");
        ASSERT_TRUE(flight);
        EXPECT_EQ(flight->SampleCount(), c.samples) << c.line.size();
        EXPECT_EQ(flight->SkippedLines(), c.skipped) << c.line.size();
        EXPECT_EQ(flight->LongLines(), c.longLines) << c.line.size();
    }
}

// `count` samples, LogTime going back on every line (a section each) or one second on.
void WriteSamples(const std::filesystem::path& path, int count, bool sectionEach) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0;7;" + std::to_string(sectionEach ? count - i : i) + ";0;" +
                std::to_string(i % 977) + ";0;0;0;0;0;8123456;48123456;5;3;0;0;0\r\n";
    test::WriteFile(path, text);
}

// The summary streams: the old one kept every sample and every section's figures.
TEST(HostileLog, SummarisesInSmallMemoryWhateverTheSections) {
    constexpr int kSamples = 200000;
    for (const bool sectionEach : {true, false}) {
        test::TempDir dir;
        WriteSamples(dir / "log.csv", kSamples, sectionEach);
        std::size_t rows = 0;
        const std::size_t before = liveBytes;
        peakBytes = before;
        WriteSummaryRows(
            dir / "log.csv", "log", kDefaultClimbWindow, [&rows](std::string_view text) {
                rows += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            });
        EXPECT_LT(peakBytes - before, kMegabyte) << sectionEach;
        EXPECT_EQ(rows, sectionEach ? kSamples : 1) << sectionEach;

        // The climb phases too: climbs of 0.1 m/s broken where the height wraps round, or none
        // in sections of a sample each.
        rows = 0;
        peakBytes = before;
        WriteClimbRows(
            dir / "log.csv", "log", ClimbRules{1, 0, 0, 0}, [&rows](std::string_view text) {
                rows += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            });
        EXPECT_LT(peakBytes - before, kMegabyte) << sectionEach;
        EXPECT_EQ(rows, sectionEach ? 0 : kSamples / 977 + 1) << sectionEach;
    }
}

// The analysed log holds a sample and where a section starts, no figures of short sections:
// the old one kept a hundred bytes and more of figures per section.
TEST(HostileLog, TheAnalysedLogTakesAFewBytesPerSection) {
    constexpr int kSamples = 200000;
    test::TempDir dir;
    WriteSamples(dir / "log.csv", kSamples, true);
    const std::size_t before = liveBytes;
    peakBytes = before;
    const std::optional<FlightLog> flight = AnalyseLog(dir / "log.csv");
    ASSERT_TRUE(flight);
    ASSERT_EQ(flight->SectionCount(), std::size_t{kSamples});
    EXPECT_LT(peakBytes - before, kSamples * (sizeof(Sample) + 16) + kMegabyte);
    const Section last = flight->Sections().back();
    EXPECT_EQ(last.firstSample, kSamples - 1u);
    EXPECT_EQ(last.statistics.startSeconds, 1);
    EXPECT_EQ(last.statistics.maxBaroHeight, (kSamples - 1) % 977);
}

} // namespace
} // namespace vx
