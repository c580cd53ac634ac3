#pragma once
// The paths that the file dialogs hand back, as the core takes them.

#include <QString>

#include <filesystem>

namespace vx::ui {

// A path from a dialog as the file system spells it.
std::filesystem::path ToPath(const QString& path);

// The device files have fixed names: the dialog's choice picks only the folder.
std::filesystem::path FileInChosenFolder(const QString& chosen, const char* fixedName);

} // namespace vx::ui
