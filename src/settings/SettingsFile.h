#pragma once
// Reading and changing "VolantrixTool.ini" as a whole: every part of the settings reads the
// file by the same rules and changes only its own entries, keeping all others byte for byte.

#include "IniText.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vx {

// The whole file; nullopt when it cannot be read, is no regular file or is larger than any
// settings file.
std::optional<std::string> ReadSettingsText(const std::filesystem::path& file);

// Reads the file (an empty text when there is none), lets `change` set entries and writes it
// back atomically. Throws vx::Failure("In VolantrixTool.ini kann nicht geschrieben werden")
// and leaves the file as it was when it cannot be read or written.
void ChangeSettingsFile(const std::filesystem::path& file,
                        const std::function<void(IniText&)>& change);

} // namespace vx
