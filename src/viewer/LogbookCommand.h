#pragma once
// The logbook without a window: `volantrix-view --import FOLDER...` and
// `volantrix-view --logbook-csv FILE`, for scripts and for importing a card when it is inserted.

#include <QStringList>

#include <cstdio>

namespace vx::view {

// Whether the command line asks for a logbook command rather than the window.
bool IsLogbookCommand(int argc, char** argv);

// Runs the command (arguments with the program's name first); the exit status: 0 all logs
// read, 1 some unreadable (or the import stopped), 2 a usage error or no logbook to open.
int RunLogbookCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace vx::view
