#pragma once
// A memory card whose fsync and close can fail: a FUSE file system of one flat folder, held in
// memory and mounted over an empty folder. It records what it was asked to do, so that a test
// can see that data reached the card before a file took its final name. It has no anonymous
// temporary files, as a FAT card has none.

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

struct fuse;

namespace vx::test {

class FaultCard {
  public:
    explicit FaultCard(const std::filesystem::path& emptyFolder);
    ~FaultCard();
    FaultCard(const FaultCard&) = delete;
    FaultCard& operator=(const FaultCard&) = delete;

    // Empty when mounted; else why not (no FUSE device, no permission to mount).
    const std::string& MountError() const { return mountError_; }

    // From now on every fsync, or every close of a file open for writing, fails with `error`
    // (0: succeeds again).
    void FailFsync(int error);
    void FailClose(int error);
    // The card is pulled from its reader once `reads` more reads have been served: from then
    // on every access fails with EIO, the card's folder included.
    void PullAfterReads(int reads);

    // What was done, in order: "create NAME", "write NAME", "fsync NAME", "close NAME",
    // "rename FROM TO", "unlink NAME"; consecutive writes of one file count once.
    std::vector<std::string> Operations() const;
    void ForgetOperations();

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
    std::atomic<int> readsUntilPulled = -1; // -1: stays in
    std::atomic<bool> pulled = false;
    void Record(std::string operation);

  private:
    std::filesystem::path folder_;
    std::vector<std::string> operations_;
    std::string mountError_;
    struct fuse* fuse_ = nullptr;
    std::thread loop_;
};

} // namespace vx::test
