#pragma once
// The figures of a flight as the viewer writes them: German decimal commas, units, "–" where a
// figure does not exist; the flight's name and time of day; and the one table of a flight's
// figures that the panel, the clipboard and the saved page all show.

#include "flight/FlightLog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::view {

// LogTime as hh:mm:ss ("00:01:05"); a negative time with a leading '-'.
QString TimeText(std::int64_t seconds);
// `decimals` fixed, decimal comma, then a blank and the unit: "123,4 m".
QString FigureText(double value, int decimals, const QString& unit);
// A climb rate with one decimal and an explicit sign: "+2,5 m/s", "-1,0 m/s"; "–" for none.
QString ClimbText(std::optional<double> metresPerSecond);
QString ClimbText(const std::optional<vx::ClimbRate>& rate);

// The time of day of a LogTime: the log's base time plus it, as a date and time without zone;
// none when the log has no base time.
std::optional<QDateTime> ClockTime(const vx::FlightLog& log, std::int64_t logTime);
// The seconds since midnight of the base time, which the time axis adds to LogTime.
std::optional<std::int64_t> BaseSecondsOfDay(const vx::FlightLog& log);
// "12.06.2010", "–" without a base time.
QString DateText(const vx::FlightLog& log, std::int64_t logTime);
// "14:22:10", or LogTime as hh:mm:ss without a base time.
QString TimeOfDayText(const vx::FlightLog& log, std::int64_t logTime);

// "Flug 2, 14:22–14:31" (numbered from 1, hours and minutes of the first and last sample).
QString FlightName(const vx::FlightLog& log, std::size_t section);

struct Figure {
    QString label;
    QString value;
};

// The figures of one flight of a log, in the order they are shown.
QList<Figure> FlightFigures(const vx::FlightLog& log, std::size_t section);
// The figures of a field over a flight's samples [first, first + count): its smallest and
// largest value and its value at each cursor set, each the field's integer times `factor`.
QList<Figure> FieldFigures(const QString& name, const QString& unit, double factor,
                           const std::vector<std::int32_t>& values, std::size_t first,
                           std::size_t count, std::optional<std::size_t> cursorA,
                           std::optional<std::size_t> cursorB);
// A field's value: as many decimals as the factor has, the unit after a blank.
QString FieldValueText(std::int32_t value, double factor, const QString& unit);

// One figure a line, label and value separated by a tab, as the clipboard takes them.
QString FiguresText(const QList<Figure>& figures);

} // namespace vx::view
