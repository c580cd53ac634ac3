#pragma once
// A small tile server on 127.0.0.1 for the map's tests: answers GET /z/x/y.png with a PNG of
// 256 × 256 pixels and a caching header, a little later than at once so that requests overlap,
// and records every request with its User-Agent and how many were open at a time.

#include <QByteArray>
#include <QList>
#include <QObject>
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

    quint16 port() const { return server_.serverPort(); }
    QString urlTemplate() const;
    void stop();

    QList<Request> requests;
    int open = 0;    // requests received and not yet answered
    int maxOpen = 0; // the most at one time

  private:
    void accept();
    void read(QTcpSocket* socket);

    QTcpServer server_;
    QByteArray cacheControl_;
    QByteArray headers_;
    QByteArray png_;
    int delayMs_;
};

} // namespace vx::test
