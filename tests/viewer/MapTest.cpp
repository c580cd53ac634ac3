// The map under the track against a tile server on 127.0.0.1: the tiles of the visible area
// requested with the program's User-Agent, at most two at a time; a second opening served from
// the disk cache; a stopped server giving a quiet note and no error box; a hostile server (huge
// tiles, endless and oversized bodies) kept within the loader's bounds; only http and https;
// another server's tiles never mixed in; failed tiles asked for again.

#include "TileServer.h"
#include "ViewerFixtures.h"
#include "support/MenuTrigger.h"
#include "support/ScriptedDialogs.h"

#include "viewer/CompareWindow.h"
#include "viewer/FlightListModel.h"
#include "viewer/Mercator.h"
#include "viewer/TileLoader.h"
#include "viewer/TileServerDialog.h"
#include "viewer/TrackView.h"
#include "viewer/ViewerSettings.h"
#include "viewer/ViewerWindow.h"

#include <QAction>
#include <QDateTime>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <qcustomplot.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using vx::test::ScriptedDialogs;
using vx::test::TestFolder;
using vx::test::TileServer;
using vx::test::WriteBytes;
using vx::view::TileKey;
using vx::view::TileLoader;
using vx::view::TrackView;
using vx::view::ViewerWindow;

namespace {

// A window at a fixed size with the log open and the map as the settings say.
struct MapWindow {
    // The window is shown and sized before the log opens, so the track view has an area to fit the
    // track into. The spy exists before openLogs, so a readingFinished sent during that call is
    // still counted. The wait's result is not checked here; a log that never finishes only shows
    // up in the later checks.
    explicit MapWindow(const QString& log) {
        window.resize(900, 700);
        window.show();
        QSignalSpy finished(&window, &ViewerWindow::readingFinished);
        window.openLogs({log});
        finished.wait(20000);
    }
    ViewerWindow window;
};

// Writes the tile URL template into the viewer settings and syncs them, so a ViewerWindow built
// afterwards reads it. The map choice itself is not set here; the tests trigger the map action for
// that, or rely on a choice stored earlier in the same test.
void UseTileServer(const QString& url) {
    vx::view::ViewerSettings settings;
    settings.setTileUrl(url);
    settings.sync();
}

// Gives the path the test server records for each key, so wanted tiles and requests compare as
// sets. For example, TileKey{3, 4, 2} gives "/3/4/2.png". A set drops order and duplicates, so a
// tile asked for twice goes unseen here; the tests check request counts for that.
QSet<QString> Paths(const QList<vx::view::TileKey>& keys) {
    QSet<QString> paths;
    for (const vx::view::TileKey& key : keys)
        paths << QStringLiteral("/%1/%2/%3.png").arg(key.z).arg(key.x).arg(key.y);
    return paths;
}

// The paths in the server's request log, as a set, for the same comparison as the keys' paths.
QSet<QString> Paths(const QList<TileServer::Request>& requests) {
    QSet<QString> paths;
    for (const TileServer::Request& request : requests)
        paths << request.path;
    return paths;
}

// The bytes of the disk cache's files, and the largest of them.
std::pair<qint64, qint64> CacheBytes(const QString& folder) {
    // Sums every file, hidden ones included, through all subfolders. An empty or absent folder
    // gives {0, 0}.
    qint64 total = 0, largest = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const qint64 size = it.nextFileInfo().size();
        total += size;
        largest = std::max(largest, size);
    }
    return {total, largest};
}

// Answers the tile-server dialog, once it is open, with `url` and `attribution`; `check` looks at
// the dialog first.
void AnswerTileServerDialog(const QString& url, const QString& attribution,
                            std::function<void(vx::view::TileServerDialog&)> check = {}) {
    // A zero-delay timer runs once control is back in an event loop, which is the modal dialog's
    // own loop when the dialog is opened right after this call. The answer must therefore be
    // queued before the action that opens the dialog. A failing QVERIFY inside the lambda records
    // the failure and leaves only the lambda.
    QTimer::singleShot(0, [url, attribution, check] {
        auto* dialog = qobject_cast<vx::view::TileServerDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->urlEdit()->setText(url);
        dialog->attributionEdit()->setText(attribution);
        if (check)
            check(*dialog);
        // The click only accepts when the dialog has enabled OK. A disabled button ignores
        // click(), so an URL the dialog refuses leaves it open.
        dialog->okButton()->click();
    });
}

