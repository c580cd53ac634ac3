#pragma once
// Map tiles from an XYZ tile server: at most two requests at a time, a User-Agent that names the
// program, and a disk cache that keeps tiles as long as the server's caching headers allow, so
// that a tile seen once is shown again without asking the server. Whatever a server sends, the
// loader stays within its bounds: a reply beyond kMaxReplyBytes is aborted and not cached, a
// tile larger than kMaxTileSide pixels is refused before it is decoded, the decoded tiles kept
// take at most kMaxMemoryBytes (256 tiles of 256 × 256 pixels), and the disk cache never holds more
// than kMaxCacheBytes.

#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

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
    static constexpr int kMaxTileSide = 512; // pixels, either way; larger ones are refused
    static constexpr int kTileSide = 256;    // a tile is kept at most this large
    static constexpr qint64 kMaxReplyBytes = 2 * 1024 * 1024;      // a tile's body
    static constexpr qsizetype kMaxMemoryBytes = 64 * 1024 * 1024; // decoded tiles kept
    static constexpr qint64 kMaxCacheBytes = 200LL * 1024 * 1024;  // the disk cache's files
    static constexpr int kRetryAfterMs = 30 * 1000;    // a failed tile is asked for again after
    static constexpr int kReplyDeadlineMs = 60 * 1000; // a tile that takes longer fails

    // `cacheFolder` holds the disk cache; it is made when missing.
    explicit TileLoader(const QString& cacheFolder, QObject* parent = nullptr);
    ~TileLoader() override;

    // Drops the tiles of the former server, those on their way too. A URL that is not http or
    // https is not used at all: nothing is asked for until an allowed one is set (false).
    bool setUrlTemplate(const QString& urlTemplate);
    QString urlTemplate() const { return urlTemplate_; }
    static QByteArray userAgent();

    // The tile when it has arrived; a null image otherwise.
    QImage tile(const TileKey& key) const;
    // The tiles the view needs now, most important first. Waiting requests for other tiles are
    // dropped; tiles in memory or on their way are not asked for again, failed ones only once
    // their retry time has come.
    void want(const QList<TileKey>& keys);
    // Forgets failures, so that the next want() tries the server again.
    void retry();
    // For tests: the time after which a failed tile is asked for again.
    void setRetryAfter(int milliseconds) { retryAfterMs_ = milliseconds; }

    bool failed(const TileKey& key) const { return failed_.contains(key); }
    // The bytes the kept tiles take in memory.
    qsizetype memoryBytes() const { return images_.totalCost(); }

    // The last request failed for want of a connection (and none has succeeded since).
    bool unreachable() const { return unreachable_; }
    int running() const { return static_cast<int>(running_.size()); }

  signals:
    void tileArrived();
    void unreachableChanged(bool unreachable);
    // Failed tiles may be asked for again: the view should say what it wants.
    void retryDue();

  private:
    void startNext();
    void receive(QNetworkReply* reply);
    void finished(QNetworkReply* reply);
    // Decodes a tile's body within the bounds and keeps it; false when it is refused.
    bool keep(const TileKey& key, QByteArray& body);
    void fail(const TileKey& key);
    void retryTimeout();
    void dropRunning();
    void setUnreachable(bool unreachable);

    QNetworkAccessManager network_;
    QString urlTemplate_;
    QCache<TileKey, QImage> images_;
    QHash<TileKey, QDeadlineTimer> failed_; // until when not to ask again
    struct Running {
        TileKey key;
        QByteArray body; // as far as it has arrived
    };
    QHash<QNetworkReply*, Running> running_;
    std::deque<TileKey> waiting_;
    QTimer retryTimer_;
    int retryAfterMs_ = kRetryAfterMs;
    bool unreachable_ = false;
};

} // namespace vx::view
