/*
 * Runs one log analysis at a time on a new QThread, taking paths from a queue. The worker only
 * fills result_ or error_ and posts progress as queued calls. When the thread finishes,
 * threadFinished runs on the loader's thread: it deletes the thread, emits one of failed, loaded
 * or cancelled, and starts the next path until the queue is empty and idle is emitted.
 */
#include "LogLoader.h"

#include "fileio/CleanThreadStart.h"
#include "fileio/Failure.h"
#include "flight/FlightLog.h"
#include "widgets/ChosenPath.h"
#include "widgets/Command.h"

#include <QMetaObject>
#include <QThread>

#include <exception>

namespace vx::view {

LogLoader::LogLoader(QObject* parent) : QObject(parent) {}

LogLoader::~LogLoader() {
    // The queue is emptied and the read cancelled before waiting, so the thread ends and its
    // lambda's this does not outlive the loader.
    queue_.clear();
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void LogLoader::load(const QStringList& paths) {
    queue_.append(paths);
    // While a thread runs, new paths wait until threadFinished starts the next one.
    if (!thread_)
        startNext();
}

void LogLoader::cancel() {
    queue_.clear();
    cancel_ = true;
}

void LogLoader::startNext() {
    if (queue_.isEmpty()) {
        emit idle();
        return;
    }
    current_ = queue_.takeFirst();
    cancel_ = false;
    // perMille_ at -1 makes the first report, even 0, count as a change.
    perMille_ = -1;
    result_.reset();
    error_.reset();
    const std::filesystem::path path = vx::ui::ToPath(current_);
    thread_ = QThread::create([this, path] {
        vx::ClearInheritedVectorState();
        try {
            auto report = [this](std::uint64_t done, std::uint64_t total) {
                // 250 of 1000 bytes gives 250, and an empty total gives 0 rather than a division
                // by zero.
                const int perMille = total ? static_cast<int>(done * 1000 / total) : 0;
                // Only a changed figure travels to the window.
                if (perMille_.exchange(perMille) != perMille)
                    QMetaObject::invokeMethod(
                        this, [this, perMille] { emit progress(perMille); }, Qt::QueuedConnection);
            };
            std::optional<vx::FlightLog> log = vx::AnalyseLog(path, report, &cancel_);
            if (log)
                result_ = std::make_shared<vx::FlightLog>(std::move(*log));
        } catch (const vx::Failure& failure) {
            const std::string& message = failure.Message(); // whole, NUL bytes included
            error_ = QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
        } catch (const std::exception& failure) {
            error_ = QString::fromUtf8(failure.what());
        }
    });
    // The queued connection makes threadFinished run on the loader's thread, where it may wait for
    // and delete the thread that signalled.
    connect(thread_, &QThread::finished, this, &LogLoader::threadFinished, Qt::QueuedConnection);
    emit started(current_);
    emit progress(0);
    thread_->start();
}

void LogLoader::threadFinished() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    const QString path = current_;
    // error_ is checked before result_; when neither is set, AnalyseLog returned no log and the
    // path counts as cancelled.
    if (error_)
        emit failed(path, *error_);
    else if (result_)
        emit loaded(path, std::move(result_));
    else
        emit cancelled(path);
    startNext();
}

} // namespace vx::view
