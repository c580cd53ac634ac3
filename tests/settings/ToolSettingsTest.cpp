/*
 * Tests loading and saving ToolSettings against real files in temporary folders. Loading is
 * lenient: a missing, unreadable, non-regular or oversized file leaves the values already in
 * force, and each key is read from the first section of its name, with names matched whatever
 * their case. Saving edits the existing text in place. It rewrites only the lines of its own keys,
 * keeps other entries, comments, CR LF line ends and a byte order mark, and appends missing
 * sections in a fixed order. When it can neither read nor write the file, it throws the one fixed
 * message and leaves every byte as it was. The POSIX-only cases run their calls in forked children
 * through RunInChild or RunWithFileSizeLimit, so a hang or a resource limit cannot stall or kill
 * the test run, and on Windows each is replaced by a skip.
 */
#include "settings/ToolSettings.h"

#include "fileio/Failure.h"
#include "support/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace vx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Loads the text into a default ToolSettings, so a field the text does not set keeps its default;
// for example width stays 868 when the Width value is a word.
ToolSettings Loaded(const std::string& fileText) {
    TempDir dir;
    WriteFile(dir / kToolSettingsFileName, fileText);
    ToolSettings s;
    LoadToolSettings(s, dir / kToolSettingsFileName);
    return s;
}

// The folder "sub" does not exist beforehand, so the save must create it. Each section is followed
// by a blank line except the last, and the numbers here are the defaults that later tests expect
// back.
TEST(ToolSettings, FreshFileHoldsTheSevenSectionsInOrder) {
    TempDir dir;
    SaveToolSettings(ToolSettings{}, dir / "sub" / kToolSettingsFileName);
    EXPECT_EQ(ReadFile(dir / "sub" / kToolSettingsFileName),
              "[Top]\nTop=55\n\n[Left]\nLeft=945\n\n[Width]\nWidth=868\n\n[Height]\nHeight=852\n\n"
              "[FW_Version]\nFW_Version=0\n\n[OptionInt]\nOptionInt=0\n\n[english]\nenglish=0\n");
}

// FirmwareVersion is set before the load so that the check can tell keeping the values apart from
// resetting them to defaults.
TEST(ToolSettings, MissingFileKeepsTheValuesInForce) {
    TempDir dir;
    ToolSettings s;
    s.FirmwareVersion = 3;
    LoadToolSettings(s, dir / "none.ini");
    ToolSettings expected;
    expected.FirmwareVersion = 3;
    EXPECT_EQ(s, expected);
}

TEST(ToolSettings, ReadsEachKeyFromTheSectionOfItsName) {
    // Height=1 sits under [Other], and the [Height] after it is empty, so no Height entry is read.
    // The spaces around the "=" of english are accepted.
    ToolSettings s = Loaded("[Top]\nTop=0x20\n[LEFT]\nleft=-40\n[Width]\nWidth=abc\n"
                            "[Other]\nHeight=1\n[Height]\n[FW_Version]\nFW_Version=408\n"
                            "[optionint]\nOPTIONINT=1\n[english]\nenglish = 7\n");
    EXPECT_EQ(s.top, 32);     // hexadecimal after 0x
    EXPECT_EQ(s.left, -40);   // names match whatever their case
    EXPECT_EQ(s.width, 868);  // a word keeps the value before reading
    EXPECT_EQ(s.height, 852); // a key under another section is not read
    EXPECT_EQ(s.FirmwareVersion, 408);
    EXPECT_EQ(s.OptionInt, 1);
    EXPECT_EQ(s.english, 7);
}

