#pragma once
// Places a window by its outer rectangle, frame and title bar included, as the settings file
// and the window resources give it. Qt sizes a window by its client area, and the frame's size
// is known only once the window system has framed the shown window.

#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

namespace vx::ui {

// The window's outer rectangle on the screen.
QRect OuterGeometry(const QWidget* window);

// A window's rectangle where it fits into `available` unchanged; else shrunk to fit where it is
// larger and moved inside, as little as it takes.
QRect FittedInto(const QRect& outer, const QRect& available);
// The same for the available area of the screen that holds the rectangle's middle (or the
// primary screen): a stored geometry never puts a window off the screen or makes it huge.
QRect FittedIntoScreen(const QRect& outer);

class OuterPlacement {
  public:
    // Moves and sizes `window` so that its outer rectangle is `outer` (fitted into the screen),
    // as far as the frame is known now; the rest follows in FrameMayBeKnown.
    void Place(QWidget* window, const QRect& outer);
    // Call from the window's show, move and resize events: once a frame appears, the client
    // size is corrected one time so that the outer size is the one asked for. Returns true
    // while that correction is running, so the window can tell it from the user's resizing.
    bool FrameMayBeKnown(QWidget* window);

  private:
    std::optional<QRect> waitingForFrame_;
    bool correcting_ = false;
};

// What both windows do with their outer geometry: placed by it, held at it until the frame is
// known, and the user's resizing reported. Watches the window's events as a filter, so the
// window itself overrides none.
class WindowPlacement : public QObject {
  public:
    explicit WindowPlacement(QWidget* window);

    void Place(const QRect& outer);
    // Runs after each change of size that the user makes: not our own placing, not the frame
    // correction, not the first size a window is shown with.
    void OnUserResize(std::function<void()> handler) { onUserResize_ = std::move(handler); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    OuterPlacement placement_;
    bool placing_ = false;
    std::function<void()> onUserResize_;
};

} // namespace vx::ui
