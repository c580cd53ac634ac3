#pragma once
// Map tiles from an XYZ tile server: at most two requests at a time, a User-Agent that names the
// program, and a disk cache that keeps tiles as long as the server's caching headers allow, so
// that a tile seen once is shown again without asking the server.

#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>

class QNetworkReply;

namespace vx::view {

struct TileKey {
    int z = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const TileKey&, const TileKey&) = default;
};

inline size_t qHash(const TileKey& key, size_t seed = 0) {
    return ::qHash((quint64(key.z) << 48) ^ (quint64(key.x) << 24) ^ quint64(key.y), seed);
}

class TileLoader : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxRequests = 2;

    // `cacheFolder` holds the disk cache; it is made when missing.
    explicit TileLoader(const QString& cacheFolder, QObject* parent = nullptr);

    void setUrlTemplate(const QString& urlTemplate);
    QString urlTemplate() const { return urlTemplate_; }
    static QByteArray userAgent();

    // The tile when it has arrived; a null image otherwise.
    QImage tile(const TileKey& key) const { return images_.value(key); }
    // The tiles the view needs now, most important first. Waiting requests for other tiles are
    // dropped; tiles in memory or on their way are not asked for again.
    void want(const QList<TileKey>& keys);
    // Forgets failures, so that the next want() tries the server again.
    void retry();

    // The last request failed for want of a connection (and none has succeeded since).
    bool unreachable() const { return unreachable_; }
    int running() const { return running_; }

  signals:
    void tileArrived();
    void unreachableChanged(bool unreachable);

  private:
    void startNext();
    void finished(QNetworkReply* reply, TileKey key);
    void setUnreachable(bool unreachable);

    QNetworkAccessManager network_;
    QString urlTemplate_;
    QHash<TileKey, QImage> images_;
    QSet<TileKey> failed_;
    QSet<TileKey> onTheWay_;
    std::deque<TileKey> waiting_;
    int running_ = 0;
    bool unreachable_ = false;
};

} // namespace vx::view
