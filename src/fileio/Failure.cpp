/*
 * Turns errno values into German user messages and converts single-byte log text to UTF-8 for
 * quoting in them.
 */
#include "Failure.h"

#include <cerrno>

namespace vx {

std::string IoErrorMessage(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return "Datei nicht gefunden";
    case EACCES:
    case EPERM:
        return "Dateizugriff verweigert";
    default:
        return "E/A-Fehler " + std::to_string(errorNumber);
    }
}

void ThrowIoError(int errorNumber) {
    throw Failure(IoErrorMessage(errorNumber));
}

std::string Latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Each byte from 0x80 upward becomes two bytes; for example, 0xE9 becomes 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string QuotedFieldText(std::string_view latin1) {
    constexpr std::size_t kShownCharacters = 60; // single-byte text: one byte, one character
    if (latin1.size() <= kShownCharacters)
        return Latin1ToUtf8(latin1);
    // The text is cut before it is converted, so the 60 kept bytes are 60 characters and no
    // two-byte sequence is split.
    return Latin1ToUtf8(latin1.substr(0, kShownCharacters)) + "…";
}

} // namespace vx
