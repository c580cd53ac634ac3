// The platform layer on real files: write-protected targets, links, owners, the umask,
// temporary files under signals, and input that is no regular file.

#include "fileio/Platform.h"
#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vx {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Turns the outcome of body into one string: "no failure" when it returns, the Failure's message
// when it throws, so the tests can compare either with EXPECT_EQ; exceptions of other types are
// not caught here.
std::string FailureOf(const std::function<void()>& body) {
    try {
        body();
        return "no failure";
    } catch (const Failure& f) {
        return f.Message();
    }
}

// Uses lstat, so a symbolic link reports itself rather than its target; a failing call is recorded
// as a test failure and the zero-filled struct is returned.
struct stat StatOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st;
}

// The bodies given here change the user, the umask or TZ; the result comes back as a string, and a
// thrown exception shows up as "exception: " plus its message, as the modification-time test
// expects.
std::string InChild(const std::function<std::string()>& body) {
    return test::RunInChild(body);
}

// For each mode without a write bit the replacement fails with the access message, and the file
// keeps its bytes and its exact mode, and no temporary file is left in the folder.
TEST(ReplacementFile, RefusesAWriteProtectedFileAndLeavesIt) {
    // Even the superuser is stopped by a file without any write bit, as by a card's read-only
    // attribute.
    for (mode_t mode : {0444, 0400, 0555}) {
        TempDir dir;
        WriteFile(dir / "out.GPX", "old");
        ::chmod((dir / "out.GPX").c_str(), mode);
        EXPECT_EQ(FailureOf([&] { WriteFileAtomically(dir / "out.GPX", "new"); }),
                  "Dateizugriff verweigert")
            << std::oct << mode;
        EXPECT_EQ(ReadFile(dir / "out.GPX"), "old");
        // Masking with 07777 drops the file-type bits, so permissions, set-id and sticky bits are
        // what is compared.
        EXPECT_EQ(StatOf(dir / "out.GPX").st_mode & 07777, mode);
        EXPECT_EQ(dir.Listing(), "out.GPX");
    }
}

// The file is 0644 and its folder 0777, so only the file's own write bits can refuse the write. A
// superuser first drops to another user in the child; a failed drop returns its own text, which
// cannot match the expected refusal.
TEST(ReplacementFile, RefusesAFileOfAnotherUserThatOnlyTheOwnerMayWrite) {
    TempDir dir;
    WriteFile(dir / "out.kml", "old");
    ::chmod((dir / "out.kml").c_str(), 0644);
    ::chmod(dir.path().c_str(), 0777); // the folder would let the rename through
    const std::string result = InChild([&] {
        // setgid comes before setuid because, once the user id is no longer 0, changing the group
        // id would no longer be permitted.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            return std::string("cannot drop privileges");
        return FailureOf([&] { WriteFileAtomically(dir / "out.kml", "new"); });
    });
    EXPECT_EQ(result, "Dateizugriff verweigert");
    EXPECT_EQ(ReadFile(dir / "out.kml"), "old");
    EXPECT_EQ(dir.Listing(), "out.kml");
}

// A relative link, a link to that link, and a link to a file that does not exist yet. Each write
// lands in the final target, the dangling one creating fresh.ini, and all three names stay links.
TEST(ReplacementFile, WritesThroughSymbolicLinksAndKeepsThem) {
    TempDir dir;
    std::filesystem::create_directory(dir / "dotfiles");
    WriteFile(dir / "dotfiles" / "settings.ini", "old");
    std::filesystem::create_symlink("dotfiles/settings.ini", dir / "relative.ini");
    std::filesystem::create_symlink(dir / "relative.ini", dir / "chained.ini");
    std::filesystem::create_symlink(dir / "dotfiles" / "fresh.ini", dir / "dangling.ini");
    WriteFileAtomically(dir / "relative.ini", "first");
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "settings.ini"), "first");
    WriteFileAtomically(dir / "chained.ini", "second");
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "settings.ini"), "second");
    WriteFileAtomically(dir / "dangling.ini", "third");
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "fresh.ini"), "third");
    for (const char* link : {"relative.ini", "chained.ini", "dangling.ini"})
        EXPECT_TRUE(S_ISLNK(StatOf(dir / link).st_mode)) << link;
    EXPECT_EQ(dir.Listing(), "chained.ini dangling.ini dotfiles relative.ini");
    // Writing through dangling.ini did not touch settings.ini.
    EXPECT_EQ(ReadFile(dir / "dotfiles" / "settings.ini"), "second");
}

