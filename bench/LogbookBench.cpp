// Figures of the logbook: importing a folder of 1,000 logs of 3,600 lines each; opening a
// logbook of 100,000 flights up to the first paint of its table; sorting it by every column;
// the peak memory with it open.
//
// Usage: volantrix-logbook-bench [LOGS [FLIGHTS]]   (default 1000 and 100000). Each measurement
// runs in a child process of its own, so that its time and memory are its own. For profiling:
// `--write-logbook FOLDER FLIGHTS` makes a logbook, `--measure-table FOLDER` opens it.

#include "BenchLog.h"
#include "flight/FlightLog.h"
#include "logbook/FlightColumns.h"
#include "logbook/FlightTableModel.h"
#include "logbook/Import.h"
#include "logbook/Logbook.h"
#include "logconv/LocalDateTime.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Limits the printed figures are marked against. Going over one adds "over the limit" to the
// printout but does not change the exit status.
constexpr double kImportLimitS = 10;
constexpr double kFirstPaintLimitS = 0.5;
constexpr double kSortLimitS = 0.3;
constexpr long kPeakLimitKiB = 120 * 1024;
// Every log WriteCard writes has this many data lines; the import's printout uses the same number.
constexpr int kLinesPerLog = 3600;

// The import child, WriteLogbook and the table child all build the logbook's place from the same
// folder through this, so they open the same database file and logs folder.
vx::logbook::LogbookPlace PlaceIn(const std::filesystem::path& folder) {
    const QString root = QString::fromStdString(folder.string());
    return {root + QStringLiteral("/Flugbuch.sqlite"), root + QStringLiteral("/Logs")};
}

// `count` different logs of an hour each: the same flight under another heading, an hour apart.
void WriteCard(const std::filesystem::path& card, int count) {
    // Writes one log, reads it whole and removes it, keeping only the body after the heading line.
    std::filesystem::create_directories(card);
    WriteBenchLog(card / "vorlage", kLinesPerLog);
    std::ifstream in(card / "vorlage", std::ios::binary);
    const std::string flight((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    std::filesystem::remove(card / "vorlage");
    // With no newline, find returns npos, and npos + 1 wraps to 0, so the whole text is kept.
    const std::string body = flight.substr(flight.find('\n') + 1);
    // File i gets first + i hours, so the last file carries the current time and the times rise an
    // hour apart.
    const auto first = std::filesystem::file_time_type::clock::now() - std::chrono::hours(count);
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "VXL%05d.CSV", i);
        std::ofstream out(card / name, std::ios::binary);
        // The index in the heading makes each file's bytes differ, while the data lines are
        // identical.
        out << "Volantrix Log;V0.394;" << i << "\r\n" << body;
        out.close();
        // Set after close, since writing to the file would change its modification time again.
        std::filesystem::last_write_time(card / name, first + std::chrono::hours(i));
    }
}

// A logbook of `flights` flights, five to a log, recorded as an import records them.
void WriteLogbook(const std::filesystem::path& folder, int flights) {
    // Qt keeps a reference to argc, so argc and argv must outlive the application object; they
    // live in this function's frame.
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    vx::logbook::Logbook logbook(PlaceIn(folder));
    const QStringList models{"Easy Glider", "Thermikus", "ASW 28", "Blanik", "Fox", ""};
    // Integer division: 100000 flights give 20000 logs, a remainder under five is dropped, and
    // fewer than five flights write nothing.
    for (int log = 0; log < flights / 5; ++log) {
        vx::FlightLog flight;
        for (int section = 0; section < 5; ++section)
            for (int t = 0; t < 4; ++t) {
                // Four samples per section, 1 + log % 7 seconds apart. For log 3 the first
                // section's seconds are 0, 4, 8, 12, and the second section's are 600, 604, 608,
                // 612.
                const int s = section * 600 + t * (1 + log % 7); // sections 600 s apart
                // The modulo terms vary each value by log, section and sample while keeping it in
                // a fixed range; for example, the second value stays in 1000..4999.
                flight.Append({s, 1000 + (log * 37 + section * 11 + t * 3) % 4000,
                               300 + (log * 13 + section) % 500, 20 + (log + t) % 100,
                               8123456 + t * 100 + log % 50, 48123456 + t * 100 + section, 0,
                               true});
            }
        // Called once all samples are appended, before the log is passed to addLog.
        flight.Finish();
        // A fixed start, with each log 3600 seconds after the one before.
        const vx::LocalDateTime base = vx::FromSecondsSinceEpoch(1262304000 + 3600LL * log);
        // The hex SHA-256 of the log's index gives every log a distinct hash.
        const QByteArray sha =
            QCryptographicHash::hash(QByteArray::number(log), QCryptographicHash::Sha256).toHex();
        const QString file = QStringLiteral("%1/%2").arg(base.year).arg(log);
        // The name's number is log % 100000 padded to five digits, so names repeat beyond 100000
        // logs.
        logbook.addLog(
            {sha, file, QStringLiteral("VXL%1.CSV").arg(log % 100000, 5, 10, QChar('0')), base},
            flight);
    }
    // A model on most flights.
    for (const vx::logbook::FlightEntry& f : logbook.flights())
        if (f.id % 3 == 0)
            logbook.setModel(f.id, models[static_cast<int>(f.id % models.size())]);
}

