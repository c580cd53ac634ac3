#include "logbook/Import.h"

#include "logbook/LogCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace vx::logbook {

namespace {

QString Text(const vx::Failure& failure) {
    const std::string& message = failure.Message();
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

// Whether the folder a log came from can still be read: when it cannot, the card is gone.
bool SourceStillThere(const QString& log) {
    const QFileInfo info(log);
    QDir folder = info.absoluteDir();
    return folder.exists() && folder.isReadable() && QFileInfo::exists(log) &&
           !folder.entryList(QDir::Files).isEmpty();
}

// A copy name that no other log holds yet.
QString FreeCopyName(const LogbookPlace& place, const std::optional<vx::LocalDateTime>& baseTime,
                     const QString& name) {
    QString relative = CopyName(baseTime, name);
    const QDir folder(place.logFolder);
    for (int n = 2; QFileInfo::exists(folder.filePath(relative)); ++n)
        relative = CopyName(baseTime, QStringLiteral("%1_%2").arg(n).arg(name));
    return relative;
}

enum class Outcome { Added, Known, Unreadable };

Outcome ImportOne(Logbook& logbook, const QString& log, ImportResult& result,
                  const std::atomic<bool>* cancel) {
    const QString name = QFileInfo(log).fileName();
    ReadLog read;
    try {
        read = ReadWholeLog(log);
    } catch (const vx::Failure& failure) {
        if (!SourceStillThere(log))
            throw LogbookError(
                Problem::Other,
                QStringLiteral("Der Ordner „%1“ ist nicht mehr lesbar (Karte "
                               "entfernt?): %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(log).absolutePath()), Text(failure)));
        result.unreadable << QStringLiteral("%1: %2").arg(name, Text(failure));
        return Outcome::Unreadable;
    }
    const QByteArray sha = Sha256(read.bytes);
    if (logbook.knowsLog(sha))
        return Outcome::Known;

    const LogbookPlace& place = logbook.place();
    const QString relative = FreeCopyName(place, read.baseTime, name);
    WriteCopy(place, relative, read.bytes, log);
    const QString copy = QDir(place.logFolder).filePath(relative);
    read.bytes.clear();
    bool recorded = false;
    try {
        std::optional<vx::FlightLog> flight =
            vx::AnalyseLog(LogCopyPath(place, relative), {}, cancel);
        if (!flight) { // cancelled
            QFile::remove(copy);
            return Outcome::Known;
        }
        if (flight->Sections().empty()) {
            QFile::remove(copy);
            result.unreadable << QStringLiteral("%1: Das Log enthält keine Messwerte.").arg(name);
            return Outcome::Unreadable;
        }
        if (read.baseTime)
            flight->SetBaseTime(*read.baseTime);
        recorded = logbook.addLog({sha, relative, name, read.baseTime}, *flight);
        if (recorded)
            result.newFlights += static_cast<int>(flight->Sections().size());
    } catch (const LogbookError&) {
        QFile::remove(copy);
        throw;
    } catch (const vx::Failure& failure) {
        QFile::remove(copy);
        result.unreadable << QStringLiteral("%1: %2").arg(name, Text(failure));
        return Outcome::Unreadable;
    }
    if (!recorded) { // another program recorded it meanwhile
        QFile::remove(copy);
        return Outcome::Known;
    }
    return Outcome::Added;
}

} // namespace

QStringList LogsIn(const QString& folderOrFile) {
    const QFileInfo info(folderOrFile);
    if (!info.isDir())
        return {info.absoluteFilePath()};
    QDir folder(info.absoluteFilePath());
    const QStringList names =
        folder.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable | QDir::System,
                         QDir::Name | QDir::IgnoreCase);
    QStringList logs;
    for (const QString& name : names)
        logs << folder.filePath(name);
    return logs;
}

QStringList CardFolders() {
    static const QRegularExpression deviceLog(QStringLiteral("^VXL.....\\.CSV$"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList cards;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QDir root(volume.rootPath());
        const QStringList names = root.entryList({QStringLiteral("*.csv")}, QDir::Files);
        for (const QString& name : names)
            if (deviceLog.match(name).hasMatch()) {
                cards << volume.rootPath();
                break;
            }
    }
    return cards;
}

QString ImportResult::summaryLine() const {
    return QStringLiteral("%1 neue Flüge aus %2 Logs, %3 schon im Flugbuch, %4 nicht lesbar")
        .arg(newFlights)
        .arg(newLogs)
        .arg(known)
        .arg(unreadable.size());
}

QStringList ImportResult::report() const {
    QStringList lines{summaryLine()};
    lines << unreadable;
    if (stopped)
        lines << QStringLiteral("Import angehalten: %1").arg(*stopped);
    else if (cancelled)
        lines << QStringLiteral("Import abgebrochen.");
    return lines;
}

ImportResult ImportLogs(Logbook& logbook, const QStringList& sources,
                        const ImportProgressReport& progress, const std::atomic<bool>* cancel) {
    ImportResult result;
    QStringList logs;
    for (const QString& source : sources) {
        if (QFileInfo::exists(source))
            logs << LogsIn(source);
        else
            result.unreadable
                << QStringLiteral("%1: Datei nicht gefunden").arg(QDir::toNativeSeparators(source));
    }
    ImportProgress state;
    state.total = static_cast<int>(logs.size());
    for (const QString& log : logs) {
        if (cancel && cancel->load()) {
            result.cancelled = true;
            break;
        }
        state.current = QFileInfo(log).fileName();
        if (progress)
            progress(state);
        try {
            switch (ImportOne(logbook, log, result, cancel)) {
            case Outcome::Added:
                ++result.newLogs;
                break;
            case Outcome::Known:
                if (!(cancel && cancel->load()))
                    ++result.known;
                break;
            case Outcome::Unreadable:
                break;
            }
        } catch (const LogbookError& failure) {
            result.stopped = failure.text();
            break;
        }
        ++state.done;
    }
    if (cancel && cancel->load())
        result.cancelled = true;
    state.current.clear();
    if (progress)
        progress(state);
    return result;
}

} // namespace vx::logbook
