/*
 * Draws one flight section as stacked QCustomPlot axis rects: barometric and GPS height, climb,
 * speed, and any field plots below them. All the rects share one time ticker and one margin group.
 * A time-range change on any rect goes to rangeChanged, which bounds it, copies it to the other
 * rects while syncing_ is set, and then calls refeed. refeed rebuilds each graph from the samples
 * in view, either raw or as min/max pairs per pixel column, and refits the value axes. The two
 * cursors hold sample indices, shown as dashed lines with A/B labels and moved by click, arrow
 * keys or setCursors. setFlight clears the cursors, the zoomed value axes and the phase spans for
 * a new log.
 */
#include "PlotPanel.h"

#include "FlightText.h"
#include "TrackView.h"
#include "flight/Decimation.h"
#include "flight/FlightLog.h"
#include "flight/LogFields.h"

#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::view {

namespace {

// Posted to apply the wheel steps summed so far to the time axis.
QEvent::Type ApplyZoomEvent() {
    // Registered on the first call only; the static makes every call return the same type, which
    // event() compares against.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Index 0 belongs to cursor A and 1 to B, matching cursors_, lines_ and labels_.
const QColor kCursorColours[2] = {TrackView::cursorColour(false), TrackView::cursorColour(true)};
const QColor kBaroColour(30, 80, 200);
const QColor kGpsColour(20, 150, 60);
// Room for a tick label ("00:00:00") and the gap to the next one.
constexpr int kPixelsPerTick = 110;
// The day length that clock labels are folded into.
constexpr double kSecondsPerDay = 86400;

// Ticks at whole steps of the clock and labels in hours, minutes and seconds, shifted by the
// base time's seconds of the day (0 for the time since switch-on).
class ClockTicker : public QCPAxisTickerTime {
  public:
    // Hours, minutes and seconds in QCPAxisTickerTime's format codes.
    ClockTicker() { setTimeFormat(QStringLiteral("%h:%m:%s")); }
    void setOffset(double seconds) { offset_ = seconds; }

  protected:
    // Ticks are chosen on the shifted range so that they fall on whole clock steps, then shifted
    // back to log time. Example: offset 36005 s, range 0..60: ticks at 36010, 36020, … become keys
    // 5, 15, ….
    QVector<double> createTickVector(double step, const QCPRange& range) override {
        QVector<double> ticks = QCPAxisTickerTime::createTickVector(step, range + offset_);
        for (double& tick : ticks)
            tick -= offset_;
        return ticks;
    }
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar,
                         int precision) override {
        double shown = tick + offset_;
        if (offset_ != 0) // a time of day goes round at midnight
            shown = std::fmod(std::fmod(shown, kSecondsPerDay) + kSecondsPerDay, kSecondsPerDay);
        const QString text = QCPAxisTickerTime::getTickLabel(shown, locale, formatChar, precision);
        // Two digits for the hours, as the figures write times.
        return text.size() == 7 ? QLatin1Char('0') + text : text;
    }

  private:
    double offset_ = 0;
};

void SetUpAxisRect(QCPAxisRect* rect, const QString& label, QCPMarginGroup* margins,
                   const QSharedPointer<QCPAxisTicker>& ticker, bool timeLabels) {
    // Dragging and zooming by the library move only the time axis; the value axes are zoomed in
    // wheelEvent.
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
    // The margin group gives all rects the same left and right margins, so one time falls on the
    // same pixel column in every plot.
    rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    QCPAxis* x = rect->axis(QCPAxis::atBottom);
    x->setTicker(ticker);
    x->setTickLabels(timeLabels);
    rect->axis(QCPAxis::atLeft)->setLabel(label);
    // Every plot has the right axis, so that the plots' widths line up; only the height's
    // shows numbers.
    QCPAxis* right = rect->axis(QCPAxis::atRight);
    right->setVisible(true);
    right->setTickLabels(false);
    right->setTicks(false);
}

void ColourAxis(QCPAxis* axis, const QColor& colour) {
    axis->setLabelColor(colour);
    axis->setTickLabelColor(colour);
}

} // namespace