// A nullopt means the text is refused. Decimal and hexadecimal must both fit a signed 32-bit
// value, so 2147483648 and 0x80000000 are refused rather than wrapped to a negative. "007" is read
// as decimal 7, not as octal. Since "5 " is refused, the trimming seen when a file is loaded has
// to happen before ParseSettingValue is called.
TEST(ToolSettings, ParsesValuesAsTheFileHoldsThem) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"55", 55},
        {"-2147483648", INT32_MIN},
        {"2147483647", INT32_MAX},
        {"2147483648", std::nullopt},
        {"007", 7},
        {"+5", 5},
        {"0x1f", 31},
        {"0X7FFFFFFF", INT32_MAX},
        {"0x80000000", std::nullopt},
        {"0x", std::nullopt},
        {"0x-5", std::nullopt},
        {"0xg", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"++5", std::nullopt},
        {"12.5", std::nullopt},
        {"5 ", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSettingValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(ToolSettings, ReadsEntriesEditedByHand) {
    // Tabs around the "=", spaces inside the brackets, and a trailing " \r" before the line end
    // are all trimmed.
    ToolSettings s = Loaded("[Top]\nTop\t=\t77\n[ Left ]\n  Left =\t-3 \r\n");
    EXPECT_EQ(s.top, 77);
    EXPECT_EQ(s.left, -3);
}

// The byte order mark must neither hide the first header nor be dropped by the save, and the CR LF
// line ends must stay.
TEST(ToolSettings, ReadsAndKeepsAUtf8ByteOrderMark) {
    TempDir dir;
    const auto file = dir / kToolSettingsFileName;
    WriteFile(file, "\xEF\xBB\xBF[Top]\r\nTop=77\r\n[Mine]\r\nx=1\r\n");
    ToolSettings s;
    LoadToolSettings(s, file);
    EXPECT_EQ(s.top, 77);
    SaveToolSettings(s, file);
    const std::string text = ReadFile(file);
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF[Top]\r\nTop=77\r\n[Mine]\r\nx=1\r\n")) << text;
    // Searching from index 1 skips nothing of the original, so the first "[Top]" found must sit
    // right after the three mark bytes. Its position shows the key was updated in place rather
    // than added under a new section.
    EXPECT_EQ(text.find("[Top]", 1), 3u) << "one section Top, not a second one";
}

#ifndef _WIN32
// Each case must load in a child process. RunInChild arms a 10-second alarm, so a blocked open or
// an endless read ends as "ended by signal" instead of hanging the suite.
TEST(ToolSettings, ReadingThatFailsKeepsTheValuesAndReportsNothing) {
    TempDir dir;
    // /proc/self/mem and /dev/zero are not regular files, and the FIFO has no writer, so opening
    // it for reading would block.
    std::filesystem::create_symlink("/proc/self/mem", dir / "mem.ini");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0666), 0);
    // Larger than any settings file, with a valid entry at its start.
    WriteFile(dir / "huge.ini", "[Top]\nTop=77\n");
    // One byte over 1 MiB: the valid [Top] entry at its start must still be ignored.
    std::filesystem::resize_file(dir / "huge.ini", 1024 * 1024 + 1);
    WriteFile(dir / "largest.ini", "[Top]\nTop=78\n");
    // Exactly 1 MiB is still read, which is why this case expects 78 rather than the default 55;
    // the limit is inclusive.
    std::filesystem::resize_file(dir / "largest.ini", 1024 * 1024);
    for (const auto& [name, top] : {std::pair{"mem.ini", 55},
                                    {"zero.ini", 55},
                                    {"fifo.ini", 55},
                                    {"huge.ini", 55},
                                    {"largest.ini", 78}}) {
        const std::string result = test::RunInChild([&] {
            ToolSettings s;
            LoadToolSettings(s, dir / name);
            return std::to_string(s.top) + " " + std::to_string(s.left);
        });
        // 55 and 945 are the defaults for top and left, so every refused file must leave both
        // untouched.
        EXPECT_EQ(result, std::to_string(top) + " 945") << name;
    }
}
#else
TEST(ToolSettings, ReadingThatFailsKeepsTheValuesAndReportsNothing) {
    GTEST_SKIP() << "needs /proc, /dev/zero, FIFOs and fork, which Windows lacks";
}
#endif

#ifndef _WIN32
// The save must follow the link and write its target, not replace the link with a plain file.
TEST(ToolSettings, SaveWritesThroughALinkAndRefusesAWriteProtectedFile) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    WriteFile(dir / "dotfiles" / kToolSettingsFileName, "[Top]\nTop=1\n");
    std::filesystem::create_symlink("dotfiles/VolantrixTool.ini", dir / kToolSettingsFileName);
    ToolSettings s;
    s.top = 66;
    SaveToolSettings(s, dir / kToolSettingsFileName);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / kToolSettingsFileName));
    EXPECT_TRUE(ReadFile(dir / "dotfiles" / kToolSettingsFileName).starts_with("[Top]\nTop=66\n"));

    ::chmod((dir / "dotfiles" / kToolSettingsFileName).c_str(), 0444);
    // The bytes are captured after the chmod so the final check compares against the protected
    // file's exact content.
    const std::string before = ReadFile(dir / "dotfiles" / kToolSettingsFileName);
    s.top = 67;
    try {
        SaveToolSettings(s, dir / kToolSettingsFileName);
        ADD_FAILURE() << "wrote a write-protected settings file";
    } catch (const Failure& f) {
        EXPECT_EQ(f.Message(), "In VolantrixTool.ini kann nicht geschrieben werden");
    }
    EXPECT_EQ(ReadFile(dir / "dotfiles" / kToolSettingsFileName), before);
}
#else
TEST(ToolSettings, SaveWritesThroughALinkAndRefusesAWriteProtectedFile) {
    GTEST_SKIP() << "needs symbolic links and POSIX permission bits";
}
#endif

