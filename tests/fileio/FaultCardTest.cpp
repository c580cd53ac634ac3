// Replacing a file on a card whose fsync or close fails: the command fails, the old file keeps
// its bytes, and no temporary file is left. On success the data reached the card before the
// new file took the target's name.

#include "support/FaultCard.h"
#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vx {
namespace {

using test::FaultCard;
using test::Listing;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::string Attempt(const std::filesystem::path& target, std::string_view bytes) {
    try {
        WriteFileAtomically(target, bytes);
        return "written";
    } catch (const Failure& f) {
        return f.Message();
    }
}

struct Card {
    TempDir dir;
    std::filesystem::path folder = dir / "card";
    std::unique_ptr<FaultCard> card;
    Card() {
        std::filesystem::create_directory(folder);
        card = std::make_unique<FaultCard>(folder);
    }
    std::filesystem::path operator/(const char* name) const { return folder / name; }
};

TEST(FaultCard, AFailingFlushOrCloseKeepsTheOldFile) {
    const struct {
        const char* what;
        void (FaultCard::*fail)(int);
        int error;
    } cases[] = {
        {"fsync", &FaultCard::FailFsync, EIO},
        {"fsync", &FaultCard::FailFsync, ENOSPC},
        {"close", &FaultCard::FailClose, EIO},
        {"close", &FaultCard::FailClose, EDQUOT},
    };
    for (const auto& c : cases) {
        Card card;
        if (!card.card->MountError().empty())
            GTEST_SKIP() << card.card->MountError();
        WriteFile(card / "VXL00001.GPX", "old track");
        ((*card.card).*c.fail)(c.error);
        EXPECT_EQ(Attempt(card / "VXL00001.GPX", std::string(100000, 'n')),
                  "E/A-Fehler " + std::to_string(c.error))
            << c.what << " " << c.error;
        ((*card.card).*c.fail)(0);
        EXPECT_TRUE(ReadFile(card / "VXL00001.GPX") == "old track") << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(card.folder),
                                std::filesystem::directory_iterator()),
                  1)
            << "a temporary file was left after a failing " << c.what;
    }
}

TEST(FaultCard, DataReachesTheCardBeforeTheNewFileTakesTheName) {
    Card card;
    if (!card.card->MountError().empty())
        GTEST_SKIP() << card.card->MountError();
    WriteFile(card / "VOLANTRI.HEX", "old");
    card.card->ForgetOperations();
    EXPECT_EQ(Attempt(card / "VOLANTRI.HEX", "new setup bytes"), "written");
    const std::vector<std::string> ops = card.card->Operations();
    EXPECT_EQ(ReadFile(card / "VOLANTRI.HEX"), "new setup bytes");
    ASSERT_GE(ops.size(), 5u);
    const std::string temp = ops[0].substr(std::string("create ").size());
    EXPECT_LT(temp.size(), 30u) << temp;
    EXPECT_EQ(ops, (std::vector<std::string>{"create " + temp, "write " + temp, "fsync " + temp,
                                             "close " + temp, "rename " + temp + " VOLANTRI.HEX"}));
}

TEST(FaultCard, ASignalRemovesTheNamedTemporaryFile) {
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        Card card;
        if (!card.card->MountError().empty())
            GTEST_SKIP() << card.card->MountError();
        WriteFile(card / "SKP00001.CSV", "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicFile file(card / "SKP00001.CSV");
            file.Write(std::string(200000, 'x'));
            (void)!::write(ready[1], "r", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(card.folder),
                                std::filesystem::directory_iterator()),
                  2)
            << "the temporary file is on the card while it is written";
        ::kill(child, signalNumber);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber);
        EXPECT_EQ(ReadFile(card / "SKP00001.CSV"), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(card.folder),
                                std::filesystem::directory_iterator()),
                  1)
            << "a temporary file was left after signal " << signalNumber;
    }
}

// ---- A test that hangs or fails on its card ----

// Whether something is mounted on `folder`.
bool MountedAt(const std::filesystem::path& folder) {
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string source, point;
        if (fields >> source >> point && point == folder.string())
            return true;
    }
    return false;
}

// The state letter of a process ("D" blocked, "Z" ended but not reaped...); empty when gone.
std::string StateOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos ? std::string() : stat.substr(close + 2, 1);
}

