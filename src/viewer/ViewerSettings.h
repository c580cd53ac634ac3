#pragma once
// The viewer's own settings, kept in "VolantrixTool-Flugansicht.ini" beside the setup tool's
// "VolantrixTool.ini", which the viewer never touches: the window's geometry, the map choice, the
// tile server and the recent files. The file is read and written by the rules of the tool's
// settings file (src/settings/SettingsFile): only a regular file of at most 1 MiB is read (never a
// FIFO or a device, also behind a link), and it is replaced atomically, through a link, never when
// it exists but cannot be read.

#include "settings/IniText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vx::view {

inline constexpr int kMaxRecentFiles = 8;
// The fields of a log's data line.
inline constexpr int kFieldCount = 17;
inline constexpr double kDefaultClimbScaleLimit = 5.0;
inline constexpr double kSmallestClimbScaleLimit = 0.5;
inline constexpr double kLargestClimbScaleLimit = 20.0;
inline constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
// The credit the default server's terms ask for.
inline constexpr const char* kDefaultTileAttribution = "© OpenStreetMap-Mitwirkende";

enum class MapChoice { Off, OpenStreetMap };

// How a field of the log is shown: its name and unit (empty: not set) and the factor that turns
// the field's integer into the shown value.
struct FieldLook {
    QString name;
    QString unit;
    double factor = 1;
    friend bool operator==(const FieldLook&, const FieldLook&) = default;
};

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

    // The time axis shows the time of day (true, the default) or the time since switch-on.
    bool clockTime() const;
    void setClockTime(bool clock);
    // The folder a page was last saved to; empty before the first.
    QString saveFolder() const;
    void setSaveFolder(const QString& folder);

    // Field `field` (from 0) of the logs.
    FieldLook fieldLook(int field) const;
    void setFieldLook(int field, const FieldLook& look);
    // The fields shown as plots of their own, in ascending order.
    QList<int> shownFields() const;
    void setShownFields(const QList<int>& fields);

    // The folder of the logbook's copied logs; empty: the logbook's own default.
    QString logbookFolder() const;
    void setLogbookFolder(const QString& folder);
    // The window the climb is averaged over, in whole seconds (1 to 30, default 2): the climb
    // plot, the track's colours, the figures and the climb phases use it.
    int climbWindow() const;
    void setClimbWindow(int seconds);
    // The track's colours run from -limit (blue) to +limit (red) m/s whatever the flight, so
    // that two flights compare (0.5 to 20, default 5).
    double climbScaleLimit() const;
    void setClimbScaleLimit(double metresPerSecond);
    // What counts as a climb phase: at least this averaged climb (m/s, default 0.5), runs less
    // than joinSeconds apart joined (default 10), phases shorter than minDuration dropped
    // (default 20).
    double phaseMinClimb() const;
    void setPhaseMinClimb(double metresPerSecond);
    int phaseJoinSeconds() const;
    void setPhaseJoinSeconds(int seconds);
    int phaseMinDuration() const;
    void setPhaseMinDuration(int seconds);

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
