// Replacing a file on a card whose fsync or close fails: the command fails, the old file keeps
// its bytes, and no temporary file is left. On success the data reached the card before the
// new file took the target's name.

#include "support/FaultCard.h"
#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace vx {
namespace {

using test::FaultCard;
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

} // namespace
} // namespace vx
