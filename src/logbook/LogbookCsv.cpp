/*
 * Turns the logbook's flight entries into the semicolon-separated text the header describes and
 * writes it to a file. FlightsCsv builds the whole text in memory from the column table kColumns,
 * passing each value through Field, and WriteFlightsCsv only hands those bytes to the atomic file
 * writer.
 */
#include "logbook/LogbookCsv.h"

#include "fileio/AtomicFile.h"
#include "logbook/FlightColumns.h"
#include "logbook/LogCopy.h"

namespace vx::logbook {

namespace {

// A field with ';', '"' or a line break goes in quotes, its quotes doubled.
QString Field(const QString& value) {
    // A value with none of these characters passes unchanged; a remark `say "hi"` instead comes
    // out as `"say ""hi"""`.
    if (!value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QByteArray FlightsCsv(const std::vector<FlightEntry>& flights) {
    QString text;
    QStringList fields;
    for (const ColumnInfo& column : kColumns)
        fields << QString::fromUtf8(column.csvHeader);
    // The heading and every row walk the same kColumns in the same order, so each value lands
    // under its heading; an empty list gives the heading line alone.
    text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const FlightEntry& flight : flights) {
        fields.clear();
        for (const ColumnInfo& column : kColumns)
            fields << Field(CsvValue(flight, column.column));
        text += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void WriteFlightsCsv(const QString& path, const std::vector<FlightEntry>& flights) {
    const QByteArray csv = FlightsCsv(flights);
    vx::WriteFileAtomically(
        CorePath(path), std::string_view(csv.constData(), static_cast<std::size_t>(csv.size())));
}

} // namespace vx::logbook