PlotPanel::PlotPanel(QWidget* parent) : QCustomPlot(parent) {
    setMinimumHeight(240);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    // Axes, grids and items are straight lines, crisp and quicker to draw without antialiasing;
    // the texts keep theirs. That takes a quarter off a frame after a zoom.
    setNotAntialiasedElements(QCP::aeAll);
    // One ticker serves every time axis, so setOffset on it changes the labels of all rects at
    // once.
    ticker_ = QSharedPointer<QCPAxisTicker>(new ClockTicker);
    margins_ = new QCPMarginGroup(this);
    QCPMarginGroup* margins = margins_;

    // The default axis rect becomes the height plot in row 0; climb and speed go to rows 1 and 2.
    heightRect_ = axisRect();
    climbRect_ = new QCPAxisRect(this);
    speedRect_ = new QCPAxisRect(this);
    plotLayout()->addElement(1, 0, climbRect_);
    plotLayout()->addElement(2, 0, speedRect_);
    SetUpAxisRect(heightRect_, QStringLiteral("Höhe baro (m)"), margins, ticker_, false);
    SetUpAxisRect(climbRect_, QStringLiteral("Steigen (m/s)"), margins, ticker_, false);
    SetUpAxisRect(speedRect_, QStringLiteral("Geschw. (km/h)"), margins, ticker_, true);
    // SetUpAxisRect hid the ticks of every right axis; the height plot's right axis gets them back
    // because it carries the GPS height.
    QCPAxis* gpsAxis = heightRect_->axis(QCPAxis::atRight);
    gpsAxis->setTicks(true);
    gpsAxis->setTickLabels(true);
    gpsAxis->setLabel(QStringLiteral("Höhe GPS (m)"));
    ColourAxis(heightRect_->axis(QCPAxis::atLeft), kBaroColour);
    ColourAxis(gpsAxis, kGpsColour);

    auto graphIn = [this](QCPAxis* valueAxis, const QColor& colour, const QString& name) {
        // The key axis is the bottom axis of the same rect as the value axis, so each curve
        // follows its own rect's time axis.
        QCPGraph* graph = addGraph(valueAxis->axisRect()->axis(QCPAxis::atBottom), valueAxis);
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
    baro_ = graphIn(heightRect_->axis(QCPAxis::atLeft), kBaroColour, QStringLiteral("Höhe baro"));
    gps_ = graphIn(gpsAxis, kGpsColour, QStringLiteral("Höhe GPS"));
    climb_ =
        graphIn(climbRect_->axis(QCPAxis::atLeft), QColor(200, 60, 20), QStringLiteral("Steigen"));
    speed_ = graphIn(speedRect_->axis(QCPAxis::atLeft), QColor(110, 60, 160),
                     QStringLiteral("Geschwindigkeit"));
    // Every curve is named by its axis, in its colour: no legend covers the data.
    legend->setVisible(false);

    // For each cursor, a line in each of the three fixed rects and one label at the top of the
    // height plot.
    QCPAxisRect* rects[3] = {heightRect_, climbRect_, speedRect_};
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 3; ++r)
            lines_[c][r] = cursorLine(rects[r], c);
        auto* label = new QCPItemText(this);
        label->setClipToAxisRect(true);
        label->setClipAxisRect(heightRect_);
        label->position->setAxisRect(heightRect_);
        label->position->setTypeX(QCPItemPosition::ptPlotCoords);
        // x is a time in plot coordinates, y a fraction of the rect, so 0 is the top whatever the
        // value range.
        label->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        label->position->setAxes(heightRect_->axis(QCPAxis::atBottom),
                                 heightRect_->axis(QCPAxis::atLeft));
        label->setPositionAlignment(Qt::AlignTop | Qt::AlignHCenter);
        label->setText(c == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        label->setColor(Qt::white);
        label->setBrush(kCursorColours[c]);
        label->setPadding(QMargins(3, 1, 3, 1));
        QFont bold = font();
        bold.setBold(true);
        label->setFont(bold);
        label->setVisible(false);
        labels_[c] = label;
    }

    // Every time axis reports to rangeChanged, which passes the range on to the others.
    for (QCPAxisRect* rect : rects)
        connect(rect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                this, &PlotPanel::rangeChanged);
    // Sets the ticker's offset and the time label; with no log yet the offset is 0.
    setClockTime(true);
}

QCPItemStraightLine* PlotPanel::cursorLine(QCPAxisRect* rect, int cursor) {
    // A straight line has no ends, so the two points at one time set in updateCursorLines make a
    // vertical line across the rect, clipped to it.
    auto* line = new QCPItemStraightLine(this);
    line->setClipAxisRect(rect);
    line->setPen(QPen(kCursorColours[cursor], 1.5, Qt::DashLine));
    for (QCPItemPosition* p : {line->point1, line->point2})
        p->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    line->setVisible(false);
    return line;
}

