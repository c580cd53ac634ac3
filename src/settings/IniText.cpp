/*
 * Holds a settings text as lines that each keep their own line end, so that Text gives back the
 * input unchanged except for the lines Set touched. The constructor splits the text and Parse
 * classifies one line as header, entry or other. Find walks the lines with Parse to locate a key
 * or the place for a new one, and Get and Set both rest on Find. ReadSettingsFile loads such a
 * text whole.
 */
#include "IniText.h"

#include "fileio/AsciiCase.h"
#include "fileio/Failure.h"
#include "fileio/Platform.h"

namespace vx {

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<std::string> ReadSettingsFile(const std::filesystem::path& file) {
    try {
        platform::InputFile in(file);
        if (in.Size() > kLargestSettingsFile)
            return std::nullopt;
        // The buffer starts at the reported size. If the file proves longer, it grows by 4096
        // bytes at a time until Read returns 0, and the read gives up once the buffer has passed
        // the limit.
        std::string text(static_cast<std::size_t>(in.Size()), '\0');
        std::size_t used = 0;
        for (;;) {
            if (used == text.size()) {
                if (text.size() > kLargestSettingsFile)
                    return std::nullopt; // it grew while we read it
                text.resize(text.size() + 4096);
            }
            const std::size_t n = in.Read(text.data() + used, text.size() - used);
            if (n == 0)
                break;
            used += n;
        }
        text.resize(used);
        return text;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

IniText::IniText(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
        byteOrderMark_ = true;
    }
    // A text ending in LF yields no empty last line, because the loop stops once the text is
    // empty. For "a\r\nb" the lines are {"a", "\r\n"} and {"b", ""}.
    while (!text.empty()) {
        std::size_t lf = text.find('\n');
        std::string_view body = text.substr(0, lf);
        std::string_view end;
        if (lf == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(lf + 1);
            end = "\n";
            if (!body.empty() && body.back() == '\r') {
                body.remove_suffix(1);
                end = "\r\n";
                // One CR LF line anywhere makes every line Set adds end in CR LF.
                newline_ = "\r\n";
            }
        }
        lines_.push_back(Line{std::string(body), std::string(end)});
    }
}

IniText::Parsed IniText::Parse(std::string_view line) {
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return {};
    if (t.front() == '[') {
        std::string_view name = t.substr(1);
        name = name.substr(0, name.find(']')); // an unclosed header names the rest of its line
        return {Kind::Section, Trim(name), {}};
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos)
        return {};
    // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". A line without '='
    // counts as other.
    return {Kind::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

// Only the first section of the name moves insertAt: it becomes the line after that section's
// header or its last entry. For "[A]", "x=1", "", "[B]" it is 2, so a new key lands after x=1 and
// before the blank line. The key itself is looked for in every section of that name, and the first
// match wins.
IniText::Place IniText::Find(std::string_view section, std::string_view key) const {
    Place place;
    bool inSection = false;
    bool firstSectionDone = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Parsed p = Parse(lines_[i].text);
        if (p.kind == Kind::Section) {
            if (inSection)
                firstSectionDone = true;
            inSection = EqualIgnoringAsciiCase(p.name, section);
            if (inSection && !firstSectionDone && !place.insertAt)
                place.insertAt = i + 1;
        } else if (inSection && p.kind == Kind::Entry) {
            if (EqualIgnoringAsciiCase(p.name, key)) {
                place.entry = i;
                return place;
            }
            if (!firstSectionDone)
                place.insertAt = i + 1;
        }
    }
    return place;
}

std::optional<std::string_view> IniText::Get(std::string_view section, std::string_view key) const {
    Place place = Find(section, key);
    if (!place.entry)
        return std::nullopt;
    // The view points into the stored line, so it stays valid only until the next Set.
    return Parse(lines_[*place.entry].text).value;
}

void IniText::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + "=" + std::string(value);
    Place place = Find(section, key);
    if (place.entry) {
        lines_[*place.entry].text = entry;
        return;
    }
    // A last line without a line end must get one first, or the added line would join it.
    if (!lines_.empty() && lines_.back().end.empty())
        lines_.back().end = newline_;
    if (place.insertAt) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*place.insertAt),
                      Line{entry, newline_});
        return;
    }
    // A new section is set off from existing text by a blank line and appended with its header.
    // Both the section and the key keep the caller's spelling.
    if (!lines_.empty())
        lines_.push_back(Line{"", newline_});
    std::string header = "[";
    header += section;
    header += ']';
    lines_.push_back(Line{std::move(header), newline_});
    lines_.push_back(Line{entry, newline_});
}

std::string IniText::Text() const {
    std::string out(byteOrderMark_ ? kUtf8ByteOrderMark : std::string_view());
    for (const Line& line : lines_)
        out += line.text + line.end;
    return out;
}

} // namespace vx
