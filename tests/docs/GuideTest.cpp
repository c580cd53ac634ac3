// The guide in docs/anleitung as the help window and the package need it: links between its
// pages and its pictures present inside its folder (a screenshot named in the guide that
// scripts/screenshots has not made fails here), every page reachable from the first.

#include "GuideCheck.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path kGuide = fs::path(VX_SOURCE_ROOT) / "docs" / "anleitung";

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(Guide, LinksAndPicturesAreInsideItsFolder) {
    const std::vector<std::string> problems = vx::test::GuideProblems(kGuide);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // The pages a pilot needs, and pictures on them.
    for (const char* page :
         {"index.md", "01-erste-schritte.md", "02-setup.md", "03-speicherkarte.md",
          "04-konvertieren.md", "05-flugansicht.md", "08-meldungen.md"})
        EXPECT_TRUE(fs::is_regular_file(kGuide / page)) << page;
    EXPECT_GE(std::distance(fs::directory_iterator(kGuide / "bilder"), fs::directory_iterator()),
              3);
}

TEST(Guide, CheckFindsEveryKindOfBrokenLink) {
    vx::test::TempDir dir;
    const fs::path folder = dir.path();
    Write(folder / "index.md", "# Inhalt\n[gut](01-gut.md) [fehlt](02-fehlt.md) "
                               "[web](https://example.org/x.md) [oben](../README.md)\n");
    Write(folder / "01-gut.md", "# Gut\n![Bild](bilder/da.png) ![weg](bilder/weg.png)\n"
                                "[Anfang](index.md#oben)\n");
    Write(folder / "03-allein.md", "# Allein\n");
    Write(folder / "bilder/da.png", "png");
    Write(folder / "bilder/übrig.png", "png");
    std::vector<std::string> problems = vx::test::GuideProblems(folder);
    std::sort(problems.begin(), problems.end());
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "01-gut.md: picture bilder/weg.png is missing",
                            "03-allein.md is not linked from index.md",
                            "bilder/übrig.png is shown by no page",
                            "index.md: link to ../README.md leaves the guide's folder",
                            "index.md: link to 02-fehlt.md is missing",
                        }));
}

} // namespace
