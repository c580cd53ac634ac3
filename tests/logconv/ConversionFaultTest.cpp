// Conversions on failing media, as the tests run them as root: a full card, a write-protected
// card, a log whose card fails in the middle of reading, a log path through a regular file.
// Each stops with its German message, leaves an older output byte for byte and no partial or
// temporary file, and the next log converts.

#include "FlakyLog.h"
#include "fileio/Failure.h"
#include "logconv/Conversions.h"
#include "support/Conversion.h"
#include "support/Logs.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <vector>

namespace vx {
namespace {

using test::ConversionFailureOf;
using test::GoodLines;
using test::kGoodLine;

// One row per conversion these tests run on failing media, with the name of the output it writes
// for VXL00001.CSV and the text a complete output ends with; igc has no row, so it is not run
// here.
const struct {
    const char* id;
    const char* output; // of the log VXL00001.CSV
    // For skyplotter this is a data line, since its output ends with the last converted line and
    // has no closing tag.
    const char* closing;
} kConversions[] = {
    {"kml2d", "VXL00001.kml", "</Document></kml>\r\n"},
    {"kml3d-gps", "VXL00001.kml", "</Document></kml>\r\n"},
    {"kml3d-baro", "VXL00001.kml", "</Document></kml>\r\n"},
    {"gpx", "VXL00001.GPX", "</gpx>\r\n"},
    {"skyplotter", "SKP00001.CSV", "0;1234;3;5;6;15;54;0;9;7;8;14;0;4812345;812345;345;\r\n"},
};

// Converts a good log in `folder`: "converted" when its output ends as it must, else what
// went wrong. Usable in a child process, whose test failures the parent would not see.
std::string NextLogOutcome(const char* id, const std::filesystem::path& folder,
                           const char* closing) {
    // A second log name, so neither the log that failed nor its older output is touched;
    // skyplotter writes SKP00002.CSV for it.
    const std::filesystem::path log = folder / "VXL00002.CSV";
    test::WriteFile(log, kGoodLine);
    std::string outcome;
    const std::string failure = test::FailureOf([&] {
        const ConversionResult result = RunConversion(*FindConversion(id), log, 408);
        // An output that stops early, such as one on a card still short of room, gives "cut short"
        // instead of passing.
        outcome = test::ReadFile(result.outputPath).ends_with(closing) ? "converted" : "cut short";
        std::filesystem::remove(result.outputPath);
    });
    if (!failure.empty())
        outcome = failure;
    // Removing the log and its output leaves the folder as it was, so a listing taken afterwards,
    // as in the file size test, still sees only the first log and its output.
    std::filesystem::remove(log);
    return outcome;
}

void ExpectTheNextLogConverts(const char* id, const std::filesystem::path& folder,
                              const char* closing) {
    EXPECT_EQ(NextLogOutcome(id, folder, closing), "converted") << id;
}

// Joins two names by a space in byte order, the form listings are compared in;
// Sorted("VXL00001.CSV", "SKP00001.CSV") gives "SKP00001.CSV VXL00001.CSV" since 'S' comes before
// 'V'.
std::string Sorted(std::string a, std::string b) {
    return a < b ? a + " " + b : b + " " + a;
}

// A memory-backed file system of a fixed size mounted over a folder: a memory card.
class Card {
  public:
    // Mounting needs root; a failed mount is kept as text so the test can skip instead of failing,
    // and the options, such as "size=1600k", set the card's capacity and are passed again on the
    // remount in SetReadOnly.
    Card(const std::filesystem::path& folder, std::string options)
        : folder_(folder), options_(std::move(options)) {
        std::filesystem::create_directory(folder_);
        if (::mount("vxcard", folder_.c_str(), "tmpfs", 0, options_.c_str()) != 0)
            error_ = "cannot mount a tmpfs: " + std::string(std::strerror(errno));
    }
    // Unmounts only what was mounted; MNT_DETACH detaches the card even if a file on it is still
    // open.
    ~Card() {
        if (error_.empty())
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    const std::string& MountError() const { return error_; }
    // A failed remount ends only this function through ASSERT_EQ, not the calling test, which then
    // goes on.
    void SetReadOnly(bool readOnly) {
        ASSERT_EQ(::mount(nullptr, folder_.c_str(), nullptr,
                          MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options_.c_str()),
                  0)
            << std::strerror(errno);
    }

  private:
    std::filesystem::path folder_;
    std::string options_;
    std::string error_;
};

TEST(ConversionFault, AFullCardKeepsTheOlderOutputAndTheNextLogConverts) {
    const std::string log = GoodLines(20000); // 1.24 MB; every output is larger than the room left
    for (const auto& c : kConversions) {
        test::TempDir dir;
        // Declared after dir, so the card is unmounted before TempDir removes its folder.
        Card card(dir / "card", "size=1600k");
        if (!card.MountError().empty())
            GTEST_SKIP() << card.MountError();
        test::WriteFile(dir / "card" / "VXL00001.CSV", log);
        const std::string older = "older output\r\n";
        test::WriteFile(dir / "card" / c.output, older);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "card" / "VXL00001.CSV"),
                  "E/A-Fehler " + std::to_string(ENOSPC))
            << c.id;
        EXPECT_EQ(test::ReadFile(dir / "card" / c.output), older) << c.id;
        // The log itself must survive a conversion that failed while writing.
        EXPECT_EQ(test::ReadFile(dir / "card" / "VXL00001.CSV"), log) << c.id;
        EXPECT_EQ(test::Listing(dir / "card"), Sorted("VXL00001.CSV", c.output)) << c.id;
        ExpectTheNextLogConverts(c.id, dir / "card", c.closing); // the failed one left the room
    }
}

// Root passes file permission checks but not a read-only mount, so the write fails with EROFS.
TEST(ConversionFault, AWriteProtectedCardIsNotWrittenEvenByRoot) {
    for (const auto& c : kConversions) {
        test::TempDir dir;
        Card card(dir / "card", "size=1m");
        if (!card.MountError().empty())
            GTEST_SKIP() << card.MountError();
        test::WriteFile(dir / "card" / "VXL00001.CSV", GoodLines(10));
        const std::string older = "older output\r\n";
        test::WriteFile(dir / "card" / c.output, older);
        card.SetReadOnly(true);
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "card" / "VXL00001.CSV"),
                  "E/A-Fehler " + std::to_string(EROFS))
            << c.id;
        EXPECT_EQ(test::ReadFile(dir / "card" / c.output), older) << c.id;
        // Writable again before the listing and the next conversion, which must write its output.
        card.SetReadOnly(false);
        EXPECT_EQ(test::Listing(dir / "card"), Sorted("VXL00001.CSV", c.output)) << c.id;
        ExpectTheNextLogConverts(c.id, dir / "card", c.closing);
    }
}

