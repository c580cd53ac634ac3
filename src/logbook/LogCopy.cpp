/*
 * Names, identifies, reads and writes the logbook's copies of logs. CopyName and ParseCopyName
 * mirror each other on the file name: the folder part is the year (or "ohne Datum"), and the file
 * name carries the base time and the log's own name. Reads go through the core's InputFile on
 * paths turned into core paths by CorePath. Writes go through AtomicFile, so a copy either appears
 * whole or not at all.
 */
#include "logbook/LogCopy.h"

#include "fileio/AtomicFile.h"
#include "fileio/Failure.h"
#include "fileio/PathText.h"
#include "fileio/Platform.h"
#include "logconv/LocalDateTime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <system_error>

namespace vx::logbook {

std::filesystem::path CorePath(const QString& path) {
    return vx::PathFromUtf8(path.toUtf8().toStdString());
}

std::filesystem::path LogCopyPath(const LogbookPlace& place, const QString& relative) {
    return CorePath(QDir(place.logFolder).filePath(relative));
}

QString CopyName(const std::optional<vx::LocalDateTime>& baseTime, const QString& name) {
    if (!baseTime)
        return QStringLiteral("ohne Datum/") + name;
    const vx::LocalDateTime& t = *baseTime;
    const QString year = QStringLiteral("%1").arg(t.year, 4, 10, QLatin1Char('0'));
    // %1 stands twice, so the zero-padded year names both the folder and the start of the file
    // name. Each other field is padded to two digits: a time of day of 9:05:07 becomes the part
    // 090507.
    return QStringLiteral("%1/%1-%2-%3_%4%5%6_%7")
        .arg(year)
        .arg(t.month, 2, 10, QLatin1Char('0'))
        .arg(t.day, 2, 10, QLatin1Char('0'))
        .arg(t.hour, 2, 10, QLatin1Char('0'))
        .arg(t.minute, 2, 10, QLatin1Char('0'))
        .arg(t.second, 2, 10, QLatin1Char('0'))
        .arg(name);
}

CopyNameParts ParseCopyName(const QString& fileName) {
    // Only a name of exactly the shape CopyName writes gives a time, and the digits are not
    // checked as a valid date. Any other name comes back whole with no time. Being static, the
    // pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})_(\\d{2})(\\d{2})(\\d{2})_(.+)$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {std::nullopt, fileName};
    vx::LocalDateTime time{};
    time.year = match.captured(1).toInt();
    time.month = match.captured(2).toInt();
    time.day = match.captured(3).toInt();
    time.hour = match.captured(4).toInt();
    time.minute = match.captured(5).toInt();
    time.second = match.captured(6).toInt();
    return {time, match.captured(7)};
}

bool IsTemporaryName(const QString& fileName) {
    return fileName.startsWith(QLatin1String(".volantrix-")) &&
           fileName.endsWith(QLatin1String(".tmp"));
}

QByteArray Sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray Sha256OfFile(const QString& path) {
    vx::platform::InputFile file(CorePath(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file is hashed in pieces of 1 MiB (1 << 20 bytes), so a large log is never held whole in
    // memory. A Read of zero ends the loop.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (std::size_t n; (n = file.Read(buffer.data(), static_cast<std::size_t>(buffer.size())));)
        hash.addData(QByteArrayView(buffer.constData(), static_cast<qsizetype>(n)));
    return hash.result().toHex();
}

ReadLog ReadWholeLog(const QString& path) {
    vx::platform::InputFile file(CorePath(path));
    ReadLog log;
    try {
        // If LogBaseTime throws, baseTime stays empty and CopyName files the log under "ohne
        // Datum".
        log.baseTime = vx::LogBaseTime(file.ModificationTime());
    } catch (const vx::Failure&) {
        // A time the system cannot give as local time: the log has no time of day.
    }
    // The array is sized to the length seen at the start. A Read of zero stops the loop early, and
    // the resize after it cuts the array to what was really read if the file shrank.
    const std::uint64_t size = file.Size();
    log.bytes.resize(static_cast<qsizetype>(size));
    std::size_t done = 0;
    for (std::size_t n; done < size && (n = file.Read(log.bytes.data() + done, size - done));)
        done += n;
    log.bytes.resize(static_cast<qsizetype>(done));
    // A log that grows while it is read: the rest too.
    char more[65536];
    for (std::size_t n; (n = file.Read(more, sizeof more));)
        log.bytes.append(more, static_cast<qsizetype>(n));
    return log;
}

void WriteCopy(const LogbookPlace& place, const QString& relative, const QByteArray& bytes,
               const QString& original) {
    // The relative name may hold the year folder, so the folder to make is the target's own
    // parent, not the log folder.
    const QString target = QDir(place.logFolder).filePath(relative);
    const QString folder = QFileInfo(target).absolutePath();
    try {
        if (!QDir().mkpath(folder))
            vx::ThrowIoError(EACCES);
        vx::AtomicFile copy(CorePath(target));
        copy.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        copy.Commit();
    } catch (const vx::Failure& failure) {
        throw LogbookError(
            Problem::Unwritable,
            QStringLiteral("In „%1“ kann nicht geschrieben werden (%2).")
                .arg(QDir::toNativeSeparators(folder), QString::fromStdString(failure.Message())));
    }
    // The original's modification time is copied only after the commit. Failures to read or set it
    // are caught in the error_code and ignored, which leaves the copy with its own write time.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(CorePath(original), error);
    if (!error)
        std::filesystem::last_write_time(CorePath(target), time, error);
}

} // namespace vx::logbook
