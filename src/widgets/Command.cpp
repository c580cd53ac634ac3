#include "Command.h"

#include "Dialogs.h"
#include "fileio/Failure.h"

#include <exception>

namespace vx::ui {

void RunCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
    } catch (const Failure& failure) {
        const std::string& message = failure.Message(); // may hold a NUL from a log's field
        CurrentDialogs().Error(
            parent, QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    } catch (const std::exception& error) {
        // Not one of ours, but an event handler must not let it end the program either.
        CurrentDialogs().Error(parent, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace vx::ui
