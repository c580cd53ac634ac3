// Throughput and peak memory of the conversions on a generated log, then once more on a
// log of about 1 GB, whose peak memory shows that the log is streamed.
// Usage: volantrix-bench [DATA_LINES [BIG_DATA_LINES]]
//        (defaults 1000000, about 81 MB, and 12000000, about 1 GB; 0 leaves the big log out)

#include "BenchLog.h"
#include "logconv/Conversions.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The peak memory a conversion may take, whatever the log's size.
constexpr long kPeakLimitKilobytes = 16 * 1024;

// Writes a log of `lines` data lines into `dir`, converts it `rounds` times with each conversion
// (the best time counts, against a noisy machine), prints a table, and removes log and outputs.
bool MeasureLog(const std::filesystem::path& dir, const char* title, long lines, int rounds) {
    const std::filesystem::path log = dir / "VXL00001.CSV";
    WriteBenchLog(log, lines);
    const double megabytes = static_cast<double>(std::filesystem::file_size(log)) / 1e6;
    std::printf("%s: %ld data lines, %.1f MB\n", title, lines, megabytes);
    std::printf("%-12s %12s %10s %10s %12s\n", "conversion", "lines/s", "MB/s", "seconds",
                "peak KiB");
    bool allOk = true;
    for (const vx::ConversionFormat& format : vx::ConversionFormats()) {
        Measurement best{1e30, 0, true};
        for (int round = 0; round < rounds; ++round) {
            const Measurement m =
                MeasureInChild(format.id, [&] { vx::RunConversion(format, log, 408); });
            best.ok = best.ok && m.ok;
            best.seconds = std::min(best.seconds, m.seconds);
            best.peakKilobytes = std::max(best.peakKilobytes, m.peakKilobytes);
        }
        const bool withinLimit = best.peakKilobytes < kPeakLimitKilobytes;
        allOk = allOk && best.ok && withinLimit;
        std::printf("%-12s %12.0f %10.1f %10.3f %12ld%s\n", format.id,
                    static_cast<double>(lines) / best.seconds, megabytes / best.seconds,
                    best.seconds, best.peakKilobytes, withinLimit ? "" : "  over 16 MB");
        std::fflush(stdout);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove(entry.path());
    return allOk;
}

} // namespace

int main(int argc, char** argv) {
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const long bigLines = argc > 2 ? std::atol(argv[2]) : 12000000;
    const std::filesystem::path dir = MakeBenchFolder("volantrix-bench");
    bool allOk = MeasureLog(dir, "log", lines, 3);
    if (bigLines > 0) {
        std::printf("\n");
        allOk = MeasureLog(dir, "big log", bigLines, 1) && allOk;
    }
    std::filesystem::remove_all(dir);
    return allOk ? 0 : 1;
}
