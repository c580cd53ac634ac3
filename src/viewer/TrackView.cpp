/*
 * Draws one section of a flight log as a track over map tiles, in world coordinates where the
 * whole world spans 0 to 1 either way, coloured by climb-rate band. setFlight turns the positioned
 * samples into offsets from the first one and fills bands_, and fitTrack then picks centre_ and
 * scale_. Each paint asks the TileLoader for the visible tiles and draws those that have arrived,
 * then the thinned track, its markers, the legend, the scale bar and the notes, and records in the
 * *Shown_ members what it drew. The wheel zooms about the pointer, a drag pans, and a click
 * without a drag reports the nearest sample.
 */
#include "TrackView.h"

#include "Mercator.h"
#include "flight/FlightLog.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::view {

namespace {
// scale_ counts pixels per world unit: at 256 the whole world spans 256 pixels.
constexpr double kMinScale = 256.0;          // the whole world in one tile
// 256 × 2^19, the scale at which one tile of zoom 19 spans 256 pixels.
constexpr double kMaxScale = 256.0 * 524288; // zoom level 19
constexpr int kMaxTileZoom = 19;
const QString kUnreachableNote = QStringLiteral("Karte nicht erreichbar");
const QString kNoPositions = QStringLiteral("Keine Positionen in diesem Flug");
constexpr double kClickReach = 12; // pixels from the track that still pick a sample
constexpr double kDragStart = 4;   // pixels the mouse moves before a click becomes a drag

// World x taken on beyond 0 or 1 where the track crosses the 180th meridian, so that each step
// goes the short way.
double Unwrapped(double x, double previous) {
    // Worked example: previous 0.98 and x 0.02 differ by more than half the world, so x becomes
    // 1.02 and the step is 0.04 eastwards rather than 0.96 westwards.
    while (x - previous > 0.5)
        x -= 1;
    while (previous - x > 0.5)
        x += 1;
    return x;
}
} // namespace

TrackView::TrackView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(200, 150);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
}

void TrackView::setFlight(const vx::FlightLog* log, std::size_t section) {
    log_ = log;
    track_.clear();
    phases_.clear();
    cursorA_.reset();
    cursorB_.reset();
    message_.clear();
    if (log_ && section < log_->Sections().size()) {
        const vx::Section& s = log_->Sections()[section];
        first_ = s.firstSample;
        // Sized to every sample, so that track index i stands for sample first_ + i; a sample
        // without a position leaves its point as constructed.
        std::vector<TrackPoint> points(s.sampleCount);
        std::optional<QPointF> origin;
        double previous = 0;
        for (std::size_t i = 0; i < s.sampleCount; ++i) {
            const vx::Sample& sample = log_->SampleAt(first_ + i);
            if (!sample.hasPosition)
                continue;
            // The first positioned sample becomes the origin, and every point is stored as a float
            // offset from it, which keeps the stored values small near the track.
            QPointF p = WorldPoint(vx::LatitudeDegrees(sample), vx::LongitudeDegrees(sample));
            if (origin)
                p.setX(Unwrapped(p.x(), previous));
            else
                origin = p;
            previous = p.x();
            points[i] = {static_cast<float>(p.x() - origin->x()),
                         static_cast<float>(p.y() - origin->y())};
        }
        hasPosition_ = origin.has_value();
        track_.assign(std::move(points), origin ? origin->x() : 0, origin ? origin->y() : 0);
        colourBands();
        // An empty section shows no message; only a section whose samples all lack a position
        // does.
        if (!hasPosition_ && s.sampleCount > 0)
            message_ = kNoPositions;
        // The time range is reset to the whole section, so every sample starts out in colour.
        from_ = s.sampleCount ? log_->SampleAt(first_).logTime : 0;
        to_ = s.sampleCount ? log_->SampleAt(first_ + s.sampleCount - 1).logTime : 0;
    } else {
        // A null log or a section out of range clears the view; log_ set to null keeps painting,
        // bandOf and colourBands away from the log.
        log_ = nullptr;
        hasPosition_ = false;
        bands_.clear();
        bands_.shrink_to_fit();
    }
    // Runs on both paths, so an empty view shows the whole world.
    fitTrack();
}

