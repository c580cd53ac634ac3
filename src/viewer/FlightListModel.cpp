/*
 * Serves the open logs to a Qt view as a two-level tree: the top rows are logs and their children
 * are the flights (sections) of each log. An index's internal id tells its level: 0 for a log, or
 * the parent log's row plus one for a flight. So parent() and logRow() rebuild everything from the
 * index alone, and no per-row objects exist. Flight rows reach the view in batches through each
 * entry's fetched count, which addLog seeds, fetchMore and indexOf grow through fetchUpTo, and
 * rowCount reports. Replacing, removing or sorting logs changes log rows, so it must reset or
 * remap indexes, because flight ids embed that row.
 */
#include "FlightListModel.h"

#include "FlightText.h"
#include "flight/FlightLog.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <limits>

namespace vx::view {

namespace {
// A log's row has internal id 0, a flight's row the log's row + 1.
constexpr quintptr kLogId = 0;

// When a log's first flight began, for ordering; none without a base time or a sample.
std::optional<QDateTime> FirstFlightTime(const vx::FlightLog& log) {
    // No section means no start time to order by, and sort places such logs after the others.
    if (log.Sections().empty())
        return std::nullopt;
    return ClockTime(log, log.Sections().front().statistics.startSeconds);
}
} // namespace

FlightListModel::FlightListModel(QObject* parent) : QAbstractItemModel(parent) {}

void FlightListModel::useClimbWindow(int row, int seconds) {
    // An out-of-range row is ignored, and the log is only told to switch when the window differs
    // from the one it already uses.
    if (row >= 0 && row < logCount() && logs_[row].log->ClimbWindowSeconds() != seconds)
        logs_[row].log->UseClimbWindow(seconds);
}

int FlightListModel::addLog(const QString& path, std::shared_ptr<vx::FlightLog> log) {
    // A path that is already open keeps its row, and only its reading is swapped.
    if (const std::optional<int> row = rowOf(path)) {
        // The flights change all at once: the view forgets the old ones.
        beginResetModel();
        logs_[*row].log = std::move(log);
        // The new reading may have more or fewer flights, so the batch starts over: a log of 2500
        // flights shows 1000, and a log of 3 shows all 3.
        logs_[*row].fetched = std::min(flightRows(logs_[*row]), int{kFetchedAtOnce});
        endResetModel();
        return *row;
    }
    const int row = logCount();
    beginInsertRows({}, row, row);
    // fetched is set after the push because flightRows reads the entry's log. It is set before
    // endInsertRows, so the first count the view reads already includes the batch.
    logs_.push_back({path, std::move(log), 0});
    logs_.back().fetched = std::min(flightRows(logs_.back()), int{kFetchedAtOnce});
    endInsertRows();
    return row;
}

void FlightListModel::removeLog(int row) {
    if (row < 0 || row >= logCount())
        return;
    // The flights of the logs after it change their parent's row: the view starts afresh.
    beginResetModel();
    logs_.erase(logs_.begin() + row);
    endResetModel();
}

std::optional<int> FlightListModel::rowOf(const QString& path) const {
    for (std::size_t i = 0; i < logs_.size(); ++i)
        if (logs_[i].path == path)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> FlightListModel::logRow(const QModelIndex& index) const {
    if (!index.isValid())
        return std::nullopt;
    // A flight's internal id is its log's row plus one, so id 3 gives log row 2, while a log row
    // answers with its own row.
    return index.internalId() == kLogId ? index.row() : static_cast<int>(index.internalId() - 1);
}

std::optional<std::size_t> FlightListModel::flight(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kLogId)
        return std::nullopt;
    // Flight rows are numbered from 0 in section order, so the row is the section index directly.
    return static_cast<std::size_t>(index.row());
}

QModelIndex FlightListModel::indexOf(int logRow, std::size_t flight) {
    if (logRow < 0 || logRow >= logCount())
        return {};
    // Rows up to and including the flight must be fetched before index() accepts it: flight 1500
    // of a log with 1000 fetched inserts rows 1000 to 1500. flight + 1 is capped at INT_MAX so a
    // huge size_t does not wrap.
    fetchUpTo(logRow, static_cast<int>(std::min<std::size_t>(flight + 1, INT_MAX)));
    return index(static_cast<int>(flight), 0, index(logRow, 0));
}

int FlightListModel::flightRows(const Entry& entry) const {
    const std::size_t flights = entry.log->Sections().size();
    // A log without a sample still gets a row that says so.
    return static_cast<int>(std::clamp<std::size_t>(flights, 1, std::numeric_limits<int>::max()));
}

void FlightListModel::fetchUpTo(int logRow, int rows) {
    Entry& entry = logs_[logRow];
    // Never beyond the log's rows, and a request at or below the fetched count does nothing, so
    // rows are only ever added.
    rows = std::min(rows, flightRows(entry));
    if (rows <= entry.fetched)
        return;
    // The new rows run from the old count to the new count minus one, appended under the log's
    // row.
    beginInsertRows(index(logRow, 0), entry.fetched, rows - 1);
    entry.fetched = rows;
    endInsertRows();
}

bool FlightListModel::canFetchMore(const QModelIndex& parent) const {
    // Only log rows have flights to fetch, and fetching ends once fetched reaches flightRows.
    return parent.isValid() && parent.internalId() == kLogId &&
           logs_[parent.row()].fetched < flightRows(logs_[parent.row()]);
}

void FlightListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent))
        return;
    const int fetched = logs_[parent.row()].fetched;
    // Asks for one more batch of kFetchedAtOnce with the sum kept within int, and fetchUpTo trims
    // it to the log's rows.
    fetchUpTo(parent.row(), fetched + std::min(int{kFetchedAtOnce}, INT_MAX - fetched));
}

