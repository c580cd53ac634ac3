// The map under the track against a tile server on 127.0.0.1: the tiles of the visible area
// requested with the program's User-Agent, at most two at a time; a second opening served from
// the disk cache; a stopped server giving a quiet note and no error box.

#include "TileServer.h"
#include "ViewerFixtures.h"
#include "support/ScriptedDialogs.h"

#include "viewer/TileLoader.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerSettings.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::TileServer;
using vx::test::WriteBytes;
using vx::view::TrackView;
using vx::view::ViewerWindow;

namespace {

// A window at a fixed size with the log open and the map as the settings say.
struct MapWindow {
    explicit MapWindow(const QString& log) {
        window.resize(900, 700);
        window.show();
        QSignalSpy finished(&window, &ViewerWindow::readingFinished);
        window.openLogs({log});
        finished.wait(20000);
    }
    ViewerWindow window;
};

void UseTileServer(const QString& url) {
    vx::view::ViewerSettings settings;
    settings.setTileUrl(url);
    settings.sync();
}

QSet<QString> Paths(const QList<vx::view::TileKey>& keys) {
    QSet<QString> paths;
    for (const vx::view::TileKey& key : keys)
        paths << QStringLiteral("/%1/%2/%3.png").arg(key.z).arg(key.x).arg(key.y);
    return paths;
}

QSet<QString> Paths(const QList<TileServer::Request>& requests) {
    QSet<QString> paths;
    for (const TileServer::Request& request : requests)
        paths << request.path;
    return paths;
}

} // namespace

class MapTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void mapIsOffUntilTurnedOn();
    void visibleTilesAreFetchedTwoAtATimeAndCachedOnDisk();
    void unreachableServerGivesANoteAndNoErrorBox();
    void missingTilesAreNoMissingConnection();
    void tilesTheServerForbidsToKeepAreAskedForAgain();
    void cachedTilesAreShownWithoutAskingAgainAndOffline_data();
    void cachedTilesAreShownWithoutAskingAgainAndOffline();

  private:
    std::unique_ptr<QTemporaryDir> cache_;
};

void MapTest::init() {
    cache_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_->path()));
}

void MapTest::mapIsOffUntilTurnedOn() {
    TestFolder folder;
    TileServer server;
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    map.window.trackView()->grab();
    QTest::qWait(200);
    QCOMPARE(server.requests.size(), 0);
    QVERIFY(!map.window.tileLoader());
    QVERIFY(map.window.findChild<QAction*>(QStringLiteral("actionKarteAus"))->isChecked());
    QCOMPARE(map.window.trackView()->attributionShown(), QString());
}

void MapTest::visibleTilesAreFetchedTwoAtATimeAndCachedOnDisk() {
    TestFolder folder;
    TileServer server;
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00002.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    QSet<QString> visible;
    {
        MapWindow map(log);
        map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
        TrackView* track = map.window.trackView();
        track->grab();
        visible = Paths(track->visibleTiles());
        QVERIFY(visible.size() >= 4);
        QTRY_COMPARE_WITH_TIMEOUT(Paths(server.requests), visible, 20000);
        QTRY_COMPARE(map.window.tileLoader()->running(), 0);
        track->grab();
        QCOMPARE(track->attributionShown(), QStringLiteral("© OpenStreetMap-Mitwirkende"));
        QCOMPARE(track->noteShown(), QString());
        // The map drawn: the tiles' blue shows where no track is.
        const QImage image = track->grab().toImage();
        const QColor corner = image.pixelColor(image.width() / 2, 3);
        QVERIFY2(corner.blue() > corner.red() + 20, qPrintable(corner.name()));
    }
    QCOMPARE(server.requests.size(), visible.size()); // each tile once
    QVERIFY2(server.maxOpen <= 2, qPrintable(QString::number(server.maxOpen)));
    QCOMPARE(server.maxOpen, 2); // and it did use both
    for (const TileServer::Request& request : server.requests)
        QCOMPARE(request.userAgent, QByteArray("volantrix-view/0.394 (VolantrixTool Flugansicht)"));
    // The choice is kept in the viewer's settings.
    QCOMPARE(vx::view::ViewerSettings().map(), vx::view::MapChoice::OpenStreetMap);

    // Opened again: the map is on, every tile comes from the disk cache, none from the server.
    const int before = server.requests.size();
    MapWindow again(log);
    QVERIFY(again.window.tileLoader());
    TrackView* track = again.window.trackView();
    track->grab();
    QTRY_COMPARE(again.window.tileLoader()->running(), 0);
    QTRY_VERIFY(!track->grab().isNull() && track->attributionShown().size() > 0);
    for (const vx::view::TileKey& key : track->visibleTiles())
        QVERIFY(!again.window.tileLoader()->tile(key).isNull());
    QStringList extra;
    for (qsizetype i = before; i < server.requests.size(); ++i)
        extra << server.requests[i].path;
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char(' ')) + QStringLiteral(" after ") +
                                         QStringList(visible.values()).join(QLatin1Char(' '))));
}

