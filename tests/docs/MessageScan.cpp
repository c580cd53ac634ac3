/*
 * Finds the texts that the programs show the user and checks them against the first column of a
 * Markdown table. ScanMessages tokenizes every .cpp and .h file under src in sorted order and
 * marks the outermost function bodies. Scanner then walks each file for sink calls, assignments to
 * message variables, status setText calls and, in returning folders, return statements. From those
 * it follows called functions, k-constants and local text variables up to three names deep. Each
 * literal is split into pieces that read as words, and each piece is kept once with the file and
 * line where it was first reached. MissingFrom keeps the pieces that no first-column cell
 * contains.
 */
#include "MessageScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace vx::test {

namespace {

namespace fs = std::filesystem;

enum class Kind { Identifier, String, Punctuation };

// A token's line is the line where it starts; for a joined literal it is the line of its first
// part.
struct Token {
    Kind kind;
    std::string text;
    int line;
};

struct Source {
    std::string name; // relative to the root
    std::vector<Token> tokens;
    // [open, close] token indexes of the outermost function bodies.
    std::vector<std::pair<std::size_t, std::size_t>> bodies;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IdentifierPart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Reads the literal whose opening quote is at `i`; `raw` for R"delim(...)delim".
std::string ReadString(const std::string& s, std::size_t& i, bool raw, int& line) {
    std::string out;
    ++i; // the opening quote
    if (raw) {
        const std::size_t open = s.find('(', i);
        const std::string end = ")" + s.substr(i, open - i) + "\"";
        const std::size_t close = s.find(end, open);
        out = s.substr(open + 1, close - open - 1);
        line += static_cast<int>(std::count(out.begin(), out.end(), '\n'));
        i = close + end.size();
        return out;
    }
    while (i < s.size() && s[i] != '"') {
        if (s[i] != '\\') {
            out += s[i++];
            continue;
        }
        // Both the backslash and the escaped character are consumed here. \n, \r and \t become
        // control characters, and any other escape that is not a number stands for its own
        // character.
        const char e = s[i + 1];
        i += 2;
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            std::size_t used = 0;
            // At most two hex digits are read, and `used` advances past only the digits that stoi
            // took.
            out += static_cast<char>(std::stoi(s.substr(i, 2), &used, 16));
            i += used;
            break;
        }
        default:
            // The first digit is already consumed, so up to two more follow, for at most three;
            // "\101" gives 65.
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                for (int n = 0; n < 2 && s[i] >= '0' && s[i] <= '7'; ++n)
                    value = value * 8 + (s[i++] - '0');
                out += static_cast<char>(value);
            } else {
                out += e; // \\ \" \'
            }
        }
    }
    ++i; // the closing quote
    return out;
}

