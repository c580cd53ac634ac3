#pragma once
// A memory card whose fsync and close can fail: a FUSE file system of one flat folder, held in
// memory and mounted over an empty folder. It records what it was asked to do, so that a test
// can see that data reached the card before a file took its final name. It has no anonymous
// temporary files, as a FAT card has none.
//
// A test with a card never holds CI past its time-out, whatever goes wrong in it:
// - a test still running when the card's time-out is over is ended by the card's watchdog: the
//   test's child processes are killed, the card's FUSE connection is aborted, the card is
//   unmounted, and the test process ends with status 124 and a message;
// - the card goes away the same way when the test fails early and its object is destroyed
//   while a child still uses the card;
// - child processes forked while a card is mounted hold no handle of the FUSE device, and die
//   with the test process: a test killed outright (kill -9 at CTest's time-out) leaves no
//   process blocked on the card, as the kernel aborts a connection whose server is gone;
// - what such a test leaves, the mount under /tmp/vxtest-*, the next card clears away.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct fuse;

namespace vx::test {

class FuseWatch;

class FaultCard {
  public:
    // Longer than any test with a card takes, shorter than CTest's time-out for it.
    static constexpr std::chrono::seconds kTimeout{60};

    explicit FaultCard(const std::filesystem::path& emptyFolder,
                       std::chrono::seconds timeout = kTimeout);
    ~FaultCard();
    FaultCard(const FaultCard&) = delete;
    FaultCard& operator=(const FaultCard&) = delete;

    // Empty when mounted; else why not (no FUSE device, no permission to mount).
    const std::string& MountError() const { return mountError_; }

    // From now on every fsync, or every close of a file open for writing, fails with `error`
    // (0: succeeds again).
    void FailFsync(int error);
    void FailClose(int error);
    // From now on reads fail with `error` from byte `offset` of a file on; a read that starts
    // before it returns the bytes up to it (error 0: reads succeed again).
    void FailReadsFrom(long offset, int error);
    // From now on every read hangs, as on a card that stopped answering, until the card goes
    // away; the whole card hangs with it. WaitForHangingRead() returns once a read hangs.
    void HangReads();
    void WaitForHangingRead();
    // The card is pulled from its reader once `reads` more reads have been served: from then
    // on every access fails with EIO, the card's folder included.
    void PullAfterReads(int reads);

    // What was done, in order: "create NAME", "write NAME", "fsync NAME", "close NAME",
    // "rename FROM TO", "unlink NAME"; consecutive writes of one file count once.
    std::vector<std::string> Operations() const;
    void ForgetOperations();

    // Clears away the cards of test processes that are gone: aborts their FUSE connections,
    // unmounts them and removes their /tmp/vxtest-* folders. A card does it when it is made.
    static void RemoveStaleCards();
    // The file locked (flock) while stale cards are cleared: a test that must see what a killed
    // test leaves before any other test clears it away holds the lock meanwhile.
    static std::filesystem::path CleanupLock();

    // Used by the file system's callbacks.
    struct File {
        std::string content;
        mode_t mode = 0644;
        uid_t uid = 0;
        gid_t gid = 0;
    };
    mutable std::mutex mutex;
    std::map<std::string, File> files;
    std::atomic<int> openHandles = 0; // opened and not yet released
    int fsyncError = 0;
    int closeError = 0;
    long readFailsFrom = 0;
    int readError = 0;
    bool hangReads = false;
    bool readHanging = false;
    bool goingAway = false;
    std::condition_variable changed;        // of hangReads, readHanging or goingAway
    std::atomic<int> readsUntilPulled = -1; // -1: stays in
    std::atomic<bool> pulled = false;
    void Record(std::string operation);

  private:
    std::filesystem::path folder_;
    std::vector<std::string> operations_;
    std::string mountError_;
    struct fuse* fuse_ = nullptr;
    std::thread loop_;
    std::unique_ptr<FuseWatch> watch_;
};

// Keeps a FUSE mount of this process from hanging the test: see above. FaultCard holds one;
// another FUSE file system of the tests can hold one as well.
class FuseWatch {
  public:
    // `mountPoint` is mounted, served through the FUSE device handle `deviceFd` of this process.
    FuseWatch(std::filesystem::path mountPoint, int deviceFd, std::chrono::seconds timeout);
    // Stops the watchdog.
    ~FuseWatch();
    FuseWatch(const FuseWatch&) = delete;
    FuseWatch& operator=(const FuseWatch&) = delete;

    // The mount's FUSE connection number (the minor of its device), 0 when unknown.
    unsigned Connection() const { return connection_; }
    // Ends what still uses the mount: kills this process's child processes when `children`,
    // aborts the FUSE connection and unmounts. Safe to call more than once.
    void Abandon(bool children);

    // The option that names a mount as one of this process: "fsname=vxtest-fuse:PID:START".
    static std::string OwnerOption();

  private:
    void Watch(std::chrono::seconds timeout);

    std::filesystem::path mountPoint_;
    int slot_ = -1;
    unsigned connection_ = 0;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread watchdog_;
};

} // namespace vx::test
