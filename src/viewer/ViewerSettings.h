#pragma once
// The viewer's own settings, kept in "VolantrixTool-Flugansicht.ini" beside the setup tool's
// "VolantrixTool.ini", which the viewer never touches: the window's geometry, the map choice, the
// tile server and the recent files. The file is read and written by the rules of the tool's
// settings file (src/settings/SettingsFile): only a regular file of at most 1 MiB is read (never a
// FIFO or a device, also behind a link), and it is replaced atomically, through a link, never when
// it exists but cannot be read.

#include "settings/IniText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vx::view {

inline constexpr int kMaxRecentFiles = 8;
inline constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
// The credit the default server's terms ask for.
inline constexpr const char* kDefaultTileAttribution = "© OpenStreetMap-Mitwirkende";

enum class MapChoice { Off, OpenStreetMap };

// The settings file's path: the folder of the tool's settings file.
QString ViewerSettingsPath();

// Whether a tile URL may be used: http or https with a host. Nothing else is ever asked for (a
// file:// "tile" could be a FIFO that hangs the window).
bool IsTileUrlAllowed(const QString& url);

class ViewerSettings {
  public:
    ViewerSettings();
    explicit ViewerSettings(const QString& path);
    // Writes what is left unwritten, as a settings object is expected to.
    ~ViewerSettings() { sync(); }
    ViewerSettings(const ViewerSettings&) = delete;
    ViewerSettings& operator=(const ViewerSettings&) = delete;

    QByteArray geometry() const;
    void setGeometry(const QByteArray& geometry);

    MapChoice map() const;
    void setMap(MapChoice choice);
    // The tile server as an XYZ template with {z}, {x} and {y}; the default server when none or
    // one that is not allowed is stored.
    QString tileUrl() const;
    void setTileUrl(const QString& url);
    // A stored tile URL that is not used because it is not allowed; empty when there is none.
    QString rejectedTileUrl() const;
    // The map's credit shown on the map; by default the default server's one.
    QString tileAttribution() const;
    void setTileAttribution(const QString& text);

    // Most recent first, without duplicates, at most kMaxRecentFiles.
    QStringList recentFiles() const;
    void addRecentFile(const QString& path);

    // The folder of the logbook's copied logs; empty: the logbook's own default.
    QString logbookFolder() const;
    void setLogbookFolder(const QString& folder);

    // Writes the changes made since the last sync into the file, keeping whatever else it holds
    // (also changes another window made meanwhile). False when it cannot be written; the
    // changes are kept for the next try.
    bool sync();

  private:
    std::optional<std::string> value(const char* section, const std::string& key) const;
    void set(const char* section, const std::string& key, std::string value);

    std::filesystem::path path_;
    vx::IniText ini_;
    std::map<std::pair<std::string, std::string>, std::string> changed_;
};

} // namespace vx::view