QList<QCPAxisRect*> PlotPanel::rects() const {
    // The three fixed rects first, then the field rects in order, so the last one is the lowest
    // rect, which carries the time labels.
    QList<QCPAxisRect*> all{heightRect_, climbRect_, speedRect_};
    for (const FieldRect& field : fields_)
        all << field.rect;
    return all;
}

void PlotPanel::setFieldPlots(const QList<FieldPlot>& plots) {
    // The bands go first because there are some in every rect, including the field rects removed
    // below.
    for (QCPAbstractItem* item : bands_)
        removeItem(item);
    bands_.clear();
    for (FieldRect& field : fields_) {
        removeGraph(field.graph);
        for (QCPItemStraightLine* line : field.lines)
            removeItem(line);
        plotLayout()->remove(field.rect);
    }
    fields_.clear();
    // simplify closes the rows left empty by the removed rects, so the new rects are appended
    // right under speed.
    plotLayout()->simplify();
    for (const FieldPlot& plot : plots) {
        auto* rect = new QCPAxisRect(this);
        plotLayout()->addElement(plotLayout()->rowCount(), 0, rect);
        SetUpAxisRect(rect, plot.title, margins_, ticker_, false);
        QCPGraph* graph = addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        QPen pen(QColor(90, 90, 90), 1);
        pen.setCosmetic(true);
        graph->setPen(pen);
        graph->setAntialiased(false);
        graph->setAdaptiveSampling(false);
        graph->setName(plot.title);
        fields_.push_back({plot, rect, graph, {cursorLine(rect, 0), cursorLine(rect, 1)}});
        // The new rect starts at the current time range; this happens before the connect below, so
        // it does not pass through rangeChanged.
        rect->axis(QCPAxis::atBottom)->setRange(speedRect_->axis(QCPAxis::atBottom)->range());
        connect(rect->axis(QCPAxis::atBottom), qOverload<const QCPRange&>(&QCPAxis::rangeChanged),
                this, &PlotPanel::rangeChanged);
    }
    // The time's labels under the lowest plot.
    const QList<QCPAxisRect*> all = rects();
    for (QCPAxisRect* rect : all) {
        QCPAxis* time = rect->axis(QCPAxis::atBottom);
        // Only the lowest rect shows time labels and the axis title.
        time->setTickLabels(rect == all.last());
        time->setLabel(rect == all.last() ? timeAxisLabel() : QString());
    }
    // 70 more pixels of minimum height for each field plot.
    setMinimumHeight(240 + 70 * static_cast<int>(fields_.size()));
    rebuildBands();
    refeed();
    replot();
}

void PlotPanel::setFlight(const vx::FlightLog* log, std::size_t section) {
    // A section index beyond the log leaves no log; section_ is kept all the same.
    log_ = log && section < log->Sections().size() ? log : nullptr;
    section_ = section;
    cursors_[0].reset();
    cursors_[1].reset();
    zoomedAxes_.clear();
    phaseSpans_.clear();
    rebuildBands();
    // Applies clock time again so that the ticker's offset follows the new log's base time.
    setClockTime(clockTime_);
    updateCursorLines();
    if (!log_) {
        // Clears every graph, the field graphs included.
        for (int g = 0; g < graphCount(); ++g)
            graph(g)->data()->clear();
        replot();
        return;
    }
    resetTimeRange();
    refeed();
    replot();
}

void PlotPanel::setClockTime(bool clock) {
    clockTime_ = clock;
    // When there is no base time of day, the offset is 0 and the labels count from switch-on,
    // which timeAxisLabel also says.
    const std::optional<std::int64_t> base = clock && log_ ? BaseSecondsOfDay(*log_) : std::nullopt;
    static_cast<ClockTicker*>(ticker_.data())->setOffset(base ? static_cast<double>(*base) : 0);
    rects().last()->axis(QCPAxis::atBottom)->setLabel(timeAxisLabel());
    replot(QCustomPlot::rpQueuedReplot);
}

QString PlotPanel::timeAxisLabel() const {
    // With no log the label follows clockTime_ alone; with a log, clock time also needs a base
    // time of day.
    const bool clock = clockTime_ && (!log_ || BaseSecondsOfDay(*log_));
    return clock ? QStringLiteral("Uhrzeit") : QStringLiteral("Zeit seit Einschalten");
}