// Two links pointing at each other fail with ELOOP's number; a fifo, a folder and a link to a
// character device are each refused with the same message, and none of them is replaced by a
// regular file.
TEST(ReplacementFile, RefusesALinkCycleAndWhatIsNoRegularFile) {
    TempDir dir;
    std::filesystem::create_symlink("b", dir / "a");
    std::filesystem::create_symlink("a", dir / "b");
    EXPECT_EQ(FailureOf([&] { WriteFileAtomically(dir / "a", "x"); }),
              "E/A-Fehler " + std::to_string(ELOOP));
    ASSERT_EQ(::mkfifo((dir / "fifo.kml").c_str(), 0666), 0);
    std::filesystem::create_directory(dir / "folder.kml");
    std::filesystem::create_symlink("/dev/null", dir / "null.kml");
    for (const char* name : {"fifo.kml", "folder.kml", "null.kml"})
        EXPECT_EQ(FailureOf([&] { WriteFileAtomically(dir / name, "x"); }), "E/A-Fehler 21")
            << name;
    EXPECT_TRUE(S_ISFIFO(StatOf(dir / "fifo.kml").st_mode));
    // Checked on /dev/null itself, since StatOf on null.kml reports only the link.
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
    EXPECT_EQ(dir.Listing(), "a b fifo.kml folder.kml null.kml");
}

// What a replaced file is: its owner, group and mode, with set-id and sticky bits.
struct Ownership {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    // Defaulted equality lets EXPECT_EQ compare whole Ownership values.
    friend bool operator==(const Ownership&, const Ownership&) = default;
    // Prints as uid:gid and an octal mode; std::dec restores the stream's base for whatever
    // follows.
    friend std::ostream& operator<<(std::ostream& out, const Ownership& o) {
        return out << o.uid << ':' << o.gid << " mode " << std::oct << o.mode << std::dec;
    }
};

Ownership OwnershipOf(const std::filesystem::path& file) {
    const struct stat st = StatOf(file);
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

// A file of `before`, replaced by WriteFileAtomically in a child that `becomeUser` prepares.
Ownership Replaced(const Ownership& before, const std::function<bool()>& becomeUser) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777); // any user may replace files in it
    const auto file = dir / "VOLANTRI.HEX";
    WriteFile(file, "old");
    // chown can clear set-id bits, so the mode is set after it, and the result is checked before
    // the replacement so a wrong preparation is not blamed on WriteFileAtomically.
    EXPECT_EQ(::chown(file.c_str(), before.uid, before.gid), 0);
    EXPECT_EQ(::chmod(file.c_str(), before.mode), 0);
    EXPECT_EQ(OwnershipOf(file), before);
    // becomeUser runs in the child before the write; when it fails, the returned text cannot equal
    // "no failure" and the expectation below fails.
    const std::string result = InChild([&] {
        if (!becomeUser())
            return std::string("cannot become the user");
        return FailureOf([&] { WriteFileAtomically(file, "new"); });
    });
    EXPECT_EQ(result, "no failure") << before;
    EXPECT_EQ(ReadFile(file), "new") << before;
    // Only the replaced file remains: no temporary file is left beside it.
    EXPECT_EQ(dir.Listing(), "VOLANTRI.HEX");
    return OwnershipOf(file);
}

// Every case is replaced by the superuser and must come back with the same owner, group and mode,
// including all of 07777 in one case.
TEST(ReplacementFile, KeepsOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    // Owner only, group only, both or neither of another user's; set-id and sticky bits.
    const Ownership files[] = {
        {4321, 8765, 0620},  {4321, 0, 04755},    {0, 8765, 02664}, {4321, 8765, 01644},
        {4321, 8765, 06775}, {4321, 8765, 07777}, {0, 0, 04755},    {0, 0, 02664},
        {0, 0, 01644},       {0, 8765, 02775},
    };
    // A callback returning true leaves the child as the superuser.
    for (const Ownership& before : files)
        EXPECT_EQ(Replaced(before, [] { return true; }), before);
}

// Files the user may write, owned by them or by user 4321, in the supplementary group or the
// primary one. The user cannot give a file to someone else, so a file of 4321 ends up owned by
// 65534, but its group 4242 stays because the user belongs to it.
TEST(ReplacementFile, AUserKeepsTheGroupOfAFileInAnotherOfTheirGroups) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to prepare the user and the files";
    // The user 65534 with the primary group 65534 and the supplementary group 4242.
    const auto user = [] { return test::BecomeUser(65534, 65534, {65534, 4242}); };
    const struct {
        Ownership before;
        Ownership after;
    } cases[] = {
        {{65534, 4242, 0664}, {65534, 4242, 0664}},
        {{65534, 4242, 02775}, {65534, 4242, 02775}},
        {{65534, 4242, 02664}, {65534, 4242, 02664}},
        {{65534, 65534, 04755}, {65534, 65534, 04755}},
        {{65534, 4242, 01644}, {65534, 4242, 01644}},
        // Another user's file that the group may write: the owner cannot be given away, the
        // group stays.
        {{4321, 4242, 0664}, {65534, 4242, 0664}},
        {{4321, 4242, 0660}, {65534, 4242, 0660}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Replaced(c.before, user), c.after) << "was " << c.before;
}

