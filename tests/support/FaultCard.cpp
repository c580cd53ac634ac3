#define FUSE_USE_VERSION 31
#include "support/FaultCard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <iterator>
#include <pthread.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    std::unique_lock lock(Card().mutex);
    if (Card().hangReads) {
        Card().readHanging = true;
        Card().changed.notify_all();
        Card().changed.wait(lock, [] { return Card().goingAway; });
        return -EIO;
    }
    const FaultCard::File* file = Find(path);
    if (!file)
        return -ENOENT;
    const auto at = static_cast<std::size_t>(offset);
    std::size_t end = file->content.size();
    if (Card().readError != 0) {
        if (offset >= Card().readFailsFrom)
            return -Card().readError;
        end = std::min(end, static_cast<std::size_t>(Card().readFailsFrom));
    }
    if (at >= end)
        return 0;
    const std::size_t n = std::min(size, end - at);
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

// ---- Keeping a test with a FUSE mount from hanging ----

constexpr const char* kOwnerPrefix = "vxtest-fuse:";

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Field `number` (counted from 1, as proc(5) does) of /proc/PID/stat; empty when there is none.
std::string StatField(pid_t pid, int number) {
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= number; ++i)
        if (!(fields >> field))
            return {};
    return field;
}

// The processes that descend from `ancestor`, children before grandchildren.
std::vector<pid_t> Descendants(pid_t ancestor) {
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = std::stoi(name);
        const std::string parent = StatField(pid, 4);
        if (!parent.empty())
            children.emplace(std::stoi(parent), pid);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> next = {ancestor};
    while (!next.empty()) {
        const pid_t parent = next.back();
        next.pop_back();
        for (auto [it, end] = children.equal_range(parent); it != end; ++it) {
            found.push_back(it->second);
            next.push_back(it->second);
        }
    }
    return found;
}

struct MountEntry {
    std::filesystem::path point;
    std::string type;
    std::string source;
    unsigned minor = 0;
};

std::string Unescaped(const std::string& text) { // mountinfo writes " " as "\040"
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<MountEntry> Mounts() {
    std::vector<MountEntry> mounts;
    std::istringstream lines(ReadAll("/proc/self/mountinfo"));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, word;
        fields >> id >> parent >> device >> root >> point;
        while (fields >> word && word != "-") {
        }
        MountEntry mount;
        fields >> mount.type >> mount.source;
        mount.point = Unescaped(point);
        mount.source = Unescaped(mount.source);
        const std::size_t colon = device.find(':');
        if (colon != std::string::npos)
            mount.minor = static_cast<unsigned>(std::stoul(device.substr(colon + 1)));
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

// Aborts a FUSE connection: every request waiting on it fails, and its server's device
// handle with them. The caller makes sure that the connection is the mount's it means.
void AbortConnection(unsigned connection) {
    if (connection == 0)
        return;
    const char* control = "/sys/fs/fuse/connections";
    const bool controlMounted =
        std::ranges::any_of(Mounts(), [](const MountEntry& m) { return m.type == "fusectl"; });
    if (!controlMounted) // where the system has not mounted FUSE's control file system
        ::mount("fusectl", control, "fusectl", 0, nullptr);
    const std::string abort = std::string(control) + "/" + std::to_string(connection) + "/abort";
    const int fd = ::open(abort.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)!::write(fd, "1", 1);
    ::close(fd);
}

// Waits until this process's child processes are gone (a killed process blocked on an aborted
// FUSE connection ends at once; at most ten seconds all the same).
void ReapChildProcesses() {
    for (int i = 0; i < 1000; ++i) {
        const pid_t ended = ::waitpid(-1, nullptr, WNOHANG);
        if (ended < 0)
            return; // no child left
        if (ended == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The FUSE device handles of this process's mounts, plus one (0: a free slot), for its child
// processes to close: a child that held one would keep a connection whose server is gone
// alive, and with it every request blocked on it.
constexpr int kWatchSlots = 32;
std::atomic<int> deviceHandles[kWatchSlots];

extern "C" void ChildAfterFork() {
    bool any = false;
    for (std::atomic<int>& slot : deviceHandles) {
        const int handle = slot.exchange(0);
        if (handle > 0) {
            ::close(handle - 1);
            any = true;
        }
    }
    if (any) // the card's test process ends: so does the child
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

// Holds a thread of the test where it is, so that it neither goes on nor ends the process
// while the watchdog clears up.
extern "C" void Freeze(int) {
    for (;;)
        ::pause();
}

void FreezeOtherThreads() {
    const int signalNumber = SIGRTMIN + 4;
    struct sigaction action {};
    action.sa_handler = Freeze;
    sigfillset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    const pid_t self = ::gettid();
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        const pid_t thread = std::stoi(entry.path().filename().string());
        if (thread != self)
            ::tgkill(::getpid(), thread, signalNumber);
    }
}

std::filesystem::path AbsolutePath(const std::filesystem::path& path) {
    std::error_code ec;
    // The parent only: the mount point itself is served by the file system being watched.
    const std::filesystem::path parent =
        std::filesystem::canonical(std::filesystem::absolute(path).parent_path(), ec);
    return ec ? std::filesystem::absolute(path) : parent / path.filename();
}

} // namespace

FaultCard::FaultCard(const std::filesystem::path& emptyFolder, std::chrono::seconds timeout)
    : folder_(emptyFolder) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        mountError_ = "no /dev/fuse: " + std::string(std::strerror(errno));
        return;
    }
    RemoveStaleCards();
    std::string options = FuseWatch::OwnerOption() + ",subtype=faultcard";
    char name[] = "faultcard";
    char dashO[] = "-o";
    char* argv[] = {name, dashO, options.data(), nullptr};
    fuse_args args = FUSE_ARGS_INIT(3, argv);
    fuse_ = fuse_new(&args, &kOperations, sizeof kOperations, this);
    fuse_opt_free_args(&args);
    if (!fuse_ || fuse_mount(fuse_, folder_.c_str()) != 0) {
        mountError_ = "cannot mount a FUSE file system on " + folder_.string();
        if (fuse_)
            fuse_destroy(fuse_);
        fuse_ = nullptr;
        return;
    }
    watch_ =
        std::make_unique<FuseWatch>(folder_, fuse_session_fd(fuse_get_session(fuse_)), timeout);
    loop_ = std::thread([this] { fuse_loop(fuse_); });
}

FaultCard::~FaultCard() {
    if (!fuse_)
        return;
    {
        std::lock_guard lock(mutex);
        goingAway = true; // a hanging read fails now
    }
    changed.notify_all();
    // A process that ended lets go of its files later, on its own: unmounting before the card
    // has seen every release would cut off a request in the middle.
    for (int i = 0; i < 200 && openHandles > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (openHandles > 0)
        watch_->Abandon(true); // a failed test left a child on the card
    else
        ::umount2(folder_.c_str(), MNT_DETACH);
    loop_.join();
    watch_.reset(); // only now: the watchdog also covers a join that hangs
    fuse_unmount(fuse_);
    fuse_destroy(fuse_);
}

void FaultCard::HangReads() {
    std::lock_guard lock(mutex);
    hangReads = true;
}

void FaultCard::WaitForHangingRead() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return readHanging; });
}

