#include "flight/Summary.h"

#include "flight/SampleReader.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vx {

namespace {

constexpr const char* kNone = "-";

void AppendWhole(std::string& row, std::int64_t value) {
    row += std::to_string(value);
}

// A whole number of tenths with one decimal: -5 gives "-0.5", 4500 gives "450.0".
void AppendTenths(std::string& row, std::int64_t tenths) {
    if (tenths < 0)
        row += '-';
    const std::uint64_t magnitude =
        tenths < 0 ? 0 - static_cast<std::uint64_t>(tenths) : static_cast<std::uint64_t>(tenths);
    row += std::to_string(magnitude / 10);
    row += '.';
    row += static_cast<char>('0' + magnitude % 10);
}

// The rate in tenths of m/s, rounded half away from zero on the exact quotient.
std::int64_t RoundedTenths(const ClimbRate& rate) {
    const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(rate.decimetres));
    const std::uint64_t seconds = static_cast<std::uint64_t>(rate.seconds);
    const auto tenths = static_cast<std::int64_t>((2 * magnitude + seconds) / (2 * seconds));
    return rate.decimetres < 0 ? -tenths : tenths;
}

void AppendRate(std::string& row, const std::optional<ClimbRate>& rate) {
    if (rate)
        AppendTenths(row, RoundedTenths(*rate));
    else
        row += kNone;
}

void AppendKilometres(std::string& row, const std::optional<double>& km) {
    if (!km) {
        row += kNone;
        return;
    }
    const long long metres = std::llround(*km * 1000); // halves away from zero
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld", metres / 1000, metres % 1000);
    row += text;
}

void AppendRow(std::string& rows, std::string_view logName, std::size_t number,
               const SectionStatistics& s) {
    rows += logName;
    if (s.samples == 0) {
        rows += "\t0\t-\t-\t0\t-\t-\t-\t-\t-\t-\t-";
    } else {
        for (const std::int64_t whole :
             {std::int64_t(number), std::int64_t{s.startSeconds}, s.durationSeconds,
              std::int64_t(s.samples), std::int64_t(s.withPosition)}) {
            rows += '\t';
            AppendWhole(rows, whole);
        }
        rows += '\t';
        AppendTenths(rows, s.maxBaroHeight);
        rows += '\t';
        AppendWhole(rows, s.maxGpsHeight);
        rows += '\t';
        AppendWhole(rows, s.maxSpeed);
        rows += '\t';
        AppendKilometres(rows, s.distanceKm);
        rows += '\t';
        AppendRate(rows, s.maxClimb);
        rows += '\t';
        AppendRate(rows, s.maxSink);
    }
    rows += '\t';
    rows += std::to_string(s.skippedLines);
    rows += '\t';
    rows += std::to_string(s.damagedLines);
    rows += '\n';
}

constexpr std::size_t kRowsPerWrite = 64 * 1024; // bytes

} // namespace

std::string SummaryHeader() {
    return "log\tabschnitt\tstart_s\tdauer_s\tpunkte\tmit_position\tmax_baro_m\tmax_gps_m\t"
           "max_speed_kmh\tstrecke_km\tmax_steigen_ms\tmax_sinken_ms\tuebersprungen\tbeschaedigt\n";
}

void WriteSummaryRows(const std::filesystem::path& log, std::string_view logName,
                      int climbWindowSeconds, const RowsWriter& write) {
    SampleReader reader(log);
    SectionCutter cutter(climbWindowSeconds);
    std::string rows;
    std::size_t number = 0;
    std::optional<ClimbRate> climb;
    SampleReader::Found found;
    while (reader.Next(found)) {
        switch (found) {
        case SampleReader::Found::Sample:
            if (const SectionStatistics* done = cutter.Add(reader.Current(), climb))
                AppendRow(rows, logName, ++number, *done);
            break;
        case SampleReader::Found::Skipped:
            cutter.CountSkippedLine();
            break;
        case SampleReader::Found::Damaged:
            cutter.CountDamagedLine();
            break;
        case SampleReader::Found::Nothing:
            break;
        }
        if (rows.size() >= kRowsPerWrite) {
            write(rows);
            rows.clear();
        }
    }
    AppendRow(rows, logName, ++number, cutter.Finish());
    write(rows);
}

std::string SummaryRows(std::string_view logName, const FlightLog& log) {
    std::string rows;
    if (log.SectionCount() == 0) {
        SectionStatistics none;
        none.skippedLines = log.SkippedLines();
        none.damagedLines = log.DamagedLines();
        AppendRow(rows, logName, 0, none);
    }
    for (std::size_t i = 0; i < log.SectionCount(); ++i)
        AppendRow(rows, logName, i + 1, log.SectionAt(i).statistics);
    return rows;
}

} // namespace vx
