#include "PlotPanel.h"

#include "TrackView.h"
#include "flight/Decimation.h"
#include "flight/FlightLog.h"

#include <algorithm>
#include <cmath>

namespace vx::view {

namespace {

const QColor kCursorColours[2] = {TrackView::cursorColour(false), TrackView::cursorColour(true)};

void SetUpAxisRect(QCPAxisRect* rect, const QString& label, QCPMarginGroup* margins,
                   const QSharedPointer<QCPAxisTicker>& ticker, bool timeLabels) {
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
    rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    QCPAxis* x = rect->axis(QCPAxis::atBottom);
    x->setTicker(ticker);
    x->setTickLabels(timeLabels);
    if (timeLabels)
        x->setLabel(QStringLiteral("LogTime"));
    rect->axis(QCPAxis::atLeft)->setLabel(label);
}

} // namespace

PlotPanel::PlotPanel(QWidget* parent) : QCustomPlot(parent) {
    setMinimumHeight(240);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    auto* timeTicker = new QCPAxisTickerTime;
    timeTicker->setTimeFormat(QStringLiteral("%h:%m:%s"));
    const QSharedPointer<QCPAxisTicker> ticker(timeTicker);
    auto* margins = new QCPMarginGroup(this);

    heightRect_ = axisRect();
    climbRect_ = new QCPAxisRect(this);
    speedRect_ = new QCPAxisRect(this);
    plotLayout()->addElement(1, 0, climbRect_);
    plotLayout()->addElement(2, 0, speedRect_);
    SetUpAxisRect(heightRect_, QStringLiteral("Höhe (m)"), margins, ticker, false);
    SetUpAxisRect(climbRect_, QStringLiteral("Steigen (m/s)"), margins, ticker, false);
    SetUpAxisRect(speedRect_, QStringLiteral("Geschw. (km/h)"), margins, ticker, true);

    auto graphIn = [this](QCPAxisRect* rect, const QColor& colour, const QString& name) {
        QCPGraph* graph = addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        // A cosmetic pen without antialiasing takes the rasteriser's fast path: the min/max
        // columns of a long log are thousands of short vertical strokes.
        QPen pen(colour, 1);
        pen.setCosmetic(true);
        graph->setPen(pen);
        graph->setAntialiased(false);
        graph->setName(name);
        graph->setAdaptiveSampling(false); // the data is decimated already
        return graph;
    };
    baro_ = graphIn(heightRect_, QColor(30, 80, 200), QStringLiteral("Höhe baro"));
    gps_ = graphIn(heightRect_, QColor(20, 150, 60), QStringLiteral("Höhe GPS"));
    climb_ = graphIn(climbRect_, QColor(200, 60, 20), QStringLiteral("Steigen"));
    speed_ = graphIn(speedRect_, QColor(110, 60, 160), QStringLiteral("Geschwindigkeit"));

    legend->setVisible(true);
    legend->setFont(QFont(font().family(), 8));
    legend->removeItem(legend->itemCount() - 1); // speed and climb are named by their axes
    legend->removeItem(legend->itemCount() - 1);
    heightRect_->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);

    for (int c = 0; c < 2; ++c) {
        QCPAxisRect* rects[3] = {heightRect_, climbRect_, speedRect_};
        for (int r = 0; r < 3; ++r) {
            auto* line = new QCPItemStraightLine(this);
            line->setClipAxisRect(rects[r]);
            line->setPen(QPen(kCursorColours[c], 1.5, Qt::DashLine));
            for (QCPItemPosition* p : {line->point1, line->point2})
                p->setAxes(rects[r]->axis(QCPAxis::atBottom), rects[r]->axis(QCPAxis::atLeft));
            line->setVisible(false);
            lines_[c][r] = line;
        }
    }

    for (QCPAxisRect* rect : {heightRect_, climbRect_, speedRect_})
        connect(rect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                this, &PlotPanel::rangeChanged);
}

void PlotPanel::setFlight(const vx::FlightLog* log, std::size_t section) {
    log_ = log && section < log->Sections().size() ? log : nullptr;
    section_ = section;
    cursors_[0].reset();
    cursors_[1].reset();
    updateCursorLines();
    if (!log_) {
        for (QCPGraph* g : {baro_, gps_, climb_, speed_})
            g->data()->clear();
        replot();
        return;
    }
    resetTimeRange();
    refeed();
    replot();
}