void MapTest::unreachableServerGivesANoteAndNoErrorBox() {
    TestFolder folder;
    ScriptedDialogs messages;
    QString url;
    {
        TileServer server;
        url = server.urlTemplate();
    } // the port is closed again
    UseTileServer(url);
    const QString log = folder.file(QStringLiteral("VXL00003.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
    TrackView* track = map.window.trackView();
    track->grab();
    QTRY_VERIFY_WITH_TIMEOUT(map.window.tileLoader()->unreachable(), 20000);
    track->grab();
    QCOMPARE(track->noteShown(), QStringLiteral("Karte nicht erreichbar"));
    QCOMPARE(track->attributionShown(), QString());
    QCOMPARE(messages.errors, QStringList());
    QCOMPARE(messages.informations, QStringList());
    // The track is still there.
    QVERIFY(track->pixelOfSample(0).has_value());

    // Turned off, the note goes.
    map.window.findChild<QAction*>(QStringLiteral("actionKarteAus"))->trigger();
    track->grab();
    QCOMPARE(track->noteShown(), QString());
}

void MapTest::missingTilesAreNoMissingConnection() {
    TestFolder folder;
    ScriptedDialogs messages;
    TileServer server;
    // The server answers 404 for anything but a PNG.
    UseTileServer(server.urlTemplate().replace(QLatin1String(".png"), QLatin1String(".jpg")));
    const QString log = folder.file(QStringLiteral("VXL00004.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
    TrackView* track = map.window.trackView();
    track->grab();
    const int wanted = static_cast<int>(track->visibleTiles().size());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), wanted, 20000);
    QTRY_COMPARE(map.window.tileLoader()->running(), 0);
    track->grab();
    QVERIFY(!map.window.tileLoader()->unreachable());
    QCOMPARE(track->noteShown(), QString());
    QCOMPARE(track->attributionShown(), QString());
    QCOMPARE(messages.errors, QStringList());
    // A failed tile is not asked for again on the next paint.
    track->grab();
    QTest::qWait(100);
    QCOMPARE(static_cast<int>(server.requests.size()), wanted);
}

void MapTest::tilesTheServerForbidsToKeepAreAskedForAgain() {
    TestFolder folder;
    TileServer server("no-store");
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00005.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    int first = 0;
    {
        MapWindow map(log);
        map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
        map.window.trackView()->grab();
        first = static_cast<int>(map.window.trackView()->visibleTiles().size());
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), first, 20000);
        QTRY_COMPARE(map.window.tileLoader()->running(), 0);
    }
    MapWindow again(log);
    again.window.trackView()->grab();
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), 2 * first, 20000);
}

void MapTest::cachedTilesAreShownWithoutAskingAgainAndOffline_data() {
    QTest::addColumn<QByteArray>("cacheControl");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("reused");
    const QByteArray lastModified = "Last-Modified: Tue, 15 Nov 2011 12:45:26 GMT\r\n";
    const QByteArray expires = "Expires: " +
                               QLocale::c()
                                   .toString(QDateTime::currentDateTimeUtc().addDays(2),
                                             QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                   .toLatin1() +
                               "\r\n";
    QTest::newRow("max-age") << QByteArray("max-age=86400") << QByteArray() << true;
    QTest::newRow("only Last-Modified") << QByteArray() << lastModified << true;
    QTest::newRow("only Expires") << QByteArray() << expires << true;
    QTest::newRow("public, Last-Modified") << QByteArray("public") << lastModified << true;
    QTest::newRow("no-cache") << QByteArray("no-cache") << lastModified << false;
    QTest::newRow("no-store") << QByteArray("no-store") << QByteArray() << false;
    QTest::newRow("no-store, Last-Modified") << QByteArray("no-store") << lastModified << false;
}

void MapTest::cachedTilesAreShownWithoutAskingAgainAndOffline() {
    QFETCH(QByteArray, cacheControl);
    QFETCH(QByteArray, headers);
    QFETCH(bool, reused);
    TileServer server(cacheControl, 0, headers);
    const QString url = server.urlTemplate(); // a stopped server names no port
    const vx::view::TileKey key{5, 16, 10};
    // A loader of a program started anew: nothing in memory, the same disk cache.
    const auto shown = [&] {
        vx::view::TileLoader loader(cache_->filePath(QStringLiteral("tiles")));
        loader.setUrlTemplate(url);
        loader.want({key});
        const bool settled = QTest::qWaitFor([&] { return loader.running() == 0; }, 20000);
        return std::pair{settled && !loader.tile(key).isNull(), loader.unreachable()};
    };
    QCOMPARE(shown(), std::pair(true, false));
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(shown(), std::pair(true, false));
    QCOMPARE(server.requests.size(), reused ? 1 : 2);
    if (cacheControl == "no-cache")
        return; // what a tile to be checked again shows offline is left open
    server.stop();
    QCOMPARE(shown(), std::pair(reused, !reused)); // offline only the cache can show it
    QCOMPARE(server.requests.size(), reused ? 1 : 2);
}

QTEST_MAIN(MapTest)
#include "MapTest.moc"