// Whitespace, comments, preprocessor lines, numbers and character literals yield no token. A line
// such as #include "x" // "y" therefore leaves nothing behind.
std::vector<Token> Tokenize(const std::string& s) {
    std::vector<Token> tokens;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // lineStart stays true only up to the first non-blank of a line, so only a leading '#'
        // opens a directive. A newline after a backslash continues it and is still counted.
        if (lineStart && c == '#') { // a preprocessor line, with its continuations
            while (i < s.size() && !(s[i] == '\n' && s[i - 1] != '\\'))
                line += s[i++] == '\n';
            continue;
        }
        lineStart = false;
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
            const std::size_t end = s.find("*/", i + 2);
            line += static_cast<int>(std::count(s.begin() + static_cast<long>(i),
                                                s.begin() + static_cast<long>(end), '\n'));
            i = end + 2;
            continue;
        }
        if (IdentifierStart(c)) {
            std::size_t end = i;
            while (end < s.size() && IdentifierPart(s[end]))
                ++end;
            const std::string word = s.substr(i, end - i);
            i = end;
            // A word from this list followed directly by a quote is a literal prefix, so u8"x" is
            // read as a string, and a prefix ending in R reads a raw literal.
            static const std::set<std::string> kPrefixes = {"u8",  "u",  "U",  "L", "R",
                                                            "u8R", "uR", "UR", "LR"};
            if (i < s.size() && s[i] == '"' && kPrefixes.count(word)) {
                const int at = line;
                tokens.push_back({Kind::String, ReadString(s, i, word.back() == 'R', line), at});
            } else {
                tokens.push_back({Kind::Identifier, word, line});
            }
            continue;
        }
        // Numbers such as 1'000 or 0x1F are skipped whole, so their letters never become
        // identifiers.
        if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < s.size() && (IdentifierPart(s[i]) || s[i] == '.' || s[i] == '\''))
                ++i;
            continue;
        }
        if (c == '"') {
            const int at = line;
            tokens.push_back({Kind::String, ReadString(s, i, false, line), at});
            continue;
        }
        // Only the quote-to-quote span is skipped, which keeps '"' from opening a string.
        if (c == '\'') { // a character literal
            i += s[i + 1] == '\\' ? 2 : 1;
            while (i < s.size() && s[i] != '\'')
                ++i;
            ++i;
            continue;
        }
        // Only these pairs stay whole; everything else is one character, so "<<" becomes two "<"
        // tokens, which CollectText relies on.
        for (const char* two : {"->", "::", "+=", "==", "!=", "<=", ">="}) {
            if (s.compare(i, 2, two) == 0) {
                tokens.push_back({Kind::Punctuation, two, line});
                i += 2;
                goto next;
            }
        }
        tokens.push_back({Kind::Punctuation, std::string(1, c), line});
        ++i;
    next:;
    }
    // Adjacent literals are one literal.
    std::vector<Token> joined;
    // Joining makes "Karte ist " "schreibgeschützt" one literal, which the splitting into pieces
    // sees whole.
    for (Token& token : tokens) {
        if (token.kind == Kind::String && !joined.empty() && joined.back().kind == Kind::String)
            joined.back().text += token.text;
        else
            joined.push_back(std::move(token));
    }
    return joined;
}

bool Is(const std::vector<Token>& t, std::size_t i, const char* text) {
    // A string token never matches, so a literal "(" is never taken for a bracket.
    return i < t.size() && t[i].kind != Kind::String && t[i].text == text;
}

// The index of the bracket that closes the one at `open`.
std::size_t Closing(const std::vector<Token>& t, std::size_t open) {
    // Only the bracket kind found at `open` is counted, and literals are skipped. Without a match
    // the last index is returned.
    const std::string opening = t[open].text;
    const std::string closing = opening == "(" ? ")" : opening == "{" ? "}" : "]";
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].kind == Kind::String)
            continue;
        if (t[i].text == opening)
            ++depth;
        else if (t[i].text == closing && --depth == 0)
            return i;
    }
    return t.size() - 1;
}

// Function bodies: a brace after a parameter list (and its qualifiers), outside any body.
void FindBodies(Source& source) {
    const std::vector<Token>& t = source.tokens;
    static const std::set<std::string> kQualifiers = {"const", "override", "noexcept", "final",
                                                      "mutable"};
    // A "{" is a body only if a ")" comes before it once qualifiers are skipped. Jumping to its
    // close keeps nested blocks and lambdas from becoming bodies of their own.
    for (std::size_t i = 1; i < t.size(); ++i) {
        if (!Is(t, i, "{"))
            continue;
        std::size_t before = i - 1;
        while (before > 0 && t[before].kind == Kind::Identifier &&
               kQualifiers.count(t[before].text))
            --before;
        if (!Is(t, before, ")"))
            continue;
        const std::size_t close = Closing(t, i);
        source.bodies.emplace_back(i, close);
        i = close;
    }
}

