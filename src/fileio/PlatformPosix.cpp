// The platform layer on POSIX systems (Linux first: anonymous temporary files where the file
// system has them).

#include "fileio/Failure.h"
#include "fileio/Platform.h"
#include "fileio/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::platform {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// ---- Temporary files removed on SIGINT, SIGTERM and SIGHUP ----

CleanupTable<8, PATH_MAX> cleanupTable;
constexpr std::array<int, 3> kCleanupSignals = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemoveTemporaryFilesAndDie(int signalNumber) {
    cleanupTable.RemoveAll([](const char* path) { ::unlink(path); });
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void InstallCleanupHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signalNumber : kCleanupSignals) {
            struct sigaction old {};
            if (::sigaction(signalNumber, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
                continue; // ignored (nohup) or handled by someone else: leave it so
            struct sigaction action {};
            action.sa_handler = RemoveTemporaryFilesAndDie;
            sigemptyset(&action.sa_mask);
            for (int other : kCleanupSignals)
                sigaddset(&action.sa_mask, other);
            ::sigaction(signalNumber, &action, nullptr);
        }
    });
}

int RegisterForCleanup(const std::filesystem::path& file) {
    InstallCleanupHandlers();
    return cleanupTable.Register(file);
}

void ReleaseCleanupSlot(int& slot) {
    cleanupTable.Release(slot);
}

// ---- Helpers ----

// The file a path names after following every symbolic link on its last component.
std::filesystem::path FollowLinks(std::filesystem::path file) {
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return file;
        if (hops == 40)
            ThrowIoError(ELOOP);
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec)
            ThrowIoError(ec.value());
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
}

