#pragma once
// Paths between Qt's texts and the core's std::filesystem::path. A file name is what the system
// says it is: on POSIX systems any bytes, which need not be UTF-8 (a card written by another
// system), and Qt's own decoding would turn those into U+FFFD and lose the file. Our texts keep
// each byte that is no part of valid UTF-8 as the lone surrogate U+DC80 + byte, so that a path
// goes from the command line, a dialog, a drop or the recent files to the system call unchanged.

#include <QString>
#include <QStringList>

#include <filesystem>

class QUrl;

namespace vx::ui {

// A path from a dialog, a drop or the program's own texts as the file system spells it.
std::filesystem::path ToPath(const QString& path);
// The text of a path, which ToPath turns back into the same path.
QString PathText(const std::filesystem::path& path);
// A local file's URL (from a drop or a file dialog), its bytes kept; empty when it names no
// local file.
QString PathTextOfUrl(const QUrl& url);
// A path's text to show: bytes that are no UTF-8 shown as U+FFFD.
QString ShownPathText(const QString& path);
// The program's arguments after its own name, as paths (Windows hands them over as UTF-16).
QStringList PathArguments(int argc, char** argv);

// For a path that names something other than a file: the message that says what it is ("„x“
// ist keine Datei, sondern eine FIFO (benannte Pipe)."); empty for a file or nothing at all.
QString NotAFileMessage(const QString& path);

// The device files have fixed names: the dialog's choice picks only the folder.
std::filesystem::path FileInChosenFolder(const QString& chosen, const char* fixedName);

} // namespace vx::ui
