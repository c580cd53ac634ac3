#pragma once
// Reads the fields of a log that are shown as plots of their own on a thread of its own, one
// after the other, and the heading line that names them; a new request drops the old one.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace vx::view {

using FieldColumn = std::shared_ptr<const std::vector<std::int32_t>>;

class FieldReader : public QObject {
    Q_OBJECT

  public:
    explicit FieldReader(QObject* parent = nullptr);
    ~FieldReader() override;

    // Reads the heading of `path` and then each of `fields` (from 0).
    void read(const QString& path, const QList<int>& fields);
    void cancel();
    bool busy() const { return thread_ != nullptr; }

  signals:
    // The names of the heading line (none: the log has none).
    void headingRead(const QString& path, const std::optional<QStringList>& names);
    void fieldRead(const QString& path, int field, const vx::view::FieldColumn& values);
    void failed(const QString& path, const QString& message);
    // Everything asked for is read, or reading stopped.
    void idle();

  private:
    void startNext();
    void threadFinished();

    struct Request {
        QString path;
        QList<int> fields;
    };
    std::optional<Request> next_;
    QThread* thread_ = nullptr;
    std::atomic<bool> cancel_{false};
};

} // namespace vx::view

Q_DECLARE_METATYPE(vx::view::FieldColumn)