std::pair<double, double> PlotPanel::timeRange() const {
    const QCPRange range = speedRect_->axis(QCPAxis::atBottom)->range();
    return {range.lower, range.upper};
}

void PlotPanel::setTimeRange(double fromSeconds, double toSeconds) {
    speedRect_->axis(QCPAxis::atBottom)->setRange(fromSeconds, toSeconds);
    replot(QCustomPlot::rpQueuedReplot);
}

void PlotPanel::resetTimeRange() {
    if (!log_)
        return;
    const vx::Section& s = log_->Sections()[section_];
    double from = s.sampleCount ? log_->SampleAt(s.firstSample).logTime : 0;
    double to = s.sampleCount ? log_->SampleAt(s.firstSample + s.sampleCount - 1).logTime : 0;
    if (to - from < 2) {
        from -= 1;
        to += 1;
    }
    setTimeRange(from, to);
}

QCPRange PlotPanel::boundedRange(QCPRange range) const {
    // Zoomed out, the time axis shows the section and as much again on either side, never the
    // times beyond what its labels can count; zoomed in, a second at least.
    double first = 0, last = 3600;
    if (log_ && log_->Sections()[section_].sampleCount > 0) {
        const vx::Section& s = log_->Sections()[section_];
        first = log_->SampleAt(s.firstSample).logTime;
        last = log_->SampleAt(s.firstSample + s.sampleCount - 1).logTime;
    }
    const double pad = std::max(last - first, 10.0);
    const double lowest = first - pad, highest = last + pad;
    constexpr double kNarrowest = 1.0;
    if (!std::isfinite(range.lower) || !std::isfinite(range.upper))
        return QCPRange(first, last + kNarrowest);
    if (range.size() > highest - lowest)
        return QCPRange(lowest, highest);
    if (range.size() < kNarrowest)
        range = QCPRange(range.center() - kNarrowest / 2, range.center() + kNarrowest / 2);
    if (range.lower < lowest)
        range += lowest - range.lower;
    if (range.upper > highest)
        range -= range.upper - highest;
    return range;
}

void PlotPanel::rangeChanged(const QCPRange& asked) {
    if (syncing_)
        return;
    const QCPRange range = boundedRange(asked);
    syncing_ = true;
    for (QCPAxisRect* rect : {heightRect_, climbRect_, speedRect_})
        rect->axis(QCPAxis::atBottom)->setRange(range);
    syncing_ = false;
    refeed();
    emit timeRangeChanged(range.lower, range.upper);
}

void PlotPanel::refeed() {
    if (!log_)
        return;
    const vx::Section& section = log_->Sections()[section_];
    const auto [from, to] = timeRange();
    const std::size_t columns = static_cast<std::size_t>(std::max(100, speedRect_->width()));

    // The samples in range, to tell whether decimating pays.
    const std::size_t begin = section.firstSample, end = section.firstSample + section.sampleCount;
    auto timeBefore = [this](std::size_t i, double t) { return log_->SampleAt(i).logTime < t; };
    std::size_t lo = begin, hi = end;
    {
        std::size_t a = begin, b = end;
        while (a < b) {
            std::size_t m = a + (b - a) / 2;
            if (timeBefore(m, from))
                a = m + 1;
            else
                b = m;
        }
        lo = a > begin ? a - 1 : a; // one sample beyond each edge keeps the line to the border
        a = lo, b = end;
        while (a < b) {
            std::size_t m = a + (b - a) / 2;
            if (log_->SampleAt(m).logTime <= to)
                a = m + 1;
            else
                b = m;
        }
        hi = a < end ? a + 1 : a;
    }

    const struct {
        QCPGraph* graph;
        vx::Series series;
    } plots[] = {{baro_, vx::Series::BaroHeight},
                 {gps_, vx::Series::GpsHeight},
                 {climb_, vx::Series::ClimbRate},
                 {speed_, vx::Series::Speed}};
    QVector<double> keys, values;
    for (const auto& plot : plots) {
        keys.clear();
        values.clear();
        if (hi - lo <= 2 * columns) {
            for (std::size_t i = lo; i < hi; ++i) {
                keys.append(log_->SampleAt(i).logTime);
                values.append(vx::SeriesValue(log_->SampleAt(i), plot.series));
            }
        } else {
            const std::vector<vx::ColumnRange> ranges =
                vx::Decimate(*log_, section, plot.series, from, to, columns);
            const double width = (to - from) / static_cast<double>(columns);
            for (std::size_t c = 0; c < ranges.size(); ++c) {
                if (ranges[c].empty)
                    continue;
                const double x = from + (c + 0.5) * width;
                keys.append(x);
                values.append(ranges[c].min);
                keys.append(x);
                values.append(ranges[c].max);
            }
        }
        plot.graph->setData(keys, values, true);
    }
    // The value axes fit what is visible.
    bool found = false;
    const auto fit = [&found](QCPGraph* graph, QCPRange& range) {
        bool ok = false;
        QCPRange r = graph->getValueRange(ok, QCP::sdBoth, graph->keyAxis()->range());
        if (ok) {
            range = found ? QCPRange(std::min(range.lower, r.lower), std::max(range.upper, r.upper))
                          : r;
            found = true;
        }
    };
    for (QCPAxisRect* rect : {heightRect_, climbRect_, speedRect_}) {
        QCPRange range;
        found = false;
        for (QCPGraph* g : rect->graphs())
            fit(g, range);
        if (!found)
            continue;
        const double pad = std::max(0.5, range.size() * 0.08);
        rect->axis(QCPAxis::atLeft)->setRange(range.lower - pad, range.upper + pad);
    }
    updateCursorLines();
}

