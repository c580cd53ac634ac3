/*
 * Serves tiles on a free localhost port: the constructor prepares a default PNG and starts
 * listening, accept adopts each connection, and read splits what arrives into requests, records
 * them and answers each one delayMs later. The answer's kind is taken from body when the request
 * arrives, while the PNG bytes are read when the answer is sent. With an endless body, writing
 * goes on from bytesWritten until the client disconnects or stop aborts every socket.
 */
#include "TileServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace vx::test {

TileServer::TileServer(QByteArray cacheControl, int delayMs, QByteArray headers)
    : delayMs(delayMs), cacheControl_(std::move(cacheControl)), headers_(std::move(headers)) {
    setTile(QSize(256, 256), QColor(170, 211, 223)); // water blue: easy to find on a screenshot
    connect(&server_, &QTcpServer::newConnection, this, &TileServer::accept);
    // Port 0 lets the system pick a free port, which port() and urlTemplate() then report.
    server_.listen(QHostAddress::LocalHost, 0);
}

TileServer::~TileServer() {
    stop();
}

QString TileServer::urlTemplate() const {
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port());
}

// Scheduled answers read png_ when they fire, so a new tile also reaches requests already waiting.
void TileServer::setTile(QSize size, QColor colour) {
    QImage tile(size, QImage::Format_RGB32);
    tile.fill(colour);
    png_.clear();
    QBuffer buffer(&png_);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
}

void TileServer::stop() {
    server_.close();
    // Finds only the sockets that accept made children of this object; abort drops them without
    // flushing.
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

void TileServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closed;
            socket->deleteLater();
        });
    }
}

void TileServer::read(QTcpSocket* socket) {
    // A request may arrive in pieces, so unparsed bytes wait in the socket's "head" property
    // between readyRead calls.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // One request at a time per connection, as the client sends them.
    while (true) {
        head = socket->property("head").toByteArray();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Whatever follows the blank line is kept as the start of the next request.
        socket->setProperty("head", head.mid(end + 4));
        const QList<QByteArray> lines = head.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        // The path without its query, which a long URL may carry.
        const QByteArray target = first.value(1);
        // "GET /3/4/2.png?s=1 HTTP/1.1" gives the path "/3/4/2.png".
        Request request{QString::fromLatin1(target.split('?').value(0)), {}};
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        requests.append(request);
        maxOpen = std::max(maxOpen, ++open);
        const bool isTile = request.path.endsWith(QLatin1String(".png"));
        // Fixed now, so a later change of body leaves waiting answers alone; paths not ending in
        // ".png" always get 404.
        const Body kind = isTile ? body : Body::Missing;
        // Counted as answered at its time even when the client has gone meanwhile.
        QTimer::singleShot(delayMs, this, [this, socket = QPointer<QTcpSocket>(socket), kind] {
            --open;
            // The QPointer is null once the disconnect handler's deleteLater has run.
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
            if (!cacheControl_.isEmpty())
                head += "Cache-Control: " + cacheControl_ + "\r\n";
            head += headers_;
            switch (kind) {
            case Body::Tile:
                socket->write(head + "Content-Length: " + QByteArray::number(png_.size()) +
                              "\r\n\r\n" + png_);
                bytesSent += png_.size();
                break;
            case Body::Missing:
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
                break;
            case Body::Large: {
                // 3 MiB of filler after the PNG, all of it counted in the announced length.
                const QByteArray large = png_ + QByteArray(3 * 1024 * 1024, 'x');
                socket->write(head + "Content-Length: " + QByteArray::number(large.size()) +
                              "\r\n\r\n" + large);
                bytesSent += large.size();
                break;
            }
            case Body::Endless:
                // No length: the body ends only when the connection does, which is never.
                socket->write(head + "Connection: close\r\n\r\n" + png_);
                connect(socket, &QTcpSocket::bytesWritten, this,
                        [this, socket] { sendEndlessly(socket); });
                sendEndlessly(socket);
                break;
            }
        });
    }
}

void TileServer::sendEndlessly(QTcpSocket* socket) {
    // A little at a time, as the client takes it, so that what was sent is what it read.
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() > 0)
        return;
    static const QByteArray chunk(64 * 1024, 'x');
    socket->write(chunk);
    bytesSent += chunk.size();
}

} // namespace vx::test
