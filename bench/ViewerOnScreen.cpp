// The viewer on a real X server (Xvfb, started by xvfb-run), driven by real wheel events: the
// server itself sends them as a pointer's (XTest), and they reach the window through the window
// system as a user's do. Each step is timed from the moment the server has it to the moment the
// frame that shows it is finished: the widgets painted, the window's image handed to the server
// and taken in by it (a round trip on the program's own connection after the paint).

#include "ViewerOnScreen.h"

#include "flight/FlightLog.h"
#include "viewer/PlotPanel.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerWindow.h"

#include <QApplication>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr unsigned kWheelUp = 4, kWheelDown = 5; // the X server's buttons of a wheel

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Turns the event loop until `done` holds or `seconds` have passed; false on the latter.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
    QTimer wake; // the loop looks again at least this often
    wake.start(2);
    const double deadline = Now() + seconds;
    while (!done()) {
        if (Now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void WaitFor(double seconds) {
    const double until = Now() + seconds;
    WaitUntil([until] { return Now() >= until; }, seconds + 1);
}

// The frames the window finishes: after a paint of the plots or the track, the end of that
// frame, once the event loop is back and the server has taken in the window's image.
struct FrameClock {
    struct Frame {
        double end;
        bool plots, track; // which of them the frame painted
    };
    FrameClock(vx::view::ViewerWindow& window, xcb_connection_t* connection)
        : connection_(connection) {
        QObject::connect(window.plotPanel(), &vx::view::PlotPanel::painted, &window,
                         [this] { painted(plots_); });
        QObject::connect(window.trackView(), &vx::view::TrackView::painted, &window,
                         [this] { painted(track_); });
    }
    std::vector<Frame> frames;

  private:
    void painted(bool& which) {
        which = true;
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, [this] {
            // The window's image is handed over by now; the reply comes once the server has
            // done everything asked before it.
            free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
            frames.push_back({Now(), plots_, track_});
            pending_ = plots_ = track_ = false;
        });
    }
    xcb_connection_t* connection_;
    bool pending_ = false, plots_ = false, track_ = false;
};

void Wheel(Display* display, unsigned button) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
    XSync(display, False);
}