std::size_t PlotPanel::nearestSample(double logTime) const {
    const vx::Section& s = log_->Sections()[section_];
    std::size_t a = s.firstSample, b = s.firstSample + s.sampleCount;
    while (a < b) {
        const std::size_t m = a + (b - a) / 2;
        if (log_->SampleAt(m).logTime < logTime)
            a = m + 1;
        else
            b = m;
    }
    if (a == s.firstSample + s.sampleCount)
        return a - 1;
    if (a > s.firstSample &&
        logTime - log_->SampleAt(a - 1).logTime <= log_->SampleAt(a).logTime - logTime)
        return a - 1;
    return a;
}

void PlotPanel::placeCursor(Cursor cursor, double logTime) {
    if (!log_ || log_->Sections()[section_].sampleCount == 0)
        return;
    cursors_[cursor == Cursor::A ? 0 : 1] = nearestSample(logTime);
    updateCursorLines();
    replot();
    emit cursorsChanged();
}

std::optional<std::size_t> PlotPanel::cursor(Cursor cursor) const {
    return cursors_[cursor == Cursor::A ? 0 : 1];
}

QPoint PlotPanel::pixelOf(double logTime) const {
    return QPoint(
        static_cast<int>(std::lround(climbRect_->axis(QCPAxis::atBottom)->coordToPixel(logTime))),
        climbRect_->center().y());
}

void PlotPanel::updateCursorLines() {
    for (int c = 0; c < 2; ++c)
        for (QCPItemStraightLine* line : lines_[c]) {
            line->setVisible(cursors_[c].has_value() && log_);
            if (cursors_[c] && log_) {
                const double t = log_->SampleAt(*cursors_[c]).logTime;
                line->point1->setCoords(t, 0);
                line->point2->setCoords(t, 1);
            }
        }
}

void PlotPanel::mousePressEvent(QMouseEvent* event) {
    pressedAt_ = event->pos();
    QCustomPlot::mousePressEvent(event);
}

void PlotPanel::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    if (!pressedAt_ || event->button() != Qt::LeftButton)
        return;
    const QPoint moved = event->pos() - *pressedAt_;
    pressedAt_.reset();
    if (moved.manhattanLength() > 3 || !log_)
        return;
    for (QCPAxisRect* rect : {heightRect_, climbRect_, speedRect_})
        if (rect->rect().contains(event->pos())) {
            const double t = rect->axis(QCPAxis::atBottom)->pixelToCoord(event->pos().x());
            placeCursor(event->modifiers() & Qt::ShiftModifier ? Cursor::B : Cursor::A, t);
            return;
        }
}

void PlotPanel::paintEvent(QPaintEvent* event) {
    QCustomPlot::paintEvent(event);
    emit painted();
}

void PlotPanel::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    refeed();
}

} // namespace vx::view
