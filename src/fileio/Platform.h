#pragma once
// Everything the core needs from the operating system's files, behind one interface: each
// system has its own implementation file, chosen by the build, and nothing system-specific
// lives outside it. Paths stay std::filesystem::path down to the system call; failures are
// vx::Failure with the user's German message.

#include "fileio/LocalDateTime.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::platform {

// A regular file open for reading. Anything else (a folder, a FIFO, a device) is refused at
// once with the message a folder gets, without waiting for a writer or reading endless bytes.
class InputFile {
  public:
    explicit InputFile(const std::filesystem::path& file);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Up to `size` bytes; 0 at the end of the file.
    std::size_t Read(char* buffer, std::size_t size);
    std::uint64_t Size() const;
    // The last modification as local date and time, to the second.
    LocalDateTime ModificationTime() const;

  private:
    std::intptr_t handle_;
};

// A file's new content, written to a temporary file in the target's folder that takes the
// target's place only on Commit(); until then, and after any failure, the target stays as it
// was and no temporary file is left, even when the process ends by a signal. A target that is
// a symbolic link is written through the link, which stays; a write-protected target is refused
// with "Dateizugriff verweigert". The new file keeps the mode (set-id and sticky bits too),
// owner and group of the file it replaces, as far as the user may set them (only the superuser
// gives a file away; a group needs the user in it); a new file gets the mode that the umask
// leaves of 0666.
class ReplacementFile {
  public:
    explicit ReplacementFile(const std::filesystem::path& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Write(const char* data, std::size_t size);
    // Flushes the data to the medium, closes the file and replaces the target.
    void Commit();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

// Whether the user may not write the existing file: no permission, or no write bit at all
// (which stops even the superuser, like the read-only attribute on a card).
bool IsWriteProtected(const std::filesystem::path& file);

// Whether both paths name one existing file (through links, other names or letter case).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// A file's identity on its volume, to recognise it again under another name.
struct FileIdentity {
    std::uint64_t volume;
    std::uint64_t index;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityOf(const std::filesystem::path& file);

// Lets a write that fails report its error instead of ending the process: a file-size limit,
// a closed pipe on standard output.
void ReportWriteFailuresAsErrors();

// A console program's arguments as UTF-8 (Windows hands them over as UTF-16), and its console
// output taken as UTF-8, as every text of the program is.
std::vector<std::string> Utf8Arguments(int argc, char** argv);
void UseUtf8Console();

// The UTC time of a local date and time, in seconds since 1970-01-01 00:00:00 UTC, by the
// system's zone rules for that date (daylight saving included). A local time that the change
// of clocks repeats or skips is taken as the system takes it. Throws vx::Failure for a time the
// system cannot represent.
std::int64_t UtcSecondsOfLocalTime(const LocalDateTime& local);

// The folder that holds the user's settings files: the same for every program of the user.
std::filesystem::path UserSettingsFolder();

} // namespace vx::platform
