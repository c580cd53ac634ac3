#pragma once
// A failure of the logbook, with the German message the user sees and what kind of failure it
// is, so that a window can offer the way out that fits (a new logbook beside a damaged one).

#include "fileio/Failure.h"

#include <QString>

namespace vx::logbook {

enum class Problem {
    Damaged,    // not an SQLite database, or a damaged one
    Newer,      // written by a newer version of the program
    InUse,      // another program holds it longer than we wait
    Unwritable, // the folder is full or refuses writing
    Other,
};

class LogbookError : public vx::Failure {
  public:
    LogbookError(Problem problem, const QString& message)
        : vx::Failure(message.toStdString()), problem_(problem) {}
    Problem problem() const { return problem_; }
    QString text() const { return QString::fromStdString(Message()); }

  private:
    Problem problem_;
};

} // namespace vx::logbook