// The colour in the middle of a kept tile.
QColor TileColour(const TileLoader& loader, const TileKey& key) {
    // A tile not held gives a null image and so an invalid QColor. That compares unequal to any
    // real colour, which makes the caller's check fail for a missing tile.
    const QImage image = loader.tile(key);
    return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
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
    void hostileTilesFailWithinTheBounds_data();
    void hostileTilesFailWithinTheBounds();
    void keptTilesStayWithinTheirMemory();
    void onlyHttpAndHttpsTilesAreAskedFor();
    void storedFileUrlIsIgnoredWithANote();
    void tileServerDialogShowsTheWholeUrlAndTakesOnlyHttp();
    void anotherServerReplacesEveryTileOfTheFormer();
    void failedTilesAreAskedForAgain_data();
    void failedTilesAreAskedForAgain();
    void cachedTilesAreShownWithoutAskingAgainAndOffline_data();
    void cachedTilesAreShownWithoutAskingAgainAndOffline();
    void comparedTracksLieOnTheTrackViewsMap();

  private:
    // Replaced in each init(). Destroying the old QTemporaryDir removes the previous test's cache
    // folder and everything in it.
    std::unique_ptr<QTemporaryDir> cache_;
};

void MapTest::init() {
    // init() runs before every test function and every data row. Each one therefore starts with an
    // empty cache folder, so no tile cached by an earlier test or row can be shown without a
    // request.
    cache_ = std::make_unique<QTemporaryDir>();
    // Points the cache location at the fresh folder before any ViewerWindow or TileLoader of the
    // test is built.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_->path()));
}

void MapTest::mapIsOffUntilTurnedOn() {
    TestFolder folder;
    TileServer server;
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00001.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    // The grab paints the view. With the map on, a paint is what makes the view ask for tiles.
    map.window.trackView()->grab();
    // Gives any request time to reach the server before the count is taken as zero.
    QTest::qWait(200);
    QCOMPARE(server.requests.size(), 0);
    // While the map is off, no loader exists at all.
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
        // Turns the map on; nothing is fetched before this.
        map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
        TrackView* track = map.window.trackView();
        // The paint works out the visible tiles and asks the loader for them.
        track->grab();
        visible = Paths(track->visibleTiles());
        // With at least four tiles, the limit of two open requests is actually exercised.
        QVERIFY(visible.size() >= 4);
        QTRY_COMPARE_WITH_TIMEOUT(Paths(server.requests), visible, 20000);
        // A running count of zero means no request is still open, so every reply has been handled.
        QTRY_COMPARE(map.window.tileLoader()->running(), 0);
        // Painted again once the tiles are in, so the attribution and the note reflect the loaded
        // state.
        track->grab();
        QCOMPARE(track->attributionShown(), QStringLiteral("© OpenStreetMap-Mitwirkende"));
        QCOMPARE(track->noteShown(), QString());
        // The map drawn: the tiles' blue shows where no track is.
        const QImage image = track->grab().toImage();
        // Samples the top edge, three pixels down at mid-width, where the test counts on no track
        // lying. A blue at least 20 above red means the blue tiles were drawn there.
        const QColor corner = image.pixelColor(image.width() / 2, 3);
        QVERIFY2(corner.blue() > corner.red() + 20, qPrintable(corner.name()));
    }
    // Checked after the first window is gone. Equal sizes of log and set mean no tile was
    // requested twice.
    QCOMPARE(server.requests.size(), visible.size()); // each tile once
    // maxOpen is the most connections the server saw open at once. It must stay at two or below,
    // and must reach two.
    QVERIFY2(server.maxOpen <= 2, qPrintable(QString::number(server.maxOpen)));
    QCOMPARE(server.maxOpen, 2); // and it did use both
    for (const TileServer::Request& request : server.requests)
        QCOMPARE(request.userAgent, QByteArray("volantrix-view/0.394 (VolantrixTool Flugansicht)"));
    // The choice is kept in the viewer's settings.
    QCOMPARE(vx::view::ViewerSettings().map(), vx::view::MapChoice::OpenStreetMap);

    // Opened again: the map is on, every tile comes from the disk cache, none from the server.
    const int before = server.requests.size();
    // No action is triggered here. The map choice stored by the first window turns the map on, so
    // a loader must exist.
    MapWindow again(log);
    QVERIFY(again.window.tileLoader());
    TrackView* track = again.window.trackView();
    track->grab();
    QTRY_COMPARE(again.window.tileLoader()->running(), 0);
    // Waits until an attribution shows, that is until cached tiles have been drawn.
    QTRY_VERIFY(!track->grab().isNull() && track->attributionShown().size() > 0);
    for (const vx::view::TileKey& key : track->visibleTiles())
        QVERIFY(!again.window.tileLoader()->tile(key).isNull());
    // Every request after `before` is a tile that was not taken from the disk cache.
    QStringList extra;
    for (qsizetype i = before; i < server.requests.size(); ++i)
        extra << server.requests[i].path;
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char(' ')) + QStringLiteral(" after ") +
                                         QStringList(visible.values()).join(QLatin1Char(' '))));
}

