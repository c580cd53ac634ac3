// The batch converter on failing media: the failed log is reported with its German message, an
// older output stays byte for byte, no partial file is left, and the next log of the same run
// converts.

#include "../logconv/FlakyLog.h"
#include "ProgramRun.h"
#include "support/Logs.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>

namespace vx {
namespace {

using test::Convert;
using test::ProgramRun;

using test::kGoodLine;

using test::GoodLines;

TEST(ConvertFault, GoesOnAfterAFullCard) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "card");
    if (::mount("vxcard", (dir / "card").c_str(), "tmpfs", 0, "size=1600k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    const std::string log = GoodLines(20000); // 1.24 MB; its GPX output does not fit beside it
    test::WriteFile(dir / "card" / "VXL00001.CSV", log);
    test::WriteFile(dir / "card" / "VXL00001.GPX", "older\r\n");
    test::WriteFile(dir / "card" / "VXL00002.CSV", kGoodLine);
    const ProgramRun run = Convert(dir, "--to gpx card/VXL00001.CSV card/VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "card/VXL00001.CSV: E/A-Fehler " + std::to_string(ENOSPC) + "\n");
    EXPECT_EQ(run.out, "card/VXL00002.GPX\n");
    EXPECT_EQ(test::ReadFile(dir / "card" / "VXL00001.GPX"), "older\r\n");
    EXPECT_EQ(test::ReadFile(dir / "card" / "VXL00001.CSV"), log);
    EXPECT_TRUE(test::ReadFile(dir / "card" / "VXL00002.GPX").ends_with("</gpx>\r\n"));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "card"))
        entries += entry.is_regular_file();
    EXPECT_EQ(entries, 4u) << "a temporary file was left";
    ::umount2((dir / "card").c_str(), MNT_DETACH);
}

TEST(ConvertFault, GoesOnAfterALogThatFailsMidRead) {
    test::TempDir dir;
    test::WriteFile(dir / "VXL00001.CSV", "");
    test::WriteFile(dir / "VXL00001.kml", "older\r\n");
    test::WriteFile(dir / "VXL00002.CSV", kGoodLine);
    test::FlakyLog flaky(dir / "VXL00001.CSV", GoodLines(20000), 300000, EIO);
    if (!flaky.MountError().empty())
        GTEST_SKIP() << flaky.MountError();
    const ProgramRun run = Convert(dir, "--to kml3d-baro VXL00001.CSV VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "VXL00001.CSV: E/A-Fehler " + std::to_string(EIO) + "\n");
    EXPECT_EQ(run.out, "VXL00002.kml\n");
    EXPECT_EQ(flaky.FailedReads(), 1);
    EXPECT_EQ(test::ReadFile(dir / "VXL00001.kml"), "older\r\n");
    EXPECT_EQ(dir.Listing(), "VXL00001.CSV VXL00001.kml VXL00002.CSV VXL00002.kml");
}

// The summary streams: the rows of the sections read before the card failed are out, whole,
// before the failure's message, and the next log follows.
TEST(ConvertFault, SummaryKeepsTheWholeRowsReadBeforeACardFails) {
    test::TempDir dir;
    std::string log;
    for (int i = 0; i < 20000; ++i) // LogTime going back on every line: a section each
        log += "0;7;" + std::to_string(20000 - i) + ";0;5;0;0;0;0;0;0;0;1;2;0;0;0\r\n";
    test::WriteFile(dir / "VXL00001.CSV", "");
    test::WriteFile(dir / "VXL00002.CSV", kGoodLine);
    test::FlakyLog flaky(dir / "VXL00001.CSV", log, 400000, EIO);
    if (!flaky.MountError().empty())
        GTEST_SKIP() << flaky.MountError();
    const ProgramRun run = Convert(dir, "--summary VXL00001.CSV VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "VXL00001.CSV: E/A-Fehler " + std::to_string(EIO) + "\n");
    std::size_t rows = 0;
    std::size_t begin = run.out.find('\n') + 1; // after the header
    for (; run.out.compare(begin, 13, "VXL00001.CSV\t") == 0; ++rows) {
        const std::size_t end = run.out.find('\n', begin);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(run.out.substr(begin, end - begin), "VXL00001.CSV\t" + std::to_string(rows + 1) +
                                                          "\t" + std::to_string(20000 - rows) +
                                                          "\t0\t1\t0\t0.5\t1\t2\t-\t-\t-\t0\t0");
        begin = end + 1;
    }
    EXPECT_GT(rows, 1000u); // written as the sections ended
    EXPECT_LT(rows, 20000u);
    EXPECT_TRUE(run.out.substr(begin).starts_with("VXL00002.CSV\t1\t")) << run.out.substr(begin);
    EXPECT_EQ(flaky.FailedReads(), 1);
}

TEST(ConvertFault, GoesOnAfterALogPathThroughARegularFile) {
    test::TempDir dir;
    test::WriteFile(dir / "card", "not a folder");
    test::WriteFile(dir / "VXL00002.CSV", kGoodLine);
    const ProgramRun run = Convert(dir, "--to skyplotter card/VXL00001.CSV VXL00002.CSV");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "card/VXL00001.CSV: E/A-Fehler " + std::to_string(ENOTDIR) + "\n");
    EXPECT_EQ(run.out, "SKP00002.CSV\n");
    EXPECT_EQ(dir.Listing(), "SKP00002.CSV VXL00002.CSV card");
}

} // namespace
} // namespace vx