// Seconds from the steady clock's own epoch; only differences between two calls mean anything.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Processor time of this process: on a busy machine the wall clock says more about the others.
double Cpu() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The child: opens the logbook into a table as the window does, to its first paint; then sorts
// by every column both ways, each one painted.
int MeasureTable(const std::filesystem::path& folder) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    // A QApplication rather than a QCoreApplication, because the table is a widget.
    QApplication application(argc, argv);
    // Taken before the logbook is opened, so the first-paint figure includes loading it.
    const double started = Now();
    const double startedCpu = Cpu();
    vx::logbook::Logbook logbook(PlaceIn(folder));
    vx::logbook::FlightTableModel model(logbook);
    QTableView table;
    // Fixed row heights mean the header does not size every row from its content.
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.verticalHeader()->setDefaultSectionSize(22);
    table.setSortingEnabled(true);
    table.setModel(&model);
    table.resize(1200, 800);
    double firstPaint = 0;
    double firstPaintCpu = 0;
    struct PaintWatch : QObject {
        double* at;
        double* atCpu;
        double started, startedCpu;
        // Deferring through a zero timer lets the paint finish before the time is taken and the
        // loop is told to quit.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && *at == 0)
                QTimer::singleShot(0, qApp, [this] {
                    *at = Now() - started;
                    *atCpu = Cpu() - startedCpu;
                    qApp->quit();
                });
            // Returning false lets the viewport paint as usual.
            return false;
        }
    } watch;
    // The filter reads these fields, so they are set before it is installed and before show.
    watch.at = &firstPaint;
    watch.atCpu = &firstPaintCpu;
    watch.started = started;
    watch.startedCpu = startedCpu;
    table.viewport()->installEventFilter(&watch);
    table.show();
    // Returns once the deferred call after the first paint has quit the loop.
    application.exec();

    double slowestSort = 0, slowestSortCpu = 0;
    int slowestColumn = 0;
    for (int column = 0; column < model.columnCount(); ++column)
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const double start = Now();
            const double startCpu = Cpu();
            table.sortByColumn(column, order);
            // grab makes the viewport paint now, so each figure includes painting the sorted rows.
            table.viewport()->grab();
            const double took = Now() - start;
            // The processor-time maximum is tracked on its own and may come from a different
            // column than the slowest wall-clock sort.
            slowestSortCpu = std::max(slowestSortCpu, Cpu() - startCpu);
            if (took > slowestSort) {
                slowestSort = took;
                slowestColumn = column;
            }
        }
    // The peak covers opening, the first paint and every sort.
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Seven space-separated figures, in exactly the order RunTableChild's sscanf reads them;
    // changing one means changing the other.
    std::printf("%d %.4f %.4f %d %ld %.4f %.4f\n", model.rowCount(), firstPaint, slowestSort,
                slowestColumn, usage.ru_maxrss, firstPaintCpu, slowestSortCpu);
    return 0;
}

struct TableFigures {
    int rows = 0;
    double firstPaintS = 0, sortS = 0;
    int sortColumn = 0;
    long peakKiB = 0;
    double firstPaintCpuS = 0, sortCpuS = 0;
    // Only true when the child exited with 0 and all seven figures were parsed.
    bool ok = false;
};

TableFigures RunTableChild(const char* self, const std::filesystem::path& folder) {
    // Runs this same executable in its measuring mode, so the table's time and memory belong to a
    // process of its own.
    const ChildOutput child = RunProgram({self, "--measure-table", folder.string()});
    TableFigures f;
    f.ok = child.ok &&
           std::sscanf(child.output.c_str(), "%d %lf %lf %d %ld %lf %lf", &f.rows, &f.firstPaintS,
                       &f.sortS, &f.sortColumn, &f.peakKiB, &f.firstPaintCpuS, &f.sortCpuS) == 7;
    return f;
}

const char* Mark(bool within) {
    return within ? "" : "  over the limit";
}

} // namespace

