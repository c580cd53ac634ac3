/*
 * Checks AtomicFile and WriteFileAtomically with Google Test in scratch folders. Written data
 * replaces the target only on Commit, and an object destroyed without Commit leaves the old file
 * and nothing else in the folder. Further cases cover the order of large writes, keeping POSIX
 * permission bits, failure text taken from the system, and a file-size limit that makes a write
 * fail. Cases that need POSIX calls are skipped on Windows.
 */
#include "fileio/AtomicFile.h"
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

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
    TempDir dir;
    WriteFile(dir / "out.txt", "old");
    {
        AtomicFile file(dir / "out.txt");
        file.Write("new ");
        file.Put('!');
        EXPECT_EQ(ReadFile(dir / "out.txt"), "old"); // nothing visible before the commit
        file.Commit();
    }
    EXPECT_EQ(ReadFile(dir / "out.txt"), "new !");
    // Only out.txt is listed, so nothing extra stays beside the target after Commit.
    EXPECT_EQ(dir.Listing(), "out.txt");
}

TEST(AtomicFile, AbandonedWriteLeavesTargetAndNoTemporaryFile) {
    TempDir dir;
    WriteFile(dir / "out.txt", "old");
    {
        AtomicFile file(dir / "out.txt");
        file.Write(std::string(200000, 'x')); // larger than the buffer: reaches the disk
    }
    // Without Commit the written data is discarded, even though it had reached the disk.
    EXPECT_EQ(ReadFile(dir / "out.txt"), "old");
    EXPECT_EQ(dir.Listing(), "out.txt");
}

TEST(AtomicFile, KeepsLargeWritesInOrder) {
    TempDir dir;
    std::string expected;
    {
        AtomicFile file(dir / "big");
        for (int i = 0; i < 5000; ++i) {
            // Chunks are a number followed by 0 to 96 letters, so writes end at varied offsets
            // before the final 70000-byte write.
            std::string chunk = std::to_string(i) + std::string(static_cast<size_t>(i % 97), 'a');
            file.Write(chunk);
            expected += chunk;
        }
        file.Write(std::string(70000, 'z'));
        expected += std::string(70000, 'z');
        file.Commit();
    }
    EXPECT_EQ(ReadFile(dir / "big"), expected);
}

#ifndef _WIN32
TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    WriteFile(dir / "out.txt", "old");
    ::chmod((dir / "out.txt").c_str(), 0640);
    WriteFileAtomically(dir / "out.txt", "new");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "out.txt").c_str(), &st), 0);
    // Only the permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#else
TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    GTEST_SKIP() << "needs POSIX permission bits";
}
#endif

TEST(AtomicFile, FailuresCarryTheSystemsMessage) {
    TempDir dir;
    WriteFile(dir / "file", "x");
    // A path through a regular file, then one through a missing folder.
    EXPECT_FAILURE(WriteFileAtomically(dir / "file" / "out.txt", "y"),
                   test::kPathThroughFileMessage);
    // The parent folder of this second path does not exist.
    EXPECT_FAILURE(WriteFileAtomically(dir / "missing" / "out.txt", "y"), "Datei nicht gefunden");
}

#ifndef _WIN32
TEST(AtomicFile, FullDiskKeepsTheOldFile) {
    TempDir dir;
    WriteFile(dir / "out.txt", "old content");
    // The lambda runs under a 1000-byte file-size limit and returns either "written" or the
    // failure text, so the 5000-byte write must fail.
    std::string result = test::RunWithFileSizeLimit(1000, [&] {
        try {
            WriteFileAtomically(dir / "out.txt", std::string(5000, 'n'));
            return std::string("written");
        } catch (const Failure& f) {
            return std::string(f.what());
        }
    });
    EXPECT_EQ(result, "E/A-Fehler 27"); // EFBIG
    // The failed write leaves the target and the folder listing as they were.
    EXPECT_EQ(ReadFile(dir / "out.txt"), "old content");
    EXPECT_EQ(dir.Listing(), "out.txt");
}
#else
TEST(AtomicFile, FullDiskKeepsTheOldFile) {
    GTEST_SKIP() << "needs a file-size limit (fork and setrlimit), which Windows lacks";
}
#endif

} // namespace
} // namespace vx