void MapTest::unreachableServerGivesANoteAndNoErrorBox() {
    TestFolder folder;
    // The errors and informations it collects must stay empty: an unreachable server shows no
    // message box.
    ScriptedDialogs messages;
    QString url;
    {
        // The server exists only to get a URL with a port that nothing listens on after this
        // scope.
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
    // The loader tells a server that cannot be reached apart from one that answers with errors.
    QTRY_VERIFY_WITH_TIMEOUT(map.window.tileLoader()->unreachable(), 20000);
    track->grab();
    QCOMPARE(track->noteShown(), QStringLiteral("Karte nicht erreichbar"));
    // No tile was drawn, so there is nothing to attribute.
    QCOMPARE(track->attributionShown(), QString());
    QCOMPARE(messages.errors, QStringList());
    QCOMPARE(messages.informations, QStringList());
    // The track is still there.
    QVERIFY(track->pixelOfSample(0).has_value());

    // Turned off, the note goes.
    map.window.findChild<QAction*>(QStringLiteral("actionKarteAus"))->trigger();
    // After the map is turned off, a repaint drops the note.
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
    // The count is cast to int to compare with the request log's size.
    const int wanted = static_cast<int>(track->visibleTiles().size());
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), wanted, 20000);
    QTRY_COMPARE(map.window.tileLoader()->running(), 0);
    track->grab();
    // A 404 is an answer, so the server is not counted unreachable. No tile is shown, so no note
    // and no attribution appear.
    QVERIFY(!map.window.tileLoader()->unreachable());
    QCOMPARE(track->noteShown(), QString());
    QCOMPARE(track->attributionShown(), QString());
    QCOMPARE(messages.errors, QStringList());
    // A failed tile is not asked for again on the next paint.
    track->grab();
    // Gives a repeated request time to arrive; the request count must not grow.
    QTest::qWait(100);
    QCOMPARE(static_cast<int>(server.requests.size()), wanted);
}

void MapTest::tilesTheServerForbidsToKeepAreAskedForAgain() {
    TestFolder folder;
    // Every tile is sent with "no-store", so the disk cache must not keep any of them.
    TileServer server("no-store");
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00005.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    int first = 0;
    {
        MapWindow map(log);
        map.window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();
        map.window.trackView()->grab();
        // The number of tiles in view, taken once painted.
        first = static_cast<int>(map.window.trackView()->visibleTiles().size());
        QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), first, 20000);
        QTRY_COMPARE(map.window.tileLoader()->running(), 0);
    }
    // The second window is built the same size, with the same log and the stored map choice. It
    // sees the same tiles and must request each one again: 2 × first in all.
    MapWindow again(log);
    again.window.trackView()->grab();
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(server.requests.size()), 2 * first, 20000);
}

void MapTest::hostileTilesFailWithinTheBounds_data() {
    // The body kind is passed as an int and cast back in the test function.
    QTest::addColumn<int>("body");
    QTest::addColumn<int>("side");
    // A well-formed tile whose decoded size is over what the loader takes.
    QTest::newRow("4096 × 4096 pixels") << int(TileServer::Body::Tile) << 4096;
    QTest::newRow("body without end") << int(TileServer::Body::Endless) << 256;
    QTest::newRow("3 MB announced") << int(TileServer::Body::Large) << 256;
}

