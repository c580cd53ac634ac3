#pragma once
// What every command of the windows shares: the error box for a failed command.

#include <functional>

class QWidget;

namespace vx::ui {

// Runs one command. A failure ends it and its message goes to the error box; the program goes on
// with whatever the finished steps left.
void RunCommand(QWidget* parent, const std::function<void()>& command);

} // namespace vx::ui
