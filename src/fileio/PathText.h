#pragma once
// Paths as the program's texts hold them: UTF-8 (on POSIX systems the name's bytes as they
// are), whatever the system's own encoding of paths.

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

inline std::string Utf8Text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

} // namespace vx
