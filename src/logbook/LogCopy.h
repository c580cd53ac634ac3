#pragma once
// The copies of the logs in the logbook's folder: their names from the log's base time, their
// identity (the SHA-256 of the content) and the copying itself through the atomic writes.

#include "fileio/LocalDateTime.h"
#include "logbook/Logbook.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <optional>

namespace vx::logbook {

// A path as the core's file functions take it.
std::filesystem::path CorePath(const QString& path);
std::filesystem::path LogCopyPath(const LogbookPlace& place, const QString& relative);

// "<Jahr>/<Jahr>-<Monat>-<Tag>_<HHMMSS>_<name>", relative to the log folder; a log without base
// time goes to "ohne Datum/<name>".
QString CopyName(const std::optional<vx::LocalDateTime>& baseTime, const QString& name);

// What a copy's file name says: the base time and the log's own name.
struct CopyNameParts {
    std::optional<vx::LocalDateTime> baseTime;
    QString name;
};
CopyNameParts ParseCopyName(const QString& fileName);

// A temporary file of the atomic writes.
bool IsTemporaryName(const QString& fileName);

// The SHA-256 of bytes, or of a file's content, as lower-case hex. Throws vx::Failure.
QByteArray Sha256(const QByteArray& bytes);
QByteArray Sha256OfFile(const QString& path);

// A log's content and its base time, read in one go. Throws vx::Failure.
struct ReadLog {
    QByteArray bytes;
    std::optional<vx::LocalDateTime> baseTime;
};
ReadLog ReadWholeLog(const QString& path);

// Writes `bytes` as the copy `relative` (its folder made when missing), atomically, with the
// modification time of the original so that the viewer gives it the same time of day. Throws
// vx::Failure with the message of the logbook's folder.
void WriteCopy(const LogbookPlace& place, const QString& relative, const QByteArray& bytes,
               const QString& original);

} // namespace vx::logbook
