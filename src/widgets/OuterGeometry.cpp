/*
 * Places windows by their outer rectangle, frame included. The rectangle is first fitted into the
 * screen, then the client size is the outer size less the frame. When the frame is not yet known,
 * the wanted rectangle is kept and corrected once the window is framed. WindowPlacement runs that
 * correction from the window's events, and it reports only resizes that came from neither placing
 * nor correcting.
 */
#include "OuterGeometry.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

namespace vx::ui {

namespace {

QSize FrameExtra(const QWidget* window) {
    // Zero before the window system has framed the window.
    return window->frameGeometry().size() - window->geometry().size();
}

} // namespace

QRect OuterGeometry(const QWidget* window) {
    return window->frameGeometry();
}

QRect FittedInto(const QRect& outer, const QRect& available) {
    if (available.isEmpty() || available.contains(outer))
        return outer;
    const QSize size = outer.size().boundedTo(available.size());
    // Example: available 0,0 1920×1040 and outer at x 1800, 400 wide give x clamped to 0..1520, so
    // 1520. A 2500-wide window shrinks to 1920 at x 0.
    const int x = std::clamp(outer.x(), available.left(), available.right() + 1 - size.width());
    const int y = std::clamp(outer.y(), available.top(), available.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

QRect FittedIntoScreen(const QRect& outer) {
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? FittedInto(outer, screen->availableGeometry()) : outer;
}

void OuterPlacement::Place(QWidget* window, const QRect& asked) {
    const QRect outer = FittedIntoScreen(asked);
    QSize extra = FrameExtra(window);
    window->move(outer.topLeft()); // a window's position is that of its frame
    window->resize(outer.size() - extra);
    waitingForFrame_.reset();
    // Client size equals outer size here, so the rectangle is kept for FrameMayBeKnown to redo.
    if (extra.isNull())
        waitingForFrame_ = outer;
}

bool OuterPlacement::FrameMayBeKnown(QWidget* window) {
    // The correction's own Place raises move and resize events; while it runs they count as
    // correction, not as the user's.
    if (correcting_)
        return true;
    if (!waitingForFrame_ || !window->isVisible() || FrameExtra(window).isNull())
        return false;
    // Copied, because Place resets the optional the reference would point into.
    QRect outer = *waitingForFrame_;
    correcting_ = true;
    Place(window, outer);
    correcting_ = false;
    waitingForFrame_.reset();
    return true;
}

WindowPlacement::WindowPlacement(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

void WindowPlacement::Place(const QRect& outer) {
    placing_ = true;
    placement_.Place(window_, outer);
    placing_ = false;
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
        placement_.FrameMayBeKnown(window_);
        break;
    case QEvent::Resize: {
        const bool correcting = placement_.FrameMayBeKnown(window_);
        const auto* resize = static_cast<QResizeEvent*>(event);
        // An invalid old size marks the first size a window gets, and equal sizes are no change;
        // neither counts as the user's.
        if (!placing_ && !correcting && resize->oldSize().isValid() &&
            resize->oldSize() != resize->size() && onUserResize_)
            onUserResize_();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace vx::ui
