/*
 * Loads and saves the five IGC header texts through one table that pairs each key of section [IGC]
 * with a member pointer of IgcHeaderTexts, so loading and saving walk the same keys. The overloads
 * without a path use ToolSettingsPath.
 */
#include "IgcSettings.h"

#include "IniText.h"
#include "SettingsFile.h"
#include "ToolSettings.h"

#include <algorithm>
#include <array>
#include <string>

namespace vx {

namespace {

constexpr const char* kSection = "IGC";

struct Key {
    const char* name;
    std::string IgcHeaderTexts::*text;
};

constexpr std::array<Key, 5> kKeys = {{
    {"Pilot", &IgcHeaderTexts::pilot},
    {"Typ", &IgcHeaderTexts::gliderType},
    {"Kennzeichen", &IgcHeaderTexts::gliderId},
    {"Wettbewerbskennung", &IgcHeaderTexts::competitionId},
    {"Klasse", &IgcHeaderTexts::competitionClass},
}};

// An entry is one line.
std::string OneLine(std::string text) {
    // Each CR and each LF becomes a blank on its own, so "a\r\nb" is saved as "a  b".
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

} // namespace

void LoadIgcSettings(IgcHeaderTexts& texts) {
    LoadIgcSettings(texts, ToolSettingsPath());
}

void LoadIgcSettings(IgcHeaderTexts& texts, const std::filesystem::path& file) {
    try {
        const std::optional<std::string> text = ReadSettingsText(file);
        if (!text)
            return;
        const IniText ini(*text);
        // Keys are read into a copy that replaces the texts only at the end, so an exception
        // partway leaves them as they were.
        IgcHeaderTexts read = texts;
        for (const Key& key : kKeys) {
            if (std::optional<std::string_view> value = ini.Get(kSection, key.name))
                read.*key.text = std::string(*value);
        }
        texts = std::move(read);
    } catch (const std::exception&) {
        // Reading reports nothing: whatever fails keeps the texts in force.
    }
}

void SaveIgcSettings(const IgcHeaderTexts& texts) {
    SaveIgcSettings(texts, ToolSettingsPath());
}

void SaveIgcSettings(const IgcHeaderTexts& texts, const std::filesystem::path& file) {
    ChangeSettingsFile(file, [&texts](IniText& ini) {
        for (const Key& key : kKeys)
            ini.Set(kSection, key.name, OneLine(texts.*key.text));
    });
}

} // namespace vx