LocalDateTime ToLocalDateTime(std::time_t time) {
    std::tm local{};
    errno = 0;
    if (::localtime_r(&time, &local) == nullptr)
        ThrowIoError(errno != 0 ? errno : EOVERFLOW);
    // The year must leave room for the century offset and for a log's time offsets.
    if (local.tm_year > INT_MAX - 1900 - 100 || local.tm_year < INT_MIN + 100)
        ThrowIoError(EOVERFLOW);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowIoError(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace

// ---- InputFile ----

InputFile::InputFile(const std::filesystem::path& file) {
    // What is no regular file is not even opened: opening a device or a FIFO can have effects
    // of its own. O_NONBLOCK: should one appear in between, opening must not wait for a writer.
    struct stat named {};
    if (::stat(file.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        ThrowIoError(EISDIR);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        ThrowIoError(errno);
    struct stat st {};
    const int err = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? EISDIR : 0;
    if (err != 0) {
        ::close(fd);
        ThrowIoError(err);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle_ = fd;
}

InputFile::~InputFile() {
    ::close(Fd(handle_));
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(Fd(handle_), buffer, size);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            ThrowIoError(errno);
    }
}

std::uint64_t InputFile::Size() const {
    struct stat st {};
    if (::fstat(Fd(handle_), &st) != 0)
        ThrowIoError(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

LocalDateTime InputFile::ModificationTime() const {
    struct stat st {};
    if (::fstat(Fd(handle_), &st) != 0)
        ThrowIoError(errno);
    return ToLocalDateTime(st.st_mtime);
}

std::int64_t UtcSecondsOfLocalTime(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1; // the zone's rules decide whether summer time applies
    errno = 0;
    const std::time_t utc = std::mktime(&tm);
    if (utc == static_cast<std::time_t>(-1) && errno != 0)
        ThrowIoError(errno);
    return static_cast<std::int64_t>(utc);
}

// ---- ReplacementFile ----

struct ReplacementFile::State {
    std::filesystem::path target; // with its links followed
    std::filesystem::path temp;   // the temporary file's name, empty while it has none
    int fd = -1;
    int cleanupSlot = -1;
    bool committed = false;
    std::optional<struct stat> replaced; // the file being replaced, when there is one

    // Gives the new file the owner, group and mode of the one it replaces, as far as the user
    // may: the owner only the superuser can give away, the group any member of it.
    void KeepOwnership() {
        if (!replaced)
            return;
        // chown first: it clears set-id bits that the mode then puts back.
        if (replaced->st_uid != ::geteuid() || replaced->st_gid != ::getegid()) {
            if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid);
        }
        (void)::fchmod(fd, replaced->st_mode & 07777);
    }

    void NameTemporary(const std::filesystem::path& name) {
        temp = name;
        cleanupSlot = RegisterForCleanup(name);
    }
    void DropTemporaryName() {
        if (!temp.empty())
            ::unlink(temp.c_str());
        temp.clear();
        ReleaseCleanupSlot(cleanupSlot);
    }
    // An anonymous file (O_TMPFILE) that no signal can leave behind; -1 where the file system
    // has none.
    int OpenAnonymous(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
        // Naming it later needs /proc (or a privilege): without, a named file is the safe way.
        if (::access("/proc/self/fd", F_OK) != 0)
            return -1;
        return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
        (void)folder;
        return -1;
#endif
    }
    void OpenNamed(const std::filesystem::path& folder) {
        for (int attempt = 0;; ++attempt) {
            NameTemporary(TemporaryName(folder));
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                return;
            const int err = errno;
            temp.clear();
            ReleaseCleanupSlot(cleanupSlot);
            if (err != EEXIST || attempt == 100)
                ThrowIoError(err);
        }
    }
    // Gives the anonymous file a name in the folder, so that it can replace the target.
    void LinkAnonymous() {
        const std::filesystem::path folder = target.parent_path();
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0;; ++attempt) {
            NameTemporary(TemporaryName(folder.empty() ? "." : folder));
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                return;
            int err = errno;
#ifdef AT_EMPTY_PATH // where there are anonymous files (Linux), also without /proc
            if (err == ENOENT && ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
                return;
            if (err == ENOENT)
                err = errno;
#endif
            temp.clear();
            ReleaseCleanupSlot(cleanupSlot);
            if (err != EEXIST || attempt == 100)
                ThrowIoError(err);
        }
    }
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.target = FollowLinks(target);
    struct stat existing {};
    const bool exists = ::stat(s.target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        ThrowIoError(EISDIR); // a folder, a FIFO or a device is no file to replace
    if (exists && IsWriteProtected(s.target))
        ThrowIoError(EACCES);
    const std::filesystem::path folder =
        s.target.has_parent_path() ? s.target.parent_path() : std::filesystem::path(".");
    s.fd = s.OpenAnonymous(folder);
    if (s.fd < 0)
        s.OpenNamed(folder);
    if (exists)
        s.replaced = existing;
    s.KeepOwnership(); // already while it is written: a private file stays private
}

ReplacementFile::~ReplacementFile() {
    State& s = *state_;
    if (s.fd >= 0)
        ::close(s.fd);
    if (!s.committed)
        s.DropTemporaryName();
    ReleaseCleanupSlot(s.cleanupSlot);
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    WriteAll(state_->fd, data, size);
}

void ReplacementFile::Commit() {
    State& s = *state_;
    // Once more: a user's write clears the set-id bits (the superuser's does not).
    s.KeepOwnership();
    // The data reaches the medium before the new file takes the target's name, so that a
    // failing card never swaps a good file for a truncated one.
    if (::fsync(s.fd) != 0 && errno != EINVAL)
        ThrowIoError(errno);
    if (s.temp.empty())
        s.LinkAnonymous();
    const int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0)
        ThrowIoError(errno);
    if (::rename(s.temp.c_str(), s.target.c_str()) != 0)
        ThrowIoError(errno);
    s.committed = true;
    s.temp.clear();
    ReleaseCleanupSlot(s.cleanupSlot);
}

// ---- Queries ----

bool IsWriteProtected(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    if ((st.st_mode & 0222) == 0)
        return true;
    return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    return first && first == IdentityOf(b);
}

void ReportWriteFailuresAsErrors() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc); // the bytes as the user typed them
}

void UseUtf8Console() {}

std::filesystem::path UserSettingsFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/";
    }
    return std::filesystem::path(home) / ".config";
}

} // namespace vx::platform