void TrackView::colourBands() {
    // bands_ runs parallel to track_, one band per sample; shrink_to_fit gives back the memory of
    // a longer former section.
    bands_.resize(track_.size());
    bands_.shrink_to_fit();
    // Reads the log for every sample, so log_ must be set; both callers make sure of it.
    for (std::size_t i = 0; i < bands_.size(); ++i)
        bands_[i] =
            static_cast<std::int8_t>(climbScale_.band(log_->SampleAt(first_ + i).climbRate));
}

void TrackView::climbChanged() {
    if (log_)
        colourBands();
    update();
}

// Track indices [from, to) of the samples within from_ to to_, turned from sample numbers into
// indices by subtracting first_; needs log_ set.
std::pair<std::size_t, std::size_t> TrackView::samplesInTimeRange() const {
    const std::size_t end = first_ + track_.size();
    return {log_->FirstSampleFrom(first_, end, from_) - first_,
            log_->FirstSampleAfter(first_, end, to_) - first_};
}

QPointF TrackView::worldAt(std::size_t i) const {
    const TrackPoint& p = track_.point(i);
    // Adds the origin back to the stored offset to give world coordinates.
    return {track_.originX() + p.x, track_.originY() + p.y};
}

void TrackView::setClimbScale(double limit) {
    climbScale_ = ClimbScale(limit);
    climbChanged();
}

void TrackView::setPhases(const std::vector<std::pair<std::size_t, std::size_t>>& phases) {
    phases_ = phases;
    update();
}

int TrackView::bandOf(std::size_t sample) const {
    // -1 for a sample outside the section or when no log is shown.
    if (!log_ || sample < first_ || sample - first_ >= bands_.size())
        return -1;
    return bands_[sample - first_];
}

void TrackView::setTimeRange(double fromSeconds, double toSeconds) {
    from_ = fromSeconds;
    to_ = toSeconds;
    update();
}

void TrackView::setCursors(std::optional<std::size_t> a, std::optional<std::size_t> b) {
    cursorA_ = a;
    cursorB_ = b;
    update();
}

void TrackView::setMessage(const QString& message) {
    message_ = message;
    update();
}

void TrackView::setTileLoader(TileLoader* loader) {
    // Only the former loader's connections to this view are dropped; each of the three signals
    // below simply repaints, and every paint calls want() again.
    if (tiles_)
        disconnect(tiles_, nullptr, this, nullptr);
    tiles_ = loader;
    if (tiles_) {
        connect(tiles_, &TileLoader::tileArrived, this, qOverload<>(&QWidget::update));
        connect(tiles_, &TileLoader::unreachableChanged, this, qOverload<>(&QWidget::update));
        connect(tiles_, &TileLoader::retryDue, this, qOverload<>(&QWidget::update));
    }
    update();
}

void TrackView::setAttribution(const QString& text) {
    attribution_ = text;
    update();
}

void TrackView::fitTrack() {
    // Without a positioned point the view shows the whole world, centred, at the least scale.
    if (const std::optional<TrackBox> box = track_.bounds(); !box) {
        centre_ = {0.5, 0.5};
        scale_ = kMinScale;
    } else {
        const double left = track_.originX() + box->left, right = track_.originX() + box->right;
        const double top = track_.originY() + box->top, bottom = track_.originY() + box->bottom;
        centre_ = {(left + right) / 2, (top + bottom) / 2};
        // The 1e-9 floor keeps a single point from dividing by zero; it then zooms to kMaxScale.
        const double w = std::max(right - left, 1e-9);
        const double h = std::max(bottom - top, 1e-9);
        const double usable = 0.85;
        // The track fills 85 % of the narrower fitting side. Example: a track 0.001 world units
        // wide in an 800-pixel view gives 800 × 0.85 / 0.001 = 680000 pixels per unit, inside the
        // bounds.
        scale_ =
            std::clamp(std::min(width() * usable / w, height() * usable / h), kMinScale, kMaxScale);
    }
    // keepFitted_ makes resizes refit; fitPending_ defers to paintEvent when the widget is hidden
    // or has no width yet, since the scale above would then be computed from a wrong size.
    keepFitted_ = true;
    fitPending_ = !isVisible() || width() <= 0;
    update();
}

