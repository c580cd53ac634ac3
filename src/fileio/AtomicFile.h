#pragma once
// Writing a file so that a failure never destroys what was there: the bytes go to a temporary
// file in the target's folder, which replaces the target only once it is complete (see
// platform::ReplacementFile for links, write protection and signals).

#include "fileio/Platform.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace vx {

class AtomicFile {
  public:
    // Creates the temporary file for `target`; throws Failure on error.
    explicit AtomicFile(const std::filesystem::path& target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void Write(std::string_view bytes) {
        if (bytes.size() <= kBufferSize - used_) {
            bytes.copy(buffer_.get() + used_, bytes.size());
            used_ += bytes.size();
        } else {
            WriteSlow(bytes);
        }
    }
    void Put(char c) {
        if (used_ == kBufferSize)
            Flush();
        buffer_[used_++] = c;
    }

    // Writes out the rest, flushes it to the medium and puts the file in the target's place.
    void Commit();

  private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    void WriteSlow(std::string_view bytes);
    void Flush();

    platform::ReplacementFile file_;
    std::size_t used_ = 0;
    std::unique_ptr<char[]> buffer_;
};

// The whole content at once, atomically.
void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace vx
