/*
 * Compares two flights read from their log copies. showFlights parses each log, keeps the chosen
 * section's sample range, and draws both flights on four QCustomPlots: the tracks in Web Mercator,
 * and height, climb and speed over the seconds since each section's first sample. A click on one
 * of the three time plots sets cursor A, or B with Shift. updateCursors then redraws the vertical
 * cursor lines, rings each flight's position on the tracks and writes both flights' values into
 * the label. Under the tracks, updateMap lays map tiles at a zoom fitted to the view; it runs
 * again through a queued call after any replot that changed the view or its size, and whenever the
 * loader reports a tile.
 */
#include "CompareWindow.h"

#include "FlightText.h"
#include "Mercator.h"
#include "TileLoader.h"
#include "ui_CompareWindow.h"

#include "logbook/FlightColumns.h"
#include "logbook/GermanNumbers.h"
#include "logbook/LogCopy.h"
#include "widgets/Dialogs.h"

#include <qcustomplot.h>

#include <cmath>

namespace vx::view {

namespace {

// Upper bound of the zoom that updateMap picks, however far the view is zoomed in.
constexpr int kMaxTileZoom = 19;
constexpr int kMostTiles = 64; // a view bigger than the screen would want more: then no map
// Name of the layer that the constructor inserts below the grid; tiles and the veil go there so
// that grid lines and tracks draw over them.
const QString kMapLayer = QStringLiteral("map");

// Where a sample lies on the tracks' plot: Web Mercator, as the map's tiles, north up.
QPointF TrackPoint(const vx::Sample& sample) {
    const QPointF world = WorldPoint(vx::LatitudeDegrees(sample), vx::LongitudeDegrees(sample));
    // Negating y puts north at the top of the plot's upward y axis; updateMap negates the view's y
    // again to find tile rows.
    return {world.x(), -world.y()};
}
// Indexed by flight (0 or 1): the same colour marks a flight's track, its time graphs and its ring
// at the cursors. kCursorColours is indexed by cursor, A then B.
const std::array<QColor, 2> kColours{QColor(0, 90, 200), QColor(220, 60, 30)};
const std::array<QColor, 2> kCursorColours{QColor(30, 30, 30), QColor(120, 120, 120)};

// Barometric height is stored in tenths of a metre: 12345 becomes 1234.5 m.
double Baro(const vx::Sample& s) {
    return s.baroHeight / 10.0;
}
// A missing climb rate stays NaN, which QCustomPlot draws as a gap in the line.
double Climb(const vx::Sample& s) {
    return std::isnan(s.climbRate) ? qQNaN() : static_cast<double>(s.climbRate);
}
double Speed(const vx::Sample& s) {
    return s.speed;
}

// The plots that share the time axis: they take the clicks that set cursors and show the cursor
// lines. The track plot is not among them.
QList<QCustomPlot*> TimePlots(Ui::CompareWindow& ui) {
    return {ui.heightPlot, ui.climbPlot, ui.speedPlot};
}

} // namespace

CompareWindow::CompareWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::CompareWindow>()) {
    ui_->setupUi(this);
    ui_->compareSplitter->setStretchFactor(0, 1);
    ui_->compareSplitter->setStretchFactor(1, 2);
    // Each handler is given its own plot so the click is converted on that plot's x axis.
    for (QCustomPlot* plot : TimePlots(*ui_))
        connect(plot, &QCustomPlot::mousePress, this,
                [this, plot](QMouseEvent* event) { plotPressed(plot, event); });
    QCustomPlot* track = ui_->trackPlot;
    track->addLayer(kMapLayer, track->layer(QStringLiteral("grid")), QCustomPlot::limBelow);
    // A new view or size wants other tiles: looked at once the plot is drawn.
    connect(track, &QCustomPlot::afterReplot, this, [this] {
        const QCustomPlot* plot = ui_->trackPlot;
        const QRectF view(QPointF(plot->xAxis->range().lower, plot->yAxis->range().lower),
                          QPointF(plot->xAxis->range().upper, plot->yAxis->range().upper));
        // updateMap stores the view and size it drew for, so the replot it makes itself compares
        // equal and does not queue another call. The call is queued so that updateMap, which
        // replots, does not run inside this afterReplot handler.
        if (view != mappedView_ || plot->axisRect()->size() != mappedSize_)
            QMetaObject::invokeMethod(this, &CompareWindow::updateMap, Qt::QueuedConnection);
    });
}

