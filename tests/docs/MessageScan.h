#pragma once
// Finds the texts the programs show the user as messages by reading their C++ sources: the
// string literals handed to a failure, to a message box of the dialog seam, to a status line or
// to the command line's error output, or kept in a variable named as a message, together with
// the literals of the constants, the short functions and the function's text variables those
// name. A message built from pieces
// ("'" + field + "' ist kein gültiger Integerwert") gives its fixed pieces; placeholders (%1, %s,
// %d) split a piece.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vx::test {

struct MessagePiece {
    std::string text; // a fixed piece of a message, UTF-8, trimmed
    std::string file; // where it was found, "src/app/Unit1.cpp:128"
};

struct MessageSinks {
    // Calls whose arguments are a message: Failure(...), Information(...), ...
    std::set<std::string> functions;
    // So are the calls of any name that ends in one of these (LogbookError(...)).
    std::vector<std::string> functionEndings;
    // Objects whose setText(...) shows a message (a status line), matched by their name's start.
    std::vector<std::string> statusObjects;
    // Folders (below the root) whose `return "..."` statements are messages (usage errors).
    std::vector<std::string> returningFolders;
};

// The seam's message boxes: every virtual function the dialog seam's header declares, except
// the file and folder choosers.
std::set<std::string> DialogSeamMessageFunctions(const std::filesystem::path& dialogsHeader);

// The message pieces of every .cpp and .h file below `root`/src.
std::vector<MessagePiece> ScanMessages(const std::filesystem::path& root,
                                       const MessageSinks& sinks);

// The pieces that no cell of the Markdown table's first column in `tableText` holds.
std::vector<MessagePiece> MissingFrom(const std::string& tableText,
                                      const std::vector<MessagePiece>& pieces);

} // namespace vx::test
