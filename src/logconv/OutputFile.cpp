#include "logconv/OutputFile.h"

#include "fileio/AsciiCase.h"
#include "fileio/Failure.h"
#include "fileio/PathText.h"
#include "fileio/Platform.h"

#include <algorithm>

namespace vx {

namespace {

// The length of the UTF-8 sequence that starts `text`, or 0 when it is not a valid one.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The byte offset after the first `count` characters: UTF-8 code points when the whole name is
// valid UTF-8 (as names are on today's systems), single bytes otherwise.
std::size_t CharactersToBytes(std::string_view name, std::size_t count) {
    std::size_t at = 0;
    std::size_t afterCount = 0;
    for (std::size_t n = 0; at < name.size(); ++n) {
        const std::size_t length = Utf8SequenceLength(name.substr(at));
        if (length == 0)
            return std::min(count, name.size());
        at += length;
        if (n + 1 == count)
            afterCount = at;
    }
    return afterCount != 0 ? afterCount : name.size();
}

} // namespace

std::string BareName(const std::filesystem::path& log) {
    return Utf8Text(log.filename());
}

std::string ReplaceExtension(std::string_view bareName, std::string_view extension) {
    const std::size_t dot = bareName.rfind('.');
    std::string name(bareName.substr(0, dot));
    name += extension;
    return name;
}

std::string SkyplotterName(std::string_view bareName) {
    return "SKP" + std::string(bareName.substr(CharactersToBytes(bareName, 3)));
}

std::filesystem::path OutputPathBeside(const std::filesystem::path& log,
                                       const std::string& outputName) {
    const std::filesystem::path output = log.parent_path() / PathFromUtf8(outputName);
    if (EqualIgnoringAsciiCase(outputName, BareName(log)) || platform::SameFile(output, log))
        throw Failure("'" + outputName + "' ist die Log-Datei selbst und wird nicht überschrieben");
    return output;
}

} // namespace vx
