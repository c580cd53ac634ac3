/*
 * Turns climb phases into tab-separated rows in the header's column order, either by streaming a
 * log through a fresh ClimbWindow and ClimbPhaseFinder or from the phases a FlightLog already
 * gives per section. Both paths number sections from 1 and restart the phase number at 1 in each
 * section. The streaming path buffers rows and hands them to the writer in chunks, so its memory
 * stays near one chunk.
 */
#include "flight/ClimbTable.h"

#include "flight/SampleReader.h"
#include "flight/TableText.h"

#include <cstdint>

namespace vx {

namespace {

// Rows collect until the buffer reaches this size and then go to the writer in one call, so the
// last row may push it past the size.
constexpr std::size_t kRowsPerWrite = 64 * 1024; // bytes

void AppendRow(std::string& rows, std::string_view logName, std::size_t section, std::size_t number,
               const ClimbPhase& phase) {
    AppendLogName(rows, logName);
    for (const std::int64_t whole : {std::int64_t(section), std::int64_t(number),
                                     std::int64_t{phase.startSeconds}, phase.durationSeconds}) {
        rows += '\t';
        AppendWhole(rows, whole);
    }
    rows += '\t';
    AppendTenths(rows, phase.gainDecimetres); // dm are tenths of a metre
    rows += '\t';
    // A phase of zero seconds has no mean climb over its duration, so its column holds kNoFigure.
    if (phase.durationSeconds > 0)
        AppendTenths(rows, RoundedTenths(ClimbRate{phase.gainDecimetres, phase.durationSeconds}));
    else
        rows += kNoFigure;
    rows += '\t';
    AppendTenths(rows, RoundedTenths(phase.best));
    rows += '\n';
}

} // namespace

std::string ClimbsHeader() {
    return "log\tabschnitt\taufwind\tstart_s\tdauer_s\tgewinn_m\tmittel_ms\tbestes_ms\n";
}

void WriteClimbRows(const std::filesystem::path& log, std::string_view logName,
                    const ClimbRules& rules, const RowsWriter& write) {
    SampleReader reader(log);
    ClimbWindow window(rules.windowSeconds);
    ClimbPhaseFinder finder(rules);
    std::string rows;
    std::size_t section = 0, phase = 0, sampleNumber = 0;
    std::int32_t lastLogTime = 0;
    // The finder's pointer stays valid only until its next call, so the phase is copied into a row
    // at once.
    const auto found = [&](const ClimbPhase* ended) {
        if (ended)
            AppendRow(rows, logName, section, ++phase, *ended);
    };
    SampleReader::Found what;
    while (reader.Next(what)) {
        if (what != SampleReader::Found::Sample)
            continue;
        const Sample& sample = reader.Current();
        // The finder is finished before the section number advances, so the previous section's
        // last phase keeps that section's number.
        if (section == 0 || StartsSection(lastLogTime, sample.logTime)) {
            found(finder.Finish());
            window.Reset();
            ++section;
            phase = 0;
        }
        lastLogTime = sample.logTime;
        // sampleNumber counts only samples and runs on across sections, matching the log's own
        // sample numbering.
        found(finder.Add(sampleNumber++, sample.logTime, sample.baroHeight,
                         window.Add(sample.logTime, sample.baroHeight)));
        if (rows.size() >= kRowsPerWrite) {
            write(rows);
            rows.clear();
        }
    }
    found(finder.Finish());
    write(rows);
}

std::string ClimbRows(std::string_view logName, const FlightLog& log, const ClimbRules& rules) {
    std::string rows;
    for (std::size_t section = 0; section < log.SectionCount(); ++section) {
        std::size_t number = 0;
        for (const ClimbPhase& phase : log.ClimbPhases(section, rules))
            AppendRow(rows, logName, section + 1, ++number, phase);
    }
    return rows;
}

} // namespace vx
