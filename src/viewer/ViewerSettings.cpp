/*
 * Keeps the viewer's settings in memory and writes back only what changed. The constructor reads
 * the whole file once into an in-memory copy, and every getter reads from that copy. Each setter
 * changes the copy and also records the entry in changed_. sync merges just those recorded entries
 * into the file as it stands on disk at that moment, then takes the merged text as the new copy.
 * Paths are stored as percent-escaped UTF-8, and tile URLs are checked before use.
 */
#include "ViewerSettings.h"

#include "fileio/PathText.h"
#include "settings/SettingsFile.h"
#include "settings/ToolSettings.h"
#include "widgets/ChosenPath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace vx::view {

namespace {

constexpr const char* kWindow = "Fenster";
constexpr const char* kMap = "Karte";
constexpr const char* kRecent = "Zuletzt";

// Keys are one-based: i = 0 gives "Datei1" and i = 7 gives "Datei8".
std::string RecentKey(int i) {
    return "Datei" + std::to_string(i + 1);
}

// A value's text on one line of the file: control bytes, '%', and blanks at either end (which
// the file's reading trims) as %XX.
std::string EscapedValue(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // Only a blank at either end is escaped, so " a b " becomes "%20a b%20" and the inner
        // blank stays.
        const bool blankAtEnd = c == ' ' && (i == 0 || i + 1 == bytes.size());
        if (c < 0x20 || c == 0x7F || c == '%' || blankAtEnd) {
            // Two hex digits per byte: a line feed (0x0A) becomes "%0A" and '%' becomes "%25", so
            // decoding can tell an escape from a literal percent sign.
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Reverses EscapedValue through Qt's percent decoding, so "%25" becomes "%" again.
std::string UnescapedValue(std::string_view text) {
    return QByteArray::fromPercentEncoding(QByteArray(text.data(), qsizetype(text.size())))
        .toStdString();
}

// Texts the user types: one line of UTF-8.
std::string LineText(const QString& text) {
    QString line = text;
    // Line breaks become blanks before trimming, so a pasted "a\r\nb" is stored as "a  b" on one
    // line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.trimmed().toUtf8().toStdString();
}

} // namespace

QString ViewerSettingsPath() {
    return vx::ui::PathText(vx::ToolSettingsPath().parent_path() / "VolantrixTool-Flugansicht.ini");
}

bool IsTileUrlAllowed(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !parsed.host().isEmpty();
}

ViewerSettings::ViewerSettings() : ViewerSettings(ViewerSettingsPath()) {}

ViewerSettings::ViewerSettings(const QString& path)
    : path_(vx::ui::ToPath(path)), ini_(vx::ReadSettingsText(path_).value_or(std::string())) {}

std::optional<std::string> ViewerSettings::value(const char* section,
                                                 const std::string& key) const {
    const std::optional<std::string_view> text = ini_.Get(section, key);
    if (!text)
        return std::nullopt;
    return std::string(*text);
}

void ViewerSettings::set(const char* section, const std::string& key, std::string value) {
    ini_.Set(section, key, value);
    // changed_ is keyed by section and key, so setting the same key twice leaves only the last
    // value for sync.
    changed_[{section, key}] = std::move(value);
}

QByteArray ViewerSettings::geometry() const {
    return QByteArray::fromBase64(
        QByteArray::fromStdString(value(kWindow, "Geometrie").value_or("")));
}

void ViewerSettings::setGeometry(const QByteArray& geometry) {
    set(kWindow, "Geometrie", geometry.toBase64().toStdString());
}

MapChoice ViewerSettings::map() const {
    // No entry, or any text other than "OpenStreetMap", means the map is off.
    return value(kMap, "Quelle") == "OpenStreetMap" ? MapChoice::OpenStreetMap : MapChoice::Off;
}

void ViewerSettings::setMap(MapChoice choice) {
    set(kMap, "Quelle", choice == MapChoice::OpenStreetMap ? "OpenStreetMap" : "aus");
}

QString ViewerSettings::tileUrl() const {
    const QString url = QString::fromStdString(value(kMap, "URL").value_or(""));
    return IsTileUrlAllowed(url) ? url : QString::fromLatin1(kDefaultTileUrl);
}

void ViewerSettings::setTileUrl(const QString& url) {
    set(kMap, "URL", LineText(url));
}

QString ViewerSettings::rejectedTileUrl() const {
    const QString url = QString::fromStdString(value(kMap, "URL").value_or(""));
    // A missing or empty URL is not reported as rejected; only a stored URL that fails
    // IsTileUrlAllowed is.
    return url.isEmpty() || IsTileUrlAllowed(url) ? QString() : url;
}

QString ViewerSettings::tileAttribution() const {
    // An entry that is present but empty still counts, and it returns an empty credit instead of
    // the default.
    if (std::optional<std::string> text = value(kMap, "Namensnennung"))
        return QString::fromStdString(*text);
    // Most XYZ servers draw OpenStreetMap's data; the dialog shows the credit with the URL.
    return QString::fromUtf8(kDefaultTileAttribution);
}

void ViewerSettings::setTileAttribution(const QString& text) {
    set(kMap, "Namensnennung", LineText(text));
}

QStringList ViewerSettings::recentFiles() const {
    // Only the first entries are read, however many a file holds.
    QStringList files;
    for (int i = 0; i < kMaxRecentFiles; ++i) {
        const std::optional<std::string> text = value(kRecent, RecentKey(i));
        // Slots that addRecentFile left empty are skipped, and a path that appears twice is kept
        // only once.
        if (!text || text->empty())
            continue;
        const QString path = vx::ui::PathText(vx::PathFromUtf8(UnescapedValue(*text)));
        if (!files.contains(path))
            files << path;
    }
    return files;
}

void ViewerSettings::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    // Every slot is rewritten, unused ones with empty text. With eight files stored, adding a new
    // one puts it first and the eighth one falls off.
    for (int i = 0; i < kMaxRecentFiles; ++i)
        set(kRecent, RecentKey(i),
            i < files.size() ? EscapedValue(vx::Utf8Text(vx::ui::ToPath(files[i]))) : "");
}

bool ViewerSettings::sync() {
    if (changed_.empty())
        return true;
    try {
        // Changes made meanwhile by another window are kept: only our own entries are set.
        vx::ChangeSettingsFile(path_, [this](vx::IniText& ini) {
            for (const auto& [where, text] : changed_)
                ini.Set(where.first, where.second, text);
            // The copy becomes the merged file, so later reads also see entries another window
            // wrote.
            ini_ = ini;
        });
        // changed_ is cleared only once the write has succeeded; when it throws, the changes stay
        // for the next sync.
        changed_.clear();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString ViewerSettings::logbookFolder() const {
    const std::optional<std::string> text = value("Flugbuch", "Logordner");
    return text ? vx::ui::PathText(vx::PathFromUtf8(UnescapedValue(*text))) : QString();
}

void ViewerSettings::setLogbookFolder(const QString& folder) {
    set("Flugbuch", "Logordner", EscapedValue(vx::Utf8Text(vx::ui::ToPath(folder))));
}

} // namespace vx::view