std::pair<double, double> PlotPanel::timeRange() const {
    // The speed rect's time axis is the reference; the others hold the same range after
    // rangeChanged.
    const QCPRange range = speedRect_->axis(QCPAxis::atBottom)->range();
    return {range.lower, range.upper};
}

void PlotPanel::setTimeRange(double fromSeconds, double toSeconds) {
    // Setting this axis fires rangeChanged, which bounds the range and passes it to the other
    // rects.
    speedRect_->axis(QCPAxis::atBottom)->setRange(fromSeconds, toSeconds);
    replot(QCustomPlot::rpQueuedReplot);
}

void PlotPanel::resetTimeRange() {
    if (!log_)
        return;
    const vx::Section& s = log_->Sections()[section_];
    double from = s.sampleCount ? log_->SampleAt(s.firstSample).logTime : 0;
    double to = s.sampleCount ? log_->SampleAt(s.firstSample + s.sampleCount - 1).logTime : 0;
    // Short spans are widened by a second on each side. Example: 10.0..10.5 becomes 9.0..11.5, and
    // an empty section gives -1..1.
    if (to - from < 2) {
        from -= 1;
        to += 1;
    }
    setTimeRange(from, to);
}

void PlotPanel::zoomTime(double factor) {
    const auto [from, to] = timeRange();
    // A factor below 1 zooms in around the middle. Example: 100..200 with 0.5 gives 125..175.
    const double middle = (from + to) / 2, half = (to - from) / 2 * factor;
    setTimeRange(middle - half, middle + half);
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
    // A non-finite range is replaced by the section plus one second.
    if (!std::isfinite(range.lower) || !std::isfinite(range.upper))
        return QCPRange(first, last + kNarrowest);
    // Anything wider than the bounds becomes exactly the bounds.
    if (range.size() > highest - lowest)
        return QCPRange(lowest, highest);
    // Ranges under one second are widened around their centre.
    if (range.size() < kNarrowest)
        range = QCPRange(range.center() - kNarrowest / 2, range.center() + kNarrowest / 2);
    // The range is shifted, not cut; its size is at most the bounds' span here, so after these
    // shifts both ends lie inside.
    if (range.lower < lowest)
        range += lowest - range.lower;
    if (range.upper > highest)
        range -= range.upper - highest;
    return range;
}

void PlotPanel::rangeChanged(const QCPRange& asked) {
    // Setting each rect's range below fires this slot again; syncing_ makes those nested calls
    // return at once.
    if (syncing_)
        return;
    const QCPRange range = boundedRange(asked);
    syncing_ = true;
    for (QCPAxisRect* rect : rects())
        rect->axis(QCPAxis::atBottom)->setRange(range);
    syncing_ = false;
    // Bands are rebuilt only when there are phases, because only the phases in view get bands.
    if (!phaseSpans_.empty())
        rebuildBands();
    refeed();
    // Listeners get the bounded range, not the one asked for.
    emit timeRangeChanged(range.lower, range.upper);
}

void PlotPanel::refeed() {
    updateTicks();
    if (!log_)
        return;
    const vx::Section& section = log_->Sections()[section_];
    const auto [from, to] = timeRange();
    // One column per pixel of the speed rect's width, with at least 100.
    const std::size_t columns = static_cast<std::size_t>(std::max(100, speedRect_->width()));

    // The samples in range, to tell whether decimating pays.
    const std::size_t begin = section.firstSample, end = section.firstSample + section.sampleCount;
    // One sample beyond each edge keeps the line to the border.
    std::size_t lo = log_->FirstSampleFrom(begin, end, from);
    // One sample before the first in range, when there is one, so the line runs on to the left
    // border.
    lo = lo > begin ? lo - 1 : lo;
    // The search starts at lo, since the end cannot lie before it.
    std::size_t hi = log_->FirstSampleAfter(lo, end, to);
    hi = hi < end ? hi + 1 : hi;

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
        // The raw samples are used when there are at most two per column. Beyond that, Decimate
        // gives a min and max per column, drawn as two points at the column's centre, which makes
        // a vertical stroke. Example: 500 columns and 800 samples gives raw data; 5000 samples
        // gives decimated data.
        if (hi - lo <= 2 * columns) {
            for (std::size_t i = lo; i < hi; ++i) {
                keys.append(log_->SampleAt(i).logTime);
                values.append(vx::SeriesValue(log_->SampleAt(i), plot.series));
            }
        } else {
            const std::vector<vx::ColumnRange> ranges =
                vx::Decimate(*log_, section, plot.series, from, to, columns);
            // Example: 0..100 s over 500 columns is 0.2 s per column, so column 3 is drawn at 0.7
            // s.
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
        // The keys are in ascending order by construction, so setData is told they are sorted.
        plot.graph->setData(keys, values, true);
    }
    for (const FieldRect& field : fields_)
        feedField(field, lo, hi, from, to, columns);
    fitValueAxes();
    updateCursorLines();
}

