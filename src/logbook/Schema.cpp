#include "logbook/Schema.h"

namespace vx::logbook {

QStringList SchemaStep(int to) {
    switch (to) {
    case 1:
        return {
            // A log is known by the SHA-256 of its content; `file` is its copy, relative to the
            // log folder, NULL once the copy is deleted.
            QStringLiteral("CREATE TABLE logs ("
                           " id INTEGER PRIMARY KEY,"
                           " sha256 TEXT NOT NULL UNIQUE,"
                           " file TEXT,"
                           " name TEXT NOT NULL,"
                           " base_time TEXT,"
                           " imported TEXT NOT NULL,"
                           " analysis INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE flights ("
                           " id INTEGER PRIMARY KEY,"
                           " log_id INTEGER NOT NULL REFERENCES logs(id) ON DELETE CASCADE,"
                           " section INTEGER NOT NULL,"
                           " start_s INTEGER NOT NULL,"
                           " duration_s INTEGER NOT NULL,"
                           " max_baro_dm INTEGER NOT NULL,"
                           " max_gps_m INTEGER NOT NULL,"
                           " distance_m INTEGER,"
                           " climb_dm INTEGER,"
                           " climb_s INTEGER,"
                           " model TEXT NOT NULL DEFAULT '',"
                           " remark TEXT NOT NULL DEFAULT '',"
                           " UNIQUE (log_id, section))"),
        };
    case 2:
        return {
            // Times as numbers for sorting and the date filter, the top speed, and flights taken
            // off the list without forgetting them (a new analysis must not bring them back).
            QStringLiteral("ALTER TABLE logs ADD COLUMN base_seconds INTEGER"),
            QStringLiteral("UPDATE logs SET base_seconds = CAST(strftime('%s', base_time) AS "
                           "INTEGER) WHERE base_time IS NOT NULL"),
            QStringLiteral("ALTER TABLE flights ADD COLUMN start_time INTEGER"),
            QStringLiteral("UPDATE flights SET start_time = (SELECT base_seconds FROM logs"
                           " WHERE logs.id = flights.log_id) + start_s"),
            QStringLiteral("ALTER TABLE flights ADD COLUMN max_speed_kmh INTEGER NOT NULL "
                           "DEFAULT 0"),
            QStringLiteral("ALTER TABLE flights ADD COLUMN removed INTEGER NOT NULL DEFAULT 0"),
            QStringLiteral("CREATE INDEX flights_by_start ON flights (start_time)"),
            QStringLiteral("CREATE INDEX logs_by_file ON logs (file)"),
            // The top speed is only in the logs: their flights are worked out again.
            QStringLiteral("UPDATE logs SET analysis = 0"),
        };
    default:
        return {};
    }
}

} // namespace vx::logbook
