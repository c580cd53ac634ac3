// Speed and peak memory of the flight analysis on the million-line log, beside the KML
// conversion of the same log, and the time a plot's min/max decimation takes; with --huge also
// the summary's memory on a 1.1 GB log and on one of 5 million sections, the analysis's peak on
// a million sections, and how soon a cancel takes on a gigabyte of empty lines.
// Usage: volantrix-flight-bench [DATA_LINES] [--huge]   (default 1000000)

#include "BenchLog.h"
#include "flight/Decimation.h"
#include "flight/FlightLog.h"
#include "flight/Summary.h"
#include "logconv/Conversions.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kAnalysisPeakLimitKilobytes = 40 * 1024; // for the million-line log
constexpr double kDecimationLimitMilliseconds = 5;
constexpr std::size_t kColumns = 2000;

// `count` samples whose LogTime goes back on every line: a section each, about 56 bytes a line.
void WriteSectionsLog(const std::filesystem::path& path, long count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    for (long i = 0; i < count; ++i)
        std::fprintf(file, "0;0;%ld;0;%ld;0;0;0;0;0;8123456;48123456;780;%ld;0;0;0\r\n", count - i,
                     4500 + i % 100, i % 120);
    std::fclose(file);
}

// `bytes` bytes of one character.
void WriteFilled(const std::filesystem::path& path, char c, std::uint64_t bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const std::string chunk(1 << 20, c);
    for (std::uint64_t done = 0; file && done < bytes; done += chunk.size())
        std::fwrite(chunk.data(), 1, std::min<std::uint64_t>(chunk.size(), bytes - done), file);
    if (!file || std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

double Megabytes(const std::filesystem::path& path) {
    return static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

// The summary of a log in a child, its rows counted and dropped: time and peak memory.
void PrintSummaryRun(const char* what, const std::filesystem::path& log, bool& allOk) {
    std::fflush(stdout); // so that the child does not print it again
    const Measurement m = MeasureInChild("summary", [&] {
        std::uint64_t rows = 0;
        vx::WriteSummaryRows(log, "log", vx::kDefaultClimbWindow, [&rows](std::string_view text) {
            rows += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        });
        std::printf("  %-34s %10llu rows\n", what, static_cast<unsigned long long>(rows));
        std::fflush(stdout);
    });
    std::printf("  %-34s %8.1f MB %8.2f s %10ld KiB peak\n", what, Megabytes(log), m.seconds,
                m.peakKilobytes);
    allOk = allOk && m.ok;
}

// The huge and hostile logs; each file is removed before the next is written.
void HugeLogs(const std::filesystem::path& dir, bool& allOk) {
    const std::filesystem::path log = dir / "VXL00002.CSV";
    std::printf("\nhuge logs\n");
    WriteBenchLog(log, 13600000); // 1.1 GB
    PrintSummaryRun("summary, 1.1 GB of one flight", log, allOk);
    WriteSectionsLog(log, 5000000);
    PrintSummaryRun("summary, 5 million sections", log, allOk);

    WriteSectionsLog(log, 1000000);
    std::fflush(stdout);
    const Measurement a = MeasureInChild("analysis", [&] { vx::AnalyseLog(log); });
    std::printf("  %-34s %8.1f MB %8.2f s %10ld KiB peak (%.2f x the file)\n",
                "analysis, 1 million sections", Megabytes(log), a.seconds, a.peakKilobytes,
                a.peakKilobytes * 1024.0 / 1e6 / Megabytes(log));
    allOk = allOk && a.ok && a.peakKilobytes * 1024.0 <= 3 * Megabytes(log) * 1e6;

    // A cancel from another thread, as the viewer's "Abbrechen" gives it, half a second in.
    WriteFilled(log, '\n', 1000000000);
    std::atomic<bool> cancel = false;
    std::atomic<int> reports = 0;
    std::atomic<std::uint64_t> lastBytes = 0;
    Clock::time_point cancelled, ended;
    std::thread reader([&] {
        vx::AnalyseLog(
            log,
            [&](std::uint64_t done, std::uint64_t) {
                ++reports;
                lastBytes = done;
            },
            &cancel);
        ended = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    cancelled = Clock::now();
    cancel = true;
    reader.join();
    const double latency = std::chrono::duration<double, std::milli>(ended - cancelled).count();
    std::printf("  %-34s %8.1f MB: cancel took %.2f ms; %d progress reports in 0.5 s, the last "
                "at %.1f MB\n",
                "1 GB of empty lines", Megabytes(log), latency, reports.load(),
                static_cast<double>(lastBytes) / 1e6);
    const auto start = Clock::now();
    vx::AnalyseLog(log);
    std::printf("  %-34s read whole in %.2f s\n", "1 GB of empty lines",
                std::chrono::duration<double>(Clock::now() - start).count());
    std::filesystem::remove(log);
}

} // namespace

int main(int argc, char** argv) {
    bool huge = false;
    std::vector<const char*> arguments;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--huge") == 0)
            huge = true;
        else
            arguments.push_back(argv[i]);
    }
    const long lines = !arguments.empty() ? std::atol(arguments[0]) : 1000000;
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

    if (huge)
        HugeLogs(dir, allOk);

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