void PlotPanel::feedField(const FieldRect& field, std::size_t lo, std::size_t hi, double from,
                          double to, std::size_t columns) {
    QVector<double> keys, values;
    const auto& column = field.plot.values;
    // A field without a column of values, or with a length that does not match the log's samples,
    // is shown empty.
    if (!column || column->size() != log_->SampleCount()) {
        field.graph->data()->clear();
        return;
    }
    const auto value = [&](std::size_t i) { return (*column)[i] * field.plot.factor; };
    if (hi - lo <= 2 * columns) {
        // Samples with kNoFieldValue are left out in both branches.
        for (std::size_t i = lo; i < hi; ++i)
            if ((*column)[i] != vx::kNoFieldValue) {
                keys.append(log_->SampleAt(i).logTime);
                values.append(value(i));
            }
    } else {
        // Min and max per column of pixels, as the fixed plots are drawn.
        const double width = (to - from) / static_cast<double>(columns);
        // current == columns means no column has been opened yet; flush then adds nothing.
        std::size_t current = columns;
        double low = 0, high = 0;
        const auto flush = [&] {
            if (current == columns)
                return;
            const double x = from + (current + 0.5) * width;
            keys << x << x;
            values << low << high;
        };
        for (std::size_t i = lo; i < hi; ++i) {
            if ((*column)[i] == vx::kNoFieldValue)
                continue;
            const double t = log_->SampleAt(i).logTime;
            // Unlike the raw branch, the edge samples outside from..to are dropped here.
            if (t < from || t > to)
                continue;
            // min keeps t == to in the last column; without it the index would be `columns`.
            const std::size_t c =
                std::min(columns - 1, static_cast<std::size_t>((t - from) / width));
            const double v = value(i);
            // Samples come in time order, so columns come in increasing order and each is flushed
            // once, when the next one starts.
            if (c != current) {
                flush();
                current = c;
                low = high = v;
            } else {
                low = std::min(low, v);
                high = std::max(high, v);
            }
        }
        flush();
    }
    field.graph->setData(keys, values, true);
}

void PlotPanel::fitValueAxes() {
    // Each value axis fits what is visible of its own curves, unless the user zoomed it.
    QList<QCPAxis*> axes{heightRect_->axis(QCPAxis::atLeft), heightRect_->axis(QCPAxis::atRight),
                         climbRect_->axis(QCPAxis::atLeft), speedRect_->axis(QCPAxis::atLeft)};
    for (const FieldRect& field : fields_)
        axes << field.rect->axis(QCPAxis::atLeft);
    for (QCPAxis* axis : axes) {
        // An axis zoomed with the wheel keeps its range until setFlight clears zoomedAxes_.
        if (zoomedAxes_.contains(axis))
            continue;
        QCPRange range;
        bool found = false;
        for (QCPGraph* graph : axis->graphs()) {
            bool ok = false;
            // Only the part of each curve within its time range counts, so the fit follows the
            // time zoom.
            const QCPRange r = graph->getValueRange(ok, QCP::sdBoth, graph->keyAxis()->range());
            if (!ok)
                continue;
            range = found ? QCPRange(std::min(range.lower, r.lower), std::max(range.upper, r.upper))
                          : r;
            found = true;
        }
        if (!found)
            continue;
        // The pad is 8% of the span and at least 0.5. Example: 100..200 becomes 92..208, and a
        // flat 50..50 becomes 49.5..50.5.
        const double pad = std::max(0.5, range.size() * 0.08);
        axis->setRange(range.lower - pad, range.upper + pad);
    }
}