int main(int argc, char** argv) {
    // The child modes are recognised first, by their exact argument count.
    if (argc == 3 && std::string(argv[1]) == "--measure-table")
        return MeasureTable(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--write-logbook") { // for profiling
        WriteLogbook(argv[2], std::atoi(argv[3]));
        return 0;
    }
    const int logs = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int flights = argc > 2 ? std::atoi(argv[2]) : 100000;
    const std::filesystem::path dir = MakeBenchFolder("volantrix-logbook-bench");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    bool allOk = true;

    WriteCard(dir / "karte", logs);
    // RUSAGE_CHILDREN sums the children that have been waited for. The difference from after to
    // before is the import child's processor time, since nothing else is forked in between.
    rusage before{};
    ::getrusage(RUSAGE_CHILDREN, &before);
    const Measurement import = MeasureInChild("import", [&] {
        int childArgc = 1;
        char name[] = "bench";
        char* childArgv[] = {name, nullptr};
        QCoreApplication application(childArgc, childArgv);
        vx::logbook::Logbook logbook(PlaceIn(dir / "import"));
        const vx::logbook::ImportResult result =
            vx::logbook::ImportLogs(logbook, {QString::fromStdString((dir / "karte").string())});
        // Throwing makes MeasureInChild print the import's report under "import" and mark the run
        // not ok.
        if (result.newLogs != logs || result.stopped)
            throw std::runtime_error(result.report().join('\n').toStdString());
    });
    allOk = allOk && import.ok;
    rusage after{};
    ::getrusage(RUSAGE_CHILDREN, &after);
    // Adds user and system time; a microsecond sum above a million is still correct after the
    // division.
    const auto cpu = [](const rusage& u) {
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    std::printf(
        "import of %d logs of %d lines (%.1f MB)  %8.2f s     (limit %.0f s)%s\n", logs,
        kLinesPerLog,
        static_cast<double>(logs) *
            static_cast<double>(std::filesystem::file_size(dir / "karte" / "VXL00001.CSV")) / 1e6,
        import.seconds, kImportLimitS, Mark(import.seconds <= kImportLimitS));
    std::printf("  processor time of the import            %8.2f s\n", cpu(after) - cpu(before));
    std::printf("  peak memory of the import               %8.1f MB\n",
                import.peakKilobytes / 1024.0);
    std::filesystem::remove_all(dir / "karte");
    std::filesystem::remove_all(dir / "import");

    const Measurement build =
        MeasureInChild("logbook", [&] { WriteLogbook(dir / "gross", flights); });
    allOk = allOk && build.ok;
    TableFigures best;
    // Starting the minimums at 1e30 lets the first successful round replace them.
    best.firstPaintS = best.sortS = best.firstPaintCpuS = best.sortCpuS = 1e30;
    // No table rounds run when building the logbook failed.
    for (int round = 0; round < 3 && build.ok; ++round) {
        const TableFigures f = RunTableChild(argv[0], dir / "gross");
        allOk = allOk && f.ok;
        // A failed round still clears allOk, but it leaves the best figures untouched.
        if (!f.ok)
            continue;
        best.rows = f.rows;
        best.firstPaintS = std::min(best.firstPaintS, f.firstPaintS);
        best.firstPaintCpuS = std::min(best.firstPaintCpuS, f.firstPaintCpuS);
        best.sortCpuS = std::min(best.sortCpuS, f.sortCpuS);
        // The column shown is the one from the round whose slowest sort was quickest.
        if (f.sortS < best.sortS) {
            best.sortS = f.sortS;
            best.sortColumn = f.sortColumn;
        }
        // The peak memory takes the largest over the rounds, while the times take the smallest.
        best.peakKiB = std::max(best.peakKiB, f.peakKiB);
    }
    std::filesystem::remove_all(dir);
    // rows stays 0 when no round's output could be parsed.
    if (!allOk || best.rows == 0) {
        std::printf("a measurement did not run to its end\n");
        return 1;
    }
    std::printf("logbook of %d flights (best of 3 runs)\n", best.rows);
    std::printf("  opening to the first paint of the table %8.3f s     (limit %.1f s)%s\n",
                best.firstPaintS, kFirstPaintLimitS, Mark(best.firstPaintS <= kFirstPaintLimitS));
    std::printf("    processor time of it                  %8.3f s\n", best.firstPaintCpuS);
    std::printf("  slowest sort, painted (%-16s) %8.3f s     (limit %.1f s)%s\n",
                vx::logbook::kColumns[static_cast<std::size_t>(best.sortColumn)].header, best.sortS,
                kSortLimitS, Mark(best.sortS <= kSortLimitS));
    std::printf("    processor time of the slowest sort    %8.3f s\n", best.sortCpuS);
    std::printf("  peak memory with it open                %8.1f MB    (limit %ld MB)%s\n",
                best.peakKiB / 1024.0, kPeakLimitKiB / 1024, Mark(best.peakKiB <= kPeakLimitKiB));
    // Returns 0 even when a figure was over its limit; only runs that failed return 1.
    return 0;
}
