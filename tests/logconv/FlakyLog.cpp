// Mounts a FUSE file system over one existing file so that reading that file is served from the
// in-memory content, with a read failing from a set offset on and, if asked, held until Release().
// The constructor builds the session with this object as its private data and mounts it. It then
// runs fuse_loop on its own thread, with a FuseWatch on the session descriptor, and the static
// callbacks reach the object through Self(). Read counts each request, may block in its hold, then
// fails it or copies bytes. Teardown releases any held read first, then stops the loop and
// unmounts.
#define FUSE_USE_VERSION 31
#include "FlakyLog.h"

#include "support/FaultCard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace vx::test {

namespace {

FlakyLog& Self() {
    // private_data is the `this` given to fuse_new, kept there by Init's return value.
    return *static_cast<FlakyLog*>(fuse_get_context()->private_data);
}

void* Init(fuse_conn_info*, fuse_config* config) {
    config->direct_io = 1; // every read reaches Read(), none is served from the cache
    // With no attribute caching, each stat calls GetAttr again and sees the current Size().
    config->attr_timeout = 0;
    // FUSE stores init's return value as private_data, so it must hand back the object Self()
    // casts to.
    return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    // The mount covers the file itself, so the root of the file system is the only entry and is
    // the file.
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    *st = {};
    st->st_mode = S_IFREG | 0644;
    st->st_nlink = 1;
    st->st_size = Self().Size();
    st->st_mtime = 1276352530; // 12 June 2010
    return 0;
}

int Open(const char*, fuse_file_info* info) {
    info->direct_io = 1;
    // Only read-only opens succeed; any open for writing gets EACCES.
    return (info->flags & O_ACCMODE) == O_RDONLY ? 0 : -EACCES;
}

int ReadFile(const char*, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    // Returns a byte count or a negated error number, the form FUSE takes for a read's result.
    return Self().Read(buffer, size, static_cast<long>(offset));
}

const fuse_operations kOperations = [] {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.open = Open;
    ops.read = ReadFile;
    return ops;
}();

} // namespace

FlakyLog::FlakyLog(const std::filesystem::path& file, std::string content, long failFrom, int error)
    : file_(file), content_(std::move(content)), failFrom_(failFrom), error_(error) {
    // Without the device, fuse_ stays null and the destructor does nothing but Release().
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        mountError_ = "no /dev/fuse: " + std::string(std::strerror(errno));
        return;
    }
    FaultCard::RemoveStaleCards();
    std::string options = FuseWatch::OwnerOption() + ",subtype=flakylog";
    char name[] = "flakylog";
    char dashO[] = "-o";
    char* argv[] = {name, dashO, options.data(), nullptr};
    // argc 3 counts the name, "-o" and the options; the trailing nullptr is not counted.
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse_ = fuse_new(&args, &kOperations, sizeof kOperations, this);
    fuse_opt_free_args(&args);
    // Mounting is tried only if fuse_new succeeded; fuse_ is nulled on failure so the destructor
    // skips teardown.
    if (!fuse_ || fuse_mount(fuse_, file_.c_str()) != 0) {
        mountError_ = "cannot mount a FUSE file system over " + file_.string();
        if (fuse_)
            fuse_destroy(fuse_);
        fuse_ = nullptr;
        return;
    }
    watch_ = std::make_unique<FuseWatch>(file_, fuse_session_fd(fuse_get_session(fuse_)),
                                         FaultCard::kTimeout);
    loop_ = std::thread([this] { fuse_loop(fuse_); });
}

FlakyLog::~FlakyLog() {
    // Runs before the teardown so a Read still waiting in its hold returns and the loop thread can
    // finish, even when nothing was mounted.
    Release();
    if (!fuse_)
        return;
    // Aborting the connection ends every request still waiting, and the loop; unmounting
    // takes the file system away. Then the session can go.
    watch_->Abandon(false);
    // The loop uses fuse_, so it must end before the session is unmounted and destroyed.
    loop_.join();
    watch_.reset();
    fuse_unmount(fuse_); // finds the connection gone; releases what mounting kept
    fuse_destroy(fuse_);
}

void FlakyLog::Release() {
    {
        std::lock_guard lock(holdMutex_);
        // Set under the mutex so a waiting Read cannot test the flag and then miss the
        // notification.
        releasedFlag_ = true;
    }
    released_.notify_all();
}

int FlakyLog::Read(char* buffer, std::size_t size, long offset) {
    // Counted before any hold, so a held request already shows in Reads().
    ++reads_;
    // Holds a request whose range reaches holdFrom_: with holdFrom_ 100, offset 0 and size 4096
    // end at 4096 > 100, so it waits; -1 turns holding off.
    if (holdFrom_ >= 0 && offset + static_cast<long>(size) > holdFrom_) {
        std::unique_lock lock(holdMutex_);
        holding_ = true;
        // Returns once released or after ten seconds; either way the read goes on as usual.
        released_.wait_for(lock, std::chrono::seconds(10), [this] { return releasedFlag_; });
    }
    // The whole request fails, not a short read: failFrom_ 100, offset 0, size 4096 fails; a
    // request starting at or past the end still gets 0 as end of file.
    if (offset + static_cast<long>(size) > failFrom_ && offset < Size()) {
        ++failedReads_;
        return -error_;
    }
    if (offset >= Size())
        return 0;
    // Clips to the bytes left: content of 150, offset 100, size 4096 copies 50.
    const std::size_t n = std::min(size, content_.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, content_.data() + offset, n);
    return static_cast<int>(n);
}

} // namespace vx::test