// The replaced file's mode is kept under every umask, even 0777, which would leave no permission
// bits at all on a file created without further steps. Owner and group are the test's own, so
// chown in Replaced needs no privilege.
TEST(ReplacementFile, KeepsTheModeOfAReplacedFileWhateverTheUmask) {
    for (const mode_t mask : {0000, 0002, 0022, 0077, 0777}) {
        for (const mode_t mode : {0600, 0640, 0644, 0664, 0666, 0755}) {
            const Ownership before{::geteuid(), ::getegid(), mode};
            EXPECT_EQ(Replaced(before,
                               [mask] {
                                   ::umask(mask);
                                   return true;
                               }),
                      before)
                << "umask " << std::oct << mask;
        }
    }
}

// A file with no predecessor gets 0666 with the umask's bits removed: 0666 & ~0002 = 0664, 0666 &
// ~0077 = 0600, 0666 & ~0022 = 0644. The umask is set only inside the child.
TEST(ReplacementFile, GivesANewFileWhatTheUmaskLeavesOf0666) {
    for (const auto& [mask, mode] : {std::pair{0002, 0664}, {0077, 0600}, {0022, 0644}}) {
        TempDir dir;
        const std::string result = InChild([&] {
            ::umask(static_cast<mode_t>(mask));
            WriteFileAtomically(dir / "new.kml", "x");
            return std::string("written");
        });
        ASSERT_EQ(result, "written");
        EXPECT_EQ(StatOf(dir / "new.kml").st_mode & 07777, static_cast<mode_t>(mode))
            << "umask " << std::oct << mask;
    }
}

// Target names of 248 to 255 bytes, the last at the usual 255-byte limit for one name. Both the
// first write and the replacement must succeed, so any temporary name has to fit too; each file is
// removed, leaving the folder empty.
TEST(ReplacementFile, TemporaryNameDoesNotGrowWithTheTargetsName) {
    TempDir dir;
    for (std::size_t length : {248, 249, 254, 255}) {
        // length - 4 letters plus ".kml" make exactly length bytes, e.g. 251 + 4 = 255.
        const std::string name = std::string(length - 4, 'n') + ".kml";
        WriteFileAtomically(dir / name, "first");
        WriteFileAtomically(dir / name, "second");
        EXPECT_EQ(ReadFile(dir / name), "second") << length;
        std::filesystem::remove(dir / name);
    }
    EXPECT_EQ(dir.Listing(), "");
}