void TrackView::zoomAt(const QPointF& pixel, double factor) {
    // The world point under the pixel before zooming is kept under the same pixel afterwards, so
    // the map grows about the mouse.
    const QPointF before = centre_ + (pixel - QPointF(width() / 2.0, height() / 2.0)) / scale_;
    scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
    keepFitted_ = false;
    centre_ = before - (pixel - QPointF(width() / 2.0, height() / 2.0)) / scale_;
    update();
}

QPointF TrackView::toPixel(const QPointF& world) const {
    return (world - centre_) * scale_ + QPointF(width() / 2.0, height() / 2.0);
}

int TrackView::tileZoom() const {
    // The nearest zoom level to the scale: zoom k is chosen while log2(scale_ / kTileSize) lies
    // within half a step of k, so a tile is drawn between about 0.71 and 1.41 times its own size.
    return std::clamp(static_cast<int>(std::lround(std::log2(scale_ / kTileSize))), 0,
                      kMaxTileZoom);
}

QList<TrackView::TileCell> TrackView::visibleCells() const {
    QList<TileCell> cells;
    const int z = tileZoom();
    const int count = 1 << z;
    // The view's corners in world units.
    const QPointF topLeft = centre_ - QPointF(width() / 2.0, height() / 2.0) / scale_;
    const QPointF bottomRight = centre_ + QPointF(width() / 2.0, height() / 2.0) / scale_;
    // Columns beyond the world's edges repeat it (the view may lie across the 180th meridian).
    const double x0 = std::floor(topLeft.x() * count);
    const double x1 = std::floor(bottomRight.x() * count);
    // y is clamped to the rows that exist: the map does not repeat north to south.
    const int y0 = std::max(0, static_cast<int>(std::floor(topLeft.y() * count)));
    const int y1 = std::min(count - 1, static_cast<int>(std::floor(bottomRight.y() * count)));
    // From the middle outwards, so that the middle of the view comes first.
    const double cx = centre_.x() * count, cy = centre_.y() * count;
    for (int y = y0; y <= y1; ++y)
        for (double x = x0; x <= x1; ++x) {
            // Worked example: with count 4, column -1 wraps to tile 3 while worldX stays -0.25,
            // where it is drawn.
            const int wrapped = static_cast<int>(x - std::floor(x / count) * count);
            cells.append({{z, wrapped, y}, x / count});
        }
    // Sorted by the distance of each cell's centre from the view's centre, in tiles.
    std::sort(cells.begin(), cells.end(), [cx, cy, count](const TileCell& a, const TileCell& b) {
        return std::hypot(a.worldX * count + 0.5 - cx, a.key.y + 0.5 - cy) <
               std::hypot(b.worldX * count + 0.5 - cx, b.key.y + 0.5 - cy);
    });
    return cells;
}

QList<TileKey> TrackView::visibleTiles() const {
    QList<TileKey> keys;
    // A view wider than the world lists the same tile in several columns; it is asked for once, in
    // the order of its nearest cell, which want() takes as most important first.
    for (const TileCell& cell : visibleCells())
        if (!keys.contains(cell.key))
            keys.append(cell.key);
    return keys;
}

bool TrackView::paintTiles(QPainter& painter) {
    const QList<TileCell> cells = visibleCells();
    // Each paint replaces the loader's waiting requests with the tiles of this view; cells whose
    // tile has not arrived are left as background.
    tiles_->want(visibleTiles());
    bool any = false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const TileCell& cell : cells) {
        const TileKey& key = cell.key;
        const QImage image = tiles_->tile(key);
        if (image.isNull())
            continue;
        // A tile's side in world units at its zoom level.
        const double size = 1.0 / (1 << key.z);
        const QPointF a = toPixel(QPointF(cell.worldX, key.y * size));
        const QPointF b = toPixel(QPointF(cell.worldX + size, (key.y + 1) * size));
        painter.drawImage(QRectF(a, b), image);
        any = true;
    }
    // The track stays readable on a busy map.
    if (any)
        painter.fillRect(rect(), QColor(255, 255, 255, 70));
    // Tells paintEvent whether to show the map's credit.
    return any;
}

