// The viewer's settings file, read and written by the rules of the tool's settings file: every
// value kept across a restart (also file names that are no UTF-8), hostile files (a FIFO, a
// device node, a link to one, a huge file) neither read nor replaced and never waited for, links
// written through, a failed write leaving the file as it was, and the recent files read only up
// to their cap.

#include "support/TempDir.h"

#include "viewer/ViewerSettings.h"
#include "widgets/ChosenPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

using vx::test::ReadFile;
using vx::test::RunInChild;
using vx::test::RunWithFileSizeLimit;
using vx::test::TempDir;
using vx::test::WriteFile;
using vx::view::MapChoice;
using vx::view::ViewerSettings;

namespace fs = std::filesystem;

namespace {

QString Text(const fs::path& path) {
    return vx::ui::PathText(path);
}

// A file name of bytes that are no UTF-8, with a '%', an '&' and a line break in it.
const std::string kOddName = "Fl\xFCge %41 & \n1.CSV";

} // namespace

TEST(ViewerSettings, KeepsEveryValueAcrossARestart) {
    TempDir dir;
    const fs::path ini = dir / "VolantrixTool-Flugansicht.ini";
    // The length 10 is passed because the bytes hold a zero byte, and a QByteArray built from a
    // bare C string would stop there; the geometry must come back byte for byte, zero and ini
    // punctuation included.
    const QByteArray geometry("\x01\x00\n\r=[x]\xFF", 10);
    // Text routes the raw bytes of kOddName through PathText, so a lossy conversion would show up
    // below when ToPath fails to give dir / kOddName back.
    const QString odd = Text(dir / kOddName);
    {
        ViewerSettings settings(Text(ini));
        // A file that does not exist yet gives the defaults: no map and the attribution text shown
        // here.
        EXPECT_EQ(settings.map(), MapChoice::Off);
        EXPECT_EQ(settings.tileAttribution(), QStringLiteral("© OpenStreetMap-Mitwirkende"));
        settings.setGeometry(geometry);
        settings.setMap(MapChoice::OpenStreetMap);
        // Braces, a port, a query and an escaped space are all stored as given; the check at the
        // end proves no "%20" was decoded into a space.
        settings.setTileUrl(
            QStringLiteral("http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png?key=a%20b"));
        settings.setTileAttribution(QStringLiteral("Karte: Beispiel & Co."));
        settings.addRecentFile(QStringLiteral("/logs/VXL00001.CSV"));
        // The two adds are in this order so the reload can show that the last one added comes
        // first in recentFiles.
        settings.addRecentFile(odd);
        // ASSERT rather than EXPECT, because everything after this reads the file that sync has to
        // have written.
        ASSERT_TRUE(settings.sync());
    }
    // Built only after the first object's block has closed, so it sees only what reached the file.
    const ViewerSettings again(Text(ini));
    EXPECT_EQ(again.geometry(), geometry);
    EXPECT_EQ(again.map(), MapChoice::OpenStreetMap);
    EXPECT_EQ(again.tileUrl(),
              QStringLiteral("http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png?key=a%20b"));
    EXPECT_EQ(again.tileAttribution(), QStringLiteral("Karte: Beispiel & Co."));
    ASSERT_EQ(again.recentFiles().size(), 2);
    // Compared as a path, not as a QString, so a change to the name's non-UTF-8 bytes fails here
    // even if the two texts happen to display the same.
    EXPECT_EQ(vx::ui::ToPath(again.recentFiles()[0]), dir / kOddName);
    EXPECT_EQ(again.recentFiles()[1], QStringLiteral("/logs/VXL00001.CSV"));
}

// Both objects read the file before either writes, so the second one's picture of the file is
// stale when it syncs; the test passes only if its sync keeps the map choice the first one wrote
// instead of putting back its own old value.
TEST(ViewerSettings, KeepsWhatAnotherWindowWroteMeanwhile) {
    TempDir dir;
    const QString ini = Text(dir / "VolantrixTool-Flugansicht.ini");
    // A hand-written comment line and a group of foreign keys with CRLF line ends, which the two
    // saves must leave alone.
    WriteFile(dir / "VolantrixTool-Flugansicht.ini", "; von Hand\r\n[Eigenes]\r\nWert=1\r\n");
    ViewerSettings first(ini);
    ViewerSettings second(ini);
    first.setMap(MapChoice::OpenStreetMap);
    ASSERT_TRUE(first.sync());
    second.setTileUrl(QStringLiteral("https://example.org/{z}/{x}/{y}.png"));
    ASSERT_TRUE(second.sync());
    const ViewerSettings after(ini);
    EXPECT_EQ(after.map(), MapChoice::OpenStreetMap);
    EXPECT_EQ(after.tileUrl(), QStringLiteral("https://example.org/{z}/{x}/{y}.png"));
    // Only the start is checked: the hand-written lines have to stay first and byte for byte, CRLF
    // included, while the settings written after them are free in layout.
    EXPECT_TRUE(ReadFile(dir / "VolantrixTool-Flugansicht.ini")
                    .starts_with("; von Hand\r\n[Eigenes]\r\nWert=1\r\n"));
}

