// The platform layer on Windows: Windows' errors as the user's messages, the read-only
// attribute, one file under two names, and the settings folder.

#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "fileio/Platform.h"
#include "support/TempDir.h"

#include <windows.h>

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace vx {
namespace {

// "read" when the file could be opened, otherwise the Failure's message.
std::string ReadFailure(const std::filesystem::path& file) {
    try {
        platform::InputFile in(file);
        return "read";
    } catch (const Failure& failure) {
        return failure.Message();
    }
}

// A missing file and a file in a missing folder give the same message; opening a folder is refused
// as access.
TEST(WindowsPlatform, WindowsErrorsBecomeTheUsersMessages) {
    test::TempDir dir;
    EXPECT_EQ(ReadFailure(dir / "missing.CSV"), "Datei nicht gefunden");
    EXPECT_EQ(ReadFailure(dir / "missing" / "VXL00001.CSV"), "Datei nicht gefunden");
    EXPECT_EQ(ReadFailure(dir.path()), "Dateizugriff verweigert"); // a folder

    // Another program holds the file open without sharing it.
    test::WriteFile(dir / "busy.CSV", "x");
    // Share mode 0 lets no other open of the file succeed until this handle is closed.
    const HANDLE busy = ::CreateFileW((dir / "busy.CSV").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(busy, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadFailure(dir / "busy.CSV"), "Dateizugriff verweigert");
    ::CloseHandle(busy);
    EXPECT_EQ(ReadFailure(dir / "busy.CSV"), "read");

    // Any other error names Windows' number: '?' is no character of a file name.
    EXPECT_EQ(ReadFailure(dir / "what?.CSV"), "E/A-Fehler " + std::to_string(ERROR_INVALID_NAME));
}

// The read-only attribute is reported by IsWriteProtected and stops the replacement, leaving the
// bytes and no temporary file; clearing the attribute again must also clear IsWriteProtected.
TEST(WindowsPlatform, RefusesAReadOnlyFileAndKeepsIt) {
    test::TempDir dir;
    test::WriteFile(dir / "VOLANTRI.HEX", "old");
    ASSERT_TRUE(::SetFileAttributesW((dir / "VOLANTRI.HEX").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(platform::IsWriteProtected(dir / "VOLANTRI.HEX"));
    try {
        WriteFileAtomically(dir / "VOLANTRI.HEX", "new");
        ADD_FAILURE() << "wrote over a read-only file";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Message(), "Dateizugriff verweigert");
    }
    EXPECT_EQ(test::ReadFile(dir / "VOLANTRI.HEX"), "old");
    EXPECT_EQ(dir.Listing(), "VOLANTRI.HEX");
    ::SetFileAttributesW((dir / "VOLANTRI.HEX").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(platform::IsWriteProtected(dir / "VOLANTRI.HEX"));
}

// Names differing only in letter case and a hard link count as one file; another file and a
// missing one do not.
TEST(WindowsPlatform, KnowsOneFileUnderAnotherLetterCaseOrLink) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", "log");
    test::WriteFile(dir / "VXL00002.CSV", "log");
    std::filesystem::create_hard_link(dir / "VXL00001.CSV", dir / "linked.CSV");
    EXPECT_TRUE(platform::SameFile(dir / "VXL00001.CSV", dir / "vxl00001.csv"));
    EXPECT_TRUE(platform::SameFile(dir / "VXL00001.CSV", dir / "linked.CSV"));
    EXPECT_FALSE(platform::SameFile(dir / "VXL00001.CSV", dir / "VXL00002.CSV"));
    EXPECT_FALSE(platform::SameFile(dir / "VXL00001.CSV", dir / "missing.CSV"));
}

TEST(WindowsPlatform, KeepsTheSettingsInAppData) {
    // The value is copied before _wputenv_s changes the environment; an unset variable is saved as
    // empty, and putting an empty value back removes it again.
    const wchar_t* before = ::_wgetenv(L"APPDATA");
    const std::wstring saved = before ? before : L"";
    ASSERT_EQ(::_wputenv_s(L"APPDATA", L"C:\\Users\\Pilot\\AppData\\Roaming"), 0);
    // The settings folder is APPDATA's value itself, with nothing appended.
    EXPECT_EQ(platform::UserSettingsFolder(),
              std::filesystem::path(L"C:\\Users\\Pilot\\AppData\\Roaming"));
    ::_wputenv_s(L"APPDATA", saved.c_str());
}

} // namespace
} // namespace vx
