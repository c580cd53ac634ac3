/*
 * Loads and saves seven 32-bit integer fields of ToolSettings, each under a key that also names
 * its own section, as in "[Top]" holding "Top=…". Loading goes through ReadSettingsText and
 * IniText. Saving goes through ChangeSettingsFile, whose IniText leaves every line it does not set
 * as it was.
 */
#include "ToolSettings.h"

#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "fileio/Platform.h"

#include "IniText.h"
#include "SettingsFile.h"

#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace vx {

namespace {

// Ties a key to a ToolSettings field by pointer to member, so load and save share one table.
struct Member {
    const char* key;
    std::int32_t ToolSettings::*value;
};

// The order in which the keys are read and in which a fresh file holds their sections.
constexpr std::array<Member, 7> kMembers = {{
    {"Top", &ToolSettings::top},
    {"Left", &ToolSettings::left},
    {"Width", &ToolSettings::width},
    {"Height", &ToolSettings::height},
    {"FW_Version", &ToolSettings::FirmwareVersion},
    {"OptionInt", &ToolSettings::OptionInt},
    {"english", &ToolSettings::english},
}};

} // namespace

std::filesystem::path ToolSettingsPath() {
    return platform::UserSettingsFolder() / kToolSettingsFileName;
}

// Reads decimal text, where one leading plus is skipped and from_chars takes a minus, or
// hexadecimal after "0x" with no sign. "0x1F" gives 31 and "+5" gives 5, while "++5", "0x-1",
// trailing text and "3000000000" give nullopt. Parsing into int64 lets the range check catch
// values just past int32.
std::optional<std::int32_t> ParseSettingValue(std::string_view text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    std::int64_t value = 0;
    std::from_chars_result result{};
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        first += 2;
        if (*first == '+' || *first == '-')
            return std::nullopt; // from_chars would take a sign; a hex value has none
        result = std::from_chars(first, last, value, 16);
    } else {
        if (first != last && *first == '+')
            ++first;
        if (first != last && *first == '+')
            return std::nullopt;
        result = std::from_chars(first, last, value, 10);
    }
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void LoadToolSettings(ToolSettings& settings) {
    LoadToolSettings(settings, ToolSettingsPath());
}

void LoadToolSettings(ToolSettings& settings, const std::filesystem::path& file) {
    try {
        const std::optional<std::string> text = ReadSettingsText(file);
        if (!text)
            return;
        const IniText ini(*text);
        // Values are gathered in a copy and assigned only at the end, so an exception leaves
        // settings untouched. A key that is missing or does not parse keeps its current value.
        ToolSettings read = settings;
        for (const Member& m : kMembers) {
            if (std::optional<std::string_view> value = ini.Get(m.key, m.key))
                if (std::optional<std::int32_t> parsed = ParseSettingValue(*value))
                    read.*m.value = *parsed;
        }
        settings = read;
    } catch (const std::exception&) {
        // Reading reports nothing: whatever fails keeps the values in force.
    }
}

void SaveToolSettings(const ToolSettings& settings) {
    SaveToolSettings(settings, ToolSettingsPath());
}

void SaveToolSettings(const ToolSettings& settings, const std::filesystem::path& file) {
    ChangeSettingsFile(file, [&settings](IniText& ini) {
        for (const Member& m : kMembers)
            ini.Set(m.key, m.key, std::to_string(settings.*m.value));
    });
}

} // namespace vx
