#pragma once
// The track seen from above in Web Mercator, coloured by climb rate, with its start and end, the
// two cursors, a legend and a scale bar; the wheel zooms and dragging pans, a click on the track
// picks a sample for a cursor. A map of tiles lies under it when a tile loader is set; without
// one the track stands on a plain background. A track across the 180th meridian is drawn the
// short way: its world x runs on beyond 0 or 1, and the map repeats there.

#include "ClimbColours.h"
#include "ThinnedTrack.h"
#include "TileLoader.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace vx {
class FlightLog;
}

namespace vx::view {

class TrackView : public QWidget {
    Q_OBJECT

  public:
    // More climb phases than this starting in view get no numbers.
    static constexpr std::size_t kMostPhaseNumbersInView = 60;

    explicit TrackView(QWidget* parent = nullptr);

    // Shows a section of `log` (not owned; it must outlive the view or be cleared first) and
    // fits it into the view. nullptr shows nothing.
    void setFlight(const vx::FlightLog* log, std::size_t section);
    // Samples outside this LogTime range are drawn faint.
    void setTimeRange(double fromSeconds, double toSeconds);
    // Sample indexes (of the log) of the cursors.
    void setCursors(std::optional<std::size_t> a, std::optional<std::size_t> b);
    // A text in the middle of the view, such as for a log without any sample.
    void setMessage(const QString& message);

    // The colours run from -limit to +limit m/s, the same for every flight.
    void setClimbScale(double limit);
    // The climb phases, each as its first and last sample (of the log): numbered on the track.
    void setPhases(const std::vector<std::pair<std::size_t, std::size_t>>& phases);
    const std::vector<std::pair<std::size_t, std::size_t>>& phases() const { return phases_; }
    // The colour band a sample of the shown section is drawn in (-1: no climb rate).
    int bandOf(std::size_t sample) const;

    // The map under the track; nullptr for none. Not owned.
    void setTileLoader(TileLoader* loader);
    // The map's credit, drawn while tiles are shown.
    void setAttribution(const QString& text);

    // Fits the track into the view, down to the map's closest zoom, and keeps it fitted while the
    // view's size changes, until the user zooms or pans.
    void fitTrack();
    bool fitted() const { return keepFitted_; }
    // Pixels per world unit, and the world point in the middle of the view.
    double scale() const { return scale_; }
    QPointF centre() const { return centre_; }
    void zoomAt(const QPointF& pixel, double factor);

    // Where a sample of the shown section is drawn (at the nearest earlier sample with a
    // position when it has none); nothing when no sample up to it has a position.
    std::optional<QPointF> pixelOfSample(std::size_t sample) const;
    std::optional<std::size_t> cursorA() const { return cursorA_; }
    std::optional<std::size_t> cursorB() const { return cursorB_; }
    static QColor cursorColour(bool b);

    // The tiles that cover the view at the current zoom.
    QList<TileKey> visibleTiles() const;
    // The sample of the shown section drawn nearest to a pixel, within a few pixels.
    std::optional<std::size_t> sampleNear(const QPointF& pixel) const;
    // The marker labels and the legend as drawn at the last paint, for a look from outside.
    QStringList labelsShown() const { return labelsShown_; }
    QRectF legendShown() const { return legendShown_; }
    QString scaleBarShown() const { return scaleBarShown_; }
    // The texts drawn at the last paint, for a look from outside.
    QString noteShown() const { return noteShown_; }
    QString attributionShown() const { return attributionShown_; }
    QString messageShown() const { return message_; }
    std::pair<double, double> timeRange() const { return {from_, to_}; }
    const ClimbScale& climbScale() const { return climbScale_; }

  signals:
    void painted();
    // A click on the track near a sample: for cursor A, or B with the shift key.
    void sampleClicked(std::size_t sample, bool cursorB);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPointF toPixel(const QPointF& world) const;
    // The world point of a sample of the section (offset from the section's first); NaN where
    // it has no position.
    QPointF worldAt(std::size_t i) const;
    int tileZoom() const;
    struct TileCell {
        TileKey key;   // x within the world
        double worldX; // where the tile's left edge is drawn, beyond 0 or 1 across the meridian
    };
    QList<TileCell> visibleCells() const;
    bool paintTiles(QPainter& painter);
    void paintTrack(QPainter& painter);
    void paintMarker(QPainter& painter, std::size_t sample, const QColor& colour,
                     const QString& label);
    void paintEnds(QPainter& painter);
    QRectF legendPlace(const QSizeF& size) const;
    void paintLegend(QPainter& painter);
    void paintPhases(QPainter& painter);
    void paintScaleBar(QPainter& painter);

    const vx::FlightLog* log_ = nullptr;
    std::size_t first_ = 0;    // the section's first sample
    ThinnedTrack track_;       // per sample of the section
    double from_ = 0, to_ = 0; // LogTime range drawn in colour
    std::optional<std::size_t> cursorA_, cursorB_;
    QString message_;
    ClimbScale climbScale_{5.0};
    std::vector<std::pair<std::size_t, std::size_t>> phases_;
    QPointer<TileLoader> tiles_;
    double scale_ = 1024;
    QPointF centre_{0.5, 0.5};
    bool fitPending_ = false;
    bool keepFitted_ = true; // till the user zooms or pans
    bool hasPosition_ = false;
    std::optional<QPointF> dragFrom_;
    QPointF pressedAt_;
    bool dragged_ = false;
    // The track's segments by pen (faint, no climb rate, the climb bands), kept between paints
    // so that a paint allocates nothing.
    static constexpr int kSlots = ClimbScale::kBands + 2;
    QList<QLineF> segments_[kSlots];
    double step_ = 1; // pixels at least between drawn points
    QString noteShown_;
    QString attribution_;
    QString attributionShown_;
    QStringList labelsShown_;
    QRectF legendShown_;
    QString scaleBarShown_;
};

} // namespace vx::view
