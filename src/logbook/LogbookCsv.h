#pragma once
// The logbook's flights as CSV for spreadsheets: ';' between the fields, decimal commas, UTF-8
// with a byte order mark, a heading line, CR LF line ends.

#include "logbook/Logbook.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vx::logbook {

QByteArray FlightsCsv(const std::vector<FlightEntry>& flights);

// Writes the CSV file through the atomic writes; throws vx::Failure.
void WriteFlightsCsv(const QString& path, const std::vector<FlightEntry>& flights);

} // namespace vx::logbook
