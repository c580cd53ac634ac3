#pragma once
// The IGC header texts in the tool's settings file: the section [IGC] with the keys Pilot, Typ,
// Kennzeichen, Wettbewerbskennung and Klasse, beside the tool's own seven sections.

#include "logconv/IgcHeader.h"

#include <filesystem>

namespace vx {

// Updates `texts` from the file; a missing file or key keeps the text in force.
void LoadIgcSettings(IgcHeaderTexts& texts);
void LoadIgcSettings(IgcHeaderTexts& texts, const std::filesystem::path& file);

// Writes the five keys, keeping every other section and entry of the file. A line break in a
// text becomes a blank. Throws vx::Failure("In VolantrixTool.ini kann nicht geschrieben
// werden") and leaves the file as it was when it cannot be written.
void SaveIgcSettings(const IgcHeaderTexts& texts);
void SaveIgcSettings(const IgcHeaderTexts& texts, const std::filesystem::path& file);

} // namespace vx
