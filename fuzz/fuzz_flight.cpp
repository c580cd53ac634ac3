// AnalyseLog on an arbitrary log, against a plain model of the flight rules: the samples and the
// skipped, damaged and too long lines, the sections, each sample's climb rate found by looking
// back one sample at a time, each section's figures; the summary holds one row per section and
// streams the same rows; a decimation of a section agrees with a walk over its samples; the climb
// phases keep their rules and stream the same rows.

#include "FuzzSupport.h"
#include "LogModel.h"
#include "flight/ClimbTable.h"
#include "flight/Decimation.h"
#include "flight/FlightLog.h"
#include "flight/SampleReader.h"
#include "flight/Summary.h"

#include <cmath>
#include <cstdint>

namespace {

using namespace vx;
using namespace vx::fuzz;

// One sample as the model expects the reader to yield it: the four integer fields and, only when
// hasPosition is set, the raw longitude and latitude integers; otherwise both coordinates are
// zero.
struct ModelSample {
    std::int64_t time, baro, gps, speed;
    bool hasPosition;
    std::int32_t longitude, latitude;
};

struct Model {
    std::vector<ModelSample> samples;
    std::uint64_t skipped = 0;
    std::uint64_t damaged = 0; // no data line, after one, beginning with a digit, with a ';'
    std::uint64_t longLines = 0;
};

// Walks the lines once. dataSeen stays false until the first line with 16 semicolons, even an
// overlong or skipped one, and no line can count as damaged before that. A normal-length line with
// 16 semicolons becomes a sample only when fields 2, 4, 12 and 13 all parse as 32-bit integers;
// otherwise it is skipped.
VX_FUZZ_MODEL Model ModelLog(std::string_view bytes) {
    Model model;
    bool dataSeen = false;
    for (const std::string& line : ModelLines(bytes)) {
        // An overlong line counts as long unless it holds no semicolon at all. One with exactly 16
        // semicolons also counts as skipped and turns dataSeen on.
        if (line.size() > SampleReader::kLongestLine) { // too long to be a sample
            if (CountSemicolons(line) == 0)
                continue; // nothing it could be
            ++model.longLines;
            if (CountSemicolons(line) == 16) {
                dataSeen = true;
                ++model.skipped;
            } else if (dataSeen && line[0] >= '0' && line[0] <= '9' && CountSemicolons(line) > 0) {
                ++model.damaged;
            }
            continue;
        }
        // A normal-length line without exactly 16 semicolons is never a sample. It counts as
        // damaged under the same rule as an overlong one, and the empty check keeps line[0] in
        // range.
        if (CountSemicolons(line) != 16) {
            if (dataSeen && !line.empty() && line[0] >= '0' && line[0] <= '9' &&
                CountSemicolons(line) > 0)
                ++model.damaged;
            continue;
        }
        dataSeen = true;
        const std::vector<ModelField> f = ModelSplit(line);
        std::optional<std::int32_t> time, baro, gps, speed;
        // With fewer than 14 fields all four optionals stay empty, so the line is counted as
        // skipped just below.
        if (f.size() >= 14) {
            time = ModelInt32(f[2].text);
            baro = ModelInt32(f[4].text);
            gps = ModelInt32(f[12].text);
            speed = ModelInt32(f[13].text);
        }
        if (!time || !baro || !gps || !speed) {
            ++model.skipped;
            continue;
        }
        const auto longitude = ModelInt32(f[10].text);
        const auto latitude = ModelInt32(f[11].text);
        // A coordinate spelled exactly "0" means no position even though it parses; both must
        // parse and neither may be "0".
        const bool hasPosition = longitude && latitude && f[10].text != "0" && f[11].text != "0";
        model.samples.push_back(ModelSample{*time, *baro, *gps, *speed, hasPosition,
                                            hasPosition ? *longitude : 0,
                                            hasPosition ? *latitude : 0});
    }
    return model;
}

// Height difference in decimetres over seconds gives metres per second: 25 dm over 2 s is 25 / 20
// = 1.25. The caller only passes samples at least 2 s apart, so seconds is never zero.
VX_FUZZ_MODEL double ModelRate(std::int64_t decimetres, std::int64_t seconds) {
    return static_cast<double>(decimetres) / (10.0 * static_cast<double>(seconds));
}

} // namespace

