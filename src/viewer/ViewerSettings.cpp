#include "ViewerSettings.h"

#include "flight/ClimbPhases.h"
#include "settings/ToolSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace vx::view {

QString ViewerSettingsPath() {
    const QString toolFile = QFile::decodeName(vx::ToolSettingsPath().c_str());
    return QFileInfo(toolFile).dir().filePath(QStringLiteral("VolantrixTool-Flugansicht.ini"));
}

ViewerSettings::ViewerSettings() : ViewerSettings(ViewerSettingsPath()) {}

ViewerSettings::ViewerSettings(const QString& path) : settings_(path, QSettings::IniFormat) {}

QByteArray ViewerSettings::geometry() const {
    return settings_.value(QStringLiteral("Fenster/Geometrie")).toByteArray();
}

void ViewerSettings::setGeometry(const QByteArray& geometry) {
    settings_.setValue(QStringLiteral("Fenster/Geometrie"), geometry);
}

MapChoice ViewerSettings::map() const {
    return settings_.value(QStringLiteral("Karte/Quelle")).toString() ==
                   QLatin1String("OpenStreetMap")
               ? MapChoice::OpenStreetMap
               : MapChoice::Off;
}

void ViewerSettings::setMap(MapChoice choice) {
    settings_.setValue(QStringLiteral("Karte/Quelle"), choice == MapChoice::OpenStreetMap
                                                           ? QStringLiteral("OpenStreetMap")
                                                           : QStringLiteral("aus"));
}

QString ViewerSettings::tileUrl() const {
    const QString url = settings_.value(QStringLiteral("Karte/URL")).toString();
    return url.isEmpty() ? QString::fromLatin1(kDefaultTileUrl) : url;
}

void ViewerSettings::setTileUrl(const QString& url) {
    settings_.setValue(QStringLiteral("Karte/URL"), url);
}

QStringList ViewerSettings::recentFiles() const {
    return settings_.value(QStringLiteral("Zuletzt/Dateien")).toStringList();
}

void ViewerSettings::addRecentFile(const QString& path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    settings_.setValue(QStringLiteral("Zuletzt/Dateien"), files);
}

bool ViewerSettings::clockTime() const {
    return settings_.value(QStringLiteral("Ansicht/Zeitachse")).toString() !=
           QLatin1String("seit Einschalten");
}

void ViewerSettings::setClockTime(bool clock) {
    settings_.setValue(QStringLiteral("Ansicht/Zeitachse"),
                       clock ? QStringLiteral("Uhrzeit") : QStringLiteral("seit Einschalten"));
}

QString ViewerSettings::saveFolder() const {
    return settings_.value(QStringLiteral("Speichern/Ordner")).toString();
}

void ViewerSettings::setSaveFolder(const QString& folder) {
    settings_.setValue(QStringLiteral("Speichern/Ordner"), folder);
}

FieldLook ViewerSettings::fieldLook(int field) const {
    const QString group = QStringLiteral("Feld%1/").arg(field + 1);
    FieldLook look;
    look.name = settings_.value(group + QStringLiteral("Name")).toString();
    look.unit = settings_.value(group + QStringLiteral("Einheit")).toString();
    bool ok = false;
    const double factor =
        settings_.value(group + QStringLiteral("Faktor")).toString().toDouble(&ok);
    if (ok && std::isfinite(factor))
        look.factor = factor;
    return look;
}

void ViewerSettings::setFieldLook(int field, const FieldLook& look) {
    const QString group = QStringLiteral("Feld%1/").arg(field + 1);
    settings_.setValue(group + QStringLiteral("Name"), look.name);
    settings_.setValue(group + QStringLiteral("Einheit"), look.unit);
    settings_.setValue(group + QStringLiteral("Faktor"), QString::number(look.factor, 'g', 15));
}

QList<int> ViewerSettings::shownFields() const {
    QList<int> fields;
    for (const QString& text :
         settings_.value(QStringLiteral("Ansicht/Felder")).toString().split(QLatin1Char(','))) {
        bool ok = false;
        const int field = text.toInt(&ok) - 1;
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
    settings_.setValue(QStringLiteral("Ansicht/Felder"), texts.join(QLatin1Char(',')));
}

namespace {

int IntSetting(const QSettings& settings, const QString& key, int fallback, int low, int high) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok ? std::clamp(value, low, high) : fallback;
}

double DecimalSetting(const QSettings& settings, const QString& key, double fallback, double low,
                      double high) {
    bool ok = false;
    const double value = settings.value(key).toString().toDouble(&ok);
    return ok && std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

} // namespace

int ViewerSettings::climbWindow() const {
    return IntSetting(settings_, QStringLiteral("Steigen/Mittelung"), vx::kDefaultClimbWindow,
                      vx::kShortestClimbWindow, vx::kLongestClimbWindow);
}

void ViewerSettings::setClimbWindow(int seconds) {
    settings_.setValue(QStringLiteral("Steigen/Mittelung"), seconds);
}

double ViewerSettings::climbScaleLimit() const {
    return DecimalSetting(settings_, QStringLiteral("Steigen/Farbskala"), kDefaultClimbScaleLimit,
                          kSmallestClimbScaleLimit, kLargestClimbScaleLimit);
}

void ViewerSettings::setClimbScaleLimit(double metresPerSecond) {
    settings_.setValue(QStringLiteral("Steigen/Farbskala"), QString::number(metresPerSecond));
}

double ViewerSettings::phaseMinClimb() const {
    return DecimalSetting(settings_, QStringLiteral("Aufwinde/Mindeststeigen"),
                          vx::ClimbRules{}.minClimbCentimetres / 100.0, 0.0,
                          vx::kMostClimbCentimetres / 100.0);
}

void ViewerSettings::setPhaseMinClimb(double metresPerSecond) {
    settings_.setValue(QStringLiteral("Aufwinde/Mindeststeigen"), QString::number(metresPerSecond));
}

int ViewerSettings::phaseJoinSeconds() const {
    return IntSetting(settings_, QStringLiteral("Aufwinde/Verbinden"),
                      static_cast<int>(vx::ClimbRules{}.joinSeconds), 0,
                      static_cast<int>(vx::kLongestJoinSeconds));
}

void ViewerSettings::setPhaseJoinSeconds(int seconds) {
    settings_.setValue(QStringLiteral("Aufwinde/Verbinden"), seconds);
}

int ViewerSettings::phaseMinDuration() const {
    return IntSetting(settings_, QStringLiteral("Aufwinde/Mindestdauer"),
                      static_cast<int>(vx::ClimbRules{}.minDurationSeconds), 0,
                      static_cast<int>(vx::kLongestMinDurationSeconds));
}

void ViewerSettings::setPhaseMinDuration(int seconds) {
    settings_.setValue(QStringLiteral("Aufwinde/Mindestdauer"), seconds);
}

} // namespace vx::view
