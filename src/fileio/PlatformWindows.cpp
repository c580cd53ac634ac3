// The platform layer on Windows: wide-character paths down to the system call, Windows error
// numbers in the German messages, the read-only attribute as write protection.

#include "fileio/Failure.h"
#include "fileio/Platform.h"
#include "fileio/TemporaryFiles.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vx::platform {

namespace {

// Undoes the cast that stores a HANDLE in InputFile's integer handle_.
HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// "Datei nicht gefunden", "Dateizugriff verweigert" or "E/A-Fehler %d" with Windows' number.
[[noreturn]] void ThrowWindowsError(DWORD error) {
    // Sharing and lock violations count as access denied, like a missing permission. Any other
    // code appears as its decimal number in the default message.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        throw Failure("Datei nicht gefunden");
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        throw Failure("Dateizugriff verweigert");
    default:
        throw Failure("E/A-Fehler " + std::to_string(error));
    }
}

// Must follow the failing call directly, before any other call resets the thread's last error.
[[noreturn]] void ThrowLastError() {
    ThrowWindowsError(::GetLastError());
}

// ---- Temporary files removed on Ctrl-C, Ctrl-Break and closing the console ----

CleanupTable<4, 32768> cleanupTable;

// Runs for every kind of console event, since the event type is ignored. Returning FALSE passes
// the event on to the next handler.
BOOL WINAPI RemoveTemporaryFiles(DWORD) {
    cleanupTable.RemoveAll([](const wchar_t* path) { ::DeleteFileW(path); });
    return FALSE; // the default handler ends the process
}

// The handler is installed once, on the first registration. A path that gets no slot (-1) is not
// removed by the handler.
int RegisterForCleanup(const std::filesystem::path& file) {
    static std::once_flag once;
    std::call_once(once, [] { ::SetConsoleCtrlHandler(RemoveTemporaryFiles, TRUE); });
    return cleanupTable.Register(file);
}

// Sets the slot to -1, so a second release, as in the destructor after Commit, does nothing.
void ReleaseCleanupSlot(int& slot) {
    cleanupTable.Release(slot);
}

std::filesystem::path FollowLinks(std::filesystem::path file) {
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        // An error, such as a missing file, counts as no link, so the path is returned unchanged
        // and a new target can be created.
        if (!std::filesystem::is_symlink(file, ec))
            return file;
        if (hops == 40)
            ThrowWindowsError(ERROR_CANT_RESOLVE_FILENAME);
        const std::filesystem::path link = std::filesystem::read_symlink(file, ec);
        if (ec)
            ThrowWindowsError(static_cast<DWORD>(ec.value()));
        // A relative link is resolved against the folder of the link itself, not against the
        // current folder.
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
}

// Marks or unmarks an open file to be deleted when its last handle closes.
bool SetDeletedOnClose(HANDLE file, bool deleted) {
    // Needs DELETE access on the handle, which the replacement file's CreateFileW requests.
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = deleted ? TRUE : FALSE;
    return ::SetFileInformationByHandle(file, FileDispositionInfo, &disposition,
                                        sizeof disposition) != 0;
}

// A handle for queries only: no access to the content, folders too.
HANDLE OpenForQuery(const std::filesystem::path& file) {
    // Zero access and all share modes let the query open files that others hold open. Backup
    // semantics are needed to open a folder.
    return ::CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

} // namespace

// ---- InputFile ----

InputFile::InputFile(const std::filesystem::path& file) {
    // Sharing read and write lets another process keep writing the log. Delete sharing is not
    // granted, so the file cannot be deleted or renamed while it is open.
    const HANDLE h =
        ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        ThrowLastError(); // a folder: access denied
    // Tells disk files apart from pipes and character devices, which CreateFileW opens too.
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        ThrowWindowsError(ERROR_ACCESS_DENIED); // a pipe or a device is no log
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

InputFile::~InputFile() {
    ::CloseHandle(Handle(handle_));
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    DWORD n = 0;
    // ReadFile takes a DWORD count, so larger requests are capped at 1 GiB and a short read is
    // returned for the caller to repeat.
    const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::ReadFile(Handle(handle_), buffer, ask, &n, nullptr))
        ThrowLastError();
    return n;
}

