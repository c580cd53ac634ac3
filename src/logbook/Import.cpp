/*
 * Imports device logs into the logbook. ImportLogs gathers the CSV paths and reads the hashes
 * already known, then a Pipeline prepares the logs on worker threads while the calling thread
 * records them strictly in list order. A worker reads a log, hashes it, skips it if known, writes
 * a copy under a reserved name and analyses it; the result waits in a slot until Take hands it
 * out. Workers run at most kAhead logs past the last one taken. A copy whose log is not recorded
 * is removed, either by ImportLogs or, for slots never taken, by the Pipeline's destructor.
 */
#include "logbook/Import.h"

#include "fileio/CleanThreadStart.h"
#include "logbook/LogCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vx::logbook {

namespace {

// Logs prepared ahead of the one being recorded: enough to keep the writes to the medium going
// while one waits for its flush, few enough to bound the memory.
constexpr std::size_t kAhead = 12;

// Turns the failure's UTF-8 message into a QString.
QString Text(const vx::Failure& failure) {
    const std::string& message = failure.Message();
    return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
}

// Whether the folder a log came from can still be read: when it cannot, the card is gone.
bool SourceStillThere(const QString& log) {
    // A missing or unreadable folder, a missing log or a folder with no files all count as a
    // removed card.
    const QFileInfo info(log);
    QDir folder = info.absoluteDir();
    return folder.exists() && folder.isReadable() && QFileInfo::exists(log) &&
           !folder.entryList(QDir::Files).isEmpty();
}

// New is ready to record, Known is already in the logbook, Unreadable skips this log, Stop ends
// the import and Cancelled records nothing.
enum class Outcome { New, Known, Unreadable, Stop, Cancelled };

// A log read, copied and analysed, ready to be recorded.
struct Prepared {
    // Defaults to Cancelled, so any early return without another outcome reads as a cancel.
    Outcome outcome = Outcome::Cancelled;
    QString name;
    // Set only once the copy exists; whoever holds it must remove the file if the log is not
    // recorded.
    QString relative; // the copy, while it is not recorded
    QByteArray sha;
    std::optional<vx::LocalDateTime> baseTime;
    std::optional<vx::FlightLog> flight;
    QString message; // why it is unreadable, or why the import stops
};

// What the preparing threads share.
class Pipeline {
  public:
    Pipeline(const LogbookPlace& place, QSet<QByteArray> known, const QStringList& logs,
             const std::atomic<bool>* cancel)
        : place_(place), known_(std::move(known)), logs_(logs), cancel_(cancel),
          slots_(static_cast<std::size_t>(logs.size())),
          ready_(static_cast<std::size_t>(logs.size()), false) {
        // At least four threads on any machine, but never more than there are logs: 2 logs give 2
        // threads, and 30 logs on 8 cores give 8.
        const unsigned threads =
            std::min<unsigned>(std::max(4u, std::thread::hardware_concurrency()),
                               static_cast<unsigned>(std::max<qsizetype>(1, logs.size())));
        for (unsigned i = 0; i < threads; ++i)
            workers_.emplace_back([this] {
                vx::ClearInheritedVectorState();
                Work();
            });
    }

    ~Pipeline() {
        // Workers are stopped and joined before the slots are read, so no thread writes to a slot
        // during cleanup.
        Stop();
        for (std::thread& worker : workers_)
            worker.join();
        // Copies made ahead and never recorded go again.
        for (std::size_t i = consumed_; i < slots_.size(); ++i)
            if (ready_[i] && !slots_[i].relative.isEmpty())
                QFile::remove(QDir(place_.logFolder).filePath(slots_[i].relative));
    }

    // The next log's preparation, in the order of the logs; waits for it.
    Prepared Take(std::size_t index) {
        std::unique_lock lock(mutex_);
        // Blocks until a worker has stored this index; consumed_ = index + 1 assumes callers take
        // 0, 1, 2 and so on in order.
        changed_.wait(lock, [&] { return ready_[index]; });
        Prepared prepared = std::move(slots_[index]);
        // Emptying the moved-from slot keeps the destructor off the copy the caller now owns.
        slots_[index] = {};
        consumed_ = index + 1;
        // Wakes the workers waiting for the look-ahead window to open.
        changed_.notify_all();
        return prepared;
    }

