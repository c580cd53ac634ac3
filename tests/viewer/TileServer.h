#pragma once
// A small tile server on 127.0.0.1 for the map's tests: answers GET /z/x/y.png with a PNG of
// 256 × 256 pixels and a caching header, a little later than at once so that requests overlap,
// and records every request with its User-Agent and how many were open at a time. It can turn
// hostile: tiles of any size and colour, 404 for every tile, a body that never ends, or one
// larger than any tile with its length announced.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace vx::test {

class TileServer : public QObject {
    Q_OBJECT

  public:
    struct Request {
        QString path;
        QByteArray userAgent;
    };

    // `cacheControl` is sent with every tile, such as "max-age=86400" (none when empty), and
    // after it `headers`, whole lines such as "Last-Modified: ...\r\n".
    explicit TileServer(QByteArray cacheControl = "max-age=86400", int delayMs = 40,
                        QByteArray headers = {});
    ~TileServer() override;

    enum class Body { Tile, Missing, Endless, Large };

    quint16 port() const { return server_.serverPort(); }
    // The tiles from now on.
    void setTile(QSize size, QColor colour);
    QString urlTemplate() const;
    void stop();

    QList<Request> requests;
    int open = 0;    // requests received and not yet answered
    int maxOpen = 0; // the most at one time
    Body body = Body::Tile;
    int delayMs;
    qint64 bytesSent = 0; // of the bodies
    int closed = 0;       // connections the client has closed

  private:
    void accept();
    void read(QTcpSocket* socket);
    void sendEndlessly(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray cacheControl_;
    QByteArray headers_;
    QByteArray png_;
};

} // namespace vx::test