#ifndef _WIN32
// With no reader, opening a FIFO for writing blocks. The expected text can only appear if the save
// refuses at once; otherwise the child's alarm ends it by signal. The "exception: " prefix is
// added by RunForked when the body throws.
TEST(ToolSettings, SaveRefusesAFifoWithoutWaitingForIt) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / kToolSettingsFileName).c_str(), 0666), 0);
    EXPECT_EQ(test::RunInChild([&] {
                  SaveToolSettings(ToolSettings{}, dir / kToolSettingsFileName);
                  return std::string("saved");
              }),
              "exception: In VolantrixTool.ini kann nicht geschrieben werden");
}
#else
TEST(ToolSettings, SaveRefusesAFifoWithoutWaitingForIt) {
    GTEST_SKIP() << "needs FIFOs and fork, which Windows lacks";
}
#endif

#ifndef _WIN32
// A settings file that exists but cannot be read is never replaced by one without its entries:
// the save fails with the message and the file keeps every byte.
TEST(ToolSettings, SaveNeverReplacesAFileItCannotRead) {
    const std::string entries = "[Mine]\nColour=blue\n[Top]\nTop=1\n";
    // Returns the entries followed by a ';' comment line of 'c's, padded to exactly `size` bytes.
    // With the 31 bytes of entries, padded(5000) has 32 + 4967 + 1 = 5000 bytes. `size` must
    // exceed 32, or the count of 'c's underflows.
    const auto padded = [&](std::size_t size) {
        std::string text = entries + ";";
        text += std::string(size - text.size() - 1, 'c') + "\n";
        return text;
    };
    // Two cases are readable but oversized. The other two lack read permission and are saved as
    // user 65534, because a privileged process ignores permission bits.
    const struct {
        const char* what;
        std::string content;
        mode_t mode;
        bool asUser; // saved by the unprivileged user 65534, who owns the file
    } cases[] = {
        {"larger than any settings file", padded(1024 * 1024 + 1), 0644, false},
        {"far larger", padded(3 * 1024 * 1024), 0644, false},
        {"without read permission", entries, 0200, true},
        {"without read permission, larger", padded(5000), 0220, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        // The folder was made mode 0777 just above, so the unprivileged child may write there. The
        // refusal must therefore come from the unreadable file, not from the folder.
        const auto file = dir / kToolSettingsFileName;
        WriteFile(file, c.content);
        // The unreadable files belong to the user who saves them, so being the owner still does
        // not let the save read them.
        ASSERT_EQ(::chown(file.c_str(), c.asUser ? 65534 : 0, c.asUser ? 65534 : 0), 0);
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
        // The child drops to user 65534 so the parent keeps its privileges for the next case. If
        // the drop fails, the child returns a distinct text that the expectation will show.
        const std::string result = test::RunInChild([&] {
            if (c.asUser && !test::BecomeUser(65534, 65534, {65534}))
                return std::string("cannot become the user");
            ToolSettings s;
            s.top = 99;
            SaveToolSettings(s, file);
            return std::string("saved");
        });
        EXPECT_EQ(result, "exception: In VolantrixTool.ini kann nicht geschrieben werden")
            << c.what;
        // The comparison uses == inside EXPECT_TRUE so that a mismatch does not print megabytes of
        // file content.
        EXPECT_TRUE(ReadFile(file) == c.content) << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // The save must not change the file's permission bits, even when it refuses.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << c.what;
        // Only the settings file remains, so a refused save leaves no extra file in the folder.
        EXPECT_EQ(dir.Listing(), kToolSettingsFileName) << c.what;
    }
    // A terabyte (sparse): refused by its size alone, never read nor held in memory.
    TempDir dir;
    const auto file = dir / kToolSettingsFileName;
    WriteFile(file, entries);
    // 1 << 40 is 1,099,511,627,776 bytes, which no load could hold in memory. The save is run in a
    // child, so a hang still ends through the alarm.
    const std::uintmax_t terabyte = std::uintmax_t{1} << 40;
    std::filesystem::resize_file(file, terabyte);
    EXPECT_EQ(test::RunInChild([&] {
                  SaveToolSettings(ToolSettings{}, file);
                  return std::string("saved");
              }),
              "exception: In VolantrixTool.ini kann nicht geschrieben werden");
    EXPECT_EQ(std::filesystem::file_size(file), terabyte);
    // Reads back only the first 31 bytes to check that the start of the huge file still holds the
    // entries.
    std::ifstream in(file, std::ios::binary);
    std::string start(entries.size(), '\0');
    in.read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, entries);
}

