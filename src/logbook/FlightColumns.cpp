/*
 * Turns one flight into the text of each logbook column in two forms: CellText for the table, with
 * units and a dash for a missing figure, and CsvValue for the export, with bare numbers and empty
 * text. CellText formats the four columns that carry a unit itself and passes every other column
 * to CsvValue, so dates, times and durations read the same in the table and in the export.
 * SortsByText, SortFigure and SortText give the key a column sorts by. That key is a double for
 * columns of figures and a string reference for Model, Remark and Log.
 */
#include "logbook/FlightColumns.h"

#include "logbook/GermanNumbers.h"
#include "logconv/LocalDateTime.h"

#include <limits>

namespace vx::logbook {

namespace {

// The placeholder CellText shows for a missing figure; CsvValue returns empty text instead.
const QString kNone = QStringLiteral("–");

// Pads to two digits with leading zeros, so 7 gives "07"; 100 or more keeps all its digits.
QString Two(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString DateText(std::int64_t seconds) {
    const vx::LocalDateTime t = vx::FromSecondsSinceEpoch(seconds);
    // The first arg fills %1 and %2 and the second fills %3, with the year padded to four digits,
    // e.g. "12.06.2010".
    return QStringLiteral("%1.%2.%3")
        .arg(Two(t.day), Two(t.month))
        .arg(t.year, 4, 10, QLatin1Char('0'));
}

QString TimeOfDay(std::int64_t seconds) {
    const vx::LocalDateTime t = vx::FromSecondsSinceEpoch(seconds);
    return QStringLiteral("%1:%2:%3").arg(Two(t.hour), Two(t.minute), Two(t.second));
}

// The end is the start plus the duration; without a start there is no end, even though a duration
// is always stored.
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

} // namespace

QString CellText(const FlightEntry& f, Column column) {
    switch (column) {
    case Column::MaxBaro:
        // maxBaroDm holds decimetres, so 1234 becomes 123.4 m and prints as "123,4 m".
        return GermanNumber(f.maxBaroDm / 10.0, 1) + QStringLiteral(" m");
    case Column::MaxGps:
        return GermanNumber(f.maxGpsM, 0) + QStringLiteral(" m");
    case Column::Distance:
        // Metres shown as kilometres with three decimals: 1234 gives "1,234 km".
        return f.distanceM ? GermanNumber(static_cast<double>(*f.distanceM) / 1000.0, 3) +
                                 QStringLiteral(" km")
                           : kNone;
    case Column::BestClimb: {
        const std::optional<double> climb = Climb(f);
        if (!climb)
            return kNone;
        // The sign is written explicitly: 2.46 gives "+2,5 m/s" and -1.0 gives "-1,0 m/s".
        return SignedGermanNumber(*climb, 1) + QStringLiteral(" m/s");
    }
    default: {
        const QString value = CsvValue(f, column);
        // Model and Remark stay blank when empty, as typed; any other empty value, such as Date,
        // Start and End without a start time, shows the placeholder.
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
        // EndOf has a value here because f.start was checked on this line.
        return f.start ? TimeOfDay(*EndOf(f)) : QString();
    case Column::Duration:
        return DurationText(f.durationSeconds);
    case Column::Model:
        return f.model;
    case Column::MaxBaro:
        return GermanNumber(f.maxBaroDm / 10.0, 1);
    case Column::MaxGps:
        return GermanNumber(f.maxGpsM, 0);
    case Column::Distance:
        return f.distanceM ? GermanNumber(static_cast<double>(*f.distanceM) / 1000.0, 3)
                           : QString();
    case Column::BestClimb:
        // No '+' in the export, unlike CellText: 2.5 is written "2,5".
        return f.bestClimb ? GermanNumber(f.bestClimb->MetresPerSecond(), 1) : QString();
    case Column::Remark:
        return f.remark;
    case Column::Log:
        return f.logName;
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool SortsByText(Column column) {
    return column == Column::Model || column == Column::Remark || column == Column::Log;
}

double SortFigure(const FlightEntry& f, Column column) {
    // Negative infinity sorts below every real figure, so a missing figure comes first in
    // ascending order and last in descending order.
    constexpr double kNoFigure = -std::numeric_limits<double>::infinity();
    const auto figure = [](const std::optional<std::int64_t>& value) {
        return value ? static_cast<double>(*value) : kNoFigure;
    };
    switch (column) {
    case Column::Date:
    case Column::Start:
        return figure(f.start);
    case Column::End:
        return figure(EndOf(f));
    case Column::Duration:
        return static_cast<double>(f.durationSeconds);
    case Column::MaxBaro:
        return f.maxBaroDm;
    case Column::MaxGps:
        return f.maxGpsM;
    case Column::Distance:
        return figure(f.distanceM);
    case Column::BestClimb:
        return f.bestClimb ? f.bestClimb->MetresPerSecond() : kNoFigure;
    default:
        // Text columns get 0 here; applySort ranks them through SortText instead.
        return 0;
    }
}

const QString& SortText(const FlightEntry& f, Column column) {
    // Every column other than Model and Remark yields logName, so callers check SortsByText first;
    // the reference lives as long as f.
    return column == Column::Model ? f.model : column == Column::Remark ? f.remark : f.logName;
}

} // namespace vx::logbook
