#pragma once
// Logs and logbooks for the logbook's tests: flights whose figures can be worked out by hand,
// cards as temporary folders, and a logbook in a folder of the test's own.

#include "logbook/Logbook.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>
#include <optional>
#include <ostream>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace vx::test {

// A flight of one section: LogTime 0 to `seconds`, baro climbing `climbDm` dm a second from
// 100.0 m, GPS height `gps` + t m, speed 30 + t km/h, the position moving 0.01' north and east
// a second (none with `position` false). Then a second section (after a gap) of two samples at
// 50.5 m without position. `mark` makes logs with equal figures differ.
inline QByteArray FlightBytes(int seconds = 20, int climbDm = 20, int gps = 100,
                              bool position = true, int mark = 0) {
    QByteArray log = "Volantrix Log;V0.394\r\n";
    for (int t = 0; t <= seconds; ++t) {
        const QByteArray lon = position ? QByteArray::number(8123456 + 100 * t) : "0";
        const QByteArray lat = position ? QByteArray::number(48123456 + 100 * t) : "0";
        log += QByteArray::number(t % 100) + ";" + QByteArray::number(1000 + mark) + ";" +
               QByteArray::number(t) + ";25;" + QByteArray::number(1000 + climbDm * t) +
               ";118;23;8;0;0;" + lon + ";" + lat + ";" + QByteArray::number(gps + t) + ";" +
               QByteArray::number(30 + t) + ";0;7;0\r\n";
    }
    const int gap = seconds + 80;
    log += "00;1000;" + QByteArray::number(gap) + ";25;505;118;23;8;0;0;0;0;7;0;0;7;0\r\n" +
           "01;1000;" + QByteArray::number(gap + 1) + ";25;505;118;23;8;0;0;0;0;7;0;0;7;0\r\n";
    return log;
}

// Writes a log with the given modification time (local time).
inline QString PutLog(const QString& folder, const QString& name, const QByteArray& bytes,
                      const QDateTime& modified = QDateTime(QDate(2010, 6, 12),
                                                            QTime(14, 32, 11))) {
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.flush(); // the time after the last write
    file.setFileTime(modified, QFileDevice::FileModificationTime);
    file.close();
    return path;
}

inline QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A logbook's place inside a test folder.
inline logbook::LogbookPlace PlaceIn(const std::filesystem::path& folder) {
    return {Q(folder / "daten" / "Flugbuch.sqlite"), Q(folder / "daten" / "Logs")};
}

// The files below a folder, relative and sorted.
inline QStringList FilesBelow(const QString& folder) {
    QStringList files;
    const QDir root(folder);
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder.toStdString(), error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file())
            files << root.relativeFilePath(QString::fromStdString(it->path().string()));
    files.sort();
    return files;
}

} // namespace vx::test
