/*
 * Creates a fresh temporary folder per test and removes it with its contents afterwards, and gives
 * whole-file reading and writing and a sorted listing of a folder's entry names. The constructor
 * draws random names until one can be created, so two TempDirs never share a folder, and the
 * destructor removes the folder without throwing.
 */
#include "support/TempDir.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <vector>

namespace vx::test {

TempDir::TempDir() {
    // Static, so it is seeded once per process and successive TempDirs draw different names from
    // one sequence.
    static std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = std::filesystem::temp_directory_path() /
                ("vxtest-" + std::to_string(random() % 1000000000));
        // A name that is already taken only costs one attempt; after 100 taken names the
        // constructor throws.
        if (std::filesystem::create_directory(path_)) // false when it exists already
            return;
    }
    throw std::runtime_error("no fresh temporary folder");
}

TempDir::~TempDir() {
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind silently.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Listing() const {
    return test::Listing(path_);
}

std::string Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Sorting makes the result independent of the directory's iteration order: entries "b" and "a"
    // give "a b".
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : " ") + n;
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    // Binary mode keeps the bytes as stored, so "\r\n" line ends come back unchanged.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so both a file that cannot be opened and a failed write throw.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace vx::test
