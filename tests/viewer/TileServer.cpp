#include "TileServer.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTcpSocket>
#include <QTimer>

namespace vx::test {

TileServer::TileServer(QByteArray cacheControl, int delayMs, QByteArray headers)
    : cacheControl_(std::move(cacheControl)), headers_(std::move(headers)), delayMs_(delayMs) {
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(170, 211, 223)); // water blue: easy to find on a screenshot
    QBuffer buffer(&png_);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    connect(&server_, &QTcpServer::newConnection, this, &TileServer::accept);
    server_.listen(QHostAddress::LocalHost, 0);
}

TileServer::~TileServer() {
    stop();
}

QString TileServer::urlTemplate() const {
    return QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(port());
}

void TileServer::stop() {
    server_.close();
    for (QTcpSocket* socket : findChildren<QTcpSocket*>())
        socket->abort();
}

void TileServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TileServer::read(QTcpSocket* socket) {
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    // One request at a time per connection, as the client sends them.
    while (true) {
        head = socket->property("head").toByteArray();
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        socket->setProperty("head", head.mid(end + 4));
        const QList<QByteArray> lines = head.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        Request request{QString::fromLatin1(first.value(1)), {}};
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("user-agent:"))
                request.userAgent = line.mid(11).trimmed();
        requests.append(request);
        maxOpen = std::max(maxOpen, ++open);
        const bool isTile = request.path.endsWith(QLatin1String(".png"));
        QTimer::singleShot(delayMs_, socket, [this, socket, isTile] {
            --open;
            QByteArray answer;
            if (isTile) {
                answer = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
                if (!cacheControl_.isEmpty())
                    answer += "Cache-Control: " + cacheControl_ + "\r\n";
                answer += headers_ + "Content-Length: " + QByteArray::number(png_.size()) +
                          "\r\n\r\n" + png_;
            } else {
                answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
            }
            socket->write(answer);
        });
    }
}

} // namespace vx::test
