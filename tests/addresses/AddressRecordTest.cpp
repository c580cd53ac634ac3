/*
 * Tests the address file: the default record's bytes, values written as given, and two failing
 * saves that leave the existing file as it was. The failure tests need POSIX features and are
 * skipped on Windows.
 */
#include "addresses/AddressRecord.h"

#include "fileio/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(AddressFile, DefaultsGiveElevenDistinctAddresses) {
    TempDir dir;
    AddressRecord r;
    // Every byte is overwritten first, so the expected output comes from the defaults alone:
    // eleven bytes, 0 to 10.
    r.bytes.fill(0xEE);
    ApplyAddressDefaults(r);
    WriteAddressFile(dir / kAddressFileName, r);
    EXPECT_EQ(ReadFile(dir / "ADRESSEN.HEX"),
              std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 11));
}

TEST(AddressFile, WritesAnyValueUnchecked) {
    TempDir dir;
    AddressRecord r;
    ApplyAddressDefaults(r);
    r.bytes[10] = 100;
    r.bytes[0] = 15;
    WriteAddressFile(dir / kAddressFileName, r);
    std::string file = ReadFile(dir / kAddressFileName);
    ASSERT_EQ(file.size(), 11u);
    EXPECT_EQ(file[0], '\x0F');
    EXPECT_EQ(file[10], '\x64');
}

#ifndef _WIN32
TEST(AddressFile, FailedSaveKeepsTheExistingFile) {
    TempDir dir;
    WriteFile(dir / kAddressFileName, "previous");
    AddressRecord r;
    ApplyAddressDefaults(r);
    // Runs the save under a small file-size limit so writing fails. The failure's text is
    // returned, or "written" when the save succeeds.
    std::string result = test::RunWithFileSizeLimit(5, [&] {
        try {
            WriteAddressFile(dir / kAddressFileName, r);
        } catch (const Failure& f) {
            return std::string(f.what());
        }
        return std::string("written");
    });
    EXPECT_EQ(result, "E/A-Fehler 27");
    EXPECT_EQ(ReadFile(dir / kAddressFileName), "previous");
    // The listing holds only the address file, so the failed save left no other file behind.
    EXPECT_EQ(dir.Listing(), "ADRESSEN.HEX");
}
#else
TEST(AddressFile, FailedSaveKeepsTheExistingFile) {
    GTEST_SKIP() << "needs a file-size limit (fork and setrlimit), which Windows lacks";
}
#endif

#ifndef _WIN32
TEST(AddressFile, SaveRefusesAWriteProtectedFile) {
    TempDir dir;
    WriteFile(dir / kAddressFileName, "previous");
    ::chmod((dir / kAddressFileName).c_str(), 0444);
    AddressRecord r;
    ApplyAddressDefaults(r);
    try {
        WriteAddressFile(dir / kAddressFileName, r);
        ADD_FAILURE() << "wrote a write-protected address file";
    } catch (const Failure& f) {
        EXPECT_EQ(f.Message(), "Dateizugriff verweigert");
    }
    EXPECT_EQ(ReadFile(dir / kAddressFileName), "previous");
}
#else
TEST(AddressFile, SaveRefusesAWriteProtectedFile) {
    GTEST_SKIP() << "needs POSIX permission bits";
}
#endif

} // namespace
} // namespace vx
