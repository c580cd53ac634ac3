#pragma once
// The viewer's own settings, kept in "VolantrixTool-Flugansicht.ini" beside the setup tool's
// "VolantrixTool.ini", which the viewer never touches: the window's geometry, the map choice, the
// tile server and the recent files.

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace vx::view {

inline constexpr int kMaxRecentFiles = 8;
inline constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

enum class MapChoice { Off, OpenStreetMap };

// The settings file's path: the folder of the tool's settings file.
QString ViewerSettingsPath();

class ViewerSettings {
  public:
    ViewerSettings();
    explicit ViewerSettings(const QString& path);

    QByteArray geometry() const;
    void setGeometry(const QByteArray& geometry);

    MapChoice map() const;
    void setMap(MapChoice choice);
    // The tile server as an XYZ template with {z}, {x} and {y}.
    QString tileUrl() const;
    void setTileUrl(const QString& url);

    // Most recent first, without duplicates.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);

    // The folder of the logbook's copied logs; empty: the logbook's own default.
    QString logbookFolder() const;
    void setLogbookFolder(const QString& folder);

    void sync() { settings_.sync(); }
    QSettings::Status status() const { return settings_.status(); }

  private:
    QSettings settings_;
};

} // namespace vx::view
