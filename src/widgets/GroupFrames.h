#pragma once
// Group frames drawn the way the windows' places were laid out for: an etched line through the
// middle of the caption, which stands on the line near its left end. The controls of a group
// are placed from a few pixels below the group's top edge, and some check boxes directly on the
// top border; with the line near the top they all sit inside the frame, clear of the line.

class QWidget;

namespace vx::ui {

// Draws every group box below `root` with such a frame.
void UseEtchedGroupFrames(QWidget* root);

} // namespace vx::ui
