#pragma once
// The flight viewer's window: the list of open logs and their sections with their figures, the
// track seen from above, the plots over LogTime with two cursors, and the commands to open logs,
// save the plots, convert the shown log and lay a map under the track.

#include "LogLoader.h"
#include "ViewerSettings.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;

namespace Ui {
class ViewerWindow;
}

namespace vx {
class FlightLog;
struct ConversionFormat;
} // namespace vx

namespace vx::view {

class LogbookWindow;
class PlotPanel;
class TileLoader;
class TrackView;

// The logs named on a command line (the program's own name first).
QStringList LogArguments(const QStringList& arguments);

class ViewerWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `settingsFile` empty: "VolantrixTool-Flugansicht.ini" beside the tool's settings file.
    explicit ViewerWindow(const QString& settingsFile = {}, QWidget* parent = nullptr);
    ~ViewerWindow() override;

    // Reads the logs one after the other, without blocking the window; the first one read is
    // shown.
    void openLogs(const QStringList& paths);
    // Stops reading.
    void cancelReading();
    bool reading() const;

    // The shown log's path, empty when none is shown.
    QString shownLog() const;
    std::optional<std::size_t> shownSection() const;
    const vx::FlightLog* shownFlight() const;
    // Shows a section of an open log (in the order of the list).
    void showSection(int logIndex, std::size_t section);

    // The folder of the map tiles' disk cache.
    static QString tileCacheFolder();
    TileLoader* tileLoader() const { return tiles_.get(); }

    TrackView* trackView() const;
    PlotPanel* plotPanel() const;

    // Opens the logbook's window ("Datei" > "Flugbuch…"); none when there is no logbook.
    void showLogbook();
    LogbookWindow* logbookWindow() const { return logbook_.get(); }

  signals:
    // A log has been read and listed (also when it has no sample), or could not be read.
    void logOpened(const QString& path);
    void logFailed(const QString& path);
    void readingCancelled(const QString& path);
    void readingFinished();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct OpenLog {
        QString path;
        std::shared_ptr<vx::FlightLog> log;
    };

    void chooseLogs();
    void logLoaded(const QString& path, std::shared_ptr<vx::FlightLog> log);
    void addToList(int logIndex);
    void currentItemChanged(QTreeWidgetItem* item);
    void showNothing(const QString& message);
    void updateTitle();
    void updateCursorText();
    void rebuildRecentMenu();
    void buildConversionMenu();
    void addGuideItem();
    void convert(const vx::ConversionFormat& format);
    void savePlot();
    void setMap(MapChoice choice);
    void askTileServer();
    void reloadMap();
    void readingStarted(const QString& path);
    void readingStopped();

    std::unique_ptr<Ui::ViewerWindow> ui_;
    ViewerSettings settings_;
    LogLoader loader_;
    std::vector<OpenLog> logs_;
    std::optional<int> shownLog_;
    std::optional<std::size_t> shownSection_;
    bool showNextLoaded_ = false;
    std::unique_ptr<TileLoader> tiles_;
    QLabel* statusText_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    QString lastFolder_;
    std::unique_ptr<LogbookWindow> logbook_;
};

} // namespace vx::view