std::uint64_t InputFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Handle(handle_), &size))
        ThrowLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

// Converts from UTC by the zone rules that the system applies to that date; milliseconds are
// dropped.
LocalDateTime InputFile::ModificationTime() const {
    FILETIME written{};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    if (!::GetFileTime(Handle(handle_), nullptr, nullptr, &written) ||
        !::FileTimeToSystemTime(&written, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        ThrowLastError();
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

std::int64_t UtcSecondsOfLocalTime(const LocalDateTime& local) {
    // The same zone rules as ModificationTime uses the other way round.
    SYSTEMTIME localTime{};
    localTime.wYear = static_cast<WORD>(local.year);
    localTime.wMonth = static_cast<WORD>(local.month);
    localTime.wDay = static_cast<WORD>(local.day);
    localTime.wHour = static_cast<WORD>(local.hour);
    localTime.wMinute = static_cast<WORD>(local.minute);
    localTime.wSecond = static_cast<WORD>(local.second);
    SYSTEMTIME utc{};
    FILETIME utcFileTime{};
    // SYSTEMTIME holds only the years 1601 to 30827. Invalid months or days make the conversions
    // fail, which is reported with ERROR_INVALID_PARAMETER's number.
    if (local.year < 1601 || local.year > 30827 ||
        !::TzSpecificLocalTimeToSystemTime(nullptr, &localTime, &utc) ||
        !::SystemTimeToFileTime(&utc, &utcFileTime))
        ThrowWindowsError(ERROR_INVALID_PARAMETER);
    ULARGE_INTEGER ticks{}; // 100 ns since 1601-01-01
    ticks.LowPart = utcFileTime.dwLowDateTime;
    ticks.HighPart = utcFileTime.dwHighDateTime;
    // This is 369 years with 89 leap days: 134774 days times 86400 seconds.
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    // The division truncates the 100 ns ticks to whole seconds.
    return static_cast<std::int64_t>(ticks.QuadPart / 10000000) - kSecondsFrom1601To1970;
}

// ---- ReplacementFile ----

struct ReplacementFile::State {
    std::filesystem::path target;
    // Empty while no temporary file has been created, and again after Commit.
    std::filesystem::path temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    int cleanupSlot = -1;
    bool committed = false;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.target = FollowLinks(target);
    const DWORD attributes = ::GetFileAttributesW(s.target.c_str());
    // A missing target is allowed and becomes a new file. The replaced file's attributes are kept
    // at Commit, not here.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ThrowWindowsError(ERROR_ACCESS_DENIED);
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ThrowWindowsError(ERROR_ACCESS_DENIED);
    }
    const std::filesystem::path folder =
        s.target.has_parent_path() ? s.target.parent_path() : std::filesystem::path(".");
    // Only a name collision from CREATE_NEW is retried, up to 100 times; any other error is thrown
    // at once.
    for (int attempt = 0;; ++attempt) {
        s.temp = TemporaryName(folder);
        // Registered before the file exists, so a console event right after creation still finds
        // it; deleting a name not yet created just fails.
        s.cleanupSlot = RegisterForCleanup(s.temp);
        // Share mode 0: no other process can open the temporary file while it is being written.
        s.handle = ::CreateFileW(s.temp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (s.handle != INVALID_HANDLE_VALUE) {
            // Marked for deletion while it is being written: a process ended by any means
            // (Task Manager, a closed console, a crash) leaves nothing behind. Commit unmarks it.
            SetDeletedOnClose(s.handle, true);
            return;
        }
        // Read before anything else can overwrite the last error.
        const DWORD error = ::GetLastError();
        s.temp.clear();
        ReleaseCleanupSlot(s.cleanupSlot);
        if (error != ERROR_FILE_EXISTS || attempt == 100)
            ThrowWindowsError(error);
    }
}

ReplacementFile::~ReplacementFile() {
    State& s = *state_;
    if (s.handle != INVALID_HANDLE_VALUE)
        ::CloseHandle(s.handle);
    // Covers a Commit that failed after the delete mark was cleared: the named file would
    // otherwise stay behind.
    if (!s.committed && !s.temp.empty())
        ::DeleteFileW(s.temp.c_str());
    ReleaseCleanupSlot(s.cleanupSlot);
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        // WriteFile takes a DWORD count, so the data goes out in pieces of at most 1 GiB, each
        // advanced by the bytes actually written.
        const DWORD ask = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        DWORD n = 0;
        if (!::WriteFile(state_->handle, data, ask, &n, nullptr))
            ThrowLastError();
        data += n;
        size -= n;
    }
}

void ReplacementFile::Commit() {
    State& s = *state_;
    // Flushes first, so the data is on the medium before the file takes the target's name.
    if (!::FlushFileBuffers(s.handle))
        ThrowLastError();
    // Clears the mark while the handle is still open; otherwise closing it would delete the
    // finished file.
    if (!SetDeletedOnClose(s.handle, false))
        ThrowLastError();
    const HANDLE h = s.handle;
    // Forgotten before closing, so the destructor never closes it a second time, even when closing
    // fails.
    s.handle = INVALID_HANDLE_VALUE;
    // The file was opened without sharing, so it must be closed before it can be moved.
    if (!::CloseHandle(h))
        ThrowLastError();
    // ReplaceFileW keeps the replaced file's attributes and permissions, as the POSIX side keeps
    // mode and owner; where it cannot work (no file yet, a file system without its support), a
    // replacing move does.
    const bool replaced = ::GetFileAttributesW(s.target.c_str()) != INVALID_FILE_ATTRIBUTES &&
                          ::ReplaceFileW(s.target.c_str(), s.temp.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    // MOVEFILE_WRITE_THROUGH makes the move return only after it has been flushed to the disk.
    if (!replaced && !::MoveFileExW(s.temp.c_str(), s.target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowLastError();
    s.committed = true;
    s.temp.clear();
    ReleaseCleanupSlot(s.cleanupSlot);
}

// ---- Queries ----

bool IsWriteProtected(const std::filesystem::path& file) {
    // Only the read-only attribute is checked. A missing file counts as not protected.
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    const HANDLE h = OpenForQuery(file);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(h, &info);
    ::CloseHandle(h);
    if (!known)
        return std::nullopt;
    // Joins the two 32-bit halves of the file index into one 64-bit value.
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    // A missing first file is never the same file, even when both paths are missing.
    return first && first == IdentityOf(b);
}

void ReportWriteFailuresAsErrors() {} // Windows ends no process for a failed write

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    // Reads the arguments from the wide command line and ignores argv, whose text is in the ANSI
    // code page. argv is used only when the command line cannot be split.
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const std::u8string text = std::filesystem::path(wide[i]).u8string();
        arguments.emplace_back(text.begin(), text.end());
    }
    ::LocalFree(wide);
    return arguments;
}

// Only output is switched to UTF-8; console input keeps its code page.
void UseUtf8Console() {
    ::SetConsoleOutputCP(CP_UTF8);
}

// APPDATA comes first, then Roaming under the user's profile, and the current folder when neither
// variable is set.
std::filesystem::path UserSettingsFolder() {
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData && *appData)
        return appData;
    if (const wchar_t* profile = ::_wgetenv(L"USERPROFILE"); profile && *profile)
        return std::filesystem::path(profile) / "AppData" / "Roaming";
    return ".";
}

} // namespace vx::platform
