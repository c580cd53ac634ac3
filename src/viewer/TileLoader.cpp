#include "TileLoader.h"

#include "setup/Version.h"

#include <QDateTime>
#include <QDir>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace vx::view {

namespace {
// Tiles kept in memory beyond the ones in view; older ones are read from the disk cache again.
constexpr qsizetype kMaxTilesInMemory = 512;

// The tile as the disk cache holds it, when the server let it be kept and used again without
// asking: not expired, nor to be checked with the server first. A tile that came with only
// Last-Modified has no expiry. (A tile sent with "no-store" is never in the cache.) Null
// otherwise: then the server is asked, and without it there is no tile.
QImage ReusableTile(QAbstractNetworkCache* cache, const QUrl& url) {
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
    QImage image;
    if (data)
        image.loadFromData(data->readAll());
    return image;
}
} // namespace

TileLoader::TileLoader(const QString& cacheFolder, QObject* parent) : QObject(parent) {
    QDir().mkpath(cacheFolder);
    auto* cache = new QNetworkDiskCache(&network_);
    cache->setCacheDirectory(cacheFolder);
    cache->setMaximumCacheSize(200LL * 1024 * 1024);
    network_.setCache(cache);
}

void TileLoader::setUrlTemplate(const QString& urlTemplate) {
    if (urlTemplate == urlTemplate_)
        return;
    urlTemplate_ = urlTemplate;
    images_.clear();
    failed_.clear();
    waiting_.clear();
}

QByteArray TileLoader::userAgent() {
    QByteArray version(vx::kProgramVersion);
    if (version.startsWith('V'))
        version.remove(0, 1);
    return "volantrix-view/" + version + " (VolantrixTool Flugansicht)";
}

void TileLoader::want(const QList<TileKey>& keys) {
    waiting_.clear();
    for (const TileKey& key : keys)
        if (!images_.contains(key) && !onTheWay_.contains(key) && !failed_.contains(key))
            waiting_.push_back(key);
    startNext();
}

void TileLoader::retry() {
    failed_.clear();
}

void TileLoader::startNext() {
    while (running_ < kMaxRequests && !waiting_.empty()) {
        const TileKey key = waiting_.front();
        waiting_.pop_front();
        QString url = urlTemplate_;
        url.replace(QLatin1String("{z}"), QString::number(key.z))
            .replace(QLatin1String("{x}"), QString::number(key.x))
            .replace(QLatin1String("{y}"), QString::number(key.y));
        if (const QImage cached = ReusableTile(network_.cache(), QUrl(url)); !cached.isNull()) {
            if (images_.size() >= kMaxTilesInMemory)
                images_.clear();
            images_.insert(key, cached);
            emit tileArrived();
            continue;
        }
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::PreferCache);
        request.setTransferTimeout(15000);
        QNetworkReply* reply = network_.get(request);
        ++running_;
        onTheWay_.insert(key);
        connect(reply, &QNetworkReply::finished, this,
                [this, reply, key] { finished(reply, key); });
    }
}

void TileLoader::finished(QNetworkReply* reply, TileKey key) {
    reply->deleteLater();
    --running_;
    onTheWay_.remove(key);
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError) {
        QImage image;
        if (image.loadFromData(reply->readAll())) {
            if (images_.size() >= kMaxTilesInMemory)
                images_.clear();
            images_.insert(key, image);
        } else {
            failed_.insert(key);
        }
        setUnreachable(false);
        emit tileArrived();
    } else {
        failed_.insert(key);
        // An answer of the server (such as 404 for a tile it lacks) is not a missing connection.
        const bool serverAnswered =
            reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        if (!serverAnswered)
            setUnreachable(true);
    }
    startNext();
}

void TileLoader::setUnreachable(bool unreachable) {
    if (unreachable == unreachable_)
        return;
    unreachable_ = unreachable;
    emit unreachableChanged(unreachable);
}

} // namespace vx::view
