#pragma once
// The logbook: every flight of every imported log, kept in an SQLite database beside the copies
// of the logs. This is the only place that speaks SQL; the import, the table model and the
// export ask it for records.

#include "flight/FlightLog.h"
#include "logbook/LogbookError.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace vx::logbook {

// Where a logbook lives: its database and the folder of the copied logs.
struct LogbookPlace {
    QString databaseFile;
    QString logFolder;
};

// "Flugbuch.sqlite" in the user's data folder (QStandardPaths::AppDataLocation); the copied
// logs in its "Logs" folder unless `logFolder` names another.
LogbookPlace DefaultPlace(const QString& logFolder = {});

struct LogbookOptions {
    int busyTimeoutMs = 5000; // how long a write waits for another program's
};

// One flight: a section of an imported log, with the figures stored at the import.
struct FlightEntry {
    std::int64_t id = 0;
    std::int64_t logId = 0;
    int section = 0;                   // from 0
    std::optional<std::int64_t> start; // local seconds since 1970 (no zone); none without time
    std::int64_t startSeconds = 0;     // LogTime of the first sample
    std::int64_t durationSeconds = 0;
    std::int32_t maxBaroDm = 0;
    std::int32_t maxGpsM = 0;
    std::int32_t maxSpeedKmh = 0;
    std::optional<std::int64_t> distanceM;
    std::optional<vx::ClimbRate> bestClimb;
    QString model;
    QString remark;
    QString logName; // the log's name where it was imported from
    QString logFile; // the copy, relative to the log folder; empty once it is deleted
};

// A log about to be recorded: where its copy lies and what it was.
struct NewLog {
    QByteArray sha256; // hex
    QString file;      // relative to the log folder
    QString name;
    std::optional<vx::LocalDateTime> baseTime;
};

class Logbook {
  public:
    static constexpr int kSchemaVersion = 2;
    // Raised whenever the flight analysis gives other figures; the flights of older logs are
    // then worked out again from their copies.
    static constexpr int kAnalysisVersion = 1;

    // Opens the logbook, creating it when there is none and bringing an older one up to date.
    // A damaged database or one of a newer version is left exactly as it is. Throws
    // LogbookError.
    explicit Logbook(const LogbookPlace& place, const LogbookOptions& options = {});
    ~Logbook();
    Logbook(const Logbook&) = delete;
    Logbook& operator=(const Logbook&) = delete;

    const LogbookPlace& place() const { return place_; }

    // Every flight listed, in the order of their start.
    std::vector<FlightEntry> flights() const;
    // The model names in use, sorted.
    QStringList modelNames() const;
    void setModel(std::int64_t flightId, const QString& model);
    void setRemark(std::int64_t flightId, const QString& remark);
    // Takes the flight off the list; with `removeCopy` the copied log goes too once no flight
    // of it is listed any more. The log stays known, so that importing it again adds nothing.
    void removeFlight(std::int64_t flightId, bool removeCopy);
    // The copy of the flight's log, absolute; empty when it is gone.
    QString logPath(const FlightEntry& flight) const;

    bool knowsLog(const QByteArray& sha256) const;
    // The SHA-256 of every log known.
    QSet<QByteArray> knownLogs() const;
    // Records a log and its flights in one transaction. False when the log is known already
    // (another program recorded it meanwhile).
    bool addLog(const NewLog& log, const vx::FlightLog& flight);

    // What Maintain() did.
    struct Maintenance {
        int recovered = 0;  // copies without their flights, now listed
        int removed = 0;    // copies of logs listed already, removed
        int reanalysed = 0; // logs whose figures were worked out again
        QStringList problems;
    };
    // After an interrupted import or a change of the analysis: lists the copies without their
    // flights (or removes them when their log is listed already), removes temporary files left
    // behind long ago, and works out the figures of logs analysed by an older version.
    Maintenance maintain(const std::atomic<bool>* cancel = nullptr);

    // Puts a database that cannot be used aside under a new name beside it (with its journal
    // files) and returns that name; a new logbook can then be opened in its place.
    static QString setAside(const QString& databaseFile);

  private:
    QSqlDatabase database() const;
    void open();
    void migrate(int from);
    void reanalyse(std::int64_t logId, const QString& file,
                   const std::optional<std::int64_t>& baseSeconds);
    void writeFlights(std::int64_t logId, const vx::FlightLog& flight,
                      const std::optional<std::int64_t>& baseSeconds);

    LogbookPlace place_;
    LogbookOptions options_;
    QString connection_;
};

// The local time as seconds since 1970 without zone, as the logbook stores times.
std::int64_t LocalSeconds(const vx::LocalDateTime& time);

// The flight of a section of `log` as the logbook lists it (no id, model or remark yet): its
// start as local time where the log has a base time, and its figures.
FlightEntry EntryOfSection(const vx::FlightLog& log, std::size_t section, const QString& logName);

} // namespace vx::logbook
