#include "logbook/Logbook.h"

#include "logbook/LogCopy.h"
#include "logbook/Schema.h"
#include "logconv/LocalDateTime.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <array>
#include <cmath>

namespace vx::logbook {

namespace {

// SQLite's primary result codes that the user gets a message of their own for.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCantOpen = 14;
constexpr int kSqliteNotADatabase = 26;
constexpr int kEnospc = 28;

// Temporary files of a write that a killed program left behind; younger ones may be another
// program's write in progress.
constexpr qint64 kStaleTemporarySeconds = 3600;

QString Quoted(const QString& file) {
    return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(file));
}

QString InUseMessage(const QString& file) {
    return QStringLiteral("Das Flugbuch %1 wird gerade von einem anderen Programm benutzt. "
                          "Bitte später noch einmal versuchen.")
        .arg(Quoted(file));
}

QString DamagedMessage(const QString& file) {
    return QStringLiteral("Das Flugbuch %1 ist beschädigt oder keine Flugbuch-Datei.")
        .arg(Quoted(file));
}

// nativeErrorCode holds SQLite's extended result code as text, and its low byte is the primary
// code: an extended busy code of 517 gives 517 & 0xFF = 5. Text that is not a number gives -1,
// which falls to the default message.
int PrimaryCode(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xFF : -1;
}

// The user's message for a failed statement: never SQLite's own English text.
[[noreturn]] void Fail(const QSqlError& error, const QString& file) {
    // Busy and locked become InUse and corrupt becomes Damaged. A full disk is reported against
    // the database's folder, with 28 as the system's error number. Any other code keeps its raw
    // text in the message.
    switch (PrimaryCode(error)) {
    case kSqliteBusy:
    case kSqliteLocked:
        throw LogbookError(Problem::InUse, InUseMessage(file));
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        throw LogbookError(Problem::Damaged, DamagedMessage(file));
    case kSqliteFull:
        throw LogbookError(Problem::Unwritable,
                           QStringLiteral("In %1 kann nicht geschrieben werden (E/A-Fehler %2).")
                               .arg(Quoted(QFileInfo(file).absolutePath()))
                               .arg(kEnospc));
    case kSqliteCantOpen:
        throw LogbookError(
            Problem::Unwritable,
            QStringLiteral("Das Flugbuch %1 kann nicht geöffnet werden.").arg(Quoted(file)));
    default:
        throw LogbookError(Problem::Other,
                           QStringLiteral("Fehler im Flugbuch %1 (SQLite-Fehler %2).")
                               .arg(Quoted(file), error.nativeErrorCode()));
    }
}

// Prepares once when constructed and takes positional binds in the order of the ? marks. A failed
// prepare or exec goes straight to Fail, so callers never check a result. Forward-only lets the
// driver skip keeping rows it has already passed.
class Statement {
  public:
    Statement(const QSqlDatabase& database, const QString& file, const QString& sql)
        : query_(database), file_(file) {
        query_.setForwardOnly(true);
        if (!query_.prepare(sql))
            Fail(query_.lastError(), file_);
    }
    Statement& bind(const QVariant& value) {
        query_.addBindValue(value);
        return *this;
    }
    QSqlQuery& run() {
        if (!query_.exec())
            Fail(query_.lastError(), file_);
        return query_;
    }
    // Gives access to the rows without running the statement again.
    QSqlQuery& query() { return query_; }

  private:
    QSqlQuery query_;
    QString file_;
};

// Runs a statement that has no binds and whose rows are not read. A failure goes through Fail like
// Statement's.
void Exec(const QSqlDatabase& database, const QString& file, const QString& sql) {
    QSqlQuery query(database);
    if (!query.exec(sql))
        Fail(query.lastError(), file);
}

// A write transaction that takes the write lock at once, so that waiting for another program
// happens here, under the busy timeout, and not halfway through.
class Transaction {
  public:
    // If the lock cannot be had within the busy timeout, BEGIN IMMEDIATE fails and Fail turns that
    // into InUse before anything has been written.
    Transaction(const QSqlDatabase& database, const QString& file)
        : database_(database), file_(file) {
        Exec(database_, file_, QStringLiteral("BEGIN IMMEDIATE"));
    }
    // An exception before commit() leaves done_ false, so the destructor rolls back. The
    // rollback's own result is ignored, because a destructor that throws would end the program.
    ~Transaction() {
        if (!done_) {
            QSqlQuery rollback(database_);
            rollback.exec(QStringLiteral("ROLLBACK"));
        }
    }
    // done_ is set only after COMMIT succeeds. If COMMIT throws, the destructor still rolls back.
    void commit() {
        Exec(database_, file_, QStringLiteral("COMMIT"));
        done_ = true;
    }