#else
TEST(ToolSettings, SaveNeverReplacesAFileItCannotRead) {
    GTEST_SKIP() << "needs POSIX permission bits, users and fork, which Windows lacks";
}
#endif

// The text is 20 bytes of entries and ';', padded with 'c's to 1,048,576 bytes. That is exactly
// the size still read, so this save succeeds and appends the missing sections.
TEST(ToolSettings, SaveKeepsTheEntriesOfAFileOfExactlyTheLargestSize) {
    TempDir dir;
    const auto file = dir / kToolSettingsFileName;
    std::string text = "[Mine]\nColour=blue\n;";
    text += std::string(1024 * 1024 - text.size() - 1, 'c') + "\n";
    ASSERT_EQ(text.size(), 1024u * 1024u);
    WriteFile(file, text);
    ToolSettings s;
    s.top = 99;
    SaveToolSettings(s, file);
    const std::string saved = ReadFile(file);
    EXPECT_TRUE(saved.starts_with(text)) << "the old bytes stay in front";
    // The search starts at the old text's final newline, so that newline may serve as the "\n" in
    // front of the appended [Top].
    EXPECT_NE(saved.find("\n[Top]\nTop=99\n", text.size() - 1), std::string::npos);
}

// The missing Left key goes right after x=1 in the first [Left]. The second [Left] and its z=3
// stay as they were.
TEST(ToolSettings, SaveAddsAKeyToTheFirstOfTwoSectionsOfItsName) {
    TempDir dir;
    const auto file = dir / kToolSettingsFileName;
    WriteFile(file, "[Left]\nx=1\n[Mine]\ny=2\n[Left]\nz=3\n");
    SaveToolSettings(ToolSettings{}, file);
    EXPECT_TRUE(ReadFile(file).starts_with("[Left]\nx=1\nLeft=945\n[Mine]\ny=2\n[Left]\nz=3\n"))
        << ReadFile(file);
}

// The save finds [top] and TOP=1 whatever their case, replacing TOP=1 rather than adding a second
// key. The comment and the unknown entries stay.
TEST(ToolSettings, SaveKeepsUnknownEntriesAndUpdatesKnownOnes) {
    TempDir dir;
    auto file = dir / kToolSettingsFileName;
    WriteFile(file, "; a comment\n[Mine]\nColour=blue\n[top]\nTOP=1\nExtra=yes\n");
    ToolSettings s;
    s.top = 80;
    s.english = 1;
    SaveToolSettings(s, file);
    std::string text = ReadFile(file);
    EXPECT_NE(text.find("; a comment"), std::string::npos);
    EXPECT_NE(text.find("Colour=blue"), std::string::npos);
    EXPECT_NE(text.find("Extra=yes"), std::string::npos);
    EXPECT_EQ(text.find("TOP=1"), std::string::npos);
    ToolSettings reread;
    // Starting reread from 0, not the default, shows that top really comes back from the file.
    reread.top = 0;
    LoadToolSettings(reread, file);
    EXPECT_EQ(reread, s);
}