// Writes the input to a scratch log file, analyses it, and compares the counts, samples, sections,
// section figures, decimations, summary rows and climb phases with the model or with a walk over
// the model's samples.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path log = ScratchDir() / "VXL00001.CSV";
    WriteWhole(log, bytes);
    const std::optional<FlightLog> flight = AnalyseLog(log);
    // The analysis must return a flight for any bytes, including none.
    VX_FUZZ_CHECK(flight.has_value());
    const Model model = ModelLog(bytes);
    VX_FUZZ_CHECK(flight->SkippedLines() == model.skipped);
    VX_FUZZ_CHECK(flight->DamagedLines() == model.damaged);
    VX_FUZZ_CHECK(flight->LongLines() == model.longLines);
    VX_FUZZ_CHECK(flight->SampleCount() == model.samples.size());

    // sectionStart is the model index of the current section's first sample; sectionNumber is that
    // section's index in Sections().
    std::size_t sectionStart = 0, sectionNumber = 0;
    for (std::size_t i = 0; i < model.samples.size(); ++i) {
        const ModelSample& m = model.samples[i];
        const Sample& s = flight->SampleAt(i);
        VX_FUZZ_CHECK(s.logTime == m.time && s.baroHeight == m.baro && s.gpsHeight == m.gps &&
                      s.speed == m.speed && s.hasPosition == m.hasPosition);
        if (m.hasPosition) {
            VX_FUZZ_CHECK(LatitudeDegrees(s) == ModelDegrees(m.latitude));
            VX_FUZZ_CHECK(LongitudeDegrees(s) == ModelDegrees(m.longitude));
        }
        // A section break comes when time goes backwards or jumps by more than 30 s: times 100
        // then 130 stay together, 100 then 131 split.
        if (i > 0 &&
            (m.time < model.samples[i - 1].time || m.time > model.samples[i - 1].time + 30)) {
            sectionStart = i;
            ++sectionNumber;
        }
        VX_FUZZ_CHECK(flight->SectionOf(i) == sectionNumber);
        VX_FUZZ_CHECK(flight->Sections()[sectionNumber].firstSample == sectionStart);
        std::optional<double> rate;
        // Looks back from i-1 down to sectionStart for the nearest sample at least 2 s older. With
        // times 10, 11, 12 the sample at 12 takes its rate from 10, and the one at 11 gets none.
        // The search never crosses into an earlier section.
        for (std::size_t j = i; j-- > sectionStart;) {
            if (model.samples[j].time <= m.time - 2) {
                rate = ModelRate(m.baro - model.samples[j].baro, m.time - model.samples[j].time);
                break;
            }
        }
        const std::optional<ClimbRate> climb = flight->ClimbRateAt(i);
        VX_FUZZ_CHECK(climb.has_value() == rate.has_value());
        // Exact equality is demanded, so the analysis must reach the rate by the same division.
        VX_FUZZ_CHECK(!rate || climb->MetresPerSecond() == *rate);
        // Without a rate the stored climbRate must be NaN; with one it is the double rate narrowed
        // to float.
        VX_FUZZ_CHECK(rate ? s.climbRate == static_cast<float>(*rate) : std::isnan(s.climbRate));
    }
    // No samples means no sections; otherwise the count is the last sectionNumber plus one.
    VX_FUZZ_CHECK(flight->Sections().size() == (model.samples.empty() ? 0 : sectionNumber + 1));

    for (const Section& section : flight->Sections()) {
        const SectionStatistics& stats = section.statistics;
        // Section figures are recomputed from the model samples from firstSample to firstSample +
        // sampleCount - 1.
        const ModelSample& first = model.samples[section.firstSample];
        const ModelSample& last = model.samples[section.firstSample + section.sampleCount - 1];
        VX_FUZZ_CHECK(stats.startSeconds == first.time);
        VX_FUZZ_CHECK(stats.durationSeconds == last.time - first.time);
        VX_FUZZ_CHECK(stats.samples == section.sampleCount);
        std::int64_t maxBaro = INT64_MIN, maxGps = INT64_MIN, maxSpeed = INT64_MIN;
        std::size_t withPosition = 0;
        std::int64_t gain = 0;
        double highest = -INFINITY, lowest = INFINITY;
        for (std::size_t i = section.firstSample; i < section.firstSample + section.sampleCount;
             ++i) {
            const ModelSample& m = model.samples[i];
            maxBaro = std::max(maxBaro, m.baro);
            maxGps = std::max(maxGps, m.gps);
            maxSpeed = std::max(maxSpeed, m.speed);
            withPosition += m.hasPosition;
            // Gain sums only the rises between neighbouring samples: baro 100, 120, 110, 130 gives
            // 20 + 20 = 40 decimetres.
            if (i > section.firstSample && m.baro > model.samples[i - 1].baro)
                gain += m.baro - model.samples[i - 1].baro;
            // Climb extremes take only samples that have a rate. highest stays at -infinity when
            // none has one, and that must match maxClimb being absent.
            if (const auto climb = flight->ClimbRateAt(i)) {
                highest = std::max(highest, climb->MetresPerSecond());
                lowest = std::min(lowest, climb->MetresPerSecond());
            }
        }
        VX_FUZZ_CHECK(stats.maxBaroHeight == maxBaro && stats.maxGpsHeight == maxGps &&
                      stats.maxSpeed == maxSpeed && stats.withPosition == withPosition &&
                      stats.heightGainDecimetres == gain);
        VX_FUZZ_CHECK(stats.distanceKm.has_value() == (withPosition > 0));
        // A distance exists exactly when some sample has a position, and it must be non-negative
        // and below 1e9.
        VX_FUZZ_CHECK(!stats.distanceKm || (*stats.distanceKm >= 0 && *stats.distanceKm < 1e9));
        VX_FUZZ_CHECK(stats.maxClimb.has_value() == (highest > -INFINITY));
        VX_FUZZ_CHECK(!stats.maxClimb || stats.maxClimb->MetresPerSecond() == highest);
        VX_FUZZ_CHECK(!stats.maxSink || stats.maxSink->MetresPerSecond() == lowest);

        // The whole section into a few columns: together they hold the section's extremes.
        const double from = static_cast<double>(first.time);
        const double to = static_cast<double>(last.time);
        // The input size picks 1 to 7 columns, so different inputs decimate the same span, from
        // the first sample's time to the last's, in different ways.
        const std::vector<ColumnRange> columns =
            Decimate(*flight, section, Series::BaroHeight, from, to, 1 + size % 7);
        double low = INFINITY, high = -INFINITY;
        for (const ColumnRange& column : columns) {
            VX_FUZZ_CHECK(column.empty || column.min <= column.max);
            if (!column.empty)
                low = std::min(low, column.min), high = std::max(high, column.max);
        }
        // The highest column value must equal the section's top barometric height in metres: 1234
        // dm gives 123.4.
        VX_FUZZ_CHECK(high == static_cast<double>(maxBaro) / 10.0);
        VX_FUZZ_CHECK(low <= high);
    }

    const std::string rows = SummaryRows("x", *flight);
    // Expects one line per section, and a single line when there are no sections.
    VX_FUZZ_CHECK(static_cast<std::size_t>(std::count(rows.begin(), rows.end(), '\n')) ==
                  std::max<std::size_t>(1, flight->Sections().size()));
    std::string streamed;
    // Streaming reads the log file again with the default climb window and must give exactly the
    // in-memory rows.
    WriteSummaryRows(log, "x", kDefaultClimbWindow,
                     [&streamed](std::string_view text) { streamed += text; });
    VX_FUZZ_CHECK(streamed == rows);

    // Climb phases under rules the input's size picks.
    const ClimbRules rules{
        1 + static_cast<int>(size % 30), static_cast<std::int32_t>(size * 7 % 300),
        static_cast<std::int64_t>(size % 20), static_cast<std::int64_t>(size % 40)};
    // Each phase must lie inside its section and last at least minDurationSeconds. Its gain must
    // be the baro difference of its end samples. Both ends must climb at least minClimbCentimetres
    // over windowSeconds, and a phase must start at least joinSeconds after the previous one ends.
    for (std::size_t s = 0; s < flight->SectionCount(); ++s) {
        const Section section = flight->SectionAt(s);
        const std::vector<ClimbPhase> phases = flight->ClimbPhases(s, rules);
        for (std::size_t p = 0; p < phases.size(); ++p) {
            const ClimbPhase& phase = phases[p];
            VX_FUZZ_CHECK(phase.firstSample >= section.firstSample &&
                          phase.firstSample <= phase.lastSample &&
                          phase.lastSample < section.firstSample + section.sampleCount);
            const ModelSample& first = model.samples[phase.firstSample];
            const ModelSample& last = model.samples[phase.lastSample];
            VX_FUZZ_CHECK(phase.startSeconds == first.time &&
                          phase.durationSeconds == last.time - first.time &&
                          phase.durationSeconds >= rules.minDurationSeconds &&
                          phase.gainDecimetres == last.baro - first.baro);
            for (const std::size_t end : {phase.firstSample, phase.lastSample}) {
                const auto climb = flight->ClimbRateAt(end, rules.windowSeconds);
                VX_FUZZ_CHECK(climb && ClimbsAtLeast(*climb, rules.minClimbCentimetres));
            }
            if (p > 0)
                VX_FUZZ_CHECK(first.time - model.samples[phases[p - 1].lastSample].time >=
                              rules.joinSeconds);
        }
    }
    std::string climbs;
    // Climb rows streamed from the file must equal those built from the analysed flight under the
    // same rules.
    WriteClimbRows(log, "x", rules, [&climbs](std::string_view text) { climbs += text; });
    VX_FUZZ_CHECK(climbs == ClimbRows("x", *flight, rules));
    return 0;
}
