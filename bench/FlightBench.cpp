// Speed and peak memory of the flight analysis on the million-line log, beside the KML
// conversion of the same log, and the time a plot's min/max decimation takes.
// Usage: volantrix-flight-bench [DATA_LINES]   (default 1000000)

#include "BenchLog.h"
#include "flight/Decimation.h"
#include "flight/FlightLog.h"
#include "logconv/Conversions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kAnalysisPeakLimitKilobytes = 40 * 1024; // for the million-line log
constexpr double kDecimationLimitMilliseconds = 5;
constexpr std::size_t kColumns = 2000;

} // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::filesystem::path dir = MakeBenchFolder("volantrix-flight-bench");
    const std::filesystem::path log = dir / "VXL00001.CSV";
    WriteBenchLog(log, lines);
    const double megabytes = static_cast<double>(std::filesystem::file_size(log)) / 1e6;
    bool allOk = true;

    // Analysis and the KML conversion take turns, so that both see the same load; best of three.
    const vx::ConversionFormat* kml = vx::FindConversion("kml2d");
    Measurement analysis{1e30, 0, true}, conversion{1e30, 0, true};
    for (int round = 0; round < 3; ++round) {
        const Measurement a = MeasureInChild("analysis", [&] { vx::AnalyseLog(log); });
        const Measurement c = MeasureInChild(kml->id, [&] { vx::RunConversion(*kml, log, 408); });
        for (auto [best, m] : {std::pair{&analysis, a}, std::pair{&conversion, c}}) {
            best->ok = best->ok && m.ok;
            best->seconds = std::min(best->seconds, m.seconds);
            best->peakKilobytes = std::max(best->peakKilobytes, m.peakKilobytes);
        }
    }
    std::printf("flight analysis: %ld data lines, %.1f MB\n", lines, megabytes);
    std::printf("%-12s %12s %10s %10s %12s\n", "run", "lines/s", "MB/s", "seconds", "peak KiB");
    const bool withinLimit =
        lines > 1000000 || analysis.peakKilobytes < kAnalysisPeakLimitKilobytes;
    for (auto [name, m] : {std::pair{"analysis", analysis}, std::pair{"kml2d", conversion}})
        std::printf("%-12s %12.0f %10.1f %10.3f %12ld\n", name,
                    static_cast<double>(lines) / m.seconds, megabytes / m.seconds, m.seconds,
                    m.peakKilobytes);
    if (!withinLimit)
        std::printf("analysis peak over 40 MB\n");
    allOk = allOk && analysis.ok && conversion.ok && withinLimit;

    // Decimation of the whole log into a plot's columns, once per series; best and median of 25.
    const std::optional<vx::FlightLog> flight = vx::AnalyseLog(log);
    std::filesystem::remove_all(dir);
    const vx::Section& section = flight->Sections().front();
    const double from = flight->SampleAt(section.firstSample).logTime;
    const double to = flight->SampleAt(section.firstSample + section.sampleCount - 1).logTime;
    std::printf("\ndecimation: %zu samples of the first section into %zu columns\n",
                section.sampleCount, kColumns);
    std::printf("%-12s %12s %12s\n", "series", "best ms", "median ms");
    const std::pair<const char*, vx::Series> series[] = {{"baro", vx::Series::BaroHeight},
                                                         {"gps", vx::Series::GpsHeight},
                                                         {"speed", vx::Series::Speed},
                                                         {"climb", vx::Series::ClimbRate}};
    for (const auto& [name, which] : series) {
        std::vector<double> times;
        for (int round = 0; round < 25; ++round) {
            const auto start = Clock::now();
            const auto columns = vx::Decimate(*flight, section, which, from, to, kColumns);
            times.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            allOk = allOk && columns.size() == kColumns;
        }
        std::sort(times.begin(), times.end());
        const bool fast = times[times.size() / 2] < kDecimationLimitMilliseconds;
        std::printf("%-12s %12.3f %12.3f%s\n", name, times.front(), times[times.size() / 2],
                    fast ? "" : "  over 5 ms");
        allOk = allOk && fast;
    }
    return allOk ? 0 : 1;
}
