#pragma once
// Runs the logbook's long work on a thread of its own, with a connection of its own to the
// logbook: an import, and the tidying after an interrupted one. The window stays responsive,
// shows the progress and can cancel.

#include "logbook/Logbook.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

class QThread;

namespace vx::view {

class LogbookImporter : public QObject {
    Q_OBJECT

  public:
    explicit LogbookImporter(const vx::logbook::LogbookPlace& place, QObject* parent = nullptr);
    ~LogbookImporter() override;

    // Imports the logs of `sources` (folders or logs).
    void import(const QStringList& sources);
    // Lists copies without their flights and works out figures of an older analysis.
    void maintain();
    void cancel() { cancel_ = true; }
    bool busy() const { return thread_ != nullptr; }

  signals:
    void progress(int done, int total, const QString& log);
    // The lines to show the user (the summary first) and whether the logbook changed.
    void finished(const QStringList& report, bool changed);

  private:
    void run(bool importing, const QStringList& sources);
    void threadFinished();

    vx::logbook::LogbookPlace place_;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    QStringList report_;
    bool changed_ = false;
};

} // namespace vx::view