// The name a body belongs to: the word before the parameter list that ends before it.
std::string BodyName(const std::vector<Token>& t, std::size_t open) {
    // Walks back to the nearest ")" and then to its matching "("; "Result::report() const {" gives
    // "report". With an initializer list the name found is that of the last member initialised.
    std::size_t i = open - 1;
    while (i > 0 && !Is(t, i, ")"))
        --i;
    int depth = 0;
    for (; i > 0; --i) {
        if (Is(t, i, ")"))
            ++depth;
        else if (Is(t, i, "(") && --depth == 0)
            break;
    }
    return i > 0 && t[i - 1].kind == Kind::Identifier ? t[i - 1].text : std::string();
}

bool Letter(char c) {
    // Bytes from 0x80 up count as letters, so UTF-8 letters such as the ü in "Flüge" qualify.
    return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
}

// Whether a piece reads as words: two words ("nicht gefunden") or a capitalised one ("Option"),
// but not "yyyy" or "index.md".
bool ReadsAsWords(const std::string& piece) {
    // "nicht gefunden" passes because 't', a blank and then 'g' follow each other. "Option" passes
    // on 'O', 'p', 't'. "yyyy" and "index.md" have neither pattern, and no piece shorter than
    // three characters can pass.
    for (std::size_t i = 0; i + 2 < piece.size(); ++i) {
        if (Letter(piece[i]) && piece[i + 1] == ' ') {
            std::size_t j = i + 1;
            while (j < piece.size() && piece[j] == ' ')
                ++j;
            if (j < piece.size() && Letter(piece[j]))
                return true;
        }
        if (std::isupper(static_cast<unsigned char>(piece[i])) && i + 2 < piece.size() &&
            (std::islower(static_cast<unsigned char>(piece[i + 1])) ||
             static_cast<unsigned char>(piece[i + 1]) >= 0x80) &&
            (std::islower(static_cast<unsigned char>(piece[i + 2])) ||
             static_cast<unsigned char>(piece[i + 2]) >= 0x80))
            return true;
    }
    return false;
}

