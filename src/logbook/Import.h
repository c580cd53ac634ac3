#pragma once
// Importing logs into the logbook: each log not yet known (by the SHA-256 of its content) is
// copied into the logbook's folder, analysed, and its flights recorded in one transaction. The
// card is only read.

#include "logbook/Logbook.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace vx::logbook {

// The logs of a folder: its *.CSV files (any letter case), sorted by name. A file stands for
// itself.
QStringList LogsIn(const QString& folderOrFile);

// The root folders of the mounted volumes that hold a device log (VXL?????.CSV) in their root:
// the cards.
QStringList CardFolders();

struct ImportProgress {
    int done = 0;  // logs finished
    int total = 0; // logs found
    QString current;
};

struct ImportResult {
    int newFlights = 0;
    int newLogs = 0;
    int known = 0;
    QStringList unreadable; // "NAME: message", one per log that could not be read
    // Why the import stopped before its end (a full folder, a card gone, the logbook in use).
    std::optional<QString> stopped;
    bool cancelled = false;

    // "N neue Flüge aus M Logs, K schon im Flugbuch, F nicht lesbar".
    QString summaryLine() const;
    // The summary line, then each unreadable log's message and why the import stopped, one per
    // line.
    QStringList report() const;
};

using ImportProgressReport = std::function<void(const ImportProgress&)>;

// Imports the logs of `sources` (folders or single logs). Never throws for one log: a log that
// cannot be read is listed as unreadable; a failure that stops everything (the logbook's folder
// full, the card pulled, the logbook in use) ends the import with `stopped`, keeping what was
// recorded before it.
ImportResult ImportLogs(Logbook& logbook, const QStringList& sources,
                        const ImportProgressReport& progress = {},
                        const std::atomic<bool>* cancel = nullptr);

} // namespace vx::logbook
