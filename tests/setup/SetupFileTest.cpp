/*
 * Tests reading and writing the setup file as the raw bytes of one SetupRecord, plus the failures
 * either operation reports. Reading copies at most the first kSetupFileSize leading bytes and
 * returns how many it took. Bytes beyond that count, and the whole record on failure, keep their
 * earlier values. Writing through a link reaches its target, and a failed write leaves the old
 * file and no other file behind. The POSIX-only cases use forked children and skip on Windows.
 */
#include "setup/SetupFile.h"

#include "fileio/Failure.h"
#include "support/Failure.h"
#include "support/SystemMessages.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Byte i holds the low 8 bits of i * 37 + 200: 200, then 237, then 274 → 18. The result is the
// same on every call, so two calls compare equal.
SetupRecord Arbitrary() {
    SetupRecord r;
    for (std::size_t i = 0; i < kSetupRecordSize; ++i)
        SetupByte(r, i) = static_cast<std::uint8_t>(i * 37 + 200); // values beyond every range
    return r;
}

TEST(SetupFile, SaveWritesTheTwentyRawBytes) {
    TempDir dir;
    SetupRecord r;
    LoadDefaultSetup(r);
    WriteSetupFile(dir / kSetupFileName, r);
    EXPECT_EQ(ReadFile(dir / "VOLANTRI.HEX"),
              Bytes({1, 0x3C, 0x14, 0x14, 1, 1, 0x2F, 0, 1, 0, 0, 0, 0, 1, 2, 1, 3, 0, 0, 0}));
}

TEST(SetupFile, RoundTripKeepsEveryByte) {
    TempDir dir;
    SetupRecord saved = Arbitrary();
    WriteSetupFile(dir / kSetupFileName, saved);
    SetupRecord loaded;
    EXPECT_EQ(ReadSetupFile(dir / kSetupFileName, loaded), 20);
    EXPECT_EQ(loaded, saved);
    WriteSetupFile(dir / kSetupFileName, loaded);
    EXPECT_EQ(ReadFile(dir / kSetupFileName).size(), 20u);
}

// Bytes past the returned count must keep their earlier values. 0x1A gets no special treatment
// anywhere, not even as the first byte.
TEST(SetupFile, ReadTakesAtMostTwentyLeadingBytes) {
    struct Case {
        std::string content;
        int count;
    };
    const Case cases[] = {
        {"", 0},
        {Bytes({26, 26, 0, 9, 8}), 5}, // 0x1A is data, also first
        {std::string(30, '\x07'), 20}, // bytes after the 20th are ignored
        {std::string(20, '\x1A'), 20},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir / "any.name", c.content);
        SetupRecord before = Arbitrary();
        SetupRecord r = before;
        EXPECT_EQ(ReadSetupFile(dir / "any.name", r), c.count);
        for (std::size_t i = 0; i < kSetupRecordSize; ++i) {
            std::uint8_t expected = static_cast<int>(i) < c.count
                                        ? static_cast<std::uint8_t>(c.content[i])
                                        : SetupByte(before, i);
            EXPECT_EQ(SetupByte(r, i), expected) << "byte " << i << " of " << c.count;
        }
    }
}

TEST(SetupFile, ReadFailuresLeaveTheRecordUnchanged) {
    TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    SetupRecord r = Arbitrary();
    EXPECT_FAILURE(ReadSetupFile(dir / "missing.HEX", r), "Datei nicht gefunden");
    EXPECT_FAILURE(ReadSetupFile(dir / "folder", r), test::kFolderAsFileMessage);
    // Both failures must happen before any byte is copied into the record.
    EXPECT_EQ(r, Arbitrary());
}

#ifndef _WIN32
// A FIFO with no writer would block an open, and /dev/zero never ends. Both must fail with the
// same error before any read, or the child's alarm would end it by signal.
TEST(SetupFile, RefusesAFifoAndADeviceAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / kSetupFileName).c_str(), 0666), 0);
    for (const std::filesystem::path& file :
         {dir / kSetupFileName, std::filesystem::path("/dev/zero")}) {
        EXPECT_EQ(test::RunInChild([&] {
                      SetupRecord r = Arbitrary();
                      const std::string text = test::FailureOf([&] { ReadSetupFile(file, r); });
                      return r == Arbitrary() ? text : "record changed";
                  }),
                  "E/A-Fehler 21")
            << file;
    }
}
#else
TEST(SetupFile, RefusesAFifoAndADeviceAtOnce) {
    GTEST_SKIP() << "needs FIFOs and fork, which Windows lacks";
}
#endif

#ifndef _WIN32
TEST(SetupFile, SaveRefusesAWriteProtectedFileAndWritesThroughALink) {
    TempDir dir;
    std::filesystem::create_directory(dir / "card");
    WriteFile(dir / "card" / kSetupFileName, "previous");
    std::filesystem::create_symlink("card/VOLANTRI.HEX", dir / kSetupFileName);
    WriteSetupFile(dir / kSetupFileName, Arbitrary());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / kSetupFileName));
    // The link is kept and its target now holds the 20 record bytes in place of "previous".
    EXPECT_EQ(ReadFile(dir / "card" / kSetupFileName).size(), 20u);
    WriteFile(dir / "card" / kSetupFileName, "previous");
    ::chmod((dir / "card" / kSetupFileName).c_str(), 0444);
    EXPECT_EQ(test::FailureOf([&] { WriteSetupFile(dir / kSetupFileName, Arbitrary()); }),
              "Dateizugriff verweigert");
    EXPECT_EQ(ReadFile(dir / "card" / kSetupFileName), "previous");
}
#else
TEST(SetupFile, SaveRefusesAWriteProtectedFileAndWritesThroughALink) {
    GTEST_SKIP() << "needs symbolic links and POSIX permission bits";
}
#endif

#ifndef _WIN32
TEST(SetupFile, FailedSaveKeepsTheExistingFile) {
    TempDir dir;
    WriteFile(dir / "plain", "x");
    EXPECT_FAILURE(WriteSetupFile(dir / "plain" / kSetupFileName, Arbitrary()), "E/A-Fehler 20");

    WriteFile(dir / kSetupFileName, "previous");
    // A 10-byte limit stops the 20-byte record partway, yet "previous" must survive and no other
    // file may remain.
    std::string result = test::RunWithFileSizeLimit(10, [&] {
        return test::FailureOf([&] { WriteSetupFile(dir / kSetupFileName, Arbitrary()); });
    });
    EXPECT_EQ(result, "E/A-Fehler 27");
    EXPECT_EQ(ReadFile(dir / kSetupFileName), "previous");
    EXPECT_EQ(dir.Listing(), "VOLANTRI.HEX plain");
}
#else
TEST(SetupFile, FailedSaveKeepsTheExistingFile) {
    GTEST_SKIP() << "needs a file-size limit (fork and setrlimit), which Windows lacks";
}
#endif

} // namespace
} // namespace vx