TEST(ConversionFault, ALogWhoseCardFailsMidReadKeepsTheOlderOutput) {
    const std::string log = GoodLines(20000);
    const struct {
        int error;
        std::string message;
    } failures[] = {
        {EIO, "E/A-Fehler " + std::to_string(EIO)}, // a bad sector
        {EACCES, "Dateizugriff verweigert"},        // access withdrawn, as network shares do
    };
    for (const auto& f : failures) {
        for (const auto& c : kConversions) {
            test::TempDir dir;
            // An empty file at the log's path; the content the conversion reads and the errno it
            // fails with are given to FlakyLog.
            test::WriteFile(dir / "VXL00001.CSV", "");
            const std::string older = "older output\r\n";
            test::WriteFile(dir / c.output, older);
            {
                test::FlakyLog flaky(dir / "VXL00001.CSV", log, 300000, f.error);
                if (!flaky.MountError().empty())
                    GTEST_SKIP() << flaky.MountError();
                // EACCES has its own text without a number, unlike EIO.
                EXPECT_EQ(ConversionFailureOf(c.id, dir / "VXL00001.CSV"), f.message) << c.id;
                EXPECT_GE(flaky.Reads(), 2) << "the failure came after the first read";
                EXPECT_EQ(flaky.FailedReads(), 1) << c.id;
                EXPECT_EQ(test::ReadFile(dir / c.output), older) << c.id;
                EXPECT_EQ(test::Listing(dir.path()), Sorted("VXL00001.CSV", c.output)) << c.id;
                // The next log, VXL00002.CSV, is a plain file written beside it, so it converts
                // while flaky is still in place.
                ExpectTheNextLogConverts(c.id, dir.path(), c.closing);
            }
        }
    }
}

// Runs each conversion once without a limit to learn its exact output size, then again under a
// file size limit of that size and of one byte less.
TEST(ConversionFault, AFileSizeLimitBitesOneBytePastTheOutput) {
    const std::string log = GoodLines(3000);
    for (const auto& c : kConversions) {
        test::TempDir dir;
        test::WriteFile(dir / "VXL00001.CSV", log);
        const ConversionResult free =
            RunConversion(*FindConversion(c.id), dir / "VXL00001.CSV", 408);
        const std::string expected = test::ReadFile(free.outputPath);
        // For an output of N bytes, a limit of N fits it and a limit of N - 1 fails on the last
        // byte with EFBIG.
        const long size = static_cast<long>(expected.size());
        const std::string older = "older output\r\n";
        // Exactly at the limit the output still fits; one byte less, and the older one stays.
        const struct {
            long limit;
            std::string outcome;
        } limits[] = {{size, "|converted"},
                      {size - 1, "E/A-Fehler " + std::to_string(EFBIG) + "|converted"}};
        for (const auto& l : limits) {
            // The older output is rewritten before each limit, since the run at the exact size
            // replaced it.
            test::WriteFile(free.outputPath, older);
            // The lambda reports both outcomes in the one string RunWithFileSizeLimit hands back,
            // as NextLogOutcome is built to do.
            const std::string outcome = test::RunWithFileSizeLimit(l.limit, [&] {
                const std::string failure = ConversionFailureOf(c.id, dir / "VXL00001.CSV");
                // The next log's one-line output stays below either limit, so it converts in both
                // rows.
                return failure + "|" + NextLogOutcome(c.id, dir.path(), c.closing);
            });
            EXPECT_EQ(outcome, l.outcome) << c.id << " limit " << l.limit;
            EXPECT_EQ(test::ReadFile(free.outputPath), l.limit == size ? expected : older)
                << c.id << " limit " << l.limit;
            EXPECT_EQ(test::Listing(dir.path()), Sorted("VXL00001.CSV", c.output)) << c.id;
        }
    }
}

// A regular file named card stands where a folder should be, so the log's path fails with ENOTDIR
// before anything is written.
TEST(ConversionFault, ALogPathThroughARegularFileWritesNothing) {
    for (const auto& c : kConversions) {
        test::TempDir dir;
        test::WriteFile(dir / "card", "not a folder");
        EXPECT_EQ(ConversionFailureOf(c.id, dir / "card" / "VXL00001.CSV"),
                  "E/A-Fehler " + std::to_string(ENOTDIR))
            << c.id;
        // Only card is left, so no output appeared anywhere in the folder.
        EXPECT_EQ(test::Listing(dir.path()), "card");
        ExpectTheNextLogConverts(c.id, dir.path(), c.closing);
    }
}

} // namespace
} // namespace vx
