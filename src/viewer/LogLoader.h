#pragma once
// Reads and analyses logs one after the other on a thread of its own, so that the window stays
// responsive while a long log is read; reports progress and can be cancelled.

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace vx {
class FlightLog;
}

namespace vx::view {

class LogLoader : public QObject {
    Q_OBJECT

  public:
    explicit LogLoader(QObject* parent = nullptr);
    ~LogLoader() override;

    // Queues logs to read; reading starts at once when nothing is being read.
    void load(const QStringList& paths);
    // Stops the log being read and forgets the queued ones.
    void cancel();
    bool busy() const { return thread_ != nullptr; }

  signals:
    void started(const QString& path);
    // Per mille of the current log's bytes read.
    void progress(int perMille);
    void loaded(const QString& path, std::shared_ptr<vx::FlightLog> log);
    void failed(const QString& path, const QString& message);
    void cancelled(const QString& path);
    // Nothing left to read.
    void idle();

  private:
    void startNext();
    void threadFinished();

    QStringList queue_;
    QString current_;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
    std::atomic<int> perMille_{-1};
    std::shared_ptr<vx::FlightLog> result_;
    std::optional<QString> error_;
};

} // namespace vx::view