void TrackView::paintTrack(QPainter& painter) {
    if (!log_ || !track_.firstWithPosition())
        return;
    // The segments gathered by colour and drawn with one call per colour, from the track
    // thinned for the zoom: the points drawn lie a step (two pixels or so) apart at least, so
    // that a million samples draw as some ten thousand short lines. Where the track is so
    // dense that it still gives far more, the step grows for the next paint: such a scribble
    // looks the same.
    const double left = -50, top = -50, right = width() + 50.0, bottom = height() + 50.0;
    // Pixel = offset × scale_ + offsetX, the same as toPixel but without adding the origin back
    // for every point.
    const double offsetX = width() / 2.0 - (centre_.x() - track_.originX()) * scale_;
    const double offsetY = height() / 2.0 - (centre_.y() - track_.originY()) * scale_;
    const auto inside = [&](double x, double y) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    // Slot 0 is the faint pen for the time outside the plots' range, 1 no climb rate.
    const auto [coloursFrom, coloursTo] = samplesInTimeRange();
    for (QList<QLineF>& lines : segments_)
        lines.clear();
    qsizetype count = 0;
    bool started = false;
    double lastX = 0, lastY = 0;
    // What is drawn, in the track's own coordinates: a line with neither end in it is left out.
    const TrackBox view{(left - offsetX) / scale_, (top - offsetY) / scale_,
                        (right - offsetX) / scale_, (bottom - offsetY) / scale_};
    // The thinning level is chosen from step_ turned from pixels into track units.
    track_.forEachKept(ThinnedTrack::LevelFor(step_ / scale_), view, [&](std::size_t i) {
        const TrackPoint& w = track_.point(i);
        const double x = w.x * scale_ + offsetX;
        const double y = w.y * scale_ + offsetY;
        // Each segment joins the previous kept point to this one, so the first point only starts
        // the line.
        if (started && (inside(x, y) || inside(lastX, lastY))) {
            // A segment takes the slot of the sample at its end: band + 2 within the plots' time
            // range, which puts band -1 into slot 1, and slot 0 outside it.
            const int slot = i >= coloursFrom && i < coloursTo ? bands_[i] + 2 : 0;
            segments_[slot].append(QLineF(lastX, lastY, x, y));
            ++count;
        }
        started = true;
        lastX = x;
        lastY = y;
    });
    // step_ adapts over paints between 2 and 6 pixels: 60000 segments at step 2 make it 3 for the
    // next paint; between 15000 and 40000 it stays, so it does not swing back and forth.
    if (count > 40000)
        step_ = std::min(step_ * 1.5, 6.0);
    else if (count < 15000)
        step_ = std::max(step_ / 1.5, 2.0);
    // Wide antialiased lines cost five times as much as thin ones: a dense track is drawn in
    // one-pixel lines, which the rasteriser draws on its fast path. Square caps close the gaps
    // between segments without the cost of round ones.
    const bool wide = count < 8000;
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (int slot = 0; slot < kSlots; ++slot) {
        if (segments_[slot].isEmpty())
            continue;
        const QColor colour =
            slot == 0 ? QColor(120, 120, 120, 110) : climbScale_.bandColour(slot - 2);
        // Faint segments are thinner than coloured ones; a dense track draws every slot at one
        // pixel.
        const double width = slot == 0 ? (wide ? 1.5 : 1.0) : (wide ? 2.5 : 1.0);
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(segments_[slot].constData(), static_cast<int>(segments_[slot].size()));
    }

    // Markers come after the lines, and the cursors last, so they lie on top.
    paintEnds(painter);
    paintPhases(painter);
    if (cursorA_)
        paintMarker(painter, *cursorA_, cursorColour(false), QStringLiteral("A"));
    if (cursorB_)
        paintMarker(painter, *cursorB_, cursorColour(true), QStringLiteral("B"));
}

