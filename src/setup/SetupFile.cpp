#include "SetupFile.h"

#include "fileio/AtomicFile.h"
#include "fileio/Platform.h"

namespace vx {

int ReadSetupFile(const std::filesystem::path& path, SetupRecord& record) {
    platform::InputFile file(path); // a FIFO or a device is refused, never waited for
    SetupBytes buffer{};
    std::size_t count = 0;
    while (count < kSetupRecordSize) {
        const std::size_t n =
            file.Read(reinterpret_cast<char*>(buffer.data()) + count, kSetupRecordSize - count);
        if (n == 0)
            break;
        count += n;
    }
    // Every byte value is data, 0x1A included; only the bytes read replace record bytes.
    for (std::size_t i = 0; i < count; ++i)
        SetupByte(record, i) = buffer[i];
    return static_cast<int>(count);
}

void WriteSetupFile(const std::filesystem::path& path, const SetupRecord& record) {
    SetupBytes bytes = ToBytes(record);
    WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace vx