void MapTest::hostileTilesFailWithinTheBounds() {
    QFETCH(int, body);
    QFETCH(int, side);
    // The loader is driven here without any window, straight against the server.
    TileServer server("max-age=86400", 0);
    server.body = TileServer::Body(body);
    server.setTile(QSize(side, side), Qt::blue);
    const QString cache = cache_->filePath(QStringLiteral("tiles"));
    TileLoader loader(cache);
    QVERIFY(loader.setUrlTemplate(server.urlTemplate()));
    // Any tile will do; the server logs it as "/3/4/2.png".
    const TileKey key{3, 4, 2};
    loader.want({key});
    // The tile has to end up marked failed, not merely left pending.
    QTRY_VERIFY_WITH_TIMEOUT(loader.failed(key), 20000);
    QCOMPARE(loader.running(), 0);
    QVERIFY(loader.tile(key).isNull());
    // The server answered, so the failure is about the content, not about the connection.
    QVERIFY(!loader.unreachable()); // the server did answer
    // Nothing of it kept on disk, and the endless body stopped soon after the cap.
    const auto [total, largest] = CacheBytes(cache);
    // Neither a single cache file nor all of them together may reach half the reply cap. So
    // nothing of the refused reply, such as the 3 MB row, is written to disk.
    QVERIFY2(largest <= TileLoader::kMaxReplyBytes / 2, qPrintable(QString::number(largest)));
    QVERIFY2(total <= TileLoader::kMaxReplyBytes / 2, qPrintable(QString::number(total)));
    // The endless body ends with the client's closing; what was sent by then is the cap and what
    // the system's socket buffers took.
    QTRY_VERIFY_WITH_TIMEOUT(server.closed > 0 || body != int(TileServer::Body::Endless), 20000);
    // Bounds what the server could push before the client dropped the connection: the cap plus
    // what the socket buffers took, under 32 MiB.
    QVERIFY2(server.bytesSent < 32 * 1024 * 1024, qPrintable(QString::number(server.bytesSent)));
    // Asked again, the tile is not served from a cache either: the server sees it again.
    loader.retry();
    loader.want({key});
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 20000);
}

void MapTest::keptTilesStayWithinTheirMemory() {
    // Tiles of 512 × 512 pixels (the largest allowed) take 1 MiB each when decoded.
    TileServer server("max-age=86400", 0);
    // 512 × 512 pixels at four bytes each is 1,048,576 bytes, so the 150 tiles would take about
    // 150 MiB if all were kept.
    server.setTile(QSize(512, 512), Qt::blue);
    TileLoader loader(cache_->filePath(QStringLiteral("tiles")));
    QVERIFY(loader.setUrlTemplate(server.urlTemplate()));
    QList<TileKey> keys;
    // Zoom 9 has 512 columns, so x from 0 to 149 with y 7 are all valid tiles.
    for (int i = 0; i < 150; ++i)
        keys << TileKey{9, i, 7};
    loader.want(keys);
    // Every tile must be requested once, even those later dropped from memory.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), keys.size(), 60000);
    QTRY_COMPARE(loader.running(), 0);
    qint64 kept = 0;
    int count = 0;
    for (const TileKey& key : keys) {
        const QImage tile = loader.tile(key);
        // A tile dropped from memory is not marked failed.
        QVERIFY(!loader.failed(key));
        // A dropped tile comes back as a null image, which adds 0 bytes.
        kept += tile.sizeInBytes();
        count += tile.isNull() ? 0 : 1;
    }
    QVERIFY2(kept <= TileLoader::kMaxMemoryBytes, qPrintable(QString::number(kept)));
    // At 1 MiB each, 64 kept tiles take 64 MiB. Passing both checks therefore needs
    // kMaxMemoryBytes to be at least that.
    QVERIFY(count >= 64);                        // yet a screenful is kept
    // The last key wanted must still be held, so the tiles dropped are older ones.
    QVERIFY(!loader.tile(keys.last()).isNull()); // the newest stay
}

