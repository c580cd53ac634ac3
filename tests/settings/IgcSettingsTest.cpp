/*
 * Tests saving and loading the IGC header texts in the tool's settings file beside the tool's own
 * settings. SaveIgcSettings rewrites keys in the IGC section, matched whatever their case and
 * surrounding blanks, and appends missing keys at the section's end. It keeps other sections,
 * comments and unknown keys, and writes a fresh file with LF line ends where none exists.
 * LoadIgcSettings changes only the texts whose keys it finds. A save that cannot write leaves the
 * old file as it was.
 */
#include "settings/IgcSettings.h"

#include "settings/ToolSettings.h"
#include "support/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace vx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The five texts go in order to the keys Pilot, Typ, Kennzeichen, Wettbewerbskennung and Klasse,
// as the saved file shows. The last holds '=' to check that only the first '=' splits key from
// value.
IgcHeaderTexts Someone() {
    return {"J\xC3\xBCrgen Gro\xC3\x9F", "ASW 28 (4 m)", "D-1234", "XY", "Standard=18m"};
}

TEST(IgcSettings, ASectionOfItsOwnBesideTheSevenAndEveryOtherEntry) {
    TempDir dir;
    const auto file = dir / kToolSettingsFileName;
    const std::string before = "; von Hand\r\n[Top]\r\nTop=7\r\n\r\n[Mine]\r\nPilot=Fremd\r\n"
                               "[igc]\r\n  KLASSE = Offen \r\nFarbe=blau\r\n";
    WriteFile(file, before);
    SaveIgcSettings(Someone(), file);
    EXPECT_EQ(ReadFile(file),
              "; von Hand\r\n[Top]\r\nTop=7\r\n\r\n[Mine]\r\nPilot=Fremd\r\n"
              "[igc]\r\nKlasse=Standard=18m\r\nFarbe=blau\r\nPilot=J\xC3\xBCrgen Gro\xC3\x9F\r\n"
              "Typ=ASW 28 (4 m)\r\nKennzeichen=D-1234\r\nWettbewerbskennung=XY\r\n");
    IgcHeaderTexts read;
    LoadIgcSettings(read, file);
    EXPECT_EQ(read, Someone());

    // The tool's own settings leave the section as it is, and it leaves theirs.
    ToolSettings tool;
    LoadToolSettings(tool, file);
    EXPECT_EQ(tool.top, 7);
    tool.english = 1;
    SaveToolSettings(tool, file);
    IgcHeaderTexts again;
    LoadIgcSettings(again, file);
    EXPECT_EQ(again, Someone());
    // Saving texts equal to the stored ones must change no byte.
    const std::string once = ReadFile(file);
    SaveIgcSettings(again, file);
    EXPECT_EQ(ReadFile(file), once);
}

TEST(IgcSettings, AFreshFileAndTextsOfOneLine) {
    TempDir dir;
    // The folder 'sub' does not exist yet, so saving has to create it along with the file.
    const auto file = dir / "sub" / kToolSettingsFileName;
    IgcHeaderTexts texts;
    // CR and LF each become a blank, so the value stays on one line.
    texts.pilot = "Eva\r\nLuft";
    SaveIgcSettings(texts, file);
    EXPECT_EQ(ReadFile(file), "[IGC]\nPilot=Eva  Luft\nTyp=\nKennzeichen=\nWettbewerbskennung=\n"
                              "Klasse=\n");
    IgcHeaderTexts read = Someone();
    LoadIgcSettings(read, file);
    EXPECT_EQ(read.pilot, "Eva  Luft");
    EXPECT_EQ(read.gliderType, "");
}

TEST(IgcSettings, MissingFileOrKeysKeepTheTextsInForce) {
    TempDir dir;
    IgcHeaderTexts texts = Someone();
    LoadIgcSettings(texts, dir / kToolSettingsFileName);
    EXPECT_EQ(texts, Someone());
    // Only the IGC section is read: Pilot under [Other] is ignored, and keys not present leave
    // their texts as they were.
    WriteFile(dir / kToolSettingsFileName, "[IGC]\nTyp=Ka 6\n[Other]\nPilot=Nein\n");
    LoadIgcSettings(texts, dir / kToolSettingsFileName);
    IgcHeaderTexts expected = Someone();
    expected.gliderType = "Ka 6";
    EXPECT_EQ(texts, expected);
}

#ifndef _WIN32
TEST(IgcSettings, SaveRefusesWhatIsNoRegularFileAndKeepsAFileItCannotReplace) {
    TempDir dir;
    // A FIFO in the file's place is not a regular file. The save runs in a child process, whose
    // thrown message comes back prefixed with 'exception: '.
    ASSERT_EQ(::mkfifo((dir / kToolSettingsFileName).c_str(), 0666), 0);
    EXPECT_EQ(test::RunInChild([&] {
                  SaveIgcSettings(Someone(), dir / kToolSettingsFileName);
                  return std::string("saved");
              }),
              "exception: In VolantrixTool.ini kann nicht geschrieben werden");

    TempDir other;
    const auto file = other / kToolSettingsFileName;
    WriteFile(file, "[Top]\nTop=1\n");
    // A 20-byte file-size limit makes writing the new contents fail. The old file must stay byte
    // for byte, with nothing else left in the folder.
    EXPECT_EQ(test::RunWithFileSizeLimit(20,
                                         [&] {
                                             try {
                                                 SaveIgcSettings(Someone(), file);
                                             } catch (const std::exception& f) {
                                                 return std::string(f.what());
                                             }
                                             return std::string("written");
                                         }),
              "In VolantrixTool.ini kann nicht geschrieben werden");
    EXPECT_EQ(ReadFile(file), "[Top]\nTop=1\n");
    EXPECT_EQ(other.Listing(), "VolantrixTool.ini");
}
#else
TEST(IgcSettings, SaveRefusesWhatIsNoRegularFileAndKeepsAFileItCannotReplace) {
    GTEST_SKIP() << "needs FIFOs, fork and a file-size limit, which Windows lacks";
}
#endif

} // namespace
} // namespace vx