// The wait status of a child of this process once it has ended; nothing when it is still
// there after `seconds` (a safety net only: it ends long before).
std::optional<int> EndOf(pid_t child, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

// A test process of the card set that hangs: its card stops answering while its child reads a
// file of it, and a second child sleeps. Reports the two children's ids through `report` and
// then waits for the reader, forever.
[[noreturn]] void HangingTest(const std::filesystem::path& folder, std::chrono::seconds timeout,
                              int report) {
    FaultCard card(folder, timeout);
    if (!card.MountError().empty())
        ::_exit(77);
    WriteFile(folder / "VXL00001.CSV", "00;1;2\r\n");
    card.HangReads();
    const pid_t reader = ::fork();
    if (reader == 0) {
        std::ifstream in(folder / "VXL00001.CSV");
        in.get();
        ::_exit(0);
    }
    const pid_t sleeper = ::fork();
    if (sleeper == 0) {
        for (;;)
            ::pause();
    }
    card.WaitForHangingRead();
    const pid_t children[2] = {reader, sleeper};
    (void)!::write(report, children, sizeof children);
    ::waitpid(reader, nullptr, 0);
    ::_exit(0);
}

// Starts HangingTest in a child; returns its id and those of its two children.
std::optional<std::array<pid_t, 3>> StartHangingTest(const std::filesystem::path& folder,
                                                     std::chrono::seconds timeout) {
    int report[2];
    if (::pipe(report) != 0)
        return std::nullopt;
    const pid_t test = ::fork();
    if (test == 0) {
        ::close(report[0]);
        HangingTest(folder, timeout, report[1]);
    }
    ::close(report[1]);
    pid_t children[2] = {0, 0};
    const bool reported = ::read(report[0], children, sizeof children) == sizeof children;
    ::close(report[0]);
    if (!reported) {
        ::waitpid(test, nullptr, 0); // no FUSE: it ended at once
        return std::nullopt;
    }
    return std::array<pid_t, 3>{test, children[0], children[1]};
}

// Whatever a failing check below left: the test process killed, its card cleared away.
struct ClearAway {
    pid_t test = 0;
    ~ClearAway() {
        if (test > 0 && ::kill(test, SIGKILL) == 0)
            ::waitpid(test, nullptr, 0);
        FaultCard::RemoveStaleCards();
    }
};

TEST(FaultCard, AHangingTestIsEndedAtItsTimeoutWithoutMountOrBlockedProcess) {
    TempDir dir;
    const auto folder = dir / "card";
    std::filesystem::create_directory(folder);
    const auto started = StartHangingTest(folder, std::chrono::seconds(1));
    if (!started)
        GTEST_SKIP() << "no FUSE";
    const auto [test, reader, sleeper] = *started;
    ClearAway clear{test};
    EXPECT_NE(StateOf(reader), "") << "the reader waits for the card";
    const std::optional<int> status = EndOf(test, 60);
    ASSERT_TRUE(status.has_value()) << "the hanging test was not ended";
    clear.test = 0;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 124) << "status " << *status;
    EXPECT_FALSE(MountedAt(folder));
    EXPECT_EQ(StateOf(reader), "") << "the reader is left";
    EXPECT_EQ(StateOf(sleeper), "") << "the sleeping child is left";
    EXPECT_EQ(Listing(folder), "") << "the card's folder is empty again";
}

TEST(FaultCard, ATestKilledOutrightLeavesNoProcessAndTheNextCardClearsItsMount) {
    TempDir dir;
    const auto folder = dir / "card";
    std::filesystem::create_directory(folder);
    // The killed test's children come to this process, which can then see how they end.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto started = StartHangingTest(folder, FaultCard::kTimeout);
    if (!started) {
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
        GTEST_SKIP() << "no FUSE";
    }
    const auto [test, reader, sleeper] = *started;
    ClearAway clear{test};
    // No other test may clear the killed test's card away meanwhile.
    const int lock = ::open(FaultCard::CleanupLock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    ::kill(test, SIGKILL); // as CTest ends a test at its time-out
    ::waitpid(test, nullptr, 0);
    clear.test = 0;
    // With its server gone the connection ends, and the children die with their test.
    const std::optional<int> readerEnd = EndOf(reader, 30);
    const std::optional<int> sleeperEnd = EndOf(sleeper, 30);
    ::close(lock);
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(readerEnd.has_value()) << "the reader is left in state " << StateOf(reader);
    ASSERT_TRUE(sleeperEnd.has_value()) << "the sleeping child is left";
    EXPECT_TRUE(WIFSIGNALED(*sleeperEnd) && WTERMSIG(*sleeperEnd) == SIGKILL) << *sleeperEnd;

    // The mount stays behind, of a process that is gone: the next card (of this test, or of
    // another test running meanwhile) clears it away, and with it the killed test's folder.
    TempDir other;
    std::filesystem::create_directory(other / "card");
    std::filesystem::create_directory(other / "alive");
    {
        FaultCard alive(other / "alive"); // of a test still running
        ASSERT_EQ(alive.MountError(), "");
        WriteFile(other / "alive" / "VOLANTRI.HEX", "alive");
        FaultCard next(other / "card");
        ASSERT_EQ(next.MountError(), "");
        EXPECT_FALSE(MountedAt(folder));
        WriteFile(other / "card" / "VOLANTRI.HEX", "new");
        EXPECT_EQ(ReadFile(other / "card" / "VOLANTRI.HEX"), "new");
        EXPECT_TRUE(MountedAt(other / "alive")) << "the card of a running test stays";
        EXPECT_EQ(ReadFile(other / "alive" / "VOLANTRI.HEX"), "alive");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path()));
}

TEST(FaultCard, AFailedTestsCardGoesWithTheChildStillOnIt) {
    TempDir dir;
    const auto folder = dir / "card";
    std::filesystem::create_directory(folder);
    pid_t holder = 0;
    {
        FaultCard card(folder);
        if (!card.MountError().empty())
            GTEST_SKIP() << card.MountError();
        WriteFile(folder / "VXL00001.GPX", "old track");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        holder = ::fork();
        if (holder == 0) {
            const int fd = ::open((folder / "VXL00001.GPX").c_str(), O_WRONLY);
            (void)!::write(ready[1], fd >= 0 ? "o" : "x", 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(c, 'o');
        // The test ends here, its child still holding a file of the card.
    }
    EXPECT_FALSE(MountedAt(folder));
    EXPECT_EQ(StateOf(holder), "") << "the child is left";
    EXPECT_EQ(Listing(folder), "");
}

} // namespace
} // namespace vx