void PointAt(Display* display, QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    XTestFakeMotionEvent(display, -1, global.x(), global.y(), CurrentTime);
    XSync(display, False);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double Slowest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

int MeasureOnScreen(int argc, char** argv, const QStringList& logs) {
    QApplication application(argc, argv);
    auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!x11 || !display || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no X server with XTest (run under xvfb-run)\n");
        return 1;
    }
    vx::view::ViewerWindow window;
    window.move(0, 0);
    window.resize(1280, 860);
    window.show();
    FrameClock clock(window, x11->connection());
    window.openLogs(logs);
    vx::view::PlotPanel* plots = window.plotPanel();
    vx::view::TrackView* track = window.trackView();
    bool finished = false;
    QObject::connect(&window, &vx::view::ViewerWindow::readingFinished, [&] { finished = true; });
    const auto shownAndDrawn = [&] {
        if (!finished || !window.shownFlight())
            return false;
        bool p = false, t = false;
        for (const FrameClock::Frame& frame : clock.frames) {
            p = p || frame.plots;
            t = t || frame.track;
        }
        return p && t;
    };
    if (!WaitUntil(shownAndDrawn, 120)) {
        std::fprintf(stderr, "the viewer did not show the log\n");
        return 1;
    }
    WaitFor(0.5);

    // One step at a time: ten in, ten out, twice, each after the window has come to rest.
    // Over the plots the frame must hold both the plots and the track that follows them.
    const auto step = [&](unsigned button, bool overPlots) {
        const std::size_t before = clock.frames.size();
        const double sent = Now();
        Wheel(display, button);
        double end = 0;
        WaitUntil(
            [&] {
                bool p = !overPlots, t = false;
                for (std::size_t i = before; i < clock.frames.size(); ++i) {
                    p = p || clock.frames[i].plots;
                    t = t || clock.frames[i].track;
                    if (p && t) {
                        end = clock.frames[i].end;
                        return true;
                    }
                }
                return false;
            },
            2);
        WaitFor(0.06);
        return end > 0 ? (end - sent) * 1000 : 2000.0;
    };
    std::vector<double> plotMs, trackMs;
    const QPoint plotsMiddle = plots->heightRect()->rect().center();
    const QPoint trackMiddle = track->rect().center();
    for (int round = 0; round < 2; ++round) {
        PointAt(display, plots, plotsMiddle);
        WaitFor(0.3);
        for (int i = 0; i < 20; ++i)
            plotMs.push_back(step(i < 10 ? kWheelUp : kWheelDown, true));
        PointAt(display, track, trackMiddle);
        WaitFor(0.3);
        for (int i = 0; i < 20; ++i)
            trackMs.push_back(step(i < 10 ? kWheelUp : kWheelDown, false));
    }

    // Bursts: ten steps 10 ms apart, as a quick turn of the wheel gives them, and ten 2 ms
    // apart, as a free-spinning wheel does, sent from a thread of their own while the window
    // draws. Timed from the last step to the end of the last frame, with the number of frames
    // drawn for them: steps that come while a frame is drawn share the next one.
    struct Burst {
        double worstAfterLastMs = 0;
        std::size_t mostFrames = 0;
    } quick, spinning;
    bool allSteps = true;
    const auto burst = [&](QWidget* over, QPoint at, unsigned button, double spacing,
                           Burst& figures) {
        PointAt(display, over, at);
        WaitFor(0.3);
        const auto [from, to] = plots->timeRange();
        const double scale = track->scale();
        const std::size_t before = clock.frames.size();
        std::atomic<bool> done{false};
        double firstSent = 0, lastSent = 0;
        std::thread sender([&] {
            Display* own = XOpenDisplay(nullptr);
            const double start = Now();
            for (int i = 0; i < 10; ++i) {
                std::this_thread::sleep_until(
                    std::chrono::steady_clock::now() +
                    std::chrono::duration<double>(std::max(0.0, start + i * spacing - Now())));
                const double sent = Now();
                if (i == 0)
                    firstSent = sent;
                Wheel(own, button);
                lastSent = sent;
            }
            XCloseDisplay(own);
            done = true;
        });
        // Done when the steps are sent and no frame has come for 0.3 s.
        WaitUntil(
            [&] {
                if (!done)
                    return false;
                const double lastFrame = clock.frames.size() > before ? clock.frames.back().end : 0;
                return Now() - std::max(lastFrame, lastSent) > 0.3;
            },
            10);
        sender.join();
        std::size_t frames = 0;
        double lastEnd = 0;
        for (std::size_t i = before; i < clock.frames.size(); ++i)
            if (clock.frames[i].end >= firstSent) {
                ++frames;
                lastEnd = clock.frames[i].end;
            }
        figures.worstAfterLastMs = std::max(figures.worstAfterLastMs, (lastEnd - lastSent) * 1000);
        figures.mostFrames = std::max(figures.mostFrames, frames);
        // Every step zoomed: ten of the plots' 0.85 or the track's 1.25.
        const double steps = button == kWheelUp ? 10 : -10;
        if (over == plots) {
            const auto [f, t] = plots->timeRange();
            allSteps =
                allSteps && std::abs((t - f) / (to - from) / std::pow(0.85, steps) - 1) < 1e-6;
        } else {
            allSteps =
                allSteps && std::abs(track->scale() / scale / std::pow(1.25, steps) - 1) < 1e-6;
        }
    };
    for (int round = 0; round < 2; ++round)
        for (auto [spacing, figures] : {std::pair{0.010, &quick}, std::pair{0.002, &spinning}}) {
            burst(plots, plotsMiddle, kWheelUp, spacing, *figures);
            burst(plots, plotsMiddle, kWheelDown, spacing, *figures);
            burst(track, trackMiddle, kWheelUp, spacing, *figures);
            burst(track, trackMiddle, kWheelDown, spacing, *figures);
        }
    XCloseDisplay(display);

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%zu %ld %.3f %.3f %.3f %.3f %zu %.3f %zu %.3f %d\n",
                window.shownFlight()->SampleCount(), usage.ru_maxrss, Median(plotMs),
                Slowest(plotMs), Median(trackMs), Slowest(trackMs), quick.mostFrames,
                quick.worstAfterLastMs, spinning.mostFrames, spinning.worstAfterLastMs,
                allSteps ? 1 : 0);
    std::fflush(stdout);
    ::_exit(0); // the figures are out; tearing down is not measured
}
