#pragma once
// Test helpers shared by the core tests: a temporary folder per test, whole-file I/O, and a
// child process that runs a function under a file-size limit.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vx::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Names of the entries in the folder, sorted.
    std::string Listing() const;

  private:
    std::filesystem::path path_;
};

// Names of the entries in `folder`, sorted and separated by blanks.
std::string Listing(const std::filesystem::path& folder);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// Runs `body` in a forked child whose files may not grow beyond `limitBytes` (SIGXFSZ ignored, so
// writes fail with EFBIG). The child's result travels back as text: what `body` returns.
std::string RunWithFileSizeLimit(long limitBytes, const std::function<std::string()>& body);

// Runs `body` in a forked child that a hang ends after ten seconds (SIGALRM); returns what
// `body` returns, "exception: " and its text, or "ended by signal N".
std::string RunInChild(const std::function<std::string()>& body);

// In a child run as root: becomes the unprivileged user `uid` with primary group `gid` and the
// supplementary groups `groups` (the order matters: the groups first, the user last). Returns
// false when the process may not change them.
bool BecomeUser(unsigned uid, unsigned gid, std::initializer_list<unsigned> groups);

} // namespace vx::test
