/*
 * Produces the rows of the summary table, either by streaming a log through SampleReader and
 * SectionCutter or from a FlightLog analysed already. Both paths format rows with AppendRow.
 * Streaming collects rows as sections end, writes them once they reach about 64 KiB, and after the
 * last line adds the final section and writes what remains.
 */
#include "flight/Summary.h"

#include "flight/SampleReader.h"
#include "flight/TableText.h"

#include <cstdint>
#include <optional>

namespace vx {

namespace {

void AppendRow(std::string& rows, std::string_view logName, std::size_t number,
               const SectionStatistics& s) {
    AppendLogName(rows, logName);
    if (s.samples == 0) {
        // A row without samples always says section 0, whatever number is passed, with 0 points
        // and "-" for every other figure.
        rows += "\t0\t-\t-\t0\t-\t-\t-\t-\t-\t-\t-";
    } else {
        // The five whole-number columns in header order: section, start, duration, points and
        // points with a position.
        for (const std::int64_t whole :
             {std::int64_t(number), std::int64_t{s.startSeconds}, s.durationSeconds,
              std::int64_t(s.samples), std::int64_t(s.withPosition)}) {
            rows += '\t';
            AppendWhole(rows, whole);
        }
        rows += '\t';
        // Baro height is in dm and is printed as metres with one decimal.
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
        // One row can push the text past the limit, so every write but the last holds at least
        // kRowsPerWrite bytes.
        if (rows.size() >= kRowsPerWrite) {
            write(rows);
            rows.clear();
        }
    }
    // Finish always yields a row, so a log without a sample still gives one, and lines after the
    // last sample count toward the last section.
    AppendRow(rows, logName, ++number, cutter.Finish());
    write(rows);
}

std::string SummaryRows(std::string_view logName, const FlightLog& log) {
    std::string rows;
    // A log with no section gives one row carrying only its line counts, as the streaming path
    // does.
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
