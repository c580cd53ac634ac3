#pragma once
// The flight viewer's window: the list of open logs and their flights, the figures of the shown
// flight, the track seen from above, the plots over time with two cursors, and the commands to
// open logs and folders of logs, save and print the flight's page, convert the shown log and lay
// a map under the track.

#include "FieldReader.h"
#include "FlightText.h"
#include "LogLoader.h"
#include "ViewerSettings.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QModelIndex;

namespace Ui {
class ViewerWindow;
}

namespace vx {
class FlightLog;
struct ConversionFormat;
} // namespace vx

namespace vx::ui {
class StatusProgress;
}

namespace vx::view {

class ClimbPanel;
class CompareWindow;
class FlightListModel;
struct FlightPage;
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
    // shown. A folder stands for every log "VXL?????.CSV" in it.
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
    // Closes an open log (in the order of the list).
    void closeLog(int logIndex);
    FlightListModel* flightList() const { return list_; }
    // The page of the shown flight, as saved and printed.
    FlightPage page() const;
    // The shown flight's figures, and those of the shown fields: the panel, the clipboard and
    // the page show these.
    QList<Figure> figures() const;
    // A field's name (from 0): the one set in "Felder…", else the heading's, else "Feld N".
    QString fieldName(int field) const;
    // The shown log's fields read so far.
    bool fieldsRead() const { return !fieldReader_.busy(); }

    // The folder of the map tiles' disk cache.
    static QString tileCacheFolder();
    TileLoader* tileLoader() const { return tiles_.get(); }

    ClimbPanel* climbPanel() const { return climbs_; }
    TrackView* trackView() const;
    PlotPanel* plotPanel() const;

    // Opens the logbook's window ("Datei" > "Flugbuch…"); none when there is no logbook.
    void showLogbook();
    LogbookWindow* logbookWindow() const { return logbook_.get(); }
    // Shows the two flights chosen in the list side by side (Ctrl+click chooses a second).
    void compareChosenFlights();
    CompareWindow* compareWindow() const { return compare_.get(); }
    // The windows comparing flights get the map the track has.
    void shareMap();

  signals:
    // The shown fields of the shown log are read.
    void fieldsReady();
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
    void chooseLogs();
    void chooseFolder();
    void logLoaded(const QString& path, std::shared_ptr<vx::FlightLog> log);
    void currentChanged(const QModelIndex& index);
    void showNothing(const QString& message);
    void updateTitle();
    void updateFigures();
    void copyFigures();
    void updateCursorText();
    void setClockTime(bool clock);
    void chooseFields();
    // A field's name without one set: the heading's, else "Feld N".
    QString usualFieldName(int field) const;
    void readFields();
    void updateFieldPlots();
    void showAbout();
    void climbChoiceChanged();
    void updatePhases();
    void choosePhase(int phase);
    void print();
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
    FlightListModel* list_;
    QString shownPath_;
    std::shared_ptr<const vx::FlightLog> shown_; // kept while shown, also when closed
    std::optional<std::size_t> shownSection_;
    FieldReader fieldReader_;
    // The shown log's heading names (none: no heading) and its fields read so far.
    std::optional<QStringList> heading_;
    std::map<int, FieldColumn> columns_;
    bool showNextLoaded_ = false;
    std::unique_ptr<TileLoader> tiles_;
    vx::ui::StatusProgress* status_;
    QString lastFolder_;
    std::unique_ptr<LogbookWindow> logbook_;
    std::unique_ptr<CompareWindow> compare_;
    ClimbPanel* climbs_;
};

} // namespace vx::view