    void Stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

  private:
    void Work() {
        for (;;) {
            std::size_t index;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    // A worker may start only within kAhead of the last log taken: with consumed_
                    // at 3, indices up to 14 may start.
                    return stopped_ || next_ >= slots_.size() || next_ < consumed_ + kAhead;
                });
                if (stopped_ || next_ >= slots_.size())
                    return;
                index = next_++;
            }
            // Prepare runs without the lock, so several logs are read, copied and analysed at
            // once.
            Prepared prepared = Prepare(logs_[static_cast<qsizetype>(index)]);
            std::lock_guard lock(mutex_);
            slots_[index] = std::move(prepared);
            ready_[index] = true;
            changed_.notify_all();
        }
    }

    // A null cancel flag never cancels.
    bool Cancelled() const { return cancel_ && cancel_->load(); }

    // A copy name that no other log holds yet, nor another thread is about to write.
    QString ReserveName(const std::optional<vx::LocalDateTime>& baseTime, const QString& name) {
        std::lock_guard lock(mutex_);
        // Under the lock, two threads with the same name cannot pick the same copy; on a clash
        // with a reservation or an existing file it retries with "2_name", then "3_name", and so
        // on.
        QString relative = CopyName(baseTime, name);
        const QDir folder(place_.logFolder);
        for (int n = 2;
             reserved_.contains(relative) || QFileInfo::exists(folder.filePath(relative)); ++n)
            relative = CopyName(baseTime, QStringLiteral("%1_%2").arg(n).arg(name));
        // Reservations are kept for the pipeline's whole life, so a name freed later is not
        // reused.
        reserved_.insert(relative);
        return relative;
    }

    Prepared Prepare(const QString& log) {
        Prepared p;
        p.name = QFileInfo(log).fileName();
        if (Cancelled())
            return p;
        ReadLog read;
        try {
            read = ReadWholeLog(log);
        } catch (const vx::Failure& failure) {
            // A read failure stops the import when the source folder is gone; otherwise only this
            // log counts as unreadable.
            if (!SourceStillThere(log)) {
                p.outcome = Outcome::Stop;
                p.message =
                    QStringLiteral("Der Ordner „%1“ ist nicht mehr lesbar (Karte entfernt?): %2")
                        .arg(QDir::toNativeSeparators(QFileInfo(log).absolutePath()),
                             Text(failure));
            } else {
                p.outcome = Outcome::Unreadable;
                p.message = Text(failure);
            }
            return p;
        }
        p.sha = Sha256(read.bytes);
        p.baseTime = read.baseTime;
        // Hashes are checked against those known when the import began; a log present twice in one
        // import passes here, and addLog catches it later.
        if (known_.contains(p.sha)) {
            p.outcome = Outcome::Known;
            return p;
        }
        const QString relative = ReserveName(read.baseTime, p.name);
        try {
            // Failing to write the copy stops the whole import, not just this log.
            WriteCopy(place_, relative, read.bytes, log);
        } catch (const LogbookError& error) {
            p.outcome = Outcome::Stop;
            p.message = error.text();
            return p;
        }
        p.relative = relative;
        // The bytes are freed before analysis to bound memory; the analysis reads the copy from
        // disk.
        read.bytes.clear();
        try {
            p.flight = vx::AnalyseLog(LogCopyPath(place_, relative), {}, cancel_);
        } catch (const vx::Failure& failure) {
            p.outcome = Outcome::Unreadable;
            p.message = Text(failure);
            return p;
        }
        // AnalyseLog gives no flight only when cancelled; the outcome stays Cancelled and the copy
        // is removed by whoever takes it.
        if (!p.flight)
            return p; // cancelled
        if (p.flight->Sections().empty()) {
            p.outcome = Outcome::Unreadable;
            p.message = QStringLiteral("Das Log enthält keine Messwerte.");
            return p;
        }
        if (p.baseTime)
            p.flight->SetBaseTime(*p.baseTime);
        p.outcome = Outcome::New;
        return p;
    }

    const LogbookPlace place_;
    const QSet<QByteArray> known_;
    const QStringList logs_;
    const std::atomic<bool>* cancel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Prepared> slots_;
    std::vector<bool> ready_;
    std::size_t next_ = 0;
    std::size_t consumed_ = 0;
    bool stopped_ = false;
    QSet<QString> reserved_;
    std::vector<std::thread> workers_;
};

} // namespace

