// The settings file on a card whose reads fail: loading keeps the values in force, and a save
// never replaces the file it could not read.

#include "settings/ToolSettings.h"

#include "fileio/Failure.h"
#include "support/FaultCard.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace vx {
namespace {

using test::FaultCard;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(ToolSettings, AReadErrorKeepsTheValuesAndTheFile) {
    const std::string entries = "[Mine]\nColour=blue\n[Top]\nTop=1\n[Left]\nLeft=2\n";
    // Every read fails, or the first returns the start and the next fails.
    for (const long failFrom : {0L, 1L, 20L, static_cast<long>(entries.size()) - 1}) {
        TempDir dir;
        std::filesystem::create_directory(dir / "card");
        FaultCard card(dir / "card");
        if (!card.MountError().empty())
            GTEST_SKIP() << card.MountError();
        const auto file = dir / "card" / kToolSettingsFileName;
        WriteFile(file, entries);
        card.FailReadsFrom(failFrom, EIO);

        ToolSettings loaded;
        LoadToolSettings(loaded, file);
        EXPECT_EQ(loaded, ToolSettings{}) << "reads fail from " << failFrom;

        ToolSettings s;
        s.top = 99;
        try {
            SaveToolSettings(s, file);
            ADD_FAILURE() << "saved over a file it could not read, from " << failFrom;
        } catch (const Failure& f) {
            EXPECT_EQ(f.Message(), "In VolantrixTool.ini kann nicht geschrieben werden");
        }
        card.FailReadsFrom(0, 0);
        EXPECT_EQ(ReadFile(file), entries) << "reads fail from " << failFrom;
        EXPECT_EQ(test::Listing(dir / "card"), kToolSettingsFileName);
    }
}

} // namespace
} // namespace vx
