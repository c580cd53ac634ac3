#pragma once
// The messages of failures that each system reports in its own way.

#include <string>

namespace vx::test {

#ifdef _WIN32
// Windows refuses to open a folder as a file (access denied) and finds no path through a file.
inline const std::string kFolderAsFileMessage = "Dateizugriff verweigert";
inline const std::string kPathThroughFileMessage = "Datei nicht gefunden";
#else
inline const std::string kFolderAsFileMessage = "E/A-Fehler 21";    // EISDIR
inline const std::string kPathThroughFileMessage = "E/A-Fehler 20"; // ENOTDIR
#endif

} // namespace vx::test