QStringList LogsIn(const QString& folderOrFile) {
    const QFileInfo info(folderOrFile);
    // A path that is not a folder is taken as one log, whatever its extension.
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
    // A volume counts as a card when its root holds a file named VXL plus five characters and
    // .CSV, in any case; subfolders are not searched.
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
                // One match is enough, so each volume is listed once.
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
        // A missing source is reported as unreadable and does not stop the import.
        if (QFileInfo::exists(source))
            logs << LogsIn(source);
        else
            result.unreadable
                << QStringLiteral("%1: Datei nicht gefunden").arg(QDir::toNativeSeparators(source));
    }
    ImportProgress state;
    state.total = static_cast<int>(logs.size());
    QSet<QByteArray> known;
    try {
        // If the known hashes cannot be read, the import stops before any thread starts.
        known = logbook.knownLogs();
    } catch (const LogbookError& error) {
        result.stopped = error.text();
        return result;
    }
    // Workers start at once; the destructor on return joins them and removes the copies never
    // taken.
    Pipeline pipeline(logbook.place(), std::move(known), logs, cancel);
    const QDir folder(logbook.place().logFolder);
    for (std::size_t i = 0; i < static_cast<std::size_t>(logs.size()); ++i) {
        state.current = QFileInfo(logs[static_cast<qsizetype>(i)]).fileName();
        if (progress)
            progress(state);
        // Takes logs in index order, as the Pipeline requires.
        Prepared p = pipeline.Take(i);
        // Checked after each take, so once cancel is set a prepared log is discarded, not
        // recorded.
        if (cancel && cancel->load()) {
            if (!p.relative.isEmpty())
                QFile::remove(folder.filePath(p.relative));
            break;
        }
        switch (p.outcome) {
        case Outcome::New:
            try {
                // addLog returning false means the log is already recorded, so its copy is removed
                // and it counts as known.
                if (logbook.addLog({p.sha, p.relative, p.name, p.baseTime}, *p.flight)) {
                    ++result.newLogs;
                    result.newFlights += static_cast<int>(p.flight->Sections().size());
                } else { // another program recorded it meanwhile, or it is here twice
                    QFile::remove(folder.filePath(p.relative));
                    ++result.known;
                }
            } catch (const LogbookError& error) {
                // A failed record removes its copy and stops the import.
                QFile::remove(folder.filePath(p.relative));
                result.stopped = error.text();
            }
            break;
        case Outcome::Known:
            ++result.known;
            break;
        case Outcome::Unreadable:
            if (!p.relative.isEmpty())
                QFile::remove(folder.filePath(p.relative));
            result.unreadable << QStringLiteral("%1: %2").arg(p.name, p.message);
            break;
        case Outcome::Stop:
            result.stopped = p.message;
            break;
        case Outcome::Cancelled:
            if (!p.relative.isEmpty())
                QFile::remove(folder.filePath(p.relative));
            break;
        }
        // A stop leaves the loop before done is counted; prepared logs not yet taken are cleaned
        // up by the destructor.
        if (result.stopped)
            break;
        ++state.done;
    }
    // Stops the workers from starting more logs before the destructor runs.
    pipeline.Stop();
    if (cancel && cancel->load())
        result.cancelled = true;
    // A final report with an empty name marks the end.
    state.current.clear();
    if (progress)
        progress(state);
    return result;
}

} // namespace vx::logbook