void PlotPanel::updateTicks() {
    // As many time labels as fit side by side with room between them.
    ticker_->setTickCount(std::max(2, speedRect_->width() / kPixelsPerTick));
    for (QCPAxisRect* rect : rects())
        for (QCPAxis* axis : {rect->axis(QCPAxis::atLeft), rect->axis(QCPAxis::atRight)})
            axis->ticker()->setTickCount(std::max(2, rect->height() / 40));
}

// Needs log_ and a section with samples. The sample at or after the time is compared with the one
// before it, and a tie goes to the earlier one. Example: samples at 10 s and 11 s with 10.5 s
// asked give the one at 10 s.
std::size_t PlotPanel::nearestSample(double logTime) const {
    const vx::Section& s = log_->Sections()[section_];
    const std::size_t a =
        log_->FirstSampleFrom(s.firstSample, s.firstSample + s.sampleCount, logTime);
    // A time past the last sample gives the last sample.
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
    // The cursor keeps a sample index, not a time, so it stays on a sample when the view changes.
    cursors_[cursor == Cursor::A ? 0 : 1] = nearestSample(logTime);
    updateCursorLines();
    replot();
    emit cursorsChanged();
}

void PlotPanel::moveCursor(Cursor cursor, int steps) {
    if (!log_)
        return;
    const vx::Section& s = log_->Sections()[section_];
    if (s.sampleCount == 0)
        return;
    std::optional<std::size_t>& at = cursors_[cursor == Cursor::A ? 0 : 1];
    const std::int64_t first = static_cast<std::int64_t>(s.firstSample);
    const std::int64_t last = first + static_cast<std::int64_t>(s.sampleCount) - 1;
    // Without a cursor, the first step either way lands on the section's first sample: right
    // starts one before it, left is clamped to it.
    const std::int64_t from = at ? static_cast<std::int64_t>(*at) : first - (steps > 0 ? 1 : 0);
    // Clamped to the section, so repeated steps stop at its first or last sample.
    at = static_cast<std::size_t>(std::clamp(from + steps, first, last));
    updateCursorLines();
    replot();
    emit cursorsChanged();
}

void PlotPanel::clearCursors() {
    // When nothing is set, there is no replot and no signal.
    if (!cursors_[0] && !cursors_[1])
        return;
    cursors_[0].reset();
    cursors_[1].reset();
    updateCursorLines();
    replot();
    emit cursorsChanged();
}

void PlotPanel::setCursors(std::optional<std::size_t> a, std::optional<std::size_t> b) {
    // Without a log both cursors are cleared; with one, the indices are taken as given.
    cursors_[0] = log_ ? a : std::nullopt;
    cursors_[1] = log_ ? b : std::nullopt;
    updateCursorLines();
    replot();
    emit cursorsChanged();
}

void PlotPanel::setPhases(const std::vector<std::pair<double, double>>& spans) {
    phaseSpans_ = spans;
    rebuildBands();
    replot(QCustomPlot::rpQueuedReplot);
}