void FaultCard::FailFsync(int error) {
    std::lock_guard lock(mutex);
    fsyncError = error;
}

void FaultCard::FailClose(int error) {
    std::lock_guard lock(mutex);
    closeError = error;
}

void FaultCard::FailReadsFrom(long offset, int error) {
    std::lock_guard lock(mutex);
    readFailsFrom = offset;
    readError = error;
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

// ---- FuseWatch ----

std::string FuseWatch::OwnerOption() {
    const pid_t self = ::getpid();
    return "fsname=" + std::string(kOwnerPrefix) + std::to_string(self) + ":" + StatField(self, 22);
}

FuseWatch::FuseWatch(std::filesystem::path mountPoint, int deviceFd, std::chrono::seconds timeout)
    : mountPoint_(AbsolutePath(mountPoint)) {
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, ChildAfterFork); });
    for (int i = 0; i < kWatchSlots && slot_ < 0; ++i) {
        int expected = 0;
        if (deviceHandles[i].compare_exchange_strong(expected, deviceFd + 1))
            slot_ = i;
    }
    for (const MountEntry& mount : Mounts()) // the last one is on top
        if (mount.point == mountPoint_ && mount.type.starts_with("fuse"))
            connection_ = mount.minor;
    watchdog_ = std::thread([this, timeout] { Watch(timeout); });
}

FuseWatch::~FuseWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    watchdog_.join();
    if (slot_ >= 0)
        deviceHandles[slot_] = 0;
}

void FuseWatch::Watch(std::chrono::seconds timeout) {
    {
        std::unique_lock lock(mutex_);
        if (stop_.wait_for(lock, timeout, [this] { return stopping_; }))
            return;
    }
    std::fprintf(stderr,
                 "\nThe test ran past its %lld s with the FUSE file system on %s: its child "
                 "processes are ended, FUSE connection %u is aborted and the file system "
                 "unmounted.\n",
                 static_cast<long long>(timeout.count()), mountPoint_.c_str(), connection_);
    std::fflush(stderr);
    FreezeOtherThreads(); // a thread released by the abort goes no further
    Abandon(true);
    ::_exit(124); // as timeout(1) ends a command
}

void FuseWatch::Abandon(bool children) {
    if (children) {
        // Killed first, so that none starts anything new on the card; a killed child blocked
        // on the card ends once the connection is aborted.
        for (pid_t pid : Descendants(::getpid()))
            ::kill(pid, SIGKILL);
    }
    // The mount still holds the connection, and this process its device: it is still ours.
    AbortConnection(connection_);
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    if (children)
        ReapChildProcesses();
}

std::filesystem::path FaultCard::CleanupLock() {
    return std::filesystem::temp_directory_path() / "vxtest-fuse-cleanup.lock";
}

void FaultCard::RemoveStaleCards() {
    // One process at a time, so that a connection number read here is still the mount's when
    // it is aborted: only a cleaner unmounts the card of a process that is gone.
    const int lock = ::open(CleanupLock().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lock < 0)
        return;
    if (::flock(lock, LOCK_EX) == 0) {
        for (const MountEntry& mount : Mounts()) {
            if (!mount.type.starts_with("fuse") || !mount.source.starts_with(kOwnerPrefix))
                continue;
            std::istringstream owner(mount.source.substr(std::string(kOwnerPrefix).size()));
            pid_t pid = 0;
            char colon = 0;
            std::string start;
            if (!(owner >> pid >> colon) || colon != ':' || !std::getline(owner, start))
                continue;
            if (!start.empty() && StatField(pid, 22) == start)
                continue; // its test is still running
            AbortConnection(mount.minor);
            ::umount2(mount.point.c_str(), MNT_DETACH);
            // The test's folder, as TempDir names it, goes too.
            std::error_code ec;
            const std::filesystem::path folder = mount.point.parent_path();
            if (folder.filename().string().starts_with("vxtest-"))
                std::filesystem::remove_all(folder, ec);
            else
                std::filesystem::remove(mount.point, ec);
        }
    }
    ::close(lock);
}

} // namespace vx::test
