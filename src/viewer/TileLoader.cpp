#include "TileLoader.h"

#include "ViewerSettings.h"
#include "setup/Version.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace vx::view {

namespace {
// A tile's body as the disk cache holds it, when the server let it be kept and used again
// without asking: not expired, nor to be checked with the server first. A tile that came with
// only Last-Modified has no expiry. (A tile sent with "no-store" is never in the cache.) Empty
// otherwise: then the server is asked, and without it there is no tile.
QByteArray ReusableBody(QAbstractNetworkCache* cache, const QUrl& url) {
    if (!cache)
        return {};
    const QNetworkCacheMetaData meta = cache->metaData(url);
    if (!meta.isValid() || !meta.saveToDisk())
        return {};
    const QDateTime expires = meta.expirationDate();
    if (expires.isValid() && expires <= QDateTime::currentDateTimeUtc())
        return {};
    for (const auto& [name, value] : meta.rawHeaders())
        if (name.compare("Cache-Control", Qt::CaseInsensitive) == 0 &&
            (value.contains("no-cache") || value.contains("must-revalidate")))
            return {};
    const std::unique_ptr<QIODevice> data(cache->data(url));
    return data ? data->read(TileLoader::kMaxReplyBytes + 1) : QByteArray();
}

// While a reply arrives, the disk cache writes it into a file of its own, and it counts a tile
// only once it is complete; a reply is aborted just past kMaxReplyBytes (by at most one read of
// the network's). So the cache's own limit leaves room for the replies on their way and for the
// one tile it adds before it trims itself, and its files stay within kMaxCacheBytes at every
// moment.
constexpr qint64 kNetworkReadBytes = 256 * 1024;
constexpr qint64 kCacheLimit =
    TileLoader::kMaxCacheBytes -
    (TileLoader::kMaxRequests + 1) * (TileLoader::kMaxReplyBytes + kNetworkReadBytes);
static_assert(kCacheLimit > TileLoader::kMaxCacheBytes * 9 / 10);

// Keeps no reply that announces a body larger than any tile: it is aborted as soon as its
// header arrives, and its body is never written.
class TileDiskCache : public QNetworkDiskCache {
  public:
    using QNetworkDiskCache::QNetworkDiskCache;
    QIODevice* prepare(const QNetworkCacheMetaData& metaData) override {
        for (const auto& [name, value] : metaData.rawHeaders())
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0 &&
                value.trimmed().toLongLong() > TileLoader::kMaxReplyBytes)
                return nullptr;
        return QNetworkDiskCache::prepare(metaData);
    }
};

// The decoded size of a tile, read from its header before anything is decoded.
bool AcceptableTile(QByteArray& body, QImage& image) {
    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > TileLoader::kMaxTileSide ||
        size.height() > TileLoader::kMaxTileSide)
        return false;
    // The header might lie; the reader stops at what the header's size allows, and a decoded
    // image that is larger anyway is refused too.
    reader.setAutoTransform(false);
    image = reader.read();
    return !image.isNull() && image.width() <= TileLoader::kMaxTileSide &&
           image.height() <= TileLoader::kMaxTileSide;
}

} // namespace

TileLoader::TileLoader(const QString& cacheFolder, QObject* parent)
    : QObject(parent), images_(kMaxMemoryBytes) {
    QDir().mkpath(cacheFolder);
    auto* cache = new TileDiskCache(&network_);
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(kCacheLimit);
    network_.setCache(cache);
    retryTimer_.setSingleShot(true);
    connect(&retryTimer_, &QTimer::timeout, this, &TileLoader::retryTimeout);
}

TileLoader::~TileLoader() {
    dropRunning();
}

bool TileLoader::setUrlTemplate(const QString& urlTemplate) {
    const QString allowed = IsTileUrlAllowed(urlTemplate) ? urlTemplate : QString();
    if (allowed != urlTemplate_) {
        // Nothing of the former server stays: neither its tiles nor its replies on their way.
        dropRunning();
        urlTemplate_ = allowed;
        images_.clear();
        failed_.clear();
        waiting_.clear();
        setUnreachable(false);
    }
    return !allowed.isEmpty();
}

QByteArray TileLoader::userAgent() {
    QByteArray version(vx::kProgramVersion);
    if (version.startsWith('V'))
        version.remove(0, 1);
    return "volantrix-view/" + version + " (VolantrixTool Flugansicht)";
}

QImage TileLoader::tile(const TileKey& key) const {
    const QImage* image = images_.object(key);
    return image ? *image : QImage();
}

