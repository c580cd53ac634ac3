/*
 * Buffers writes for a platform::ReplacementFile in a 64 KiB block and passes the bytes on in
 * order; Commit completes the replacement.
 */
#include "AtomicFile.h"

namespace vx {

AtomicFile::AtomicFile(const std::filesystem::path& target)
    : file_(target), buffer_(new char[kBufferSize]) {}

void AtomicFile::Flush() {
    const std::size_t size = used_;
    // Zeroed before writing, so if Write throws, a later flush does not write these bytes a second
    // time.
    used_ = 0;
    file_.Write(buffer_.get(), size);
}

void AtomicFile::WriteSlow(std::string_view bytes) {
    Flush();
    // Example: with 60 KiB held, a 10 KiB write flushes the 60 KiB and then buffers the 10 KiB.
    if (bytes.size() >= kBufferSize) {
        file_.Write(bytes.data(), bytes.size());
    } else {
        bytes.copy(buffer_.get(), bytes.size());
        used_ = bytes.size();
    }
}

void AtomicFile::Commit() {
    Flush();
    file_.Commit();
}

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    AtomicFile file(target);
    file.Write(bytes);
    file.Commit();
}

} // namespace vx