void TrackView::paintPhases(QPainter& painter) {
    // Each phase's number in a small box where it begins.
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    // Numbers crowding the view are unreadable and slow to draw: then none.
    std::vector<std::pair<std::size_t, QPointF>> marks;
    // Counting stops once more than the allowed number are found, so a crowded view is given up
    // early.
    for (std::size_t i = 0; i < phases_.size() && marks.size() <= kMostPhaseNumbersInView; ++i) {
        const std::optional<QPointF> at = pixelOfSample(phases_[i].first);
        // A number up to 20 pixels outside the widget is still counted, since its box may reach
        // into view.
        if (at && rect().adjusted(-20, -20, 20, 20).contains(at->toPoint()))
            marks.emplace_back(i, *at);
    }
    if (marks.size() > kMostPhaseNumbersInView)
        marks.clear();
    for (const auto& [i, at] : marks) {
        const QString number = QString::number(i + 1);
        // The box's right edge lies on the phase's start and its top 18 pixels above it.
        const QRectF box(at.x() - 2 - metrics.horizontalAdvance(number) - 6, at.y() - 18,
                         metrics.horizontalAdvance(number) + 8, metrics.height() + 2);
        painter.setPen(QPen(QColor(200, 90, 0), 1.5));
        painter.setBrush(QColor(255, 235, 200, 230));
        painter.drawRect(box);
        painter.setPen(QColor(120, 50, 0));
        painter.drawText(box, Qt::AlignCenter, number);
    }
    // The brush and font are put back for whatever is painted next.
    painter.setBrush(Qt::NoBrush);
    painter.setFont(this->font());
}

std::optional<QPointF> TrackView::pixelOfSample(std::size_t sample) const {
    if (sample < first_ || sample - first_ >= track_.size())
        return std::nullopt;
    std::size_t i = sample - first_;
    // A sample without a position is shown at the nearest earlier one that has one; none before it
    // gives no pixel.
    while (!track_.hasPosition(i) && i > 0)
        --i;
    if (!track_.hasPosition(i))
        return std::nullopt;
    return toPixel(worldAt(i));
}

QColor TrackView::cursorColour(bool b) {
    return b ? QColor(0, 120, 200) : QColor(200, 0, 160);
}

void TrackView::paintMarker(QPainter& painter, std::size_t sample, const QColor& colour,
                            const QString& label) {
    const std::optional<QPointF> at = pixelOfSample(sample);
    if (!at)
        return;
    const QPointF p = *at;
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(colour);
    painter.drawEllipse(p, 6, 6);
    // An empty label draws only the dot; labelsShown_ records the labels drawn.
    if (label.isEmpty())
        return;
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(p + QPointF(9, -6), label);
    painter.setFont(this->font());
    labelsShown_ << label;
}

void TrackView::paintEnds(QPainter& painter) {
    if (!track_.firstWithPosition())
        return;
    // Both indices have positions, so pixelOfSample finds them below.
    const std::size_t start = first_ + *track_.firstWithPosition();
    const std::size_t end = first_ + *track_.lastWithPosition();
    const QString startText = QStringLiteral("Start"), endText = QStringLiteral("Ende");
    // Where both labels would touch (a model lands where it took off), one label says both.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetricsF metrics(bold);
    const auto labelBox = [&](const QPointF& p, const QString& text) {
        return QRectF(p + QPointF(9, -6 - metrics.ascent()),
                      QSizeF(metrics.horizontalAdvance(text), metrics.height()))
            .adjusted(-3, -3, 3, 3);
    };
    const QPointF a = *pixelOfSample(start), b = *pixelOfSample(end);
    const bool merged = labelBox(a, startText).intersects(labelBox(b, endText));
    // The end is drawn first, so the start's marker lies on top where both meet.
    paintMarker(painter, end, QColor(0, 0, 0), merged ? QString() : endText);
    paintMarker(painter, start, QColor(0, 150, 0),
                merged ? startText + QLatin1Char('/') + endText : startText);
}

