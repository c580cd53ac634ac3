#pragma once
// The plots over time, one above the other on one shared time axis: barometric height (left
// axis) and GPS height (right axis), climb rate, speed. The time axis shows the time of day or
// the time since switch-on. The wheel zooms and dragging pans the time axis; the wheel over a
// vertical axis zooms that axis. A click sets cursor A, a shift-click cursor B; the arrow keys
// move them by one sample. Each series is drawn from the analysis's min/max decimation for the
// visible range, so that a long log draws a few thousand points.

#include <qcustomplot.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vx {
class FlightLog;
}

namespace vx::view {

// A field of the log shown as a plot of its own under the fixed ones.
struct FieldPlot {
    QString title;     // the vertical axis's label
    double factor = 1; // the shown value is the field's integer times this
    // The field's integer per sample of the log (vx::kNoFieldValue where none); none while read.
    std::shared_ptr<const std::vector<std::int32_t>> values;
};

class PlotPanel : public QCustomPlot {
    Q_OBJECT

  public:
    // More phases than this in view get no bands.
    static constexpr std::size_t kMostBandsInView = 100;

    explicit PlotPanel(QWidget* parent = nullptr);

    // Shows a section of `log` (not owned) over its whole time; nullptr shows nothing.
    void setFlight(const vx::FlightLog* log, std::size_t section);
    void setTimeRange(double fromSeconds, double toSeconds);
    std::pair<double, double> timeRange() const;
    // The section's whole time.
    void resetTimeRange();
    // Narrows (factor < 1) or widens the time axis around its middle.
    void zoomTime(double factor);

    // The time axis: time of day (the log's base time plus LogTime, where the log has one) or
    // the time since switch-on (LogTime).
    void setClockTime(bool clock);
    bool clockTime() const { return clockTime_; }
    QString timeAxisLabel() const;

    enum class Cursor { A, B };
    // Puts a cursor on the section's sample nearest to a LogTime.
    void placeCursor(Cursor cursor, double logTime);
    // Moves a cursor by `steps` samples within the section; an unset cursor starts at the
    // section's first sample.
    void moveCursor(Cursor cursor, int steps);
    void clearCursors();
    // Sets both cursors to samples of the section (nothing: cleared).
    void setCursors(std::optional<std::size_t> a, std::optional<std::size_t> b);
    // The climb phases as bands over every plot, each from its first to its last LogTime.
    void setPhases(const std::vector<std::pair<double, double>>& spans);
    int phaseBandCount() const { return static_cast<int>(bands_.size()); }
    // The log's values changed (such as the climb averaged over another window): drawn again
    // over the same range.
    void dataChanged();
    std::optional<std::size_t> cursor(Cursor cursor) const;
    // The horizontal pixel of a LogTime, and the vertical middle of the plots, for clicks.
    QPoint pixelOf(double logTime) const;
    // The values at the sample nearest to a LogTime, as the hover tip shows them.
    QString valuesAt(double logTime) const;

    QCPAxisRect* heightRect() const { return heightRect_; }
    QCPAxisRect* climbRect() const { return climbRect_; }
    QCPAxisRect* speedRect() const { return speedRect_; }
    QCPGraph* baroGraph() const { return baro_; }
    QCPGraph* gpsGraph() const { return gps_; }
    QCPGraph* climbGraph() const { return climb_; }
    QCPGraph* speedGraph() const { return speed_; }
    // The fields' plots, under the fixed ones, in this order.
    void setFieldPlots(const QList<FieldPlot>& plots);
    int fieldPlotCount() const { return static_cast<int>(fields_.size()); }
    QCPAxisRect* fieldRect(int i) const { return fields_[i].rect; }
    QCPGraph* fieldGraph(int i) const { return fields_[i].graph; }
    // The labels "A" and "B" over the cursor lines.
    QCPItemText* cursorLabel(Cursor cursor) const { return labels_[cursor == Cursor::A ? 0 : 1]; }

  signals:
    void timeRangeChanged(double fromSeconds, double toSeconds);
    void cursorsChanged();
    void painted();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

  private:
    struct FieldRect {
        FieldPlot plot;
        QCPAxisRect* rect;
        QCPGraph* graph;
        QCPItemStraightLine* lines[2];
    };
    QList<QCPAxisRect*> rects() const; // from top to bottom
    QCPItemStraightLine* cursorLine(QCPAxisRect* rect, int cursor);
    void feedField(const FieldRect& field, std::size_t lo, std::size_t hi, double from, double to,
                   std::size_t columns);
    void rangeChanged(const QCPRange& asked);
    QCPRange boundedRange(QCPRange range) const;
    void refeed();
    void fitValueAxes();
    void updateCursorLines();
    void updateTicks();
    QCPAxis* valueAxisAt(const QPointF& pixel) const;
    std::size_t nearestSample(double logTime) const;

    const vx::FlightLog* log_ = nullptr;
    std::size_t section_ = 0;
    bool clockTime_ = true;
    QCPAxisRect* heightRect_;
    QCPAxisRect* climbRect_;
    QCPAxisRect* speedRect_;
    QCPGraph* baro_;
    QCPGraph* gps_;
    QCPGraph* climb_;
    QCPGraph* speed_;
    QSharedPointer<QCPAxisTicker> ticker_;
    QCPMarginGroup* margins_;
    std::vector<FieldRect> fields_;
    std::vector<std::pair<double, double>> phaseSpans_;
    QList<QCPAbstractItem*> bands_;
    void rebuildBands();
    QCPItemStraightLine* lines_[2][3] = {};
    QCPItemText* labels_[2] = {};
    std::optional<std::size_t> cursors_[2];
    std::optional<QPoint> pressedAt_;
    QList<QCPAxis*> zoomedAxes_; // vertical axes the user zoomed: no longer fitted
    // Wheel steps over the plots not yet applied to the time axis, and where the last one was.
    double pendingSteps_ = 0;
    double pendingAtX_ = 0;
    bool zoomPosted_ = false;
    void applyPendingZoom();
    bool syncing_ = false;
};

} // namespace vx::view
