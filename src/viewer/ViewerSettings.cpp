#include "ViewerSettings.h"

#include "settings/ToolSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString ViewerSettings::logbookFolder() const {
    return settings_.value(QStringLiteral("Flugbuch/Logordner")).toString();
}

void ViewerSettings::setLogbookFolder(const QString& folder) {
    settings_.setValue(QStringLiteral("Flugbuch/Logordner"), folder);
}

} // namespace vx::view