// What a hostile settings file is, and how to see that it is still that after a save.
struct Hostile {
    // Printed by SCOPED_TRACE, and searched for "device" to skip the cases that only the superuser
    // can set up.
    const char* name;
    // Builds the hostile object at ini; dir is there for cases that need a second object, such as
    // the target of a link.
    std::function<void(const fs::path& ini, const fs::path& dir)> make;
    // Run after the save attempt; returns true only if ini is still the same kind of object it was
    // made as.
    std::function<bool(const fs::path& ini)> unchanged;
};

TEST(ViewerSettings, ReadsOnlyARegularFileOfSaneSizeAndNeverReplacesAnotherOne) {
    // An effective user id of zero is the superuser, who alone may call mknod for a character
    // device.
    const bool root = ::geteuid() == 0;
    const auto isCharDevice = [](const fs::path& p) { return fs::is_character_file(p); };
    const Hostile cases[] = {
        {"FIFO", [](const fs::path& ini, const fs::path&) { ::mkfifo(ini.c_str(), 0666); },
         [](const fs::path& ini) { return fs::is_fifo(ini); }},
        {"device node",
         [](const fs::path& ini, const fs::path&) {
             ::mknod(ini.c_str(), S_IFCHR | 0666, makedev(1, 5)); // like /dev/zero
         },
         isCharDevice},
        {"link to a device node",
         [](const fs::path& ini, const fs::path& dir) {
             ::mknod((dir / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5));
             // is_character_file follows the link, so the matching check below needs both
             // is_symlink and is_character_file to prove the link was neither replaced nor written
             // through.
             fs::create_symlink(dir / "zero", ini);
         },
         [](const fs::path& ini) { return fs::is_symlink(ini) && fs::is_character_file(ini); }},
        {"1 GB file",
         [](const fs::path& ini, const fs::path&) {
             // The content would select OpenStreetMap if it were read, so a "defaults" outcome
             // proves the oversized file was refused rather than read.
             WriteFile(ini, "[Karte]\nQuelle=OpenStreetMap\n");
             // 1LL << 30 is 1073741824 bytes; resize_file pads the file out to that size after the
             // two short lines.
             fs::resize_file(ini, 1LL << 30);
         },
         [](const fs::path& ini) { return fs::file_size(ini) == (1ULL << 30); }},
    };
    for (const Hostile& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        // Skipped cases are those whose name contains "device": the device node and the link to
        // one.
        if (!root && std::string(hostile.name).find("device") != std::string::npos)
            continue; // making a device node needs the superuser, as CI is
        TempDir dir;
        const fs::path ini = dir / "VolantrixTool-Flugansicht.ini";
        // dir.path() is the folder itself, used by the link case to place its device node beside
        // ini.
        hostile.make(ini, dir.path());
        // In a child, so that a hang on the FIFO ends the test instead of blocking it.
        const std::string outcome = RunInChild([&] {
            ViewerSettings settings(Text(ini));
            // Off is the default, so any other choice means something from the hostile file was
            // read.
            std::string seen = settings.map() == MapChoice::Off ? "defaults" : "read";
            settings.setMap(MapChoice::OpenStreetMap);
            seen += settings.sync() ? ", written" : ", not written";
            return seen;
        });
        // One string covers both halves: nothing read, and sync reporting a failure instead of
        // replacing or blocking on the object.
        EXPECT_EQ(outcome, "defaults, not written");
        EXPECT_TRUE(hostile.unchanged(ini));
    }
}