  private:
    QSqlDatabase database_;
    QString file_;
    bool done_ = false;
};

// Reads `size` bytes from position `at` as one unsigned big-endian number: the bytes 0x01 0x00
// give 256. Sizes above 4 would overflow the 32 bits.
quint32 BigEndian(const QByteArray& bytes, int at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | static_cast<quint8>(bytes[at + i]);
    return value;
}

// Checks the database file's header before SQLite touches the file: a file that is no SQLite
// database, one cut short, or one of a newer version is refused as it is.
void CheckHeader(const QString& file) {
    QFile database(file);
    // A missing or empty file is left for SQLite to create.
    if (!database.exists() || database.size() == 0)
        return; // a new logbook
    if (!database.open(QIODevice::ReadOnly))
        throw LogbookError(Problem::Unwritable, QStringLiteral("Das Flugbuch %1 kann nicht "
                                                               "gelesen werden.")
                                                    .arg(Quoted(file)));
    const QByteArray header = database.read(100);
    // SQLite's header is 100 bytes long and begins with "SQLite format 3" and a zero byte.
    if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3\0", 16)))
        throw LogbookError(Problem::Damaged, DamagedMessage(file));
    const quint32 pageSizeField = BigEndian(header, 16, 2);
    // Per SQLite's file format, the two-byte page-size field at 16 stores 65536 as 1. The change
    // counter is at 24, the size in pages at 28, the user version at 60, and at 92 the change
    // counter for which that size is valid.
    const qint64 pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const quint32 changeCounter = BigEndian(header, 24, 4);
    const quint32 pages = BigEndian(header, 28, 4);
    const quint32 validFor = BigEndian(header, 92, 4);
    // With a journal beside it the pages may still be there, not yet written back.
    const bool journal = QFileInfo(file + QStringLiteral("-wal")).size() > 0;
    // The size in pages is believed only when it was written at the current change counter. Then a
    // file shorter than pages × page size has been cut short: 10 pages of 4096 bytes need 40960
    // bytes.
    if (pageSize < 512 ||
        (!journal && validFor == changeCounter && pages * pageSize > database.size()))
        throw LogbookError(Problem::Damaged, DamagedMessage(file));
    const quint32 version = BigEndian(header, 60, 4);
    // The user version is the schema version written by migrate. Refusing here, before SQLite
    // opens the file, keeps this program from writing to a newer logbook.
    if (version > static_cast<quint32>(Logbook::kSchemaVersion))
        throw LogbookError(Problem::Newer,
                           QStringLiteral("Das Flugbuch %1 stammt von einer neueren Version des "
                                          "Programms und kann hier nicht geöffnet werden.")
                               .arg(Quoted(file)));
}

// Each Logbook needs a connection name of its own, since Qt's addDatabase under a name already
// taken replaces that connection. The atomic counter keeps names apart across threads.
QString NextConnectionName() {
    static std::atomic<int> counter{0};
    return QStringLiteral("vx-logbook-%1").arg(++counter);
}

// An empty optional becomes a null QVariant, which binds as SQL NULL. OptionalInt below maps NULL
// back to empty.
QVariant Optional(const std::optional<std::int64_t>& value) {
    return value ? QVariant(static_cast<qlonglong>(*value)) : QVariant();
}

std::optional<std::int64_t> OptionalInt(const QVariant& value) {
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

// Gives the form "YYYY-MM-DD HH:MM:SS", zero-padded. An empty result is bound as NULL by addLog.
QString BaseTimeText(const std::optional<vx::LocalDateTime>& time) {
    if (!time)
        return {};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(time->year, 4, 10, QLatin1Char('0'))
        .arg(time->month, 2, 10, QLatin1Char('0'))
        .arg(time->day, 2, 10, QLatin1Char('0'))
        .arg(time->hour, 2, 10, QLatin1Char('0'))
        .arg(time->minute, 2, 10, QLatin1Char('0'))
        .arg(time->second, 2, 10, QLatin1Char('0'));
}

} // namespace

// The section's statistics are copied as they are, except that the distance becomes whole metres:
// 0.0126 km gives llround(12.6) = 13 m. start is set only when the log has a base time, as its
// local seconds plus the section's start offset.
FlightEntry EntryOfSection(const vx::FlightLog& log, std::size_t section, const QString& logName) {
    const vx::SectionStatistics& s = log.Sections()[section].statistics;
    FlightEntry f;
    f.section = static_cast<int>(section);
    f.startSeconds = s.startSeconds;
    f.durationSeconds = s.durationSeconds;
    f.maxBaroDm = s.maxBaroHeight;
    f.maxGpsM = s.maxGpsHeight;
    f.maxSpeedKmh = s.maxSpeed;
    if (s.distanceKm)
        f.distanceM = std::llround(*s.distanceKm * 1000);
    f.bestClimb = s.maxClimb;
    if (log.BaseTime())
        f.start = LocalSeconds(*log.BaseTime()) + s.startSeconds;
    f.logName = logName;
    return f;
}

std::int64_t LocalSeconds(const vx::LocalDateTime& time) {
    return vx::SecondsSinceEpoch(time);
}

// The database always lies in the application's data folder. The log folder is "Logs" beside it
// unless a folder is given.
LogbookPlace DefaultPlace(const QString& logFolder) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    LogbookPlace place;
    place.databaseFile = QDir(data).filePath(QStringLiteral("Flugbuch.sqlite"));
    place.logFolder = logFolder.isEmpty() ? QDir(data).filePath(QStringLiteral("Logs")) : logFolder;
    return place;
}

