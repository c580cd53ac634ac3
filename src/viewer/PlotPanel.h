#pragma once
// The plots over LogTime, one above the other on one shared time axis: barometric and GPS
// height, climb rate, speed. The wheel zooms and dragging pans the time axis; a click sets
// cursor A, a shift-click cursor B. Each series is drawn from the analysis's min/max decimation
// for the visible range, so that a long log draws a few thousand points.

#include <qcustomplot.h>

#include <cstddef>
#include <optional>
#include <utility>

namespace vx {
class FlightLog;
}

namespace vx::view {

class PlotPanel : public QCustomPlot {
    Q_OBJECT

  public:
    explicit PlotPanel(QWidget* parent = nullptr);

    // Shows a section of `log` (not owned) over its whole time; nullptr shows nothing.
    void setFlight(const vx::FlightLog* log, std::size_t section);
    void setTimeRange(double fromSeconds, double toSeconds);
    std::pair<double, double> timeRange() const;
    // The section's whole time.
    void resetTimeRange();

    enum class Cursor { A, B };
    // Puts a cursor on the section's sample nearest to a LogTime.
    void placeCursor(Cursor cursor, double logTime);
    std::optional<std::size_t> cursor(Cursor cursor) const;
    // The horizontal pixel of a LogTime, and the vertical middle of the plots, for clicks.
    QPoint pixelOf(double logTime) const;

    QCPAxisRect* heightRect() const { return heightRect_; }
    QCPAxisRect* climbRect() const { return climbRect_; }
    QCPAxisRect* speedRect() const { return speedRect_; }
    QCPGraph* baroGraph() const { return baro_; }
    QCPGraph* gpsGraph() const { return gps_; }
    QCPGraph* climbGraph() const { return climb_; }
    QCPGraph* speedGraph() const { return speed_; }

  signals:
    void timeRangeChanged(double fromSeconds, double toSeconds);
    void cursorsChanged();
    void painted();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void rangeChanged(const QCPRange& asked);
    QCPRange boundedRange(QCPRange range) const;
    void refeed();
    void updateCursorLines();
    std::size_t nearestSample(double logTime) const;

    const vx::FlightLog* log_ = nullptr;
    std::size_t section_ = 0;
    QCPAxisRect* heightRect_;
    QCPAxisRect* climbRect_;
    QCPAxisRect* speedRect_;
    QCPGraph* baro_;
    QCPGraph* gps_;
    QCPGraph* climb_;
    QCPGraph* speed_;
    QCPItemStraightLine* lines_[2][3] = {};
    std::optional<std::size_t> cursors_[2];
    std::optional<QPoint> pressedAt_;
    bool syncing_ = false;
};

} // namespace vx::view
