// Figures of the flight viewer on a long log: from the program's start to the first complete
// paint of track and plots, the peak memory, and the redraw after a zoom. Then a log whose
// LogTime goes back on every line, so that every line is a flight of its own: how long the
// window stops answering while it lists a million flights, and the peak memory against the
// log's size.
//
// On screen: the viewer under Xvfb driven by real wheel events through the window system, each
// timed to the finished frame on the screen; bursts of quick steps; the peak memory with one
// log and with three.
//
// Usage: volantrix-view-bench [LINES]   (default 1000000). Each run starts the viewer in a fresh
// child process (offscreen, or on an Xvfb of its own), so that start-up and memory are its own.

#include "BenchLog.h"
#ifdef VX_BENCH_ON_SCREEN
#include "ViewerOnScreen.h"
#endif
#include "flight/FlightLog.h"
#include "viewer/FlightListModel.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

// Limits the figures are held against.
constexpr double kFirstPaintLimitS = 1.5;
constexpr long kPeakLimitKiB = 150 * 1024;
constexpr double kRedrawLimitMs = 30;
constexpr double kFreezeLimitMs = 100;
constexpr double kPeakPerFileSize = 3;
constexpr double kFrameMedianLimitMs = 16, kFrameSlowestLimitMs = 33;
constexpr double kOneLogLimitMB = 100, kFurtherLogLimitMB = 40;

double MonotonicSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The child: the viewer as a user starts it with the log on its command line.
int MeasureViewer(int argc, char** argv, double startedAt) {
    QApplication application(argc, argv);
    vx::view::ViewerWindow window;
    window.resize(1280, 860);
    window.show();
    window.openLogs({QString::fromLocal8Bit(argv[2])});

    // Complete: both the track and the plots have painted with the log shown.
    bool trackPainted = false, plotsPainted = false;
    double firstPaint = 0;
    auto painted = [&](bool& which) {
        if (!window.shownFlight() || firstPaint > 0)
            return;
        which = true;
        if (trackPainted && plotsPainted) {
            firstPaint = MonotonicSeconds() - startedAt;
            QTimer::singleShot(0, &application, &QApplication::quit);
        }
    };
    QObject::connect(window.trackView(), &vx::view::TrackView::painted,
                     [&] { painted(trackPainted); });
    QObject::connect(window.plotPanel(), &vx::view::PlotPanel::painted,
                     [&] { painted(plotsPainted); });
    application.exec();

    // Redraws after a zoom: the plots' time axis by the wheel (the track follows), then the
    // track by its own wheel. Each one painted at once, as the window does on the next frame.
    vx::view::PlotPanel* plots = window.plotPanel();
    vx::view::TrackView* track = window.trackView();
    std::vector<double> plotMs, followMs, trackMs;
    for (int i = 0; i < 20; ++i) {
        const QPointF at =
            plots->pixelOf((plots->timeRange().first + plots->timeRange().second) / 2);
        const int delta = i < 10 ? 120 : -120;
        QElapsedTimer timer;
        timer.start();
        QWheelEvent wheel(at, plots->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(plots, &wheel);
        QCoreApplication::sendPostedEvents(plots); // the step's zoom, as on the next frame
        plots->replot(QCustomPlot::rpImmediateRefresh);
        plots->grab();
        plotMs.push_back(timer.nsecsElapsed() / 1e6);
        // The track follows the new time range on its next paint.
        timer.restart();
        track->grab();
        followMs.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        const QPointF middle(track->width() / 2.0, track->height() / 2.0);
        QWheelEvent trackWheel(middle, track->mapToGlobal(middle), QPoint(), QPoint(0, delta),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(track, &trackWheel);
        track->grab();
        trackMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(plotMs.begin(), plotMs.end());
    std::sort(trackMs.begin(), trackMs.end());
    std::sort(followMs.begin(), followMs.end());
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const vx::FlightLog* flight = window.shownFlight();
    std::printf("%zu %.4f %ld %.3f %.3f %.3f %.3f %.3f %.3f\n", flight ? flight->SampleCount() : 0,
                firstPaint, usage.ru_maxrss, plotMs[plotMs.size() / 2], plotMs.back(),
                followMs[followMs.size() / 2], followMs.back(), trackMs[trackMs.size() / 2],
                trackMs.back());
    return 0;
}

// A log of `lines` flights: LogTime goes back on every line.
void WriteBackwardsLog(const std::filesystem::path& path, long lines) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    for (long i = 0; i < lines; ++i)
        std::fprintf(file, "%02ld;1;%ld;0;%ld;0;0;0;0;0;8123456;48123456;780;%ld;0;0;0\r\n",
                     i % 100, lines - i, 4500 + i % 300, i % 120);
    std::fclose(file);
}

// The child for the log of many flights: the longest time the event loop did not turn while the
// log was read, listed, unfolded in the list and scrolled to its end, and the peak memory.
int MeasureFlightList(int argc, char** argv) {
    QApplication application(argc, argv);
    vx::view::ViewerWindow window;
    window.resize(1280, 860);
    window.show();
    QElapsedTimer sinceTick;
    double longestGapMs = 0;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestGapMs = std::max(longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer total;
    total.start();
    double listedS = 0;
    QObject::connect(&window, &vx::view::ViewerWindow::readingFinished, [&] {
        listedS = total.nsecsElapsed() / 1e9;
        // What a user does next: unfold the log, choose its last listed flight, scroll down.
        auto* tree = window.findChild<QTreeView*>(QStringLiteral("logTree"));
        vx::view::FlightListModel* list = window.flightList();
        QTimer::singleShot(20, [&, tree, list] {
            tree->expand(list->index(0, 0));
            QTimer::singleShot(20, [&, tree, list] {
                const QModelIndex last =
                    list->index(list->rowCount(list->index(0, 0)) - 1, 0, list->index(0, 0));
                tree->setCurrentIndex(last);
                tree->scrollTo(last);
                // Down to the end of the list, twenty times: more flights come each time.
                for (int i = 1; i <= 20; ++i)
                    QTimer::singleShot(20 * i, [tree] {
                        tree->verticalScrollBar()->setValue(tree->verticalScrollBar()->maximum());
                    });
                QTimer::singleShot(500, &application, &QApplication::quit);
            });
        });
    });
    sinceTick.start();
    ticks.start(5);
    window.openLogs({QString::fromLocal8Bit(argv[2])});
    application.exec();
    // The gap includes the 5 ms between ticks.
    const double frozenMs = std::max(0.0, longestGapMs - 5);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const vx::FlightLog* flight = window.shownFlight();
    std::printf("%zu %.3f %.3f %ld\n", flight ? flight->Sections().size() : 0, listedS, frozenMs,
                usage.ru_maxrss);
    window.close();
    std::fflush(stdout);
    ::_exit(0); // the figures are out; tearing down a million flights is not measured
}

struct Figures {
    std::size_t samples = 0;
    double firstPaintS = 0;
    long peakKiB = 0;
    double plotMedianMs = 0, plotMaxMs = 0, followMedianMs = 0, followMaxMs = 0;
    double trackMedianMs = 0, trackMaxMs = 0;
    bool ok = false;
};

Figures RunChild(const char* self, const std::filesystem::path& log) {
    const ChildOutput child =
        RunProgram({self, "--measure", log.string(), std::to_string(MonotonicSeconds())});
    Figures f;
    f.ok = child.ok &&
           std::sscanf(child.output.c_str(), "%zu %lf %ld %lf %lf %lf %lf %lf %lf", &f.samples,
                       &f.firstPaintS, &f.peakKiB, &f.plotMedianMs, &f.plotMaxMs, &f.followMedianMs,
                       &f.followMaxMs, &f.trackMedianMs, &f.trackMaxMs) == 9;
    return f;
}

} // namespace

// Runs `self --measure-flights LOG` and reads its figures.
bool RunFlightListChild(const char* self, const std::filesystem::path& log, std::size_t& flights,
                        double& listedS, double& frozenMs, long& peakKiB) {
    const ChildOutput child = RunProgram({self, "--measure-flights", log.string()});
    return child.ok && std::sscanf(child.output.c_str(), "%zu %lf %lf %ld", &flights, &listedS,
                                   &frozenMs, &peakKiB) == 4;
}

struct ScreenFigures {
    std::size_t samples = 0;
    long peakKiB = 0;
    double plotMedianMs = 0, plotMaxMs = 0, trackMedianMs = 0, trackMaxMs = 0;
    std::size_t burstFrames = 0, spinFrames = 0;
    double burstAfterLastMs = 0, spinAfterLastMs = 0;
    int allSteps = 0;
    bool ok = false;
};

// Runs `self --measure-screen LOG...` on an X server of its own.
ScreenFigures RunScreenChild(const char* self, const std::vector<std::filesystem::path>& logs) {
    std::vector<std::string> command{"xvfb-run",        "-a", "-s", "-screen 0 1600x1000x24", self,
                                     "--measure-screen"};
    for (const std::filesystem::path& log : logs)
        command.push_back(log.string());
    const ChildOutput child = RunProgram(command);
    ScreenFigures f;
    f.ok = child.ok &&
           std::sscanf(child.output.c_str(), "%zu %ld %lf %lf %lf %lf %zu %lf %zu %lf %d",
                       &f.samples, &f.peakKiB, &f.plotMedianMs, &f.plotMaxMs, &f.trackMedianMs,
                       &f.trackMaxMs, &f.burstFrames, &f.burstAfterLastMs, &f.spinFrames,
                       &f.spinAfterLastMs, &f.allSteps) == 11;
    return f;
}

// The figures on screen, printed; false when they could not be measured.
bool PrintScreenFigures(const char* self, const std::filesystem::path& dir,
                        const std::filesystem::path& log) {
    // A display of its own: the child does not inherit the offscreen platform.
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    double load[3] = {};
    ::getloadavg(load, 3);
    std::printf("\non screen (Xvfb, real wheel events, best of 3 runs; load %.2f %.2f %.2f)\n",
                load[0], load[1], load[2]);
    ScreenFigures best;
    best.plotMedianMs = best.plotMaxMs = best.trackMedianMs = best.trackMaxMs = 1e30;
    best.burstAfterLastMs = best.spinAfterLastMs = 1e30;
    best.burstFrames = best.spinFrames = 1000;
    for (int round = 0; round < 3; ++round) {
        const ScreenFigures f = RunScreenChild(self, {log});
        if (!f.ok) {
            std::printf("the viewer did not run on Xvfb (is xvfb-run there?)\n");
            return false;
        }
        best.ok = true;
        best.samples = f.samples;
        best.peakKiB = std::max(best.peakKiB, f.peakKiB);
        best.plotMedianMs = std::min(best.plotMedianMs, f.plotMedianMs);
        best.plotMaxMs = std::min(best.plotMaxMs, f.plotMaxMs);
        best.trackMedianMs = std::min(best.trackMedianMs, f.trackMedianMs);
        best.trackMaxMs = std::min(best.trackMaxMs, f.trackMaxMs);
        best.burstFrames = std::min(best.burstFrames, f.burstFrames);
        best.burstAfterLastMs = std::min(best.burstAfterLastMs, f.burstAfterLastMs);
        best.spinFrames = std::min(best.spinFrames, f.spinFrames);
        best.spinAfterLastMs = std::min(best.spinAfterLastMs, f.spinAfterLastMs);
        best.allSteps = f.allSteps;
    }
    const auto mark = [](bool within) { return within ? "" : "  over the limit"; };
    const auto frame = [&](const char* title, double median, double slowest) {
        std::printf("%-34s %7.2f ms median (limit %.0f), %.2f ms slowest (limit %.0f)%s\n", title,
                    median, kFrameMedianLimitMs, slowest, kFrameSlowestLimitMs,
                    mark(median <= kFrameMedianLimitMs && slowest <= kFrameSlowestLimitMs));
    };
    frame("wheel over the plots to the frame", best.plotMedianMs, best.plotMaxMs);
    frame("wheel over the track to the frame", best.trackMedianMs, best.trackMaxMs);
    const auto burst = [&](const char* title, double afterLastMs, std::size_t frames) {
        std::printf("%-34s last frame %.2f ms after the last step, %zu frames at most "
                    "(limit one frame, %.0f ms)%s\n",
                    title, afterLastMs, frames, kFrameSlowestLimitMs,
                    mark(afterLastMs <= kFrameSlowestLimitMs));
    };
    burst("ten steps 10 ms apart", best.burstAfterLastMs, best.burstFrames);
    burst("ten steps 2 ms apart", best.spinAfterLastMs, best.spinFrames);
    std::printf("every step of the bursts zoomed    %s\n", best.allSteps ? "yes" : "no  (a fault)");

    // The memory with one log and with three: the same log under three names.
    std::vector<std::filesystem::path> three{log};
    for (const char* name : {"VXL00011.CSV", "VXL00012.CSV"}) {
        three.push_back(dir / name);
        std::filesystem::copy_file(log, three.back());
    }
    const ScreenFigures all = RunScreenChild(self, three);
    if (!all.ok) {
        std::printf("the viewer did not run with three logs\n");
        return false;
    }
    const double oneMB = best.peakKiB / 1024.0, threeMB = all.peakKiB / 1024.0;
    const double furtherMB = (threeMB - oneMB) / 2;
    std::printf("peak memory, one log               %7.1f MB (limit %.0f MB)%s\n", oneMB,
                kOneLogLimitMB, mark(oneMB <= kOneLogLimitMB));
    std::printf("peak memory, three logs            %7.1f MB, %.1f MB each further log "
                "(limit %.0f MB)%s\n",
                threeMB, furtherMB, kFurtherLogLimitMB, mark(furtherMB <= kFurtherLogLimitMB));
    return best.allSteps != 0;
}

int main(int argc, char** argv) {
#ifdef VX_BENCH_ON_SCREEN
    if (argc >= 3 && std::string(argv[1]) == "--measure-screen") {
        QStringList logs;
        for (int i = 2; i < argc; ++i)
            logs << QString::fromLocal8Bit(argv[i]);
        return MeasureOnScreen(argc, argv, logs);
    }
#endif
    if (argc == 4 && std::string(argv[1]) == "--measure") {
        const double startedAt = std::atof(argv[3]);
        return MeasureViewer(argc, argv, startedAt);
    }
    if (argc == 3 && std::string(argv[1]) == "--measure-flights")
        return MeasureFlightList(argc, argv);
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
    const std::filesystem::path dir = MakeBenchFolder("volantrix-view-bench");
    const std::filesystem::path log = dir / "VXL00001.CSV";
    WriteBenchLog(log, lines);
    // The viewer's settings and tile cache in the folder, the map off, no display needed.
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", dir.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::printf("viewer on a log of %ld data lines, %.1f MB (best of 3 runs)\n", lines,
                static_cast<double>(std::filesystem::file_size(log)) / 1e6);
    Figures best;
    best.firstPaintS = 1e30;
    best.plotMedianMs = best.plotMaxMs = best.followMedianMs = best.followMaxMs = 1e30;
    best.trackMedianMs = best.trackMaxMs = 1e30;
    bool allRan = true;
    for (int round = 0; round < 3; ++round) {
        const Figures f = RunChild(argv[0], log);
        allRan = allRan && f.ok;
        if (!f.ok)
            continue;
        best.samples = f.samples;
        best.firstPaintS = std::min(best.firstPaintS, f.firstPaintS);
        best.peakKiB = std::max(best.peakKiB, f.peakKiB);
        best.plotMedianMs = std::min(best.plotMedianMs, f.plotMedianMs);
        best.plotMaxMs = std::min(best.plotMaxMs, f.plotMaxMs);
        best.followMedianMs = std::min(best.followMedianMs, f.followMedianMs);
        best.followMaxMs = std::min(best.followMaxMs, f.followMaxMs);
        best.trackMedianMs = std::min(best.trackMedianMs, f.trackMedianMs);
        best.trackMaxMs = std::min(best.trackMaxMs, f.trackMaxMs);
    }
    if (!allRan || best.samples == 0) {
        std::filesystem::remove_all(dir);
        std::printf("the viewer did not run to its first paint\n");
        return 1;
    }
    const auto mark = [](bool within) { return within ? "" : "  over the limit"; };
    std::printf("samples shown                  %10zu\n", best.samples);
    std::printf("start to first complete paint  %10.3f s    (limit %.1f s)%s\n", best.firstPaintS,
                kFirstPaintLimitS, mark(best.firstPaintS <= kFirstPaintLimitS));
    std::printf("peak memory                    %10.1f MB   (limit %ld MB)%s\n",
                best.peakKiB / 1024.0, kPeakLimitKiB / 1024, mark(best.peakKiB <= kPeakLimitKiB));
    // The median is held against the limit: on a shared machine the slowest of twenty shows
    // the neighbours as much as the viewer.
    const auto redraw = [&](const char* title, double median, double slowest) {
        std::printf("%-30s %10.2f ms   median, %.2f ms slowest (limit %.0f ms)%s\n", title, median,
                    slowest, kRedrawLimitMs, mark(median <= kRedrawLimitMs));
    };
    redraw("plots' redraw after a time zoom", best.plotMedianMs, best.plotMaxMs);
    redraw("track following that zoom", best.followMedianMs, best.followMaxMs);
    redraw("track's redraw after its zoom", best.trackMedianMs, best.trackMaxMs);

#ifdef VX_BENCH_ON_SCREEN
    const bool onScreen = PrintScreenFigures(argv[0], dir, log);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
#else
    const bool onScreen = true;
    std::printf("\non screen: not measured (built without X11 and XTest)\n");
#endif

    const std::filesystem::path backwards = dir / "VXL00002.CSV";
    WriteBackwardsLog(backwards, lines);
    const double megabytes = static_cast<double>(std::filesystem::file_size(backwards)) / 1e6;
    std::printf("\nviewer on a log of %ld flights (LogTime back on every line), %.1f MB\n", lines,
                megabytes);
    std::size_t flights = 0;
    double listedS = 0, frozenMs = 0;
    long peakKiB = 0;
    const bool ran = RunFlightListChild(argv[0], backwards, flights, listedS, frozenMs, peakKiB);
    std::filesystem::remove_all(dir);
    if (!ran) {
        std::printf("the viewer did not list the flights\n");
        return 1;
    }
    if (!onScreen)
        return 1;
    const double peakMB = peakKiB / 1024.0 * 1.048576; // MB as the file's size counts them
    std::printf("flights listed                 %10zu\n", flights);
    std::printf("read and listed after          %10.3f s\n", listedS);
    std::printf("longest freeze (read, unfold, last flight, scroll) %8.1f ms (limit %.0f ms)%s\n",
                frozenMs, kFreezeLimitMs, mark(frozenMs <= kFreezeLimitMs));
    std::printf("peak memory                    %10.1f MB   (%.2f × the log, limit %.0f ×)%s\n",
                peakMB, peakMB / megabytes, kPeakPerFileSize,
                mark(peakMB <= kPeakPerFileSize * megabytes));
    return 0;
}