QRectF TrackView::legendPlace(const QSizeF& size) const {
    // The corners from the usual one on: the first that no drawn segment crosses, else the one
    // crossed least. The bottom ones stay clear of the scale bar and the map's credit.
    const double m = 6;
    const QRectF corners[] = {
        {QPointF(width() - size.width() - m, m), size},
        {QPointF(m, m + 20), size}, // below the map's note
        {QPointF(width() - size.width() - m, height() - size.height() - 26), size},
        {QPointF(m, height() - size.height() - 40), size},
    };
    const QRectF* best = &corners[0];
    qsizetype fewest = -1;
    // Counts the segments with an end inside each corner; stops at the first corner with none, and
    // on a tie keeps the earlier one.
    for (const QRectF& corner : corners) {
        qsizetype crossing = 0;
        for (const QList<QLineF>& lines : segments_)
            for (const QLineF& line : lines)
                if (corner.contains(line.p1()) || corner.contains(line.p2()))
                    ++crossing;
        if (fewest < 0 || crossing < fewest) {
            fewest = crossing;
            best = &corner;
        }
        if (crossing == 0)
            break;
    }
    return *best;
}

void TrackView::paintLegend(QPainter& painter) {
    // The bar is up to 160 pixels high and shrinks with the view; below 40 pixels, a view lower
    // than 120, no legend is drawn.
    const double barHeight = std::min(160.0, height() - 80.0);
    if (barHeight < 40)
        return;
    const QRectF box = legendPlace(QSizeF(70, barHeight + 28));
    legendShown_ = box;
    const QRectF bar(box.left() + 52, box.top() + 22, 12, barHeight);
    QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        // t = 0 at the top is +limit and t = 1 at the bottom is -limit; t = 0.5 is level flight.
        gradient.setColorAt(t, climbScale_.colour(climbScale_.limit() * (1 - 2 * t)));
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    painter.fillRect(bar, QBrush(gradient));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(bar);
    painter.drawText(QRectF(bar.left() - 50, bar.top() - 20, 60, 16), Qt::AlignLeft,
                     QStringLiteral("Steigen"));
    const QLocale german(QLocale::German, QLocale::Germany);
    const double limit = climbScale_.limit();
    const struct {
        double value;
        double y;
    } ticks[] = {{limit, bar.top()}, {0, bar.center().y()}, {-limit, bar.bottom()}};
    for (const auto& tick : ticks) {
        // A plus for climbing and one decimal unless whole, with a German comma: limit 2.5 reads
        // "+2,5 m/s", 3 reads "+3 m/s".
        const QString text =
            (tick.value > 0 ? QStringLiteral("+") : QString()) +
            german.toString(tick.value, 'f', tick.value == std::round(tick.value) ? 0 : 1);
        painter.drawText(QRectF(bar.left() - 50, tick.y - 8, 46, 16),
                         Qt::AlignRight | Qt::AlignVCenter, text + QStringLiteral(" m/s"));
    }
}

void TrackView::paintScaleBar(QPainter& painter) {
    const double latitude = LatitudeOfWorldY(centre_.y());
    // Metres per pixel at the latitude of the view's centre, where Mercator's scale is read.
    const double metresPerPixel = MetresPerWorldUnit(latitude) / scale_;
    const double metres = ScaleBarMetres(metresPerPixel, 120);
    // Written as !(metres > 0) so that NaN is turned away too.
    if (!(metres > 0))
        return;
    const double length = metres / metresPerPixel;
    const QPointF origin(12, height() - 14);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(origin.x() - 4, origin.y() - 20, length + 8, 26),
                     QColor(255, 255, 255, 200));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(origin, origin + QPointF(length, 0));
    painter.drawLine(origin, origin - QPointF(0, 5));
    painter.drawLine(origin + QPointF(length, 0), origin + QPointF(length, -5));
    scaleBarShown_ = ScaleBarText(metres);
    painter.drawText(QRectF(origin.x(), origin.y() - 20, length, 14), Qt::AlignCenter,
                     scaleBarShown_);
}