std::string Trim(const std::string& text) {
    // Only blanks and tabs are trimmed; a text made of them alone becomes empty.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The fixed pieces of a literal: split at placeholders and line breaks.
std::vector<std::string> Pieces(const std::string& literal) {
    // "Fertig:\r%1 Flüge" splits at \r and %1 into "Fertig:", "" and " Flüge". After trimming, the
    // empty piece fails ReadsAsWords, leaving "Fertig:" and "Flüge".
    static const std::regex kSplit(R"(%[0-9]+|%l?[dsu]|[\r\n\t])");
    std::vector<std::string> pieces;
    for (std::sregex_token_iterator it(literal.begin(), literal.end(), kSplit, -1), end; it != end;
         ++it) {
        const std::string piece = Trim(*it);
        if (ReadsAsWords(piece))
            pieces.push_back(piece);
    }
    return pieces;
}

class Scanner {
  public:
    // Every body is indexed by BodyName so that a call can be followed by name across files.
    // Bodies with the same name in different classes or files share one entry, and all of them are
    // followed.
    Scanner(std::vector<Source> sources, MessageSinks sinks)
        : sources_(std::move(sources)), sinks_(std::move(sinks)) {
        for (std::size_t f = 0; f < sources_.size(); ++f) {
            for (const auto& [open, close] : sources_[f].bodies)
                functions_[BodyName(sources_[f].tokens, open)].push_back({f, open, close});
        }
    }

    std::vector<MessagePiece> Run() {
        for (std::size_t f = 0; f < sources_.size(); ++f) {
            const std::vector<Token>& t = sources_[f].tokens;
            // File names are relative to the root with '/', so a folder such as "src/cli/" matches
            // by prefix.
            const bool returns = std::any_of(
                sinks_.returningFolders.begin(), sinks_.returningFolders.end(),
                [&](const std::string& folder) { return sources_[f].name.rfind(folder, 0) == 0; });
            for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i].kind != Kind::Identifier)
                    continue;
                if (Sink(t[i].text) && Is(t, i + 1, "(")) {
                    // The arguments of a sink call are collected between its brackets. An
                    // assignment collects the rest of the statement, and setText on a status
                    // object collects its argument.
                    Collect(f, i + 2, Closing(t, i + 1), i, kDepth);
                } else if (MessageVariable(t[i].text) &&
                           (Is(t, i + 1, "=") || Is(t, i + 1, "+="))) {
                    Collect(f, i + 2, StatementEnd(t, i), i, kDepth);
                } else if (StatusObject(t[i].text) && (Is(t, i + 1, "->") || Is(t, i + 1, ".")) &&
                           i + 3 < t.size() && t[i + 2].text == "setText" && Is(t, i + 3, "(")) {
                    Collect(f, i + 4, Closing(t, i + 3), i, kDepth);
                } else if (returns && t[i].text == "return") {
                    std::size_t end = i + 1;
                    while (end < t.size() && !Is(t, end, ";"))
                        ++end;
                    // Depth 0 takes only the literals written in the return statement itself; for
                    // "Option " + std::string(name) + " braucht einen Wert" that gives "Option"
                    // and "braucht einen Wert".
                    Collect(f, i + 1, end, i, 0);
                }
            }
        }
        // found_ is moved out, so a Scanner gives one result; ScanMessages builds a new one for
        // each scan.
        return std::move(found_);
    }

  private:
    struct Body {
        std::size_t file, open, close;
    };

    // How many names deep a message's pieces are followed: a local variable, the function
    // that builds its text, the function that builds a part of that.
    static constexpr int kDepth = 3;
    static constexpr std::size_t kLongestMessageFunction = 120; // tokens

    bool Sink(const std::string& name) const {
        // A name also counts if it is longer than a listed ending and ends with it, so
        // "LogbookError" counts through "Error".
        if (sinks_.functions.count(name))
            return true;
        return std::any_of(sinks_.functionEndings.begin(), sinks_.functionEndings.end(),
                           [&](const std::string& end) {
                               return name.size() > end.size() &&
                                      name.compare(name.size() - end.size(), end.size(), end) == 0;
                           });
    }

    // A variable or member that holds a message or a status line's text: "message",
    // "message_", "errorMessage", "status".
    static bool MessageVariable(const std::string& name) {
        // The test ignores case, so "errorMessage" and "message_" contain "message"; a name counts
        // through "status" only when it starts with it.
        std::string lower;
        for (char c : name)
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return lower.find("message") != std::string::npos || lower.rfind("status", 0) == 0;
    }

    bool StatusObject(const std::string& name) const {
        // Prefix match: "status" covers "statusText_".
        return std::any_of(sinks_.statusObjects.begin(), sinks_.statusObjects.end(),
                           [&](const std::string& start) { return name.rfind(start, 0) == 0; });
    }

    void Add(std::size_t f, const Token& token) {
        for (const std::string& piece : Pieces(token.text)) {
            // seen_ lasts for the whole scan, so a piece is reported once, at the literal where
            // the walk first reaches it.
            if (!seen_.insert(piece).second)
                continue;
            found_.push_back({piece, sources_[f].name + ":" + std::to_string(token.line)});
        }
    }

    // The body that holds token `at` of file `f`, if any.
    const std::pair<std::size_t, std::size_t>* BodyOf(std::size_t f, std::size_t at) const {
        for (const auto& body : sources_[f].bodies) {
            // Strict bounds leave the braces themselves outside the body, so a body's own open
            // brace is in no body.
            if (body.first < at && at < body.second)
                return &body;
        }
        return nullptr;
    }

    // The literals in tokens [from, to) of file `f` (used at token `at`), and those of the
    // functions, constants and text variables they name, `depth` names deep.
    void Collect(std::size_t f, std::size_t from, std::size_t to, std::size_t at, int depth) {
        const std::vector<Token>& t = sources_[f].tokens;
        for (std::size_t i = from; i < to && i < t.size(); ++i) {
            if (t[i].kind == Kind::String) {
                Add(f, t[i]);
                continue;
            }
            // At depth 0 only literals count. Every other name is followed as a call, as a
            // k-constant, or as a text variable of the body around `at`.
            if (t[i].kind != Kind::Identifier || depth == 0)
                continue;
            const std::string& name = t[i].text;
            if (Is(t, i + 1, "(")) {
                // Each called name is followed once for the whole scan, including names without a
                // body such as QStringLiteral. This also stops recursion between functions.
                if (!visited_.insert(name).second)
                    continue;
                for (const Body& body : FunctionsNamed(name)) {
                    // A function that builds a message is short; a long one does more.
                    if (body.close - body.open <= kLongestMessageFunction)
                        Collect(body.file, body.open, body.close, body.open, depth - 1);
                }
            } else if (name.size() > 1 && name[0] == 'k' && std::isupper(name[1])) {
                CollectConstant(name, depth - 1);
            } else if (const auto* body = BodyOf(f, at)) {
                CollectText(f, body->first, at, name, depth - 1);
            }
        }
    }

    // A text variable of the function (QString, QStringList, std::string) declared in tokens
    // [from, to) of file `f`: its first value and what is assigned or appended to it before `to`.
    void CollectText(std::size_t f, std::size_t from, std::size_t to, const std::string& name,
                     int depth) {
        static const std::set<std::string> kTextTypes = {"QString", "QStringList", "string"};
        const std::vector<Token>& t = sources_[f].tokens;
        bool declared = false;
        // Scans from the body's brace up to the use. A use comes before any name declared with a
        // text type, so "const auto found = Pick(...)" is never declared and its literal is
        // skipped.
        for (std::size_t i = from + 1; i + 1 < to; ++i) {
            if (t[i].kind != Kind::Identifier || t[i].text != name)
                continue;
            std::size_t type = i - 1;
            // The type is found by stepping back over "&" and "const", so "const QString& x"
            // yields QString. For std::string the token seen is "string".
            while (type > from && (Is(t, type, "&") || t[type].text == "const"))
                --type;
            if (!declared && t[type].kind == Kind::Identifier && kTextTypes.count(t[type].text) &&
                (Is(t, i + 1, "=") || Is(t, i + 1, "{") || Is(t, i + 1, "(") || Is(t, i + 1, ";")))
                declared = true;
            else if (!declared || !(Is(t, i + 1, "=") || Is(t, i + 1, "+=") || Is(t, i + 1, "<")))
                continue;
            Collect(f, i + 1, StatementEnd(t, i), i, depth);
        }
    }

    std::vector<Body> FunctionsNamed(const std::string& name) const {
        auto it = functions_.find(name);
        return it == functions_.end() ? std::vector<Body>() : it->second;
    }

    // `kName = ...;` outside the function bodies, in any file.
    void CollectConstant(const std::string& name, int depth) {
        // Each constant is followed once. Its definitions outside bodies, in any file, are
        // collected; kNote = QStringLiteral("Karte ist " "schreibgeschützt") gives one piece at
        // the line of its literal.
        if (!visited_.insert(name).second)
            return;
        for (std::size_t f = 0; f < sources_.size(); ++f) {
            const std::vector<Token>& t = sources_[f].tokens;
            for (std::size_t i = 0; i + 1 < t.size(); ++i) {
                if (t[i].text == name && t[i].kind == Kind::Identifier &&
                    (Is(t, i + 1, "=") || Is(t, i + 1, "{")) && !BodyOf(f, i))
                    Collect(f, i + 2, StatementEnd(t, i), i, depth);
            }
        }
    }

    static std::size_t StatementEnd(const std::vector<Token>& t, std::size_t i) {
        // Bracketed groups are skipped whole, so a ';' inside a lambda or a call does not end the
        // statement. Without a ';' the end of the tokens is returned.
        while (i < t.size() && !Is(t, i, ";")) {
            if (Is(t, i, "(") || Is(t, i, "{"))
                i = Closing(t, i);
            ++i;
        }
        return i;
    }

    std::vector<Source> sources_;
    MessageSinks sinks_;
    // Maps a name to every body that BodyName gave that name.
    std::map<std::string, std::vector<Body>> functions_;
    // Names of functions and constants already followed, shared by all collecting.
    std::set<std::string> visited_;
    // Pieces already reported, so found_ holds no duplicates.
    std::set<std::string> seen_;
    std::vector<MessagePiece> found_;
};