// The link is relative, so it resolves against the folder holding ini, which makes its target
// dir/dotfiles/viewer.ini.
TEST(ViewerSettings, WritesThroughALinkAndKeepsTheFileWhenAWriteFails) {
    TempDir dir;
    fs::create_directory(dir / "dotfiles");
    const fs::path target = dir / "dotfiles" / "viewer.ini";
    const fs::path ini = dir / "VolantrixTool-Flugansicht.ini";
    WriteFile(target, "[Karte]\nQuelle=aus\n");
    fs::create_symlink("dotfiles/viewer.ini", ini);
    {
        ViewerSettings settings(Text(ini));
        settings.setMap(MapChoice::OpenStreetMap);
        ASSERT_TRUE(settings.sync());
    }
    // After the save ini must still be a link, not a regular file put in its place; the content
    // must have gone to the target.
    EXPECT_TRUE(fs::is_symlink(ini));
    // Exact content: the only key's value turns from "aus" to "OpenStreetMap" and nothing else is
    // added.
    EXPECT_EQ(ReadFile(target), "[Karte]\nQuelle=OpenStreetMap\n");

    // Recent files long enough that the file outgrows a limit of 100 bytes.
    const std::string before = ReadFile(target);
    const std::string outcome = RunWithFileSizeLimit(100, [&] {
        ViewerSettings settings(Text(ini));
        // Each path is 35 characters, so eight of them come to 280 bytes, well past the 100-byte
        // limit the save runs under.
        for (int i = 0; i < 8; ++i)
            settings.addRecentFile(QStringLiteral("/a/long/folder/of/logs/VXL0000%1.CSV").arg(i));
        return std::string(settings.sync() ? "written" : "not written");
    });
    EXPECT_EQ(outcome, "not written");
    // The failed save leaves the target's content as it was.
    EXPECT_EQ(ReadFile(target), before);
    // The folder holds only viewer.ini, so the failed save leaves no other file beside the target.
    EXPECT_EQ(vx::test::Listing(dir / "dotfiles"), "viewer.ini");
}

TEST(ViewerSettings, ReadsAtMostEightRecentFilesHoweverManyAreStored) {
    TempDir dir;
    const fs::path ini = dir / "VolantrixTool-Flugansicht.ini";
    // 20000 entries, Datei1 to Datei20000, each naming /logs/<n>.CSV.
    std::string text = "[Zuletzt]\n";
    for (int i = 1; i <= 20000; ++i)
        text += "Datei" + std::to_string(i) + "=/logs/" + std::to_string(i) + ".CSV\n";
    WriteFile(ini, text);
    ViewerSettings settings(Text(ini));
    const QStringList files = settings.recentFiles();
    // Only the first eight are kept, in file order: Datei1 gives the first entry and Datei8 the
    // last.
    ASSERT_EQ(files.size(), 8);
    EXPECT_EQ(files.first(), QStringLiteral("/logs/1.CSV"));
    EXPECT_EQ(files.last(), QStringLiteral("/logs/8.CSV"));
}

TEST(ViewerSettings, UsesOnlyHttpAndHttpsTileServers) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", true},
        {"http://127.0.0.1:8080/{z}/{x}/{y}.png", true},
        {"HTTP://Example.org/{z}/{x}/{y}.png", true},
        {"file:///tmp/fifo", false},
        {"file:///home/pilot/tiles/{z}/{x}/{y}.png", false},
        {"ftp://example.org/{z}/{x}/{y}.png", false},
        {"data:image/png;base64,AAAA", false},
        {"example.org/{z}/{x}/{y}.png", false},
        {"http:///{z}/{x}/{y}.png", false},
    };
    // Cases cover a scheme in capitals, which is allowed, and URLs with no scheme or with an empty
    // host, which are refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // The free check and the settings loaded from a file have to agree on each case.
        EXPECT_EQ(vx::view::IsTileUrlAllowed(QString::fromLatin1(c.url)), c.allowed);
        TempDir dir;
        const fs::path ini = dir / "VolantrixTool-Flugansicht.ini";
        // The URL is written under the Karte group's URL key, so it is read as if it were stored
        // there.
        WriteFile(ini, std::string("[Karte]\nURL=") + c.url + "\n");
        const ViewerSettings settings(Text(ini));
        // A refused URL falls back to kDefaultTileUrl rather than leaving an empty URL.
        EXPECT_EQ(settings.tileUrl(), c.allowed ? QString::fromLatin1(c.url)
                                                : QString::fromLatin1(vx::view::kDefaultTileUrl));
        // rejectedTileUrl keeps the refused text as given and is empty when the URL was accepted.
        EXPECT_EQ(settings.rejectedTileUrl(), c.allowed ? QString() : QString::fromLatin1(c.url));
    }
}
