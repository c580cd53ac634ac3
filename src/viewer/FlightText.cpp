/*
 * Turns a flight log's numbers into the German texts the viewer shows: decimal-comma figures
 * through the logbook helpers, signed climb rates, and log times made into dates and times of day
 * from the log's base time. FlightFigures and FieldFigures build label and value lists, which
 * FiguresText flattens for the clipboard. FlightName and the date and time texts also serve the
 * flight list.
 */
#include "FlightText.h"

#include "flight/FlightLog.h"
#include "flight/LogFields.h"
#include "logbook/GermanNumbers.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace vx::view {

namespace {
QString CountText(std::uint64_t count) {
    return QString::number(count);
}
} // namespace

QString TimeText(std::int64_t seconds) {
    return logbook::DurationText(seconds);
}

QString FigureText(double value, int decimals, const QString& unit) {
    return logbook::GermanNumber(value, decimals) + QLatin1Char(' ') + unit;
}

QString ClimbText(std::optional<double> metresPerSecond) {
    // An empty optional and a NaN both show as a dash, so a rate that could not be computed never
    // prints as nan.
    if (!metresPerSecond || std::isnan(*metresPerSecond))
        return QStringLiteral("–");
    return logbook::SignedGermanNumber(*metresPerSecond, 1) + QStringLiteral(" m/s");
}

QString ClimbText(const std::optional<vx::ClimbRate>& rate) {
    // Unwraps the rate to metres per second and hands it to the double overload.
    return ClimbText(rate ? std::optional<double>(rate->MetresPerSecond()) : std::nullopt);
}

std::optional<QDateTime> ClockTime(const vx::FlightLog& log, std::int64_t logTime) {
    const std::optional<vx::LocalDateTime>& base = log.BaseTime();
    if (!base)
        return std::nullopt;
    // Plain calendar arithmetic: the base time is local already, and a zone would move it.
    const QDateTime start(QDate(base->year, base->month, base->day),
                          QTime(base->hour, base->minute, base->second), QTimeZone::utc());
    // addSecs rolls over midnight and month ends: a base of 23:30:00 plus 3600 gives 00:30:00 on
    // the next day, and a negative log time goes back.
    return start.addSecs(logTime);
}

std::optional<std::int64_t> BaseSecondsOfDay(const vx::FlightLog& log) {
    const std::optional<vx::LocalDateTime>& base = log.BaseTime();
    if (!base)
        return std::nullopt;
    // The hours are widened to 64 bits before multiplying; 14:22:10 gives 51730.
    return std::int64_t{base->hour} * 3600 + base->minute * 60 + base->second;
}

QString DateText(const vx::FlightLog& log, std::int64_t logTime) {
    const std::optional<QDateTime> clock = ClockTime(log, logTime);
    return clock ? clock->toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral("–");
}

QString TimeOfDayText(const vx::FlightLog& log, std::int64_t logTime) {
    const std::optional<QDateTime> clock = ClockTime(log, logTime);
    // Without a base time, the raw log time is shown instead of a clock time.
    return clock ? clock->toString(QStringLiteral("HH:mm:ss")) : TimeText(logTime);
}

QString FlightName(const vx::FlightLog& log, std::size_t section) {
    const vx::SectionStatistics& st = log.Sections()[section].statistics;
    const auto hoursMinutes = [&log](std::int64_t logTime) {
        // The first five characters of HH:mm:ss are the hours and minutes, for a clock time and a
        // raw log time alike.
        return TimeOfDayText(log, logTime).left(5);
    };
    // Section 0 is shown as flight 1, and the end is the start plus the duration.
    return QStringLiteral("Flug %1, %2–%3")
        .arg(section + 1)
        .arg(hoursMinutes(st.startSeconds), hoursMinutes(st.startSeconds + st.durationSeconds));
}

