#pragma once
// The logbook's columns, listed once: the table, its sorting and the CSV export read this
// table. Texts in German with decimal commas.

#include "logbook/Logbook.h"

#include <QString>

#include <array>

namespace vx::logbook {

enum class Column {
    Date,
    Start,
    End,
    Duration,
    Model,
    MaxBaro,
    MaxGps,
    Distance,
    BestClimb,
    Remark,
    Log
};

struct ColumnInfo {
    Column column;
    const char* header;    // the table's heading (UTF-8)
    const char* csvHeader; // the export's heading: with the unit, as the values are bare numbers
    bool alignRight;
};

inline constexpr std::array<ColumnInfo, 11> kColumns{{
    {Column::Date, "Datum", "Datum", false},
    {Column::Start, "Start", "Start", false},
    {Column::End, "Ende", "Ende", false},
    {Column::Duration, "Dauer", "Dauer", true},
    {Column::Model, "Modell", "Modell", false},
    {Column::MaxBaro, "max. Höhe baro", "max. Höhe baro (m)", true},
    {Column::MaxGps, "max. Höhe GPS", "max. Höhe GPS (m)", true},
    {Column::Distance, "Strecke", "Strecke (km)", true},
    {Column::BestClimb, "bestes Steigen", "bestes Steigen (m/s)", true},
    {Column::Remark, "Bemerkung", "Bemerkung", false},
    {Column::Log, "Log", "Log", false},
}};

// The text a table cell shows: "12.06.2010", "14:32:10", "00:07:50", "123,4 m", "1,234 km",
// "+2,5 m/s"; "–" for a figure the flight does not have.
QString CellText(const FlightEntry& flight, Column column);
// The value the export writes: the same without units, empty for a figure the flight does not
// have.
QString CsvValue(const FlightEntry& flight, Column column);
// Whether a column sorts by text (Modell, Bemerkung, Log) rather than by a figure.
bool SortsByText(Column column);
// The figure a flight sorts by in a column of figures; a flight without it sorts first.
double SortFigure(const FlightEntry& flight, Column column);
// The text a flight sorts by in a column of text (compared without letter case).
const QString& SortText(const FlightEntry& flight, Column column);

} // namespace vx::logbook