void CompareWindow::setTileLoader(TileLoader* loader, const QString& attribution) {
    // The old loader's tileArrived must no longer redraw this map. tiles_ is a QPointer, so a
    // loader deleted elsewhere reads as null here and in updateMap.
    if (tiles_)
        disconnect(tiles_, nullptr, this, nullptr);
    tiles_ = loader;
    attribution_ = attribution;
    if (tiles_)
        connect(tiles_, &TileLoader::tileArrived, this, &CompareWindow::updateMap);
    updateMap();
}

void CompareWindow::updateMap() {
    QCustomPlot* plot = ui_->trackPlot;
    // removeItem deletes each map item of the last call; the cursor marks are not in this list and
    // stay.
    for (QCPAbstractItem* item : std::as_const(mapItems_))
        plot->removeItem(item);
    mapItems_.clear();
    mapTilesShown_ = 0;
    attributionShown_.clear();
    const QCPRange x = plot->xAxis->range(), y = plot->yAxis->range();
    // Stored before every early return, so the afterReplot check treats this view as done even
    // when no map is drawn.
    mappedView_ = QRectF(QPointF(x.lower, y.lower), QPointF(x.upper, y.upper));
    mappedSize_ = plot->axisRect()->size();
    // No map without a loader, before any flights, or on an empty or NaN range; the negated
    // comparisons also catch NaN.
    if (!tiles_ || !shown_[0] || mappedSize_.width() <= 0 || !(x.size() > 0) || !(y.size() > 0)) {
        plot->replot();
        return;
    }
    // The zoom whose tiles come nearest their own size on the screen.
    const double pixelsPerWorld = mappedSize_.width() / x.size();
    const int z = std::clamp(static_cast<int>(std::lround(std::log2(pixelsPerWorld / kTileSize))),
                             0, kMaxTileZoom);
    // Tiles per side at zoom z; a world coordinate times count gives the tile index, clamped to
    // 0..count-1 below.
    const int count = 1 << z;
    // World y runs down the map, the plot's y up.
    const int x0 = std::max(0, static_cast<int>(std::floor(x.lower * count)));
    const int x1 = std::min(count - 1, static_cast<int>(std::floor(x.upper * count)));
    // The view's top (y.upper) maps to the smallest row. With count 4 and y from -0.6 to -0.3,
    // rows run from floor(1.2) = 1 to floor(2.4) = 2.
    const int y0 = std::max(0, static_cast<int>(std::floor(-y.upper * count)));
    const int y1 = std::min(count - 1, static_cast<int>(std::floor(-y.lower * count)));
    // A view lying off the map, or one needing more than kMostTiles tiles (9 by 8 = 72, for
    // example), gets no map; the old items are already gone.
    if (x1 < x0 || y1 < y0 || (x1 - x0 + 1) * (y1 - y0 + 1) > kMostTiles) {
        plot->replot();
        return;
    }
    QList<TileKey> keys;
    for (int ty = y0; ty <= y1; ++ty)
        for (int tx = x0; tx <= x1; ++tx)
            keys.append({z, tx, ty});
    // The whole list goes to the loader first. tile() then yields a null image for any tile not at
    // hand; that tile is skipped here and drawn when tileArrived runs updateMap again.
    tiles_->want(keys);
    for (const TileKey& key : keys) {
        const QImage image = tiles_->tile(key);
        if (image.isNull())
            continue;
        auto* tile = new QCPItemPixmap(plot);
        tile->setLayer(kMapLayer);
        tile->setPixmap(QPixmap::fromImage(image));
        tile->setScaled(true, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The corners follow TrackPoint's negated y, so row key.y spans -y/count down to
        // -(y+1)/count. IgnoreAspectRatio stretches the pixmap to fill that cell.
        tile->topLeft->setCoords(double(key.x) / count, -double(key.y) / count);
        tile->bottomRight->setCoords(double(key.x + 1) / count, -double(key.y + 1) / count);
        mapItems_ << tile;
        ++mapTilesShown_;
    }
    if (mapTilesShown_ > 0) {
        // The tracks stay readable on a busy map, and the map is credited.
        auto* veil = new QCPItemRect(plot);
        veil->setLayer(kMapLayer);
        veil->setPen(Qt::NoPen);
        veil->setBrush(QColor(255, 255, 255, 70));
        veil->topLeft->setType(QCPItemPosition::ptAxisRectRatio);
        veil->bottomRight->setType(QCPItemPosition::ptAxisRectRatio);
        veil->topLeft->setCoords(0, 0);
        veil->bottomRight->setCoords(1, 1);
        mapItems_ << veil;
        if (!attribution_.isEmpty()) {
            auto* credit = new QCPItemText(plot);
            // On the legend layer so it stays above the tracks, in the bottom-right corner of the
            // axis rect.
            credit->setLayer(QStringLiteral("legend"));
            credit->position->setType(QCPItemPosition::ptAxisRectRatio);
            credit->position->setCoords(1, 1);
            credit->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
            credit->setText(attribution_);
            credit->setBrush(QColor(255, 255, 255, 210));
            credit->setPadding(QMargins(4, 2, 4, 2));
            mapItems_ << credit;
            attributionShown_ = attribution_;
        }
    }
    plot->replot();
}

CompareWindow::~CompareWindow() = default;

QCustomPlot* CompareWindow::trackPlot() const {
    return ui_->trackPlot;
}

QCustomPlot* CompareWindow::heightPlot() const {
    return ui_->heightPlot;
}

QString CompareWindow::flightName(int which) const {
    // `which` must be 0 or 1. Before showFlights both entries are null and the name is empty.
    return shown_[static_cast<std::size_t>(which)] ? shown_[static_cast<std::size_t>(which)]->name
                                                   : QString();
}

void CompareWindow::showFlights(const ComparedFlight& a, const ComparedFlight& b) {
    // Both flights are built here first, so a Failure on the second leaves the shown comparison,
    // its plots and its cursors as they were.
    std::array<std::unique_ptr<Shown>, 2> shown;
    const std::array<const ComparedFlight*, 2> flights{&a, &b};
    for (std::size_t i = 0; i < 2; ++i) {
        const ComparedFlight& f = *flights[i];
        std::optional<vx::FlightLog> log = vx::AnalyseLog(vx::logbook::CorePath(f.path));
        if (!log)
            throw vx::Failure("Das Log konnte nicht gelesen werden.");
        const auto section = static_cast<std::size_t>(f.entry.section);
        if (section >= log->Sections().size())
            throw vx::Failure("Der Flug ist nicht mehr im Log.");
        auto s = std::make_unique<Shown>();
        s->flight = f;
        // first and count are read before the log is moved into s.
        s->first = log->Sections()[section].firstSample;
        s->count = log->Sections()[section].sampleCount;
        s->log = std::move(*log);
        const QString date = vx::logbook::CellText(f.entry, vx::logbook::Column::Date);
        const QString start = vx::logbook::CellText(f.entry, vx::logbook::Column::Start);
        // Flight 1 with a model gives "1: <date> <start>, <model> (<logName>)"; without a model
        // the comma part is left out.
        s->name =
            QStringLiteral("%1: %2 %3%4 (%5)")
                .arg(i == 0 ? QStringLiteral("1") : QStringLiteral("2"), date, start,
                     f.entry.model.isEmpty() ? QString() : QStringLiteral(", ") + f.entry.model,
                     f.entry.logName);
        shown[i] = std::move(s);
    }
    shown_ = std::move(shown);
    // The old cursor times belong to the old pair of flights.
    cursors_ = {};
    plotTracks();
    plotTime(ui_->heightPlot, QStringLiteral("Höhe baro (m)"), &Baro);
    plotTime(ui_->climbPlot, QStringLiteral("Steigen (m/s)"), &Climb);
    plotTime(ui_->speedPlot, QStringLiteral("Geschwindigkeit (km/h)"), &Speed);
    // Only the height plot shows the legend that names both flights.
    ui_->heightPlot->legend->setVisible(true);
    updateCursors();
    setWindowTitle(
        QStringLiteral("Flugvergleich – %1 und %2").arg(shown_[0]->name, shown_[1]->name));
}

void CompareWindow::plotTime(QCustomPlot* plot, const QString& unit,
                             double (*value)(const vx::Sample&)) {
    plot->clearGraphs();
    plot->clearItems();
    // Starts at 1 so the shared x range is never empty. It grows to the longer flight, so both
    // graphs sit on one [0, longest] axis.
    double longest = 1;
    for (std::size_t i = 0; i < 2; ++i) {
        const Shown& s = *shown_[i];
        QVector<double> keys, values;
        keys.reserve(static_cast<qsizetype>(s.count));
        values.reserve(static_cast<qsizetype>(s.count));
        const std::int32_t start = s.log.SampleAt(s.first).logTime;
        for (std::size_t k = s.first; k < s.first + s.count; ++k) {
            keys << s.log.SampleAt(k).logTime - start;
            values << value(s.log.SampleAt(k));
        }
        if (!keys.isEmpty())
            longest = std::max(longest, keys.last());
        QCPGraph* graph = plot->addGraph();
        graph->setName(s.name);
        graph->setPen(QPen(kColours[i], 1.5));
        // Passed as already sorted, which holds only if logTime never falls within a section.
        graph->setData(keys, values, true);
    }
    plot->xAxis->setLabel(QStringLiteral("Zeit seit dem Start (s)"));
    plot->yAxis->setLabel(unit);
    plot->xAxis->setRange(0, longest);
    plot->yAxis->rescale();
    plot->replot();
}

void CompareWindow::plotTracks() {
    QCustomPlot* plot = ui_->trackPlot;
    plot->clearPlottables();
    plot->clearItems();
    // clearItems has already deleted the map items and cursor marks, so their lists are only
    // emptied; removing those items again would touch freed objects.
    mapItems_.clear();
    marks_.clear();
    for (std::size_t i = 0; i < 2; ++i) {
        const Shown& s = *shown_[i];
        auto* curve = new QCPCurve(plot->xAxis, plot->yAxis);
        curve->setName(s.name);
        curve->setPen(QPen(kColours[i], 2));
        QVector<double> t, x, y;
        for (std::size_t k = s.first; k < s.first + s.count; ++k) {
            const vx::Sample& sample = s.log.SampleAt(k);
            if (!sample.hasPosition)
                continue;
            const QPointF at = TrackPoint(sample);
            // Samples without a position are left out; t counts the kept points so that QCPCurve
            // keeps them in log order.
            t << static_cast<double>(t.size());
            x << at.x();
            y << at.y();
        }
        curve->setData(t, x, y);
    }
    plot->xAxis->setLabel(QStringLiteral("Ost"));
    plot->yAxis->setLabel(QStringLiteral("Nord"));
    plot->xAxis->setTickLabels(false);
    plot->yAxis->setTickLabels(false);
    plot->legend->setVisible(true);
    plot->rescaleAxes();
    // After rescaling, one unit east and one unit north get the same number of pixels, so Mercator
    // shapes are not stretched.
    plot->yAxis->setScaleRatio(plot->xAxis, 1.0);
    plot->replot();
}

void CompareWindow::plotPressed(QCustomPlot* plot, QMouseEvent* event) {
    // The click's x pixel becomes seconds on the clicked plot's axis; Shift chooses cursor B.
    const double seconds = plot->xAxis->pixelToCoord(event->position().x());
    setCursor(event->modifiers() & Qt::ShiftModifier ? Cursor::B : Cursor::A, seconds);
}

void CompareWindow::setCursor(Cursor cursor, double seconds) {
    // Cursors sit on whole seconds and never before the start: 12.6 becomes 13, and -3.4 becomes
    // 0.
    cursors_[cursor == Cursor::A ? 0 : 1] = std::max(0.0, std::round(seconds));
    updateCursors();
}

std::optional<std::size_t> CompareWindow::sampleAt(const Shown& s, double seconds) const {
    if (s.count == 0)
        return std::nullopt;
    const std::int32_t start = s.log.SampleAt(s.first).logTime;
    const double wanted = start + seconds;
    // Past the last sample the flight has landed, shown as "schon gelandet". A time before the
    // start cannot reach here, since setCursor clamps at 0.
    if (wanted > s.log.SampleAt(s.first + s.count - 1).logTime)
        return std::nullopt;
    // The last sample at or before the wanted time (the first, where none is).
    const std::size_t after = s.log.FirstSampleAfter(s.first, s.first + s.count, wanted);
    return after > s.first ? after - 1 : s.first;
}

// Climb comes from ClimbRateAt, not from the sample's own climbRate that the climb plot draws.
QString CompareWindow::valuesAt(const Shown& s, double seconds) const {
    const std::optional<std::size_t> index = sampleAt(s, seconds);
    if (!index)
        return QStringLiteral("schon gelandet");
    const vx::Sample& sample = s.log.SampleAt(*index);
    return QStringLiteral("Höhe baro %1, Steigen %2, Geschw. %3")
        .arg(FigureText(sample.baroHeight / 10.0, 1, QStringLiteral("m")),
             ClimbText(s.log.ClimbRateAt(*index)),
             FigureText(sample.speed, 0, QStringLiteral("km/h")));
}

void CompareWindow::updateCursors() {
    // Nothing to draw before the first showFlights.
    if (!shown_[0])
        return;
    for (QCustomPlot* plot : TimePlots(*ui_)) {
        // The time plots hold only cursor lines, so all their items go. Two points at the same x
        // make QCPItemStraightLine an endless vertical line.
        plot->clearItems();
        for (std::size_t c = 0; c < 2; ++c) {
            if (!cursors_[c])
                continue;
            auto* line = new QCPItemStraightLine(plot);
            line->setPen(QPen(kCursorColours[c], 1, c == 0 ? Qt::SolidLine : Qt::DashLine));
            line->point1->setCoords(*cursors_[c], 0);
            line->point2->setCoords(*cursors_[c], 1);
        }
        plot->replot();
    }
    for (QCPAbstractItem* mark : std::as_const(marks_))
        ui_->trackPlot->removeItem(mark);
    marks_.clear();
    QStringList lines;
    for (std::size_t c = 0; c < 2; ++c) {
        if (!cursors_[c])
            continue;
        const double t = *cursors_[c];
        QStringList parts;
        for (std::size_t i = 0; i < 2; ++i) {
            parts << QStringLiteral("Flug %1: %2").arg(i + 1).arg(valuesAt(*shown_[i], t));
            // Where each flight is at the cursor, on the tracks.
            const Shown& s = *shown_[i];
            const std::optional<std::size_t> index = sampleAt(s, t);
            if (index && s.log.SampleAt(*index).hasPosition) {
                auto* mark = new QCPItemEllipse(ui_->trackPlot);
                marks_ << mark;
                const QPointF at = TrackPoint(s.log.SampleAt(*index));
                const double x = at.x(), y = at.y();
                mark->setPen(QPen(kColours[i], 2));
                mark->topLeft->setType(QCPItemPosition::ptPlotCoords);
                // The ring is 8 pixels square at any zoom: its bottom-right is a pixel offset from
                // the top-left, which sits on the track point.
                mark->bottomRight->setParentAnchor(mark->topLeft);
                mark->bottomRight->setType(QCPItemPosition::ptAbsolute);
                mark->topLeft->setCoords(x, y);
                mark->bottomRight->setCoords(8, 8);
            }
        }
        // One label line for each set cursor, giving its name, its time and both flights' values.
        lines << QStringLiteral("%1 %2 – %3")
                     .arg(c == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                          vx::logbook::DurationText(static_cast<std::int64_t>(t)),
                          parts.join(QStringLiteral(" – ")));
    }
    ui_->trackPlot->replot();
    ui_->cursorLabel->setText(
        lines.isEmpty()
            ? QStringLiteral("Klick in die Diagramme setzt Cursor A, Umschalt+Klick Cursor B.")
            : lines.join(QLatin1Char('\n')));
}

QString CompareWindow::cursorText() const {
    return ui_->cursorLabel->text();
}

void ShowComparison(std::unique_ptr<CompareWindow>& window, QWidget* parent,
                    const std::vector<ComparedFlight>& chosen, TileLoader* tiles,
                    const QString& attribution) {
    // Anything but exactly two chosen flights only brings up a message.
    if (chosen.size() != 2) {
        vx::ui::CurrentDialogs().Information(
            parent, QStringLiteral("Zum Vergleichen genau zwei Flüge in der Liste wählen."));
        return;
    }
    // The window is made once and kept for later comparisons.
    if (!window)
        window = std::make_unique<CompareWindow>(parent);
    window->setTileLoader(tiles, attribution);
    try {
        window->showFlights(chosen[0], chosen[1]);
    } catch (const vx::Failure& failure) {
        vx::ui::CurrentDialogs().Error(parent, QString::fromStdString(failure.Message()));
        return;
    }
    window->show();
    window->raise();
}

} // namespace vx::view