void TileLoader::want(const QList<TileKey>& keys) {
    waiting_.clear();
    if (urlTemplate_.isEmpty())
        return;
    const auto onTheWay = [this](const TileKey& key) {
        return std::any_of(running_.cbegin(), running_.cend(),
                           [&key](const Running& r) { return r.key == key; });
    };
    for (const TileKey& key : keys) {
        if (images_.contains(key) || onTheWay(key))
            continue;
        if (auto f = failed_.constFind(key); f != failed_.constEnd()) {
            if (!f->hasExpired())
                continue;
            failed_.erase(f);
        }
        waiting_.push_back(key);
    }
    startNext();
}

void TileLoader::retry() {
    failed_.clear();
    retryTimer_.stop();
}

void TileLoader::startNext() {
    while (running() < kMaxRequests && !waiting_.empty()) {
        const TileKey key = waiting_.front();
        waiting_.pop_front();
        QString url = urlTemplate_;
        url.replace(QLatin1String("{z}"), QString::number(key.z))
            .replace(QLatin1String("{x}"), QString::number(key.x))
            .replace(QLatin1String("{y}"), QString::number(key.y));
        // A tile the server let us keep comes from the disk cache without a request, within the
        // same bounds as one from the server.
        if (QByteArray body = ReusableBody(network_.cache(), QUrl(url)); !body.isEmpty()) {
            if (keep(key, body)) {
                emit tileArrived();
                continue;
            }
            network_.cache()->remove(QUrl(url));
        }
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(3);
        request.setTransferTimeout(15000);
        QNetworkReply* reply = network_.get(request);
        // The network's thread reads no further ahead than this, so that a body that does not
        // end is not read into memory faster than it is aborted.
        reply->setReadBufferSize(kNetworkReadBytes);
        running_.insert(reply, {key, {}});
        connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
            if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxReplyBytes)
                reply->abort();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] { receive(reply); });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
        // A server that sends a few bytes now and then would keep a request slot for ever.
        QTimer::singleShot(kReplyDeadlineMs, reply, [reply] { reply->abort(); });
    }
}

void TileLoader::receive(QNetworkReply* reply) {
    const auto it = running_.find(reply);
    if (it == running_.end())
        return;
    it->body += reply->read(kMaxReplyBytes + 1 - it->body.size());
    if (it->body.size() > kMaxReplyBytes)
        reply->abort();
}

void TileLoader::finished(QNetworkReply* reply) {
    reply->deleteLater();
    const auto it = running_.find(reply);
    if (it == running_.end())
        return; // dropped: it belongs to a former server
    receive(reply);
    const TileKey key = it->key;
    QByteArray body = std::move(it->body);
    running_.erase(it);
    const QNetworkReply::NetworkError error = reply->error();
    // An answer of the server (such as 404 for a tile it lacks, or a body too large) is not a
    // missing connection.
    const bool serverAnswered =
        reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (error == QNetworkReply::NoError) {
        if (!keep(key, body)) {
            // Not shown, so not kept either: asked again, the server answers anew.
            network_.cache()->remove(reply->url());
            fail(key);
        }
        setUnreachable(false);
        emit tileArrived();
    } else {
        fail(key);
        if (!serverAnswered)
            setUnreachable(true);
    }
    startNext();
}

bool TileLoader::keep(const TileKey& key, QByteArray& body) {
    QImage image;
    if (body.size() > kMaxReplyBytes || !AcceptableTile(body, image))
        return false;
    // Drawn into 256 pixels anyway: a larger tile is kept at that size, so that the memory
    // holds as many tiles as a large screen shows.
    if (image.width() > kTileSide || image.height() > kTileSide)
        image = image.scaled(kTileSide, kTileSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const qsizetype cost = image.sizeInBytes();
    images_.insert(key, new QImage(std::move(image)), cost);
    return true;
}

void TileLoader::fail(const TileKey& key) {
    failed_.insert(key, QDeadlineTimer(retryAfterMs_));
    if (!retryTimer_.isActive())
        retryTimer_.start(retryAfterMs_);
}

void TileLoader::retryTimeout() {
    // The tiles that failed later are due later: wake again for the first of them.
    qint64 next = -1;
    for (const QDeadlineTimer& until : std::as_const(failed_)) {
        const qint64 left = until.remainingTime();
        if (left > 0 && (next < 0 || left < next))
            next = left;
    }
    if (next > 0)
        retryTimer_.start(static_cast<int>(next));
    emit retryDue();
}

void TileLoader::dropRunning() {
    const QList<QNetworkReply*> replies = running_.keys();
    running_.clear();
    for (QNetworkReply* reply : replies) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

void TileLoader::setUnreachable(bool unreachable) {
    if (unreachable == unreachable_)
        return;
    unreachable_ = unreachable;
    emit unreachableChanged(unreachable);
}

} // namespace vx::view