// Starts a write of `target` in a child, waits until its temporary file holds data, ends the
// child with `signalNumber` and returns how it ended.
int InterruptWrite(const std::filesystem::path& target, int signalNumber) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        AtomicFile file(target);
        file.Write(std::string(300000, 'x')); // beyond the buffer: on the medium
        (void)!::write(ready[1], "r", 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    // If the child ended before writing, read sees end of file, started is false and the child is
    // killed with SIGKILL only so that it can be reaped.
    const bool started = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::kill(child, started ? signalNumber : SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // -1 both when the write never started and when the child exited instead of being ended by a
    // signal, so the caller's expectation fails either way.
    return started && WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// Probes whether the folder's file system can create a file with no name (O_TMPFILE); the probe
// file has no name, so closing it leaves nothing behind.
bool HasAnonymousTemporaryFiles(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// After each signal the folder holds only out.GPX with its old bytes. SIGKILL cannot be caught, so
// it is tried only where the temporary file can be created without a name.
TEST(ReplacementFile, LeavesNothingBehindWhenASignalEndsTheWrite) {
    TempDir dir;
    WriteFile(dir / "out.GPX", "old");
    std::vector<int> signals = {SIGINT, SIGTERM, SIGHUP};
    if (HasAnonymousTemporaryFiles(dir.path()))
        signals.push_back(SIGKILL); // nothing to clean up: the file never had a name
    for (int signalNumber : signals) {
        EXPECT_EQ(InterruptWrite(dir / "out.GPX", signalNumber), signalNumber);
        EXPECT_EQ(dir.Listing(), "out.GPX") << "after signal " << signalNumber;
        EXPECT_EQ(ReadFile(dir / "out.GPX"), "old");
    }
}

// volatile sig_atomic_t so that the handler's increments are seen by the exit-status check in the
// child.
volatile sig_atomic_t timesHandled = 0;
extern "C" void CountSignal(int) {
    timesHandled = timesHandled + 1;
}

TEST(ReplacementFile, LeavesAnIgnoredOrHandledSignalAsItFindsIt) {
    // As under nohup, or in a program with a handler of its own: the signal that arrives while
    // the temporary file holds data neither ends the write nor takes the program's handler.
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        for (const bool ignored : {true, false}) {
            TempDir dir;
            WriteFile(dir / "out.GPX", "old");
            int ready[2], go[2];
            ASSERT_EQ(::pipe(ready), 0);
            // A socket: should the child be gone, telling it to go on must not end this test.
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, go), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::alarm(10);
                // sa_flags stays 0, without SA_RESTART, so a handled signal can interrupt the read
                // below with EINTR.
                struct sigaction action {};
                action.sa_handler = ignored ? SIG_IGN : CountSignal;
                sigemptyset(&action.sa_mask);
                ::sigaction(signalNumber, &action, nullptr);
                // A first file written whole: whatever writing sets up for signals is set up.
                WriteFileAtomically(dir / "first.kml", "first");
                AtomicFile file(dir / "out.GPX");
                file.Write(std::string(300000, 'x'));
                (void)!::write(ready[1], "r", 1);
                char c = 0;
                // Retries while the read is interrupted; it returns once the parent sends 'g' or
                // closes its end of the socket.
                while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
                }
                // After Commit the child exits with 0 only if the handler ran exactly once when
                // installed and never when the signal is ignored; otherwise 10 plus the count.
                file.Commit();
                ::_exit(timesHandled == (ignored ? 0 : 1) ? 0 : 10 + timesHandled);
            }
            ::close(ready[1]);
            ::close(go[0]);
            char c = 0;
            ASSERT_EQ(::read(ready[0], &c, 1), 1);
            ::close(ready[0]);
            // The signal is pending before the child may go on: it meets the signal first.
            ::kill(child, signalNumber);
            (void)!::send(go[1], "g", 1, MSG_NOSIGNAL);
            ::close(go[1]);
            int status = 0;
            ::waitpid(child, &status, 0);
            const std::string how =
                std::string(ignored ? "ignored " : "handled ") + std::to_string(signalNumber);
            // The child must have exited with 0; the message shows the signal or the exit code it
            // ended with instead.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << how << ": " << (WIFSIGNALED(status) ? "ended by signal " : "exit ")
                << (WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            // The signal did not cut the write short: all 300000 bytes replaced the old file.
            EXPECT_TRUE(ReadFile(dir / "out.GPX") == std::string(300000, 'x')) << how;
            EXPECT_EQ(dir.Listing(), "first.kml out.GPX") << how;
        }
    }
}

// A fifo without a writer, a folder and two character devices are each refused with the same
// message. A blocking open of the fifo for reading would wait for a writer, so the test only
// returns if the refusal comes without that wait.
TEST(InputFile, RefusesWhatIsNoRegularFileAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.CSV").c_str(), 0666), 0);
    std::filesystem::create_directory(dir / "folder.CSV");
    for (const std::filesystem::path& file :
         {dir / "fifo.CSV", dir / "folder.CSV", std::filesystem::path("/dev/zero"),
          std::filesystem::path("/dev/null")}) {
        EXPECT_EQ(InChild([&] { return FailureOf([&] { platform::InputFile in(file); }); }),
                  "E/A-Fehler 21")
            << file;
    }
}

TEST(InputFile, GivesTheModificationTimeOrTheSystemsErrorBeyondAnyLocalTime) {
    TempDir dir;
    std::filesystem::create_directory(dir / "card");
    // Mounting needs privilege; the test skips where it is refused and detaches the mount at the
    // end.
    if (::mount("vxcard", (dir / "card").c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    const std::filesystem::path log = dir / "card" / "VXL00001.CSV";
    WriteFile(log, "x");
    // Sets only the log's modification time (UTIME_OMIT keeps the access time) and reads it back
    // in a child with TZ=UTC, formatted without leading zeros.
    const auto modifiedAt = [&](std::int64_t seconds) {
        const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, log.c_str(), times, 0), 0);
        return InChild([&] {
            ::setenv("TZ", "UTC", 1);
            ::tzset();
            platform::InputFile in(log);
            const LocalDateTime t = in.ModificationTime();
            return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                   std::to_string(t.day) + " " + std::to_string(t.hour) + ":" +
                   std::to_string(t.minute) + ":" + std::to_string(t.second);
        });
    };
    EXPECT_EQ(modifiedAt(1276352531), "2010-6-12 14:22:11");
    // 253402300800 is the first second of the year 10000, which must still come out as a date.
    EXPECT_EQ(modifiedAt(253402300800), "10000-1-1 0:0:0");
    // The year 2147484000 still fits the system's year count, but not counted from year 0.
    EXPECT_EQ(modifiedAt(67767987341572560), "exception: E/A-Fehler " + std::to_string(EOVERFLOW));
    EXPECT_EQ(modifiedAt(9223372036854775807),
              "exception: E/A-Fehler " + std::to_string(EOVERFLOW));
    ::umount2((dir / "card").c_str(), MNT_DETACH);
}

} // namespace
} // namespace vx