QList<Figure> FlightFigures(const vx::FlightLog& log, std::size_t section) {
    // section must index Sections(); it is not checked here.
    const vx::SectionStatistics& st = log.Sections()[section].statistics;
    const std::int64_t end = st.startSeconds + st.durationSeconds;
    return {
        {QStringLiteral("Datum"), DateText(log, st.startSeconds)},
        {QStringLiteral("Start"), TimeOfDayText(log, st.startSeconds)},
        {QStringLiteral("Ende"), TimeOfDayText(log, end)},
        {QStringLiteral("Dauer"), TimeText(st.durationSeconds)},
        {QStringLiteral("max. Höhe baro"),
         FigureText(st.maxBaroHeight / 10.0, 1, QStringLiteral("m"))},
        {QStringLiteral("max. Höhe GPS"), FigureText(st.maxGpsHeight, 0, QStringLiteral("m"))},
        {QStringLiteral("Höhengewinn"),
         FigureText(st.heightGainDecimetres / 10.0, 1, QStringLiteral("m"))},
        {QStringLiteral("max. Geschwindigkeit"),
         FigureText(st.maxSpeed, 0, QStringLiteral("km/h"))},
        {QStringLiteral("Strecke"),
         st.distanceKm ? FigureText(*st.distanceKm, 3, QStringLiteral("km")) : QStringLiteral("–")},
        {QStringLiteral("bestes Steigen"), ClimbText(st.maxClimb)},
        {QStringLiteral("stärkstes Sinken"), ClimbText(st.maxSink)},
        {QStringLiteral("Punkte"), CountText(st.samples)},
        {QStringLiteral("mit Position"), CountText(st.withPosition)},
        {QStringLiteral("übersprungene Zeilen"), CountText(log.SkippedLines())},
        {QStringLiteral("beschädigte Zeilen"), CountText(log.DamagedLines())},
    };
}

QString FieldValueText(std::int32_t value, double factor, const QString& unit) {
    if (value == vx::kNoFieldValue)
        return QStringLiteral("–");
    // Decimals follow the factor's size: 0.1 gives 1, 0.01 gives 2, 0.5 gives 1, and 1 or 10 give
    // 0. The small epsilon stops a logarithm just above a whole number from adding a decimal, and
    // the count stays within 0 to 6.
    const double magnitude = std::abs(factor);
    const int decimals =
        magnitude == 0
            ? 0
            : std::clamp(static_cast<int>(std::ceil(-std::log10(magnitude) - 1e-9)), 0, 6);
    const QString text = FigureText(value * factor, decimals, unit);
    // Without a unit, FigureText leaves a trailing blank, which trimming removes.
    return unit.isEmpty() ? text.trimmed() : text;
}

QList<Figure> FieldFigures(const QString& name, const QString& unit, double factor,
                           const std::vector<std::int32_t>& values, std::size_t first,
                           std::size_t count, std::optional<std::size_t> cursorA,
                           std::optional<std::size_t> cursorB) {
    std::optional<std::int32_t> low, high;
    // The range is clipped to the vector's end and missing values are skipped; when none remain,
    // both min and max show a dash.
    for (std::size_t i = first; i < first + count && i < values.size(); ++i) {
        if (values[i] == vx::kNoFieldValue)
            continue;
        // With a negative factor the smallest integer is the largest value.
        const bool lower = !low || (factor >= 0 ? values[i] < *low : values[i] > *low);
        const bool higher = !high || (factor >= 0 ? values[i] > *high : values[i] < *high);
        // With factor -1 over the values 3 and -5, 3 becomes low and shows as -3, the smaller
        // shown value.
        if (lower)
            low = values[i];
        if (higher)
            high = values[i];
    }
    const auto text = [&](std::optional<std::int32_t> value) {
        return value ? FieldValueText(*value, factor, unit) : QStringLiteral("–");
    };
    QList<Figure> figures{{name + QStringLiteral(" min."), text(low)},
                          {name + QStringLiteral(" max."), text(high)}};
    const auto at = [&](std::optional<std::size_t> cursor) -> std::optional<std::int32_t> {
        // A cursor beyond the values gives a dash instead of reading past the end, and a missing
        // value at the cursor also ends as a dash in FieldValueText.
        if (!cursor || *cursor >= values.size())
            return std::nullopt;
        return values[*cursor];
    };
    // Cursor figures appear only for cursors that are set, A before B.
    if (cursorA)
        figures.append({name + QStringLiteral(" bei A"), text(at(cursorA))});
    if (cursorB)
        figures.append({name + QStringLiteral(" bei B"), text(at(cursorB))});
    return figures;
}

QString FiguresText(const QList<Figure>& figures) {
    QString text;
    // Every line ends in a newline, the last one included.
    for (const Figure& figure : figures)
        text += figure.label + QLatin1Char('\t') + figure.value + QLatin1Char('\n');
    return text;
}

} // namespace vx::view
