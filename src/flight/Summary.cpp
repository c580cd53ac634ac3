#include "flight/Summary.h"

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
               const SectionStatistics& s, std::uint64_t skipped, std::uint64_t damaged) {
    rows += logName;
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
    rows += '\t';
    rows += std::to_string(skipped);
    rows += '\t';
    rows += std::to_string(damaged);
    rows += '\n';
}

} // namespace

std::string SummaryHeader() {
    return "log\tabschnitt\tstart_s\tdauer_s\tpunkte\tmit_position\tmax_baro_m\tmax_gps_m\t"
           "max_speed_kmh\tstrecke_km\tmax_steigen_ms\tmax_sinken_ms\tuebersprungen\tbeschaedigt\n";
}

std::string SummaryRows(std::string_view logName, const FlightLog& log) {
    std::string rows;
    const std::vector<Section>& sections = log.Sections();
    if (sections.empty()) {
        rows += logName;
        rows += "\t0\t-\t-\t0\t-\t-\t-\t-\t-\t-\t-\t";
        rows += std::to_string(log.SkippedLines());
        rows += '\t';
        rows += std::to_string(log.DamagedLines());
        rows += '\n';
    }
    for (std::size_t i = 0; i < sections.size(); ++i)
        AppendRow(rows, logName, i + 1, sections[i].statistics, log.SkippedLines(),
                  log.DamagedLines());
    return rows;
}

} // namespace vx