void PlotPanel::rebuildBands() {
    for (QCPAbstractItem* item : bands_)
        removeItem(item);
    bands_.clear();
    // The layer is made once, below the grid, so bands lie behind the grid lines and the curves.
    if (!layer(QStringLiteral("phases")))
        addLayer(QStringLiteral("phases"), layer(QStringLiteral("grid")), QCustomPlot::limBelow);
    // Only the phases in view get bands, and none where too many crowd the view to tell apart
    // (a long log zoomed out): every band is an item that each redraw walks.
    const auto [from, to] = timeRange();
    std::vector<std::size_t> shown;
    // The loop stops once one more than kMostBandsInView is found, and then no bands are drawn at
    // all.
    for (std::size_t i = 0; i < phaseSpans_.size() && shown.size() <= kMostBandsInView; ++i)
        if (phaseSpans_[i].second >= from && phaseSpans_[i].first <= to)
            shown.push_back(i);
    if (shown.size() > kMostBandsInView)
        return;
    for (const std::size_t i : shown)
        for (QCPAxisRect* rect : rects()) {
            auto* band = new QCPItemRect(this);
            band->setLayer(QStringLiteral("phases"));
            band->setClipAxisRect(rect);
            band->setPen(Qt::NoPen);
            band->setBrush(QColor(255, 170, 60, 60));
            for (QCPItemPosition* p : {band->topLeft, band->bottomRight}) {
                p->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
                p->setAxisRect(rect);
                p->setTypeX(QCPItemPosition::ptPlotCoords);
                p->setTypeY(QCPItemPosition::ptAxisRectRatio);
            }
            // x spans the phase's times and y the fractions 0..1, so a band fills the rect's whole
            // height.
            band->topLeft->setCoords(phaseSpans_[i].first, 0);
            band->bottomRight->setCoords(phaseSpans_[i].second, 1);
            bands_ << band;
            // Phase numbers appear only in the height plot; the other rects get bands alone.
            if (rect != heightRect_)
                continue;
            auto* number = new QCPItemText(this);
            number->setLayer(QStringLiteral("phases"));
            number->setClipAxisRect(rect);
            number->position->setAxes(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
            number->position->setAxisRect(rect);
            number->position->setTypeX(QCPItemPosition::ptPlotCoords);
            number->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
            number->position->setCoords((phaseSpans_[i].first + phaseSpans_[i].second) / 2, 0);
            number->setPositionAlignment(Qt::AlignHCenter | Qt::AlignTop);
            number->setColor(QColor(150, 70, 0));
            // The number is the phase's 1-based position in the spans.
            number->setText(QString::number(i + 1));
            bands_ << number;
        }
}

void PlotPanel::dataChanged() {
    refeed();
    replot();
}

std::optional<std::size_t> PlotPanel::cursor(Cursor cursor) const {
    return cursors_[cursor == Cursor::A ? 0 : 1];
}

// The pixel of a time in the climb rect, at that rect's vertical centre.
QPoint PlotPanel::pixelOf(double logTime) const {
    return QPoint(
        static_cast<int>(std::lround(climbRect_->axis(QCPAxis::atBottom)->coordToPixel(logTime))),
        climbRect_->center().y());
}

QString PlotPanel::valuesAt(double logTime) const {
    if (!log_ || log_->Sections()[section_].sampleCount == 0)
        return {};
    const std::size_t index = nearestSample(logTime);
    const vx::Sample& s = log_->SampleAt(index);
    // The sample's time, as a time of day or from switch-on, depending on clockTime_.
    const QString time = clockTime_ ? TimeOfDayText(*log_, s.logTime) : TimeText(s.logTime);
    return QStringLiteral("%1\nHöhe baro %2\nHöhe GPS %3\nSteigen %4\nGeschw. %5")
        .arg(time, FigureText(s.baroHeight / 10.0, 1, QStringLiteral("m")),
             FigureText(s.gpsHeight, 0, QStringLiteral("m")), ClimbText(log_->ClimbRateAt(index)),
             FigureText(s.speed, 0, QStringLiteral("km/h")));
}

void PlotPanel::updateCursorLines() {
    for (int c = 0; c < 2; ++c) {
        // The lines and labels are hidden when there is no log, even if an index is still stored.
        const bool shown = cursors_[c].has_value() && log_;
        const double t = shown ? log_->SampleAt(*cursors_[c]).logTime : 0;
        QList<QCPItemStraightLine*> lines{lines_[c][0], lines_[c][1], lines_[c][2]};
        for (const FieldRect& field : fields_)
            lines << field.lines[c];
        for (QCPItemStraightLine* line : lines) {
            line->setVisible(shown);
            line->point1->setCoords(t, 0);
            line->point2->setCoords(t, 1);
        }
        labels_[c]->setVisible(shown);
        labels_[c]->position->setCoords(t, 0.0);
    }
}

QCPAxis* PlotPanel::valueAxisAt(const QPointF& pixel) const {
    // Over a rect's left margin, the point gives its left axis; over the right margin, it gives
    // the right axis only for the height plot. Anywhere else it gives nullptr, and the wheel then
    // zooms the time axis.
    for (QCPAxisRect* rect : rects()) {
        if (pixel.y() < rect->top() || pixel.y() > rect->bottom())
            continue;
        if (pixel.x() < rect->left())
            return rect->axis(QCPAxis::atLeft);
        if (pixel.x() > rect->right() && rect == heightRect_)
            return rect->axis(QCPAxis::atRight);
    }
    return nullptr;
}

void PlotPanel::mousePressEvent(QMouseEvent* event) {
    // The press position is kept so that the release can tell a click from a drag.
    pressedAt_ = event->pos();
    QToolTip::hideText();
    QCustomPlot::mousePressEvent(event);
}

void PlotPanel::mouseMoveEvent(QMouseEvent* event) {
    QCustomPlot::mouseMoveEvent(event);
    // No tooltip while a button is held, so dragging is not disturbed.
    if (event->buttons() != Qt::NoButton || !log_)
        return;
    for (QCPAxisRect* rect : rects())
        if (rect->rect().contains(event->pos())) {
            const double t = rect->axis(QCPAxis::atBottom)->pixelToCoord(event->pos().x());
            QToolTip::showText(event->globalPosition().toPoint(), valuesAt(t), this);
            return;
        }
    QToolTip::hideText();
}

void PlotPanel::mouseReleaseEvent(QMouseEvent* event) {
    QCustomPlot::mouseReleaseEvent(event);
    if (!pressedAt_ || event->button() != Qt::LeftButton)
        return;
    const QPoint moved = event->pos() - *pressedAt_;
    pressedAt_.reset();
    // More than 3 px of travel counts as a drag and places no cursor.
    if (moved.manhattanLength() > 3 || !log_)
        return;
    for (QCPAxisRect* rect : rects())
        if (rect->rect().contains(event->pos())) {
            const double t = rect->axis(QCPAxis::atBottom)->pixelToCoord(event->pos().x());
            // With Shift the click places cursor B, without it A.
            placeCursor(event->modifiers() & Qt::ShiftModifier ? Cursor::B : Cursor::A, t);
            return;
        }
}

void PlotPanel::wheelEvent(QWheelEvent* event) {
    // One notch of a common wheel is 120 units, so one step.
    const double steps = event->angleDelta().y() / 120.0;
    if (QCPAxis* axis = valueAxisAt(event->position())) {
        // Over a vertical axis the wheel zooms that axis around the value under the mouse.
        axis->scaleRange(std::pow(0.85, steps), axis->pixelToCoord(event->position().y()));
        if (!zoomedAxes_.contains(axis))
            zoomedAxes_ << axis;
        replot(QCustomPlot::rpQueuedReplot);
    } else if (axisRectAt(event->position())) {
        // Over the plots it zooms the time axis around the time under the mouse. The steps are
        // summed and applied once the events waiting are taken in: steps that come while a
        // frame is drawn go into the next one together, rather than a frame each.
        pendingSteps_ += steps;
        pendingAtX_ = event->position().x();
        // Only one event waits at a time; later steps add to pendingSteps_, and the most recent
        // mouse x is the zoom's centre.
        if (!zoomPosted_) {
            zoomPosted_ = true;
            // Low priority lets the events already waiting be handled first, so their wheel steps
            // join this zoom.
            QCoreApplication::postEvent(this, new QEvent(ApplyZoomEvent()), Qt::LowEventPriority);
        }
    }
    event->accept();
}

bool PlotPanel::event(QEvent* event) {
    if (event->type() != ApplyZoomEvent())
        return QCustomPlot::event(event);
    applyPendingZoom();
    return true;
}

void PlotPanel::applyPendingZoom() {
    zoomPosted_ = false;
    // Fifty steps zoom by a factor of some 3,400: beyond that the bounds hold it anyway.
    const double steps = std::clamp(std::exchange(pendingSteps_, 0.0), -50.0, 50.0);
    if (steps == 0)
        return;
    QCPAxis* time = speedRect_->axis(QCPAxis::atBottom);
    // Scaling the speed axis fires rangeChanged, which bounds the range and passes it to every
    // rect.
    time->scaleRange(std::pow(speedRect_->rangeZoomFactor(Qt::Horizontal), steps),
                     time->pixelToCoord(pendingAtX_));
    replot();
}

void PlotPanel::keyPressEvent(QKeyEvent* event) {
    // Shift moves cursor B, otherwise A; other keys go to QCustomPlot.
    const Cursor which = event->modifiers() & Qt::ShiftModifier ? Cursor::B : Cursor::A;
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(which, -1);
        break;
    case Qt::Key_Right:
        moveCursor(which, 1);
        break;
    default:
        QCustomPlot::keyPressEvent(event);
    }
}

void PlotPanel::paintEvent(QPaintEvent* event) {
    QCustomPlot::paintEvent(event);
    // painted is emitted after each paint of the plots.
    emit painted();
}

void PlotPanel::resizeEvent(QResizeEvent* event) {
    QCustomPlot::resizeEvent(event);
    // The column count and the tick counts follow the rects' sizes, so the data is rebuilt after a
    // resize.
    refeed();
}

} // namespace vx::view