void TrackView::paintEvent(QPaintEvent*) {
    if (fitPending_ && width() > 0)
        fitTrack();
    QPainter painter(this);
    painter.fillRect(rect(), QColor(242, 241, 236));
    // Cleared before drawing, so each record tells only what this paint showed.
    noteShown_.clear();
    attributionShown_.clear();
    labelsShown_.clear();
    legendShown_ = QRectF();
    scaleBarShown_.clear();
    // The map lies under a track: without one there is nothing to place it by.
    const bool tilesShown = tiles_ && log_ && paintTiles(painter);
    paintTrack(painter);
    if (log_ && hasPosition_) {
        paintLegend(painter);
        paintScaleBar(painter);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The credit is shown only while tiles are drawn, cut short to the widget's width.
    if (tilesShown && !attribution_.isEmpty()) {
        attributionShown_ = attribution_;
        const QString text = painter.fontMetrics().elidedText(attribution_, Qt::ElideRight,
                                                              std::max(40, width() - 12));
        const QRect box = painter.fontMetrics().boundingRect(text).adjusted(-4, -2, 4, 2);
        const QRect at(width() - box.width() - 2, height() - box.height() - 2, box.width(),
                       box.height());
        painter.fillRect(at, QColor(255, 255, 255, 210));
        painter.setPen(Qt::black);
        painter.drawText(at, Qt::AlignCenter, text);
    }
    if (tiles_ && tiles_->unreachable()) {
        noteShown_ = kUnreachableNote;
        painter.setPen(QColor(90, 90, 90));
        painter.drawText(QRect(8, 6, width() - 16, 20), Qt::AlignLeft | Qt::AlignTop,
                         kUnreachableNote);
    }
    // The message is drawn last, over everything else.
    if (!message_.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, message_);
    }
    emit painted();
}

void TrackView::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120 units and zooms by 1.25; a half notch of a fine wheel zooms by
    // 1.25^0.5.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomAt(event->position(), std::pow(1.25, steps));
    event->accept();
}

void TrackView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // dragFrom_ follows each drag step, while pressedAt_ stays where the press was, to measure
        // the drag threshold.
        dragFrom_ = event->position();
        pressedAt_ = event->position();
        dragged_ = false;
        setCursor(Qt::ClosedHandCursor);
    }
}

void TrackView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragFrom_)
        return;
    // Within 4 pixels of the press it is still a click and nothing pans; once dragging, it stays a
    // drag until release.
    if (!dragged_ && QLineF(pressedAt_, event->position()).length() < kDragStart)
        return;
    dragged_ = true;
    keepFitted_ = false;
    // The world moves with the mouse: centre_ moves against it, by the pixels turned into world
    // units.
    centre_ -= (event->position() - *dragFrom_) / scale_;
    dragFrom_ = event->position();
    update();
}

void TrackView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left press released without a drag is a click; any release ends a drag.
    const bool click = dragFrom_ && !dragged_ && event->button() == Qt::LeftButton;
    dragFrom_.reset();
    setCursor(Qt::OpenHandCursor);
    if (!click)
        return;
    if (const std::optional<std::size_t> sample = sampleNear(event->position()))
        emit sampleClicked(*sample, event->modifiers() & Qt::ShiftModifier);
}

std::optional<std::size_t> TrackView::sampleNear(const QPointF& pixel) const {
    std::optional<std::size_t> nearest;
    double best = kClickReach * kClickReach;
    // Looks at every positioned sample; with <= a tie goes to the later sample, and nothing
    // farther than kClickReach pixels is picked.
    for (std::size_t i = 0; i < track_.size(); ++i) {
        if (!track_.hasPosition(i))
            continue;
        const QPointF d = toPixel(worldAt(i)) - pixel;
        const double squared = d.x() * d.x() + d.y() * d.y();
        if (squared <= best) {
            best = squared;
            nearest = first_ + i;
        }
    }
    return nearest;
}

void TrackView::resizeEvent(QResizeEvent*) {
    // After a zoom or a drag, a resize keeps the chosen centre and scale instead of fitting again.
    if (fitPending_ || keepFitted_)
        fitTrack();
}

} // namespace vx::view
