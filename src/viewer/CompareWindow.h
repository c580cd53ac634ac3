#pragma once
// Two flights side by side: both tracks in two colours, their heights, climb and speed over the
// time since their start, a legend naming each, and two cursors that give both flights' values
// at the same time into the flight.

#include "flight/FlightLog.h"
#include "logbook/Logbook.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCPAbstractItem;
class QCustomPlot;
class QCPItemStraightLine;
class QCPItemTracer;
class QMouseEvent;

namespace Ui {
class CompareWindow;
}

namespace vx::view {

class TileLoader;

struct ComparedFlight {
    vx::logbook::FlightEntry entry;
    QString path; // the copy of its log
};

class CompareWindow : public QWidget {
    Q_OBJECT

  public:
    explicit CompareWindow(QWidget* parent = nullptr);
    ~CompareWindow() override;

    // Reads both logs and shows the two flights; throws vx::Failure when a log cannot be read.
    void showFlights(const ComparedFlight& a, const ComparedFlight& b);

    enum class Cursor { A, B };
    // Puts a cursor at `seconds` since the flights' start.
    void setCursor(Cursor cursor, double seconds);
    QString cursorText() const;
    // What the legend calls each flight.
    QString flightName(int which) const;
    QCustomPlot* trackPlot() const;
    QCustomPlot* heightPlot() const;

    // The map under the tracks, from the viewer's tiles (nullptr: none), with its credit.
    void setTileLoader(TileLoader* loader, const QString& attribution);
    // The map's tiles drawn at the last look, and its credit then (empty without tiles).
    int mapTilesShown() const { return mapTilesShown_; }
    QString attributionShown() const { return attributionShown_; }

  private:
    struct Shown {
        ComparedFlight flight;
        vx::FlightLog log;
        std::size_t first = 0, count = 0; // the section's samples
        QString name;
    };
    void plotTime(QCustomPlot* plot, const QString& unit, double (*value)(const vx::Sample&));
    void plotTracks();
    void plotPressed(QCustomPlot* plot, QMouseEvent* event);
    void updateCursors();
    // The sample of a flight at `seconds` into it; none before its start or after its end.
    std::optional<std::size_t> sampleAt(const Shown& shown, double seconds) const;
    QString valuesAt(const Shown& shown, double seconds) const;

    std::unique_ptr<Ui::CompareWindow> ui_;
    std::array<std::unique_ptr<Shown>, 2> shown_;
    std::array<std::optional<double>, 2> cursors_;
    // The map: the tiles that cover the tracks' view, drawn under them; made again when the
    // view or its size changes or a tile arrives.
    void updateMap();
    QPointer<TileLoader> tiles_;
    QString attribution_;
    QList<QCPAbstractItem*> mapItems_;
    QList<QCPAbstractItem*> marks_; // where each flight is at the cursors
    QRectF mappedView_;
    QSize mappedSize_;
    int mapTilesShown_ = 0;
    QString attributionShown_;
};

// Shows the chosen flights in `window` (made as a window of `parent` the first time) on the map of
// `tiles` (nullptr: none), or tells the user why not: anything but two chosen, or a log that
// cannot be read.
void ShowComparison(std::unique_ptr<CompareWindow>& window, QWidget* parent,
                    const std::vector<ComparedFlight>& chosen, TileLoader* tiles,
                    const QString& attribution);

} // namespace vx::view
