/*
 * Reads a log's heading and the requested fields on a worker QThread, one request at a time. read
 * stores the request in next_ and, while a thread is running, sets cancel_, which is passed to
 * ReadLogField so it can stop. The thread's queued finished signal reaches threadFinished, which
 * deletes the thread and then starts the pending request or emits idle. The worker emits nothing
 * itself: each result is queued to this object's thread and emitted there.
 */
#include "FieldReader.h"

#include "fileio/CleanThreadStart.h"
#include "fileio/Failure.h"
#include "flight/LogFields.h"
#include "widgets/ChosenPath.h"

#include <QMetaObject>
#include <QThread>

#include <exception>

namespace vx::view {

FieldReader::FieldReader(QObject* parent) : QObject(parent) {}

FieldReader::~FieldReader() {
    // Drops the pending request and stops the running one, then blocks until its thread has
    // returned.
    next_.reset();
    cancel_ = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void FieldReader::read(const QString& path, const QList<int>& fields) {
    // A newer request replaces a pending one, so at most one request waits.
    next_ = Request{path, fields};
    if (thread_)
        cancel_ = true; // the new request follows when the thread has stopped
    else
        startNext();
}

void FieldReader::cancel() {
    next_.reset();
    cancel_ = true;
}

void FieldReader::startNext() {
    if (!next_) {
        emit idle();
        return;
    }
    const Request request = *next_;
    next_.reset();
    // The previous thread is gone, so the flag is cleared for this request.
    cancel_ = false;
    const std::filesystem::path log = vx::ui::ToPath(request.path);
    thread_ = QThread::create([this, request, log] {
        vx::ClearInheritedVectorState();
        // Results travel to the window's thread as they come.
        const auto post = [this](auto&& emitIt) {
            QMetaObject::invokeMethod(this, std::forward<decltype(emitIt)>(emitIt),
                                      Qt::QueuedConnection);
        };
        try {
            std::optional<QStringList> names;
            if (const auto heading = vx::ReadLogHeading(log)) {
                names.emplace();
                for (const std::string& name : *heading)
                    names->append(
                        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
            }
            post([this, path = request.path, names] { emit headingRead(path, names); });
            for (const int field : request.fields) {
                std::optional<std::vector<std::int32_t>> values =
                    vx::ReadLogField(log, static_cast<std::size_t>(field), &cancel_);
                // Getting no values ends this request's remaining fields without a failed signal.
                if (!values)
                    return;
                FieldColumn column =
                    std::make_shared<const std::vector<std::int32_t>>(std::move(*values));
                post([this, path = request.path, field, column] {
                    emit fieldRead(path, field, column);
                });
            }
        } catch (const vx::Failure& failure) {
            const std::string& message = failure.Message();
            const QString text =
                QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
            post([this, path = request.path, text] { emit failed(path, text); });
        } catch (const std::exception& failure) {
            const QString text = QString::fromUtf8(failure.what());
            post([this, path = request.path, text] { emit failed(path, text); });
        }
    });
    // Queued behind the results the worker has posted, so idle or the next request's signals come
    // after them.
    connect(thread_, &QThread::finished, this, &FieldReader::threadFinished, Qt::QueuedConnection);
    thread_->start();
}

void FieldReader::threadFinished() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    startNext();
}

} // namespace vx::view