QModelIndex FlightListModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kLogId);
    // A flight row records its parent log's row plus one, which is its only link back to the
    // parent.
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex FlightListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kLogId)
        return {};
    // The parent of a flight is always its log's row in column 0.
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kLogId);
}

int FlightListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return logCount();
    // Flights hang only under a log's first column; flight rows and other columns have no
    // children.
    if (parent.internalId() != kLogId || parent.column() != 0)
        return 0;
    // Only the fetched flights are counted, which is what lets a log with a huge number of flights
    // list at once.
    return logs_[parent.row()].fetched;
}

int FlightListModel::columnCount(const QModelIndex&) const {
    return ColumnCount;
}

QVariant FlightListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // A valid index always yields a log row, for logs and flights alike.
    const int row = *logRow(index);
    const Entry& entry = logs_[row];
    const vx::FlightLog& log = *entry.log;
    // Applies to log and flight rows alike, since it is checked ahead of the branch between them.
    if (role == Qt::TextAlignmentRole && index.column() == DurationColumn)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if (index.internalId() == kLogId) {
        if (role == Qt::ToolTipRole)
            return QDir::toNativeSeparators(entry.path);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case NameColumn:
            return QFileInfo(entry.path).fileName();
        case DateColumn:
            // A log's date is the date of its first flight, and empty when the log has none.
            return log.Sections().empty()
                       ? QString()
                       : DateText(log, log.Sections().front().statistics.startSeconds);
        default:
            return {};
        }
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const std::size_t flight = static_cast<std::size_t>(index.row());
    // Only the single placeholder row of a log without sections gets here, and it carries text in
    // the name column only.
    if (flight >= log.Sections().size())
        return index.column() == NameColumn ? QStringLiteral("keine Messwerte") : QVariant();
    const vx::SectionStatistics& st = log.Sections()[flight].statistics;
    if (role == Qt::ToolTipRole)
        return FlightName(log, flight) + QStringLiteral(" – ") + QFileInfo(entry.path).fileName();
    switch (index.column()) {
    case NameColumn:
        return FlightName(log, flight);
    case DateColumn:
        return DateText(log, st.startSeconds);
    case DurationColumn:
        return TimeText(st.durationSeconds);
    default:
        return {};
    }
}

QVariant FlightListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return QStringLiteral("Log / Flug");
    case DateColumn:
        return QStringLiteral("Datum");
    case DurationColumn:
        return QStringLiteral("Dauer");
    default:
        return {};
    }
}

void FlightListModel::sort(int, Qt::SortOrder order) {
    // Sorting moves only logs, so flights keep their rows while their ids change, and every
    // persistent index is remapped by hand between the two layout signals. The column argument is
    // ignored.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> oldRows(logs_.size());
    for (std::size_t i = 0; i < oldRows.size(); ++i)
        oldRows[i] = static_cast<int>(i);
    // stable_sort keeps logs with equal times in their current order. A missing time loses only
    // against a present one, so such logs go last in both directions.
    std::stable_sort(oldRows.begin(), oldRows.end(), [this, order](int a, int b) {
        const std::optional<QDateTime> ta = FirstFlightTime(*logs_[a].log);
        const std::optional<QDateTime> tb = FirstFlightTime(*logs_[b].log);
        if (!ta || !tb)
            return ta.has_value() && !tb.has_value(); // logs without a time last
        return order == Qt::AscendingOrder ? *ta < *tb : *tb < *ta;
    });
    std::vector<Entry> sorted;
    std::vector<int> newRowOf(logs_.size());
    // newRowOf maps an old row to its new one: logs A, B, C sorted to C, A, B give oldRows 2, 0, 1
    // and newRowOf 1, 2, 0.
    for (std::size_t i = 0; i < oldRows.size(); ++i) {
        sorted.push_back(std::move(logs_[oldRows[i]]));
        newRowOf[oldRows[i]] = static_cast<int>(i);
    }
    logs_ = std::move(sorted);
    QModelIndexList after;
    // A log index moves to its new row, while a flight index keeps its row and column but points
    // at its log's new row: a flight of B (id 2) becomes id 3.
    for (const QModelIndex& old : before) {
        if (old.internalId() == kLogId)
            after << createIndex(newRowOf[old.row()], old.column(), kLogId);
        else
            after << createIndex(old.row(), old.column(),
                                 static_cast<quintptr>(newRowOf[old.internalId() - 1]) + 1);
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace vx::view
