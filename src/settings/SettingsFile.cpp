#include "SettingsFile.h"

#include "ToolSettings.h"
#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "fileio/Platform.h"

#include <cstdint>
#include <system_error>

namespace vx {

namespace {

// A settings file is a few hundred bytes; anything beyond this is not one.
constexpr std::uint64_t kLargestSettingsFile = 1024 * 1024;

} // namespace

std::optional<std::string> ReadSettingsText(const std::filesystem::path& file) {
    try {
        platform::InputFile in(file);
        if (in.Size() > kLargestSettingsFile)
            return std::nullopt;
        std::string text(static_cast<std::size_t>(in.Size()), '\0');
        std::size_t used = 0;
        for (;;) {
            if (used == text.size()) {
                if (text.size() > kLargestSettingsFile)
                    return std::nullopt; // it grew while we read it
                text.resize(text.size() + 4096);
            }
            const std::size_t n = in.Read(text.data() + used, text.size() - used);
            if (n == 0)
                break;
            used += n;
        }
        text.resize(used);
        return text;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

void ChangeSettingsFile(const std::filesystem::path& file,
                        const std::function<void(IniText&)>& change) {
    const std::string failure =
        std::string("In ") + kToolSettingsFileName + " kann nicht geschrieben werden";
    std::string existing;
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Keep the entries we don't know; a file we cannot read is one we must not replace.
        std::optional<std::string> text = ReadSettingsText(file);
        if (!text)
            throw Failure(failure);
        existing = std::move(*text);
    } else if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    IniText ini(existing);
    change(ini);
    try {
        WriteFileAtomically(file, ini.Text());
    } catch (const Failure&) {
        throw Failure(failure);
    }
}

} // namespace vx
