#pragma once
// The viewer's own settings, kept in "VolantrixTool-Flugansicht.ini" beside the setup tool's
// "VolantrixTool.ini", which the viewer never touches: the window's geometry, the map choice, the
// tile server and the recent files.

#include <QByteArray>
#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace vx::view {

inline constexpr int kMaxRecentFiles = 8;
// The fields of a log's data line.
inline constexpr int kFieldCount = 17;
inline constexpr double kDefaultClimbScaleLimit = 5.0;
inline constexpr double kSmallestClimbScaleLimit = 0.5;
inline constexpr double kLargestClimbScaleLimit = 20.0;
inline constexpr const char* kDefaultTileUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";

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

    void sync() { settings_.sync(); }
    QSettings::Status status() const { return settings_.status(); }

  private:
    QSettings settings_;
};

} // namespace vx::view