void MapTest::onlyHttpAndHttpsTilesAreAskedFor() {
    // A FIFO as the "tile": whoever opened it for reading would hang there.
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("tile"));
    // Tiles are named in the files' own comments; this one is a FIFO made with mode 0666, and
    // mkfifo must succeed.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    TileLoader loader(cache_->filePath(QStringLiteral("tiles")));
    // A file URL must be refused: setUrlTemplate returns false.
    QVERIFY(!loader.setUrlTemplate(QUrl::fromLocalFile(fifo).toString() +
                                   QStringLiteral("?{z}/{x}/{y}")));
    // With no template taken, want() starts nothing.
    loader.want({TileKey{1, 0, 0}});
    QTest::qWait(50);
    QCOMPARE(loader.running(), 0);
    // No reader has the FIFO open: opening it to write finds none.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    // errno is read straight away, before close() can change it.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    QCOMPARE(fd, -1);
    QCOMPARE(error, ENXIO);
}

void MapTest::storedFileUrlIsIgnoredWithANote() {
    TestFolder folder;
    const QString fifo = folder.file(QStringLiteral("tile"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString url = QUrl::fromLocalFile(fifo).toString() + QStringLiteral("?{z}/{x}/{y}");
    {
        // The settings object lives only in this scope, so what it stores is written before the
        // window reads it.
        vx::view::ViewerSettings settings;
        settings.setMap(vx::view::MapChoice::OpenStreetMap);
        settings.setTileUrl(url);
    }
    ViewerWindow window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.trackView()->grab();
    // The status-bar note names the refused URL in full.
    QVERIFY(window.statusBar()->findChild<QLabel*>()->text().contains(
        QStringLiteral("nur http und https: ") + url));
    // The stored template was dropped, not kept, so the loader requests nothing.
    QCOMPARE(window.tileLoader()->urlTemplate(), QString());
    QCOMPARE(window.tileLoader()->running(), 0);
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    // As in the previous test, failing to open for writing means no reader ever opened the FIFO.
    QCOMPARE(fd, -1); // no reader
}

void MapTest::tileServerDialogShowsTheWholeUrlAndTakesOnlyHttp() {
    // Longer than a line edit of its own accord shows (which is some 25 characters).
    const QString longUrl =
        QStringLiteral("https://tiles.example.org/outdoor/{z}/{x}/{y}.png?api_key=0123456789abcd");
    vx::view::TileServerDialog dialog(longUrl, QStringLiteral("© Beispiel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* edit = dialog.urlEdit();
    // The edit's inner width must exceed the URL's drawn width, so the whole URL shows without
    // scrolling.
    QVERIFY2(edit->contentsRect().width() > edit->fontMetrics().horizontalAdvance(longUrl),
             qPrintable(QString::number(edit->contentsRect().width())));
    const struct {
        const char* url;
        bool ok;
    } cases[] = {{"https://a.example.org/{z}/{x}/{y}.png", true},
                 {"http://127.0.0.1:8080/{z}/{x}/{y}.png", true},
                 {"file:///tmp/{z}/{x}/{y}.png", false},
                 {"ftp://example.org/{z}/{x}/{y}.png", false},
                 {"", false}};
    // OK must be enabled exactly for http and https; file, ftp and an empty text leave it
    // disabled.
    for (const auto& c : cases) {
        edit->setText(QString::fromLatin1(c.url));
        QVERIFY2(dialog.okButton()->isEnabled() == c.ok, c.url);
    }
    QVERIFY(dialog.findChild<QLabel*>()->text().contains(QStringLiteral("http- und https")));
}

void MapTest::anotherServerReplacesEveryTileOfTheFormer() {
    TestFolder folder;
    // Same tile size, different colours, so a tile's origin can be read off its middle pixel.
    TileServer slow("max-age=86400", 600);
    slow.setTile(QSize(256, 256), Qt::red);
    TileServer fast("max-age=86400", 0);
    fast.setTile(QSize(256, 256), Qt::blue);
    UseTileServer(slow.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00006.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    vx::test::Trigger(map.window, QStringLiteral("actionKarteOsm"));
    TrackView* track = map.window.trackView();
    track->grab();
    // Both allowed requests are in flight to the slow server when the server is changed.
    QTRY_COMPARE_WITH_TIMEOUT(slow.open, 2, 20000); // two tiles on their way from the first
    // Queued before the trigger, so it answers the modal dialog that the trigger opens.
    AnswerTileServerDialog(fast.urlTemplate(), QStringLiteral("Testkarte"));
    vx::test::Trigger(map.window, QStringLiteral("actionKachelServer"));
    track->grab();
    const QList<TileKey> visible = track->visibleTiles();
    TileLoader* loader = map.window.tileLoader();
    // Every visible tile must come to be held from the new server.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(visible.begin(), visible.end(),
                    [&](const TileKey& k) { return !loader->tile(k).isNull(); }),
        20000);
    // Waits until the slow server's replies have gone out, so late red tiles would have had their
    // chance to get in.
    QTRY_COMPARE_WITH_TIMEOUT(slow.open, 0, 20000); // the first server's time has passed
    QTest::qWait(50);
    track->grab();
    // All visible tiles are blue: no late reply from the former server replaced a new tile.
    for (const TileKey& key : visible)
        QCOMPARE(TileColour(*loader, key), QColor(Qt::blue));
    // The new server was asked for exactly the visible tiles, no more and no fewer.
    QCOMPARE(Paths(fast.requests), Paths(visible));
    QCOMPARE(track->attributionShown(), QStringLiteral("Testkarte"));
}

void MapTest::failedTilesAreAskedForAgain_data() {
    // True: the retry comes from the menu action. False: it comes from the loader's retry delay.
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Karte neu laden") << true;
    QTest::newRow("after a while") << false;
}

void MapTest::failedTilesAreAskedForAgain() {
    QFETCH(bool, byMenu);
    TestFolder folder;
    TileServer server("max-age=86400", 0);
    // The server answers every tile without one, so each visible tile fails.
    server.body = TileServer::Body::Missing;
    UseTileServer(server.urlTemplate());
    const QString log = folder.file(QStringLiteral("VXL00008.CSV"));
    WriteBytes(log, vx::test::KnownFlight());
    MapWindow map(log);
    vx::test::Trigger(map.window, QStringLiteral("actionKarteOsm"));
    TileLoader* loader = map.window.tileLoader();
    if (!byMenu)
        loader->setRetryAfter(300);
    TrackView* track = map.window.trackView();
    track->grab();
    const QList<TileKey> visible = track->visibleTiles();
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(visible.begin(), visible.end(),
                                         [&](const TileKey& k) { return loader->failed(k); }),
                             20000);
    // The number of failed requests, taken before the server comes back.
    const int failedRequests = static_cast<int>(server.requests.size());
    server.body = TileServer::Body::Tile; // the server is back
    track->grab();
    if (byMenu) {
        // The repaint alone must not ask again; only the menu action may.
        QCOMPARE(static_cast<int>(server.requests.size()), failedRequests); // not before
        vx::test::Trigger(map.window, QStringLiteral("actionKarteNeuLaden"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        std::all_of(visible.begin(), visible.end(),
                    [&](const TileKey& k) { return !loader->tile(k).isNull(); }),
        20000);
    // Exactly one more request per visible tile.
    QCOMPARE(static_cast<int>(server.requests.size()),
             failedRequests + static_cast<int>(visible.size()));
}

void MapTest::cachedTilesAreShownWithoutAskingAgainAndOffline_data() {
    QTest::addColumn<QByteArray>("cacheControl");
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<bool>("reused");
    // Rows hand the server extra header lines, each ending with CRLF.
    const QByteArray lastModified = "Last-Modified: Tue, 15 Nov 2011 12:45:26 GMT\r\n";
    // Two days ahead, in the HTTP date form. The C locale keeps the day and month names English
    // under any system locale.
    const QByteArray expires = "Expires: " +
                               QLocale::c()
                                   .toString(QDateTime::currentDateTimeUtc().addDays(2),
                                             QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
                                   .toLatin1() +
                               "\r\n";
    // reused is true when the second loader takes the tile from disk without a request, and when
    // the tile can be shown with the server stopped.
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
    // Taken while the server runs, since a stopped server gives no port.
    const QString url = server.urlTemplate(); // a stopped server names no port
    const vx::view::TileKey key{5, 16, 10};
    // A loader of a program started anew: nothing in memory, the same disk cache.
    const auto shown = [&] {
        vx::view::TileLoader loader(cache_->filePath(QStringLiteral("tiles")));
        loader.setUrlTemplate(url);
        loader.want({key});
        // qWaitFor returns false if 20 s pass without the loader settling.
        const bool settled = QTest::qWaitFor([&] { return loader.running() == 0; }, 20000);
        // The pair is whether the tile was shown, then whether the server counted as unreachable.
        return std::pair{settled && !loader.tile(key).isNull(), loader.unreachable()};
    };
    QCOMPARE(shown(), std::pair(true, false));
    // The first call must request once and show the tile.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(shown(), std::pair(true, false));
    // With a reusable header, the second loader needs no request; otherwise it asks again.
    QCOMPARE(server.requests.size(), reused ? 1 : 2);
    if (cacheControl == "no-cache")
        return; // what a tile to be checked again shows offline is left open
    server.stop();
    // Offline, a reusable tile still shows from disk. Any other tile is not shown and the server
    // counts as unreachable.
    QCOMPARE(shown(), std::pair(reused, !reused)); // offline only the cache can show it
    QCOMPARE(server.requests.size(), reused ? 1 : 2);
}

void MapTest::comparedTracksLieOnTheTrackViewsMap() {
    TestFolder folder;
    TileServer server;
    UseTileServer(server.urlTemplate());
    const QPointF field(8.2058, 48.2058);
    const QString north = folder.file(QStringLiteral("VXL00041.CSV"));
    const QString east = folder.file(QStringLiteral("VXL00042.CSV"));
    // Two flights starting from the same point: one along a bearing of 0, the other along 90.
    WriteBytes(north, vx::test::FlightAlong(vx::test::Line(field, 0, 10, 60)));
    WriteBytes(east, vx::test::FlightAlong(vx::test::Line(field, 90, 10, 60)));
    ViewerWindow window;
    window.resize(900, 700);
    window.show();
    QSignalSpy finished(&window, &ViewerWindow::readingFinished);
    window.openLogs({north, east});
    QVERIFY(finished.wait(20000));
    window.findChild<QAction*>(QStringLiteral("actionKarteOsm"))->trigger();

    // The first log's flight is shown; Ctrl+click chooses the second log's flight besides.
    auto* tree = window.findChild<QTreeView*>(QStringLiteral("logTree"));
    // The first child of the second top-level row, that is a flight of the second log.
    const QModelIndex second = window.flightList()->index(0, 0, window.flightList()->index(1, 0));
    tree->scrollTo(second);
    // Ctrl adds the second flight to the chosen one instead of replacing it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree->visualRect(second).center());
    window.findChild<QAction*>(QStringLiteral("actionFluegeVergleichen"))->trigger();
    vx::view::CompareWindow* compare = window.compareWindow();
    QVERIFY(compare && compare->isVisible());
    // Waits until the compare window draws tiles under its plot.
    QTRY_VERIFY_WITH_TIMEOUT(compare->mapTilesShown() > 0, 20000);
    QTRY_COMPARE(window.tileLoader()->running(), 0);
    QCOMPARE(compare->attributionShown(), QStringLiteral("© OpenStreetMap-Mitwirkende"));
    // The map lies where the tracks are: the tiles' blue under a corner of the tracks' plot.
    QCustomPlot* plot = compare->trackPlot();
    const QImage image = plot->grab().toImage();
    // Four pixels inside the axis rect's top-left corner: a point on the map and away from the
    // tracks.
    const QPoint corner = plot->axisRect()->rect().topLeft() + QPoint(4, 4);
    const QColor colour = image.pixelColor(corner);
    QVERIFY2(colour.blue() > colour.red() + 20, qPrintable(colour.name()));
    // Both tracks start on the field: in Web Mercator, as the tiles.
    const QPointF start = vx::view::WorldPoint(field.y(), field.x());
    for (int i = 0; i < 2; ++i) {
        auto* curve = qobject_cast<QCPCurve*>(plot->plottable(i));
        QVERIFY(curve);
        // Each curve's first point equals the field in world coordinates. The plot's x is the
        // world x, and its y is the world y negated, within 1e-9.
        QVERIFY(std::abs(curve->data()->at(0)->key - start.x()) < 1e-9);
        QVERIFY(std::abs(curve->data()->at(0)->value + start.y()) < 1e-9);
    }

    // The map turned off goes from under the compared tracks too.
    window.findChild<QAction*>(QStringLiteral("actionKarteAus"))->trigger();
    // Turning the map off empties the compare window's map at once, with no repaint needed.
    QCOMPARE(compare->mapTilesShown(), 0);
    QCOMPARE(compare->attributionShown(), QString());
}

QTEST_MAIN(MapTest)
#include "MapTest.moc"