// The first column's cells of every row of the Markdown tables in `text`.
std::vector<std::string> FirstCells(const std::string& text) {
    std::vector<std::string> cells;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Every line starting with '|' is a row, the header included; a separator row, with "---"
        // right after its first bar, is skipped.
        if (line.empty() || line[0] != '|' || line.find("---") == 1)
            continue;
        std::string cell;
        for (std::size_t i = 1; i < line.size(); ++i) {
            // A backslash keeps the next character, so "\|" stays in the cell. Backticks are
            // dropped, and the cell ends at the next unescaped '|'.
            if (line[i] == '\\' && i + 1 < line.size()) {
                cell += line[++i];
            } else if (line[i] == '|') {
                break;
            } else if (line[i] != '`') {
                cell += line[i];
            }
        }
        cells.push_back(Trim(cell));
    }
    return cells;
}

std::string CollapseBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Only runs of ' ' shrink to one; tabs stay as they are.
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        out += c;
    }
    return out;
}

} // namespace

std::set<std::string> DialogSeamMessageFunctions(const fs::path& dialogsHeader) {
    const std::vector<Token> t = Tokenize(ReadFile(dialogsHeader));
    std::set<std::string> names;
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        // For each "virtual", the name is the token just before the first "(" that follows it.
        // "~Dialogs" is a destructor, and OpenFile is a chooser because its name contains "File";
        // Information and Ask are kept.
        if (t[i].text != "virtual")
            continue;
        std::size_t j = i + 1;
        while (j + 1 < t.size() && !Is(t, j + 1, "("))
            ++j;
        const std::string& name = t[j].text;
        const bool destructor = Is(t, j - 1, "~");
        const bool chooser = name.find("File") != std::string::npos ||
                             name.find("Folder") != std::string::npos ||
                             name.find("Director") != std::string::npos;
        if (!destructor && !chooser)
            names.insert(name);
    }
    return names;
}

