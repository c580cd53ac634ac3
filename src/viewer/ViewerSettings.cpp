#include "ViewerSettings.h"

#include "fileio/PathText.h"
#include "flight/ClimbPhases.h"
#include "settings/SettingsFile.h"
#include "settings/ToolSettings.h"
#include "widgets/ChosenPath.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <system_error>

#include <algorithm>
#include <cmath>

namespace vx::view {

namespace {

constexpr const char* kWindow = "Fenster";
constexpr const char* kMap = "Karte";
constexpr const char* kRecent = "Zuletzt";
constexpr const char* kView = "Ansicht";
constexpr const char* kSave = "Speichern";

std::string RecentKey(int i) {
    return "Datei" + std::to_string(i + 1);
}

// A value's text on one line of the file: control bytes, '%', and blanks at either end (which
// the file's reading trims) as %XX.
std::string EscapedValue(const std::string& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool blankAtEnd = c == ' ' && (i == 0 || i + 1 == bytes.size());
        if (c < 0x20 || c == 0x7F || c == '%' || blankAtEnd) {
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

std::string UnescapedValue(std::string_view text) {
    return QByteArray::fromPercentEncoding(QByteArray(text.data(), qsizetype(text.size())))
        .toStdString();
}

// Texts the user types: one line of UTF-8.
std::string LineText(const QString& text) {
    QString line = text;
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
    return url.isEmpty() || IsTileUrlAllowed(url) ? QString() : url;
}

QString ViewerSettings::tileAttribution() const {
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
            ini_ = ini;
        });
        changed_.clear();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ViewerSettings::clockTime() const {
    return value(kView, "Zeitachse") != "seit Einschalten";
}

void ViewerSettings::setClockTime(bool clock) {
    set(kView, "Zeitachse", clock ? "Uhrzeit" : "seit Einschalten");
}

QString ViewerSettings::saveFolder() const {
    const std::optional<std::string> text = value(kSave, "Ordner");
    if (!text || text->empty())
        return {};
    return vx::ui::PathText(vx::PathFromUtf8(UnescapedValue(*text)));
}

void ViewerSettings::setSaveFolder(const QString& folder) {
    set(kSave, "Ordner", EscapedValue(vx::Utf8Text(vx::ui::ToPath(folder))));
}

FieldLook ViewerSettings::fieldLook(int field) const {
    const std::string section = "Feld" + std::to_string(field + 1);
    FieldLook look;
    look.name = QString::fromStdString(value(section.c_str(), "Name").value_or(""));
    look.unit = QString::fromStdString(value(section.c_str(), "Einheit").value_or(""));
    bool ok = false;
    const double factor =
        QString::fromStdString(value(section.c_str(), "Faktor").value_or("")).toDouble(&ok);
    if (ok && std::isfinite(factor))
        look.factor = factor;
    return look;
}

void ViewerSettings::setFieldLook(int field, const FieldLook& look) {
    const std::string section = "Feld" + std::to_string(field + 1);
    if (look == FieldLook{} && !value(section.c_str(), "Faktor"))
        return; // a field never set stays out of the file
    set(section.c_str(), "Name", LineText(look.name));
    set(section.c_str(), "Einheit", LineText(look.unit));
    set(section.c_str(), "Faktor", QString::number(look.factor, 'g', 15).toStdString());
}

QList<int> ViewerSettings::shownFields() const {
    QList<int> fields;
    const QString text = QString::fromStdString(value(kView, "Felder").value_or(""));
    for (const QString& number : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int field = number.trimmed().toInt(&ok) - 1;
        if (ok && field >= 0 && field < kFieldCount && !fields.contains(field))
            fields << field;
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

void ViewerSettings::setShownFields(const QList<int>& fields) {
    QStringList texts;
    for (int field : fields)
        texts << QString::number(field + 1);
    set(kView, "Felder", texts.join(QLatin1Char(',')).toStdString());
}

QString ViewerSettings::logbookFolder() const {
    const std::optional<std::string> text = value("Flugbuch", "Logordner");
    return text ? vx::ui::PathText(vx::PathFromUtf8(UnescapedValue(*text))) : QString();
}

void ViewerSettings::setLogbookFolder(const QString& folder) {
    set("Flugbuch", "Logordner", EscapedValue(vx::Utf8Text(vx::ui::ToPath(folder))));
}

namespace {

constexpr const char* kClimb = "Steigen";
constexpr const char* kPhases = "Aufwinde";

// A whole number from the file within bounds; `fallback` when there is none.
int IntValue(const std::optional<std::string>& text, int fallback, int low, int high) {
    bool ok = false;
    const int value = text ? QString::fromStdString(*text).trimmed().toInt(&ok) : 0;
    return ok ? std::clamp(value, low, high) : fallback;
}

// A decimal number ('.' as in every number of the file) within bounds.
double DecimalValue(const std::optional<std::string>& text, double fallback, double low,
                    double high) {
    bool ok = false;
    const double value = text ? QString::fromStdString(*text).trimmed().toDouble(&ok) : 0;
    return ok && std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

std::string DecimalText(double value) {
    return QString::number(value).toStdString();
}

} // namespace

int ViewerSettings::climbWindow() const {
    return IntValue(value(kClimb, "Mittelung"), vx::kDefaultClimbWindow, vx::kShortestClimbWindow,
                    vx::kLongestClimbWindow);
}

void ViewerSettings::setClimbWindow(int seconds) {
    set(kClimb, "Mittelung", std::to_string(seconds));
}

double ViewerSettings::climbScaleLimit() const {
    return DecimalValue(value(kClimb, "Farbskala"), kDefaultClimbScaleLimit,
                        kSmallestClimbScaleLimit, kLargestClimbScaleLimit);
}

void ViewerSettings::setClimbScaleLimit(double metresPerSecond) {
    set(kClimb, "Farbskala", DecimalText(metresPerSecond));
}

double ViewerSettings::phaseMinClimb() const {
    return DecimalValue(value(kPhases, "Mindeststeigen"),
                        vx::ClimbRules{}.minClimbCentimetres / 100.0, 0.0,
                        vx::kMostClimbCentimetres / 100.0);
}

void ViewerSettings::setPhaseMinClimb(double metresPerSecond) {
    set(kPhases, "Mindeststeigen", DecimalText(metresPerSecond));
}

int ViewerSettings::phaseJoinSeconds() const {
    return IntValue(value(kPhases, "Verbinden"), static_cast<int>(vx::ClimbRules{}.joinSeconds), 0,
                    static_cast<int>(vx::kLongestJoinSeconds));
}

void ViewerSettings::setPhaseJoinSeconds(int seconds) {
    set(kPhases, "Verbinden", std::to_string(seconds));
}

int ViewerSettings::phaseMinDuration() const {
    return IntValue(value(kPhases, "Mindestdauer"),
                    static_cast<int>(vx::ClimbRules{}.minDurationSeconds), 0,
                    static_cast<int>(vx::kLongestMinDurationSeconds));
}

void ViewerSettings::setPhaseMinDuration(int seconds) {
    set(kPhases, "Mindestdauer", std::to_string(seconds));
}

} // namespace vx::view
