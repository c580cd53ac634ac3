#include "logbook/FlightColumns.h"

#include "logconv/LocalDateTime.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace vx::logbook {

namespace {

const QString kNone = QStringLiteral("–");

const QLocale& German() {
    static const QLocale locale = [] {
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        return german;
    }();
    return locale;
}

// Rounded half away from zero, never "-0,0".
QString Number(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0)
        rounded = 0;
    return German().toString(rounded, 'f', decimals);
}

QString Two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString DateText(std::int64_t seconds) {
    const vx::LocalDateTime t = vx::FromSecondsSinceEpoch(seconds);
    return QStringLiteral("%1.%2.%3")
        .arg(Two(t.day), Two(t.month))
        .arg(t.year, 4, 10, QLatin1Char('0'));
}

QString TimeOfDay(std::int64_t seconds) {
    const vx::LocalDateTime t = vx::FromSecondsSinceEpoch(seconds);
    return QStringLiteral("%1:%2:%3").arg(Two(t.hour), Two(t.minute), Two(t.second));
}

std::optional<std::int64_t> EndOf(const FlightEntry& f) {
    if (!f.start)
        return std::nullopt;
    return *f.start + f.durationSeconds;
}

std::optional<double> Climb(const FlightEntry& f) {
    if (!f.bestClimb)
        return std::nullopt;
    return f.bestClimb->MetresPerSecond();
}

// Flights without a figure sort first; equal ones keep the order of their start.
template <typename T> int CompareOptional(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value())
        return a.has_value() ? 1 : -1;
    if (!a)
        return 0;
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

template <typename T> int Compare(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareColumn(const FlightEntry& a, const FlightEntry& b, Column column) {
    switch (column) {
    case Column::Date:
    case Column::Start:
        return CompareOptional(a.start, b.start);
    case Column::End:
        return CompareOptional(EndOf(a), EndOf(b));
    case Column::Duration:
        return Compare(a.durationSeconds, b.durationSeconds);
    case Column::Model:
        return a.model.compare(b.model, Qt::CaseInsensitive);
    case Column::MaxBaro:
        return Compare(a.maxBaroDm, b.maxBaroDm);
    case Column::MaxGps:
        return Compare(a.maxGpsM, b.maxGpsM);
    case Column::Distance:
        return CompareOptional(a.distanceM, b.distanceM);
    case Column::BestClimb:
        return CompareOptional(Climb(a), Climb(b));
    case Column::Remark:
        return a.remark.compare(b.remark, Qt::CaseInsensitive);
    case Column::Log:
        return a.logName.compare(b.logName, Qt::CaseInsensitive);
    }
    return 0;
}

} // namespace

QString DurationText(std::int64_t seconds) {
    const std::int64_t magnitude = std::llabs(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(Two(static_cast<int>(magnitude / 60 % 60)), Two(static_cast<int>(magnitude % 60)));
}

QString CellText(const FlightEntry& f, Column column) {
    switch (column) {
    case Column::MaxBaro:
        return Number(f.maxBaroDm / 10.0, 1) + QStringLiteral(" m");
    case Column::MaxGps:
        return Number(f.maxGpsM, 0) + QStringLiteral(" m");
    case Column::Distance:
        return f.distanceM
                   ? Number(static_cast<double>(*f.distanceM) / 1000.0, 3) + QStringLiteral(" km")
                   : kNone;
    case Column::BestClimb: {
        const std::optional<double> climb = Climb(f);
        if (!climb)
            return kNone;
        QString text = Number(*climb, 1);
        if (!text.startsWith(QLatin1Char('-')) && text != QStringLiteral("0,0"))
            text.prepend(QLatin1Char('+'));
        return text + QStringLiteral(" m/s");
    }
    default: {
        const QString value = CsvValue(f, column);
        return value.isEmpty() && column != Column::Model && column != Column::Remark ? kNone
                                                                                      : value;
    }
    }
}

QString CsvValue(const FlightEntry& f, Column column) {
    switch (column) {
    case Column::Date:
        return f.start ? DateText(*f.start) : QString();
    case Column::Start:
        return f.start ? TimeOfDay(*f.start) : QString();
    case Column::End:
        return f.start ? TimeOfDay(*EndOf(f)) : QString();
    case Column::Duration:
        return DurationText(f.durationSeconds);
    case Column::Model:
        return f.model;
    case Column::MaxBaro:
        return Number(f.maxBaroDm / 10.0, 1);
    case Column::MaxGps:
        return Number(f.maxGpsM, 0);
    case Column::Distance:
        return f.distanceM ? Number(static_cast<double>(*f.distanceM) / 1000.0, 3) : QString();
    case Column::BestClimb:
        return f.bestClimb ? Number(f.bestClimb->MetresPerSecond(), 1) : QString();
    case Column::Remark:
        return f.remark;
    case Column::Log:
        return f.logName;
    }
    return {};
}

bool SortsBefore(const FlightEntry& a, const FlightEntry& b, Column column) {
    const int order = CompareColumn(a, b, column);
    if (order != 0)
        return order < 0;
    const int byStart = CompareOptional(a.start, b.start);
    if (byStart != 0)
        return byStart < 0;
    return a.id < b.id;
}

} // namespace vx::logbook
