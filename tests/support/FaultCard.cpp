#define FUSE_USE_VERSION 31
#include "support/FaultCard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fuse.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::test {

namespace {

FaultCard& Card() {
    return *static_cast<FaultCard*>(fuse_get_context()->private_data);
}

std::string NameOf(const char* path) {
    return path[0] == '/' ? path + 1 : path;
}

// The file of `path` with the card locked, or nullptr.
FaultCard::File* Find(const char* path) {
    auto found = Card().files.find(NameOf(path));
    return found == Card().files.end() ? nullptr : &found->second;
}

void* Init(fuse_conn_info*, fuse_config* config) {
    config->direct_io = 1; // every read and write reaches the callbacks
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    return fuse_get_context()->private_data;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info*) {
    if (Card().pulled)
        return -EIO;
    std::lock_guard lock(Card().mutex);
    *st = {};
    if (std::strcmp(path, "/") == 0) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    const FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    st->st_mode = S_IFREG | file->mode;
    st->st_nlink = 1;
    st->st_size = static_cast<off_t>(file->content.size());
    st->st_uid = file->uid;
    st->st_gid = file->gid;
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    if (Card().pulled)
        return -EIO;
    std::lock_guard lock(Card().mutex);
    fill(buffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    for (const auto& [name, file] : Card().files)
        fill(buffer, name.c_str(), nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

// Marks a file handle open for writing: only such a close can fail.
void NoteAccess(fuse_file_info* info) {
    ++Card().openHandles;
    info->direct_io = 1;
    info->fh = (info->flags & O_ACCMODE) != O_RDONLY ? 1 : 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
    NoteAccess(info);
    {
        std::lock_guard lock(Card().mutex);
        FaultCard::File& file = Card().files[NameOf(path)];
        file = {};
        file.mode = mode & 07777;
        file.uid = fuse_get_context()->uid;
        file.gid = fuse_get_context()->gid;
    }
    Card().Record("create " + NameOf(path));
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    if (Card().pulled)
        return -EIO;
    std::lock_guard lock(Card().mutex);
    FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    if (info->flags & O_TRUNC)
        file->content.clear();
    NoteAccess(info);
    return 0;
}

int Read(const char* path, char* buffer, size_t size, off_t offset, fuse_file_info*) {
    if (Card().pulled || Card().readsUntilPulled == 0) {
        Card().pulled = true;
        return -EIO;
    }
    if (Card().readsUntilPulled > 0)
        --Card().readsUntilPulled;
    std::lock_guard lock(Card().mutex);
    const FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    if (at >= file->content.size())
        return 0;
    const std::size_t n = std::min(size, file->content.size() - at);
    std::memcpy(buffer, file->content.data() + at, n);
    return static_cast<int>(n);
}

int Write(const char* path, const char* data, size_t size, off_t offset, fuse_file_info*) {
    {
        std::lock_guard lock(Card().mutex);
        FaultCard::File* file = Find(path);
        if (!file)
            return -ENOENT;
        const auto at = static_cast<std::size_t>(offset);
        if (file->content.size() < at + size)
            file->content.resize(at + size);
        std::memcpy(file->content.data() + at, data, size);
    }
    Card().Record("write " + NameOf(path));
    return static_cast<int>(size);
}

int Truncate(const char* path, off_t size, fuse_file_info*) {
    std::lock_guard lock(Card().mutex);
    FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    file->content.resize(static_cast<std::size_t>(size));
    return 0;
}

int Flush(const char* path, fuse_file_info* info) {
    Card().Record("close " + NameOf(path));
    std::lock_guard lock(Card().mutex);
    return info->fh == 1 ? -Card().closeError : 0;
}

int Release(const char*, fuse_file_info*) {
    --Card().openHandles;
    return 0;
}

int Fsync(const char* path, int, fuse_file_info*) {
    Card().Record("fsync " + NameOf(path));
    std::lock_guard lock(Card().mutex);
    return -Card().fsyncError;
}

int Unlink(const char* path) {
    {
        std::lock_guard lock(Card().mutex);
        if (Card().files.erase(NameOf(path)) == 0)
            return -ENOENT;
    }
    Card().Record("unlink " + NameOf(path));
    return 0;
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (flags != 0)
        return -EINVAL;
    {
        std::lock_guard lock(Card().mutex);
        auto found = Card().files.find(NameOf(from));
        if (found == Card().files.end())
            return -ENOENT;
        FaultCard::File file = std::move(found->second);
        Card().files.erase(found);
        Card().files[NameOf(to)] = std::move(file);
    }
    Card().Record("rename " + NameOf(from) + " " + NameOf(to));
    return 0;
}

int Chmod(const char* path, mode_t mode, fuse_file_info*) {
    std::lock_guard lock(Card().mutex);
    FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    file->mode = mode & 07777;
    return 0;
}

int Chown(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
    std::lock_guard lock(Card().mutex);
    FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    if (uid != static_cast<uid_t>(-1))
        file->uid = uid;
    if (gid != static_cast<gid_t>(-1))
        file->gid = gid;
    return 0;
}

int Utimens(const char*, const timespec*, fuse_file_info*) {
    return 0;
}

const fuse_operations kOperations = [] {
    fuse_operations ops{};
    ops.init = Init;
    ops.getattr = GetAttr;
    ops.readdir = ReadDir;
    ops.create = Create;
    ops.open = Open;
    ops.read = Read;
    ops.write = Write;
    ops.truncate = Truncate;
    ops.flush = Flush;
    ops.release = Release;
    ops.fsync = Fsync;
    ops.unlink = Unlink;
    ops.rename = Rename;
    ops.chmod = Chmod;
    ops.chown = Chown;
    ops.utimens = Utimens;
    return ops;
}();

} // namespace

FaultCard::FaultCard(const std::filesystem::path& emptyFolder) : folder_(emptyFolder) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        mountError_ = "no /dev/fuse: " + std::string(std::strerror(errno));
        return;
    }
    char name[] = "faultcard";
    char* argv[] = {name, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, argv);
    fuse_ = fuse_new(&args, &kOperations, sizeof kOperations, this);
    fuse_opt_free_args(&args);
    if (!fuse_ || fuse_mount(fuse_, folder_.c_str()) != 0) {
        mountError_ = "cannot mount a FUSE file system on " + folder_.string();
        if (fuse_)
            fuse_destroy(fuse_);
        fuse_ = nullptr;
        return;
    }
    loop_ = std::thread([this] { fuse_loop(fuse_); });
}

FaultCard::~FaultCard() {
    if (!fuse_)
        return;
    // A process that ended lets go of its files later, on its own: unmounting before the card
    // has seen every release would cut off a request in the middle.
    for (int i = 0; i < 200 && openHandles > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::umount2(folder_.c_str(), MNT_DETACH);
    loop_.join();
    fuse_unmount(fuse_);
    fuse_destroy(fuse_);
}

void FaultCard::FailFsync(int error) {
    std::lock_guard lock(mutex);
    fsyncError = error;
}

void FaultCard::FailClose(int error) {
    std::lock_guard lock(mutex);
    closeError = error;
}

void FaultCard::PullAfterReads(int reads) {
    readsUntilPulled = reads;
}

void FaultCard::Record(std::string operation) {
    std::lock_guard lock(mutex);
    if (operation.starts_with("write ") && !operations_.empty() && operations_.back() == operation)
        return;
    operations_.push_back(std::move(operation));
}

std::vector<std::string> FaultCard::Operations() const {
    std::lock_guard lock(mutex);
    return operations_;
}

void FaultCard::ForgetOperations() {
    std::lock_guard lock(mutex);
    operations_.clear();
}

} // namespace vx::test
