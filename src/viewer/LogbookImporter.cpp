/*
 * Runs logbook maintenance, and on request an import after it, on a QThread made for each run. The
 * worker opens its own Logbook at place_ and fills report_ and changed_. The thread's finished
 * signal reaches threadFinished on this object's thread, which joins and deletes the thread before
 * emitting finished. Only one run exists at a time, and cancel_ is the atomic flag shared with the
 * worker.
 */
#include "LogbookImporter.h"

#include "fileio/CleanThreadStart.h"
#include "logbook/Import.h"

#include <QMetaObject>
#include <QThread>

namespace vx::view {

LogbookImporter::LogbookImporter(const vx::logbook::LogbookPlace& place, QObject* parent)
    : QObject(parent), place_(place) {}

// The cancel flag is set before the wait so that the maintenance or import, which is handed the
// flag, can stop early instead of running to its end.
LogbookImporter::~LogbookImporter() {
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void LogbookImporter::import(const QStringList& sources) {
    run(true, sources);
}

void LogbookImporter::maintain() {
    run(false, {});
}

void LogbookImporter::run(bool importing, const QStringList& sources) {
    // A request made while a thread runs is dropped, not queued; the caller has to check busy()
    // and keep the sources itself.
    if (thread_)
        return;
    cancel_ = false;
    report_.clear();
    changed_ = false;
    thread_ = QThread::create([this, importing, sources] {
        vx::ClearInheritedVectorState();
        try {
            vx::logbook::Logbook logbook(place_); // this thread's own connection
            const vx::logbook::Logbook::Maintenance done = logbook.maintain(&cancel_);
            // Any recovered, removed or reanalysed entry counts as a change, so the window
            // reloads.
            changed_ = done.recovered + done.removed + done.reanalysed > 0;
            if (!importing) {
                report_ = done.problems;
                return;
            }
            // This callback runs on the worker thread; the queued invokeMethod emits progress on
            // this object's thread, and `state` is copied into the lambda so it stays valid after
            // the callback returns.
            auto report = [this](const vx::logbook::ImportProgress& state) {
                QMetaObject::invokeMethod(
                    this, [this, state] { emit progress(state.done, state.total, state.current); },
                    Qt::QueuedConnection);
            };
            const vx::logbook::ImportResult result =
                vx::logbook::ImportLogs(logbook, sources, report, &cancel_);
            changed_ = changed_ || result.newLogs > 0;
            // The import's report comes first, so its first line stays the summary, and the
            // maintenance problems follow it.
            report_ = result.report() + done.problems;
        } catch (const vx::logbook::LogbookError& error) {
            report_ = QStringList{error.text()};
        }
    });
    // A queued connection makes threadFinished run on this object's thread once the thread has
    // ended, where the thread can be waited on and deleted.
    connect(thread_, &QThread::finished, this, &LogbookImporter::threadFinished,
            Qt::QueuedConnection);
    thread_->start();
}

void LogbookImporter::threadFinished() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit finished(report_, changed_);
}

} // namespace vx::view
