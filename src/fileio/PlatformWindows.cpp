// The platform layer on Windows: wide paths down to the W functions, the read-only attribute as
// write protection, volume serial and file index as a file's identity.

#include "fileio/Failure.h"
#include "fileio/Platform.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <random>
#include <string>

namespace vx::platform {

namespace {

// The user's message for a Windows error code, as IoErrorMessage gives it for errno.
std::string SystemErrorMessage(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "Datei nicht gefunden";
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return "Dateizugriff verweigert";
    default:
        return "E/A-Fehler " + std::to_string(error);
    }
}

[[noreturn]] void ThrowSystemError(DWORD error) {
    throw Failure(SystemErrorMessage(error));
}

[[noreturn]] void ThrowLastError() {
    ThrowSystemError(::GetLastError());
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// A short name that says what the file is and does not grow with the target's name.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".volantrix-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    name += ".tmp";
    return folder / name;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                          nullptr, nullptr);
    return text;
}

std::wstring WideFromUtf8(std::string_view text) {
    if (text.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          size);
    return wide;
}

void WriteAll(HANDLE file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr))
            ThrowLastError();
        data += written;
        size -= written;
    }
}

} // namespace

// ---- InputFile ----

InputFile::InputFile(const std::filesystem::path& file) {
    // A folder cannot be opened this way (access denied); a pipe or a device is refused below.
    const HANDLE handle = ::CreateFileW(
        file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowLastError();
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        ThrowSystemError(ERROR_ACCESS_DENIED);
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
}

InputFile::~InputFile() {
    ::CloseHandle(Handle(handle_));
}

std::size_t InputFile::Read(char* buffer, std::size_t size) {
    DWORD read = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(Handle(handle_), buffer, chunk, &read, nullptr))
        ThrowLastError();
    return read;
}

std::uint64_t InputFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(Handle(handle_), &size))
        ThrowLastError();
    return static_cast<std::uint64_t>(size.QuadPart);
}

LocalDateTime InputFile::ModificationTime() const {
    FILETIME written{};
    SYSTEMTIME utc{};
    SYSTEMTIME local{};
    // The zone's rule for that date, as localtime() applies it.
    if (!::GetFileTime(Handle(handle_), nullptr, nullptr, &written) ||
        !::FileTimeToSystemTime(&written, &utc) ||
        !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        ThrowLastError();
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

// ---- ReplacementFile ----

struct ReplacementFile::State {
    std::filesystem::path target;
    std::filesystem::path temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    bool committed = false;
};

ReplacementFile::ReplacementFile(const std::filesystem::path& target)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.target = target;
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            ThrowSystemError(ERROR_ACCESS_DENIED); // a folder is no file to replace
        if (attributes & FILE_ATTRIBUTE_READONLY)
            ThrowSystemError(ERROR_ACCESS_DENIED);
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0;; ++attempt) {
        s.temp = TemporaryName(folder);
        s.file = ::CreateFileW(s.temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (s.file != INVALID_HANDLE_VALUE)
            return;
        const DWORD error = ::GetLastError();
        s.temp.clear();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 100)
            ThrowSystemError(error);
    }
}

ReplacementFile::~ReplacementFile() {
    State& s = *state_;
    if (s.file != INVALID_HANDLE_VALUE)
        ::CloseHandle(s.file);
    if (!s.committed && !s.temp.empty())
        ::DeleteFileW(s.temp.c_str());
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    WriteAll(state_->file, data, size);
}

void ReplacementFile::Commit() {
    State& s = *state_;
    // The data reaches the medium before the new file takes the target's name.
    if (!::FlushFileBuffers(s.file))
        ThrowLastError();
    const HANDLE file = s.file;
    s.file = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(file))
        ThrowLastError();
    // ReplaceFileW keeps the replaced file's attributes and permissions; where it cannot work
    // (no file yet, a file system without its support), a plain replacing move does.
    const bool replaced = ::GetFileAttributesW(s.target.c_str()) != INVALID_FILE_ATTRIBUTES &&
                          ::ReplaceFileW(s.target.c_str(), s.temp.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!replaced && !::MoveFileExW(s.temp.c_str(), s.target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        ThrowLastError();
    s.committed = true;
    s.temp.clear();
}

// ---- Queries ----

bool IsWriteProtected(const std::filesystem::path& file) {
    const DWORD attributes = ::GetFileAttributesW(file.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file) {
    const HANDLE handle = ::CreateFileW(
        file.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info);
    ::CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) |
                            info.nFileIndexLow};
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::optional<FileIdentity> first = IdentityOf(a);
    return first && first == IdentityOf(b);
}

std::filesystem::path UserSettingsFolder() {
    if (const wchar_t* appData = ::_wgetenv(L"APPDATA"); appData && *appData)
        return appData;
    PWSTR folder = nullptr;
    std::filesystem::path result = L".";
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder) == S_OK)
        result = folder;
    ::CoTaskMemFree(folder);
    return result;
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

std::filesystem::path PathFromText(std::string_view text) {
    return std::filesystem::path(WideFromUtf8(text));
}

std::string_view FolderSeparators() {
    return "/\\";
}

std::vector<std::string> CommandLineArguments(int, char**) {
    // The narrow argv went through the ANSI code page; the wide command line is what was typed.
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> texts;
    for (int i = 1; arguments && i < count; ++i)
        texts.push_back(Utf8FromWide(arguments[i]));
    ::LocalFree(arguments);
    return texts;
}

void PrepareProcess() {
    ::SetConsoleOutputCP(CP_UTF8); // our messages are UTF-8
}

} // namespace vx::platform
