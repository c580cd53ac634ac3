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

    void sync() { settings_.sync(); }
    QSettings::Status status() const { return settings_.status(); }

  private:
    QSettings settings_;
};

} // namespace vx::view