// The save rewrites " Top = 3" as "Top=3". It adds Left to the closed [Left] section, not to the
// unclosed "[Mine" header. It ends the last line "Top=4" with the file's CR LF before appending
// the missing sections. The second [Top] keeps its own value.
TEST(ToolSettings, SaveChangesOnlyTheLinesOfItsKeys) {
    TempDir dir;
    auto file = dir / kToolSettingsFileName;
    // CR LF line ends, odd spacing, a duplicate section and an unclosed header all stay.
    WriteFile(file,
              "[Top]\r\n Top = 3\r\n\r\n[Mine\r\nLeft=9\r\n[Left]\r\nx = 1\r\n\r\n[Top]\r\nTop=4");
    ToolSettings s;
    LoadToolSettings(s, file);
    EXPECT_EQ(s.top, 3);    // the first entry counts
    EXPECT_EQ(s.left, 945); // "Left" under the unclosed "[Mine" is not the section Left
    SaveToolSettings(s, file);
    EXPECT_EQ(ReadFile(file),
              "[Top]\r\nTop=3\r\n\r\n[Mine\r\nLeft=9\r\n[Left]\r\nx = 1\r\nLeft=945\r\n\r\n"
              "[Top]\r\nTop=4\r\n\r\n[Width]\r\nWidth=868\r\n\r\n[Height]\r\nHeight=852\r\n\r\n"
              "[FW_Version]\r\nFW_Version=0\r\n\r\n[OptionInt]\r\nOptionInt=0\r\n\r\n"
              "[english]\r\nenglish=0\r\n");
    // A second save must find every key in place and produce the same bytes.
    std::string once = ReadFile(file);
    SaveToolSettings(s, file);
    EXPECT_EQ(ReadFile(file), once); // saving again changes nothing
}

// OptionInt and english are not defaults (both default to 0). Three load and save rounds must
// carry them through rather than reset them.
TEST(ToolSettings, ValuesNeverChangedSurviveSaves) {
    TempDir dir;
    auto file = dir / kToolSettingsFileName;
    WriteFile(file, "[OptionInt]\nOptionInt=1\n[english]\nenglish=7\n");
    for (int run = 0; run < 3; ++run) {
        ToolSettings s;
        LoadToolSettings(s, file);
        SaveToolSettings(s, file);
    }
    ToolSettings s;
    LoadToolSettings(s, file);
    EXPECT_EQ(s.OptionInt, 1);
    EXPECT_EQ(s.english, 7);
}

#ifndef _WIN32
TEST(ToolSettings, FailedSaveReportsAndKeepsTheFile) {
    TempDir dir;
    WriteFile(dir / "plain", "x");
    // The path goes through a regular file, "plain", so the file can never be created there.
    EXPECT_FAILURE(SaveToolSettings(ToolSettings{}, dir / "plain" / kToolSettingsFileName),
                   "In VolantrixTool.ini kann nicht geschrieben werden");

    auto file = dir / kToolSettingsFileName;
    WriteFile(file, "[Top]\nTop=1\n");
    // The child cannot write more than 20 bytes, and the default settings text is far longer. The
    // save must fail with the message and leave the original 12 bytes.
    std::string result = test::RunWithFileSizeLimit(20, [&] {
        try {
            SaveToolSettings(ToolSettings{}, file);
        } catch (const Failure& f) {
            return std::string(f.what());
        }
        return std::string("written");
    });
    EXPECT_EQ(result, "In VolantrixTool.ini kann nicht geschrieben werden");
    EXPECT_EQ(ReadFile(file), "[Top]\nTop=1\n");
    // The listing holds only the two files written here, so a failed save leaves no extra file
    // behind.
    EXPECT_EQ(dir.Listing(), "VolantrixTool.ini plain");
}
#else
TEST(ToolSettings, FailedSaveReportsAndKeepsTheFile) {
    GTEST_SKIP() << "needs a file-size limit (fork and setrlimit), which Windows lacks";
}
#endif

#ifndef _WIN32
// An absolute XDG_CONFIG_HOME takes precedence. Without it, or when it is relative, the path is
// HOME/.config.
TEST(ToolSettings, FileLivesInTheUsersConfigurationFolder) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because the pointers from getenv may be invalidated by the setenv
    // calls that follow.
    std::string savedXdg = oldXdg ? oldXdg : "";
    std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/vx-config", 1);
    EXPECT_EQ(ToolSettingsPath(), "/tmp/vx-config/VolantrixTool.ini");
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(ToolSettingsPath(), "/home/pilot/.config/VolantrixTool.ini");
    ::setenv("XDG_CONFIG_HOME", "relative/dir", 1); // not absolute: ignored
    EXPECT_EQ(ToolSettingsPath(), "/home/pilot/.config/VolantrixTool.ini");
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
}
#else
TEST(ToolSettings, FileLivesInTheUsersConfigurationFolder) {
    GTEST_SKIP() << "reads the POSIX folders XDG_CONFIG_HOME and HOME; Windows takes APPDATA";
}
#endif

} // namespace
} // namespace vx