// The destructor does not run when the constructor throws, so a failed open() removes the
// connection here. Otherwise it would stay registered under its name.
Logbook::Logbook(const LogbookPlace& place, const LogbookOptions& options)
    : place_(place), options_(options), connection_(NextConnectionName()) {
    try {
        open();
    } catch (...) {
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

// The inner scope ends the QSqlDatabase handle before removeDatabase, which expects no handle to
// that connection to remain.
Logbook::~Logbook() {
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Passing false returns the connection without reopening it if it is closed.
QSqlDatabase Logbook::database() const {
    return QSqlDatabase::database(connection_, false);
}

void Logbook::open() {
    const QString& file = place_.databaseFile;
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw LogbookError(Problem::Unwritable,
                           QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                               .arg(Quoted(QFileInfo(file).absolutePath())));
    // The header is checked before addDatabase, so a file that is no logbook, or a newer one, is
    // refused before SQLite opens it.
    CheckHeader(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        if (!db.isValid())
            throw LogbookError(Problem::Other,
                               QStringLiteral("Qt's SQLite-Treiber (QSQLITE) fehlt; ohne ihn gibt "
                                              "es kein Flugbuch."));
        db.setDatabaseName(file);
        // Statements wait up to this long for another program's lock; after that, busy becomes
        // InUse through Fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
        if (!db.open())
            Fail(db.lastError(), file);
    }
    const QSqlDatabase db = database();
    int version = 0;
    {
        Statement read(db, file, QStringLiteral("PRAGMA user_version"));
        QSqlQuery& query = read.run();
        // A database without a user version reads as 0, the same as a new file.
        version = query.next() ? query.value(0).toInt() : 0;
    }
    if (version > kSchemaVersion)
        throw LogbookError(Problem::Newer,
                           QStringLiteral("Das Flugbuch %1 stammt von einer neueren Version des "
                                          "Programms und kann hier nicht geöffnet werden.")
                               .arg(Quoted(file)));
    // At version 0 there is nothing yet to check.
    if (version > 0) {
        // A damaged page further in is found before anything is written.
        Statement check(db, file, QStringLiteral("PRAGMA quick_check(1)"));
        QSqlQuery& query = check.run();
        if (!query.next() || query.value(0).toString() != QLatin1String("ok"))
            throw LogbookError(Problem::Damaged, DamagedMessage(file));
    }
    // SQLite keeps foreign_keys per connection, so it is set on every open and before any write.
    Exec(db, file, QStringLiteral("PRAGMA foreign_keys = ON"));
    {
        // WAL lets readers continue while another connection writes. With WAL, synchronous NORMAL
        // syncs at checkpoints rather than at every commit.
        Statement wal(db, file, QStringLiteral("PRAGMA journal_mode = WAL"));
        wal.run();
    }
    Exec(db, file, QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (version < kSchemaVersion)
        migrate(version);
    // The log folder is made only after the database has opened and migrated.
    if (!QDir().mkpath(place_.logFolder))
        throw LogbookError(Problem::Unwritable,
                           QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                               .arg(Quoted(place_.logFolder)));
}

// The version passed in was read before the write lock was taken, so it is read again inside the
// transaction.
void Logbook::migrate(int from) {
    const QSqlDatabase db = database();
    const QString& file = place_.databaseFile;
    Transaction transaction(db, file);
    // Another program may have brought it up to date while we waited.
    {
        Statement read(db, file, QStringLiteral("PRAGMA user_version"));
        QSqlQuery& query = read.run();
        from = query.next() ? query.value(0).toInt() : 0;
    }
    // Steps are applied one version at a time: going from 1 to 3 runs SchemaStep(2) and then
    // SchemaStep(3).
    for (int to = from + 1; to <= kSchemaVersion; ++to)
        for (const QString& sql : SchemaStep(to))
            Exec(db, file, sql);
    // The new version is set in the same transaction as the steps, so if any step fails the
    // rollback keeps the old version and its schema.
    Exec(db, file, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    transaction.commit();
}

std::vector<FlightEntry> Logbook::flights() const {
    const QSqlDatabase db = database();
    // The logs' names once each, not once a flight.
    QHash<qlonglong, std::pair<QString, QString>> logs;
    {
        Statement select(db, place_.databaseFile,
                         QStringLiteral("SELECT id, name, file FROM logs"));
        QSqlQuery& query = select.run();
        while (query.next())
            logs.insert(query.value(0).toLongLong(),
                        {query.value(1).toString(), query.value(2).toString()});
    }
    Statement select(db, place_.databaseFile,
                     QStringLiteral("SELECT id, log_id, section, start_time, start_s, duration_s,"
                                    " max_baro_dm, max_gps_m, max_speed_kmh, distance_m, climb_dm,"
                                    " climb_s, model, remark FROM flights WHERE removed = 0"));
    QSqlQuery& query = select.run();
    std::vector<FlightEntry> flights;
    QSet<QString> models; // many flights share a model: one string each
    while (query.next()) {
        FlightEntry f;
        f.id = query.value(0).toLongLong();
        f.logId = query.value(1).toLongLong();
        f.section = query.value(2).toInt();
        f.start = OptionalInt(query.value(3));
        f.startSeconds = query.value(4).toLongLong();
        f.durationSeconds = query.value(5).toLongLong();
        f.maxBaroDm = query.value(6).toInt();
        f.maxGpsM = query.value(7).toInt();
        f.maxSpeedKmh = query.value(8).toInt();
        f.distanceM = OptionalInt(query.value(9));
        const QVariant climbDm = query.value(10);
        const QVariant climbS = query.value(11);
        // A climb is given only when both parts are present and the time is above zero, so no rate
        // is built over zero seconds.
        if (!climbDm.isNull() && !climbS.isNull() && climbS.toLongLong() > 0)
            f.bestClimb = vx::ClimbRate{climbDm.toLongLong(), climbS.toLongLong()};
        const QString model = query.value(12).toString();
        if (!model.isEmpty()) {
            auto found = models.constFind(model);
            // Equal model names share one QString, taken from the set or inserted into it.
            f.model = found != models.constEnd() ? *found : *models.insert(model);
        }
        f.remark = query.value(13).toString();
        // A flight whose log row is missing keeps an empty log name and file.
        const auto log = logs.constFind(f.logId);
        if (log != logs.constEnd()) {
            f.logName = log->first;
            f.logFile = log->second;
        }
        flights.push_back(std::move(f));
    }
    // A failure while stepping through rows ends next() as if the rows were done. It is checked
    // here so that a list cut short is not returned.
    if (query.lastError().isValid())
        Fail(query.lastError(), place_.databaseFile);
    // In the order of their start; sorted here rather than by the database, which would look
    // each flight up through the index.
    std::sort(flights.begin(), flights.end(), [](const FlightEntry& a, const FlightEntry& b) {
        // An empty optional orders before any value, so flights without a start time come first.
        // Ties are broken by log id, then by section.
        if (a.start != b.start)
            return a.start < b.start;
        return a.logId != b.logId ? a.logId < b.logId : a.section < b.section;
    });
    return flights;
}

QStringList Logbook::modelNames() const {
    Statement select(database(), place_.databaseFile,
                     QStringLiteral("SELECT DISTINCT model FROM flights WHERE model <> ''"
                                    " ORDER BY model"));
    QSqlQuery& query = select.run();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

void Logbook::setModel(std::int64_t flightId, const QString& model) {
    Statement update(database(), place_.databaseFile,
                     QStringLiteral("UPDATE flights SET model = ? WHERE id = ?"));
    // The model is stored trimmed. An id that matches no flight changes nothing and raises no
    // error.
    update.bind(model.trimmed()).bind(static_cast<qlonglong>(flightId)).run();
}

void Logbook::setRemark(std::int64_t flightId, const QString& remark) {
    Statement update(database(), place_.databaseFile,
                     QStringLiteral("UPDATE flights SET remark = ? WHERE id = ?"));
    update.bind(remark).bind(static_cast<qlonglong>(flightId)).run();
}

void Logbook::removeFlight(std::int64_t flightId, bool removeCopy) {
    const QSqlDatabase db = database();
    const QString& file = place_.databaseFile;
    QString copy;
    {
        Transaction transaction(db, file);
        // A flight is only marked removed. Its row stays, so the upsert in writeFlights keeps the
        // mark when the log is analysed again.
        Statement(db, file, QStringLiteral("UPDATE flights SET removed = 1 WHERE id = ?"))
            .bind(static_cast<qlonglong>(flightId))
            .run();
        if (removeCopy) {
            // The count of the log's flights not removed is taken after the flight above was
            // marked, inside the same transaction.
            Statement left(db, file,
                           QStringLiteral("SELECT l.id, l.file, (SELECT COUNT(*) FROM flights o"
                                          " WHERE o.log_id = l.id AND o.removed = 0)"
                                          " FROM flights f JOIN logs l ON l.id = f.log_id"
                                          " WHERE f.id = ?"));
            QSqlQuery& query = left.bind(static_cast<qlonglong>(flightId)).run();
            // Only when this was the log's last flight, and the log still has a copy, is the
            // copy's name taken and cleared from its row.
            if (query.next() && query.value(2).toInt() == 0 && !query.value(1).isNull()) {
                copy = query.value(1).toString();
                const qlonglong logId = query.value(0).toLongLong();
                // finish() ends the read before the same connection runs the update.
                query.finish();
                Statement(db, file, QStringLiteral("UPDATE logs SET file = NULL WHERE id = ?"))
                    .bind(logId)
                    .run();
            }
        }
        transaction.commit();
    }
    // After the commit: a copy left by a crash here is known and goes at the next Maintain().
    if (!copy.isEmpty())
        QFile::remove(QDir(place_.logFolder).filePath(copy));
}

QString Logbook::logPath(const FlightEntry& flight) const {
    // A log whose copy was removed gives an empty path.
    if (flight.logFile.isEmpty())
        return {};
    return QDir(place_.logFolder).filePath(flight.logFile);
}

bool Logbook::knowsLog(const QByteArray& sha256) const {
    Statement select(database(), place_.databaseFile,
                     QStringLiteral("SELECT 1 FROM logs WHERE sha256 = ?"));
    // The hash is stored as Latin-1 hex text, so it is bound as text to match.
    return select.bind(QString::fromLatin1(sha256)).run().next();
}

QSet<QByteArray> Logbook::knownLogs() const {
    Statement select(database(), place_.databaseFile, QStringLiteral("SELECT sha256 FROM logs"));
    QSqlQuery& query = select.run();
    QSet<QByteArray> known;
    while (query.next())
        known.insert(query.value(0).toString().toLatin1());
    return known;
}

void Logbook::writeFlights(std::int64_t logId, const vx::FlightLog& flight,
                           const std::optional<std::int64_t>& baseSeconds) {
    const QSqlDatabase db = database();
    const QString& file = place_.databaseFile;
    const auto& sections = flight.Sections();
    // Figures of sections listed already change; their model, remark and removal stay.
    Statement upsert(
        db, file,
        QStringLiteral("INSERT INTO flights (log_id, section, start_s, duration_s, max_baro_dm,"
                       " max_gps_m, distance_m, climb_dm, climb_s, start_time, max_speed_kmh)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                       " ON CONFLICT (log_id, section) DO UPDATE SET start_s = excluded.start_s,"
                       " duration_s = excluded.duration_s, max_baro_dm = excluded.max_baro_dm,"
                       " max_gps_m = excluded.max_gps_m, distance_m = excluded.distance_m,"
                       " climb_dm = excluded.climb_dm, climb_s = excluded.climb_s,"
                       " start_time = excluded.start_time,"
                       " max_speed_kmh = excluded.max_speed_kmh"));
    // A section's number is its index in the analysis, which is how the conflict on (log_id,
    // section) pairs new figures with rows already there.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        FlightEntry f = EntryOfSection(flight, i, QString());
        // The logbook's own base time, which the log's name gave where the log had none.
        f.start.reset();
        if (baseSeconds)
            f.start = *baseSeconds + f.startSeconds;
        upsert.bind(static_cast<qlonglong>(logId))
            .bind(static_cast<int>(i))
            .bind(static_cast<qlonglong>(f.startSeconds))
            .bind(static_cast<qlonglong>(f.durationSeconds))
            .bind(f.maxBaroDm)
            .bind(f.maxGpsM)
            .bind(Optional(f.distanceM))
            .bind(f.bestClimb ? QVariant(static_cast<qlonglong>(f.bestClimb->decimetres))
                              : QVariant())
            .bind(f.bestClimb ? QVariant(static_cast<qlonglong>(f.bestClimb->seconds)) : QVariant())
            .bind(Optional(f.start))
            .bind(f.maxSpeedKmh)
            .run();
    }
    // Rows for sections beyond the new count, left from an earlier analysis that found more, are
    // deleted: a log once of 3 sections and now of 2 loses section 2. writeFlights opens no
    // transaction; addLog and reanalyse supply one.
    Statement(db, file, QStringLiteral("DELETE FROM flights WHERE log_id = ? AND section >= ?"))
        .bind(static_cast<qlonglong>(logId))
        .bind(static_cast<int>(sections.size()))
        .run();
}

bool Logbook::addLog(const NewLog& log, const vx::FlightLog& flight) {
    const QSqlDatabase db = database();
    const QString& file = place_.databaseFile;
    Transaction transaction(db, file);
    std::optional<std::int64_t> baseSeconds;
    if (log.baseTime)
        baseSeconds = LocalSeconds(*log.baseTime);
    // OR IGNORE skips the row on any constraint conflict, such as a log already listed, so
    // numRowsAffected is 0 instead of an error.
    Statement insert(db, file,
                     QStringLiteral("INSERT OR IGNORE INTO logs (sha256, file, name, base_time,"
                                    " base_seconds, imported, analysis)"
                                    " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    const QString baseText = BaseTimeText(log.baseTime);
    QSqlQuery& query =
        insert.bind(QString::fromLatin1(log.sha256))
            .bind(log.file)
            .bind(log.name)
            .bind(baseText.isEmpty() ? QVariant() : QVariant(baseText))
            .bind(Optional(baseSeconds))
            .bind(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .bind(kAnalysisVersion)
            .run();
    // On false no flight is written and the destructor rolls back the empty transaction.
    if (query.numRowsAffected() != 1)
        return false;
    const std::int64_t logId = query.lastInsertId().toLongLong();
    writeFlights(logId, flight, baseSeconds);
    transaction.commit();
    return true;
}

void Logbook::reanalyse(std::int64_t logId, const QString& file,
                        const std::optional<std::int64_t>& baseSeconds) {
    std::optional<vx::FlightLog> flight = vx::AnalyseLog(LogCopyPath(place_, file));
    // When the copy yields no analysis, nothing is written and the analysis version stays old, so
    // the next maintain tries the log again.
    if (!flight)
        return;
    const QSqlDatabase db = database();
    Transaction transaction(db, place_.databaseFile);
    writeFlights(logId, *flight, baseSeconds);
    Statement(db, place_.databaseFile, QStringLiteral("UPDATE logs SET analysis = ? WHERE id = ?"))
        .bind(kAnalysisVersion)
        .bind(static_cast<qlonglong>(logId))
        .run();
    transaction.commit();
}

Logbook::Maintenance Logbook::maintain(const std::atomic<bool>* cancel) {
    Maintenance done;
    const QSqlDatabase db = database();
    const QString& file = place_.databaseFile;
    // A null cancel never cancels. Cancelling is checked between files, and what was done before
    // it stays done.
    auto cancelled = [cancel] { return cancel && cancel->load(); };

    QSet<QString> listed;
    {
        Statement select(db, file, QStringLiteral("SELECT file FROM logs WHERE file IS NOT NULL"));
        QSqlQuery& query = select.run();
        while (query.next())
            listed.insert(query.value(0).toString());
    }
    const QDir folder(place_.logFolder);
    // Hidden is needed because the temporary files' names start with a dot.
    QDirIterator walk(place_.logFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    QStringList orphans;
    const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-kStaleTemporarySeconds);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QFileInfo info = walk.fileInfo();
        if (IsTemporaryName(info.fileName())) {
            // Only temporary files older than an hour are deleted. Younger ones are skipped either
            // way and never counted as orphans.
            if (info.lastModified() < staleBefore)
                QFile::remove(path);
            continue;
        }
        const QString relative = folder.relativeFilePath(path);
        // Names are compared relative to the log folder, in the same form as the file column.
        if (!listed.contains(relative))
            orphans << relative;
    }
    // Sorting makes the files be handled in the same order on every run.
    orphans.sort();
    for (const QString& relative : orphans) {
        if (cancelled())
            return done;
        const QString path = folder.filePath(relative);
        try {
            const QByteArray sha = Sha256OfFile(path);
            // Content already listed under another name is a duplicate, so the file is deleted.
            if (knowsLog(sha)) {
                QFile::remove(path);
                ++done.removed;
                continue;
            }
            std::optional<vx::FlightLog> flight = vx::AnalyseLog(LogCopyPath(place_, relative));
            // Any file that gives no analysis or no sections is deleted, whatever it is.
            if (!flight || flight->Sections().empty()) {
                QFile::remove(path);
                ++done.removed;
                continue;
            }
            const CopyNameParts parsed = ParseCopyName(QFileInfo(relative).fileName());
            // The time in the copy's name becomes the base time, as it does for the stored base
            // seconds.
            if (parsed.baseTime)
                flight->SetBaseTime(*parsed.baseTime);
            // A false from addLog, a log listed meanwhile, counts neither as recovered nor as
            // removed.
            if (addLog({sha, relative, parsed.name, parsed.baseTime}, *flight))
                ++done.recovered;
        } catch (const LogbookError&) {
            throw;
        } catch (const vx::Failure& failure) {
            done.problems << QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(path), QString::fromStdString(failure.Message()));
        }
    }

    // The stale logs are collected first, so the select has finished before reanalyse writes.
    std::vector<std::tuple<std::int64_t, QString, std::optional<std::int64_t>>> stale;
    {
        Statement select(db, file,
                         QStringLiteral("SELECT id, file, base_seconds FROM logs"
                                        " WHERE analysis < ? AND file IS NOT NULL"));
        QSqlQuery& query = select.bind(kAnalysisVersion).run();
        while (query.next())
            stale.emplace_back(query.value(0).toLongLong(), query.value(1).toString(),
                               OptionalInt(query.value(2)));
    }
    for (const auto& [logId, relative, baseSeconds] : stale) {
        if (cancelled())
            return done;
        try {
            // Each log is reanalysed in its own transaction, so logs finished before a cancel or a
            // failure stay done.
            reanalyse(logId, relative, baseSeconds);
            ++done.reanalysed;
        } catch (const LogbookError&) {
            throw;
        } catch (const vx::Failure& failure) {
            done.problems << QStringLiteral("%1: %2").arg(
                QDir::toNativeSeparators(folder.filePath(relative)),
                QString::fromStdString(failure.Message()));
        }
    }
    return done;
}

QString Logbook::setAside(const QString& databaseFile) {
    const QFileInfo info(databaseFile);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside;
    // Flugbuch.sqlite becomes Flugbuch-alt-<stamp>.sqlite. If that name is taken, -2, -3 and so on
    // are appended to the stamp until a free name is found.
    for (int n = 1;; ++n) {
        aside = info.dir().filePath(QStringLiteral("%1-alt-%2%3.%4")
                                        .arg(info.completeBaseName(), stamp,
                                             n == 1 ? QString() : QStringLiteral("-%1").arg(n),
                                             info.suffix()));
        if (!QFileInfo::exists(aside))
            break;
    }
    // Only the database's own rename is checked. The -wal and -shm files follow it under the new
    // name, and their renames are not checked.
    if (!QFile::rename(databaseFile, aside))
        throw LogbookError(Problem::Unwritable,
                           QStringLiteral("Das Flugbuch %1 kann nicht umbenannt werden.")
                               .arg(Quoted(databaseFile)));
    // Its journal belongs to it.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(databaseFile + suffix))
            QFile::rename(databaseFile + suffix, aside + suffix);
    return aside;
}

} // namespace vx::logbook