std::vector<MessagePiece> ScanMessages(const fs::path& root, const MessageSinks& sinks) {
    std::vector<Source> sources;
    std::vector<fs::path> files;
    // Only files under root/src are read.
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        const fs::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h"))
            files.push_back(path);
    }
    // Sorting fixes the order of the scan, and with it the file and line each piece is reported
    // with.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        Source source;
        source.name = fs::relative(path, root).generic_string();
        source.tokens = Tokenize(ReadFile(path));
        FindBodies(source);
        sources.push_back(std::move(source));
    }
    return Scanner(std::move(sources), sinks).Run();
}

std::vector<MessagePiece> MissingFrom(const std::string& tableText,
                                      const std::vector<MessagePiece>& pieces) {
    std::vector<std::string> cells = FirstCells(tableText);
    for (std::string& cell : cells)
        cell = CollapseBlanks(cell);
    std::vector<MessagePiece> missing;
    for (const MessagePiece& piece : pieces) {
        const std::string wanted = CollapseBlanks(piece.text);
        // A piece counts as present when its text, with blanks collapsed, occurs anywhere in a
        // first-column cell. "Flüge" is found inside "Fertig: … Flüge Und noch etwas", and the
        // pieces keep their order.
        if (std::none_of(cells.begin(), cells.end(), [&](const std::string& cell) {
                return cell.find(wanted) != std::string::npos;
            }))
            missing.push_back(piece);
    }
    return missing;
}

} // namespace vx::test
