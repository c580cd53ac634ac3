/*
 * Keeps a copy of the logbook's flights in all_ and exposes a subset through shown_, a list of
 * indices into all_ in display order. A refresh copies the flights, filters them and sorts them
 * inside one model reset, then updateTotals sums the shown rows and emits totalsChanged. Edits to
 * Model and Remark are written to the logbook first and then to the cached entry. A removal goes
 * to the logbook first, then both vectors shrink and the indices in shown_ shift down. sort keeps
 * persistent indexes on the same flights across the layout change.
 */
#include "logbook/FlightTableModel.h"

#include "logbook/GermanNumbers.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace vx::logbook {

namespace {

// section indexes kColumns directly, so it must lie in 0..10.
Column ColumnAt(int section) {
    return kColumns[static_cast<std::size_t>(section)].column;
}

// The seconds of midnight that begins the day, as LocalSeconds counts them.
std::optional<std::int64_t> DayStart(const QDate& date) {
    return LocalSeconds({date.year(), date.month(), date.day(), 0, 0, 0});
}

} // namespace

FlightTableModel::FlightTableModel(Logbook& logbook, QObject* parent)
    : QAbstractTableModel(parent), logbook_(logbook) {
    reload();
}

void FlightTableModel::reload() {
    beginResetModel();
    all_ = logbook_.flights();
    // The filter must run before the sort, because applySort reorders only shown_.
    applyFilter();
    applySort();
    endResetModel();
    // Totals are computed after the reset, so totalsChanged fires once the new rows are in place.
    updateTotals();
}

void FlightTableModel::setFilter(const FlightFilter& filter) {
    beginResetModel();
    filter_ = filter;
    applyFilter();
    applySort();
    endResetModel();
    updateTotals();
}

// A flight must pass every test that is set; an empty text, an empty model and an unset date each
// skip their test.
bool FlightTableModel::matches(const FlightEntry& f) const {
    if (!filter_.model.isEmpty() && f.model != filter_.model)
        return false;
    // Once any date bound is set, a flight without a start never matches.
    if (filter_.from || filter_.to) {
        if (!f.start)
            return false;
        if (filter_.from && *f.start < *DayStart(*filter_.from))
            return false;
        // The upper bound is midnight after the 'to' day, exclusive, so that whole day counts: to
        // = 12.06. admits starts before 13.06. 00:00.
        if (filter_.to && *f.start >= *DayStart(filter_.to->addDays(1)))
            return false;
    }
    const QString& text = filter_.text;
    // The text may occur in Model, Remark or the log's name, in any letter case.
    if (!text.isEmpty() && !f.model.contains(text, Qt::CaseInsensitive) &&
        !f.remark.contains(text, Qt::CaseInsensitive) &&
        !f.logName.contains(text, Qt::CaseInsensitive))
        return false;
    return true;
}

void FlightTableModel::applyFilter() {
    shown_.clear();
    for (std::size_t i = 0; i < all_.size(); ++i)
        if (matches(all_[i]))
            shown_.push_back(i);
}

void FlightTableModel::applySort() {
    // One key per flight, worked out once: a figure, or the rank of a text among the texts.
    // Equal keys keep the order of the start (the order the logbook lists the flights in).
    const Column column = ColumnAt(sortColumn_);
    // Keys are indexed by position in all_, so the comparators can take the indices stored in
    // shown_ directly.
    std::vector<double> keys(all_.size());
    if (SortsByText(column)) {
        QStringList texts;
        QHash<QString, int> rank;
        for (const FlightEntry& f : all_)
            if (!rank.contains(SortText(f, column))) {
                rank.insert(SortText(f, column), 0);
                texts << SortText(f, column);
            }
        // Orders the texts ignoring case, then by exact comparison, so "ABC" and "abc" get
        // distinct, fixed ranks, with "ABC" first since 'A' < 'a'.
        std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
            const int order = a.compare(b, Qt::CaseInsensitive);
            return order != 0 ? order < 0 : a < b;
        });
        for (int i = 0; i < texts.size(); ++i)
            rank[texts[i]] = i;
        for (std::size_t i = 0; i < all_.size(); ++i)
            keys[i] = rank.value(SortText(all_[i], column));
    } else {
        for (std::size_t i = 0; i < all_.size(); ++i)
            keys[i] = SortFigure(all_[i], column);
    }
    const auto before = [&keys](std::size_t a, std::size_t b) {
        // Ties fall back to the index in all_, which gives a strict total order; std::sort alone
        // is not stable.
        return keys[a] < keys[b] || (keys[a] == keys[b] && a < b);
    };
    // Descending swaps the arguments, so ties reverse too: equal keys then list in reverse logbook
    // order.
    if (sortOrder_ == Qt::DescendingOrder)
        std::sort(shown_.begin(), shown_.end(),
                  [&before](std::size_t a, std::size_t b) { return before(b, a); });
    else
        std::sort(shown_.begin(), shown_.end(), before);
}

void FlightTableModel::sort(int column, Qt::SortOrder order) {
    // A column outside the table, such as -1, is ignored.
    if (column < 0 || column >= static_cast<int>(kColumns.size()))
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Remembers the flight each persistent index points at, since its row will move.
    std::vector<std::size_t> entries; // what each persistent index points at
    for (const QModelIndex& index : before)
        entries.push_back(shown_[static_cast<std::size_t>(index.row())]);
    sortColumn_ = column;
    sortOrder_ = order;
    applySort();
    if (!before.isEmpty()) {
        // Maps an index in all_ to its new row; every remembered flight came from shown_ and so
        // gets a row.
        std::vector<int> rowOf(all_.size(), -1);
        for (std::size_t r = 0; r < shown_.size(); ++r)
            rowOf[shown_[r]] = static_cast<int>(r);
        QModelIndexList after;
        for (std::size_t i = 0; i < entries.size(); ++i)
            after << index(rowOf[entries[i]], before[static_cast<qsizetype>(i)].column());
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void FlightTableModel::updateTotals() {
    totals_ = {};
    // std::map orders keys with QString's operator<, case-sensitive, and the empty name sorts
    // first, so it is appended separately after the named models.
    std::map<QString, std::int64_t> perModel;
    for (const std::size_t i : shown_) {
        const FlightEntry& f = all_[i];
        ++totals_.flights;
        totals_.seconds += f.durationSeconds;
        perModel[f.model] += f.durationSeconds;
    }
    // Named models in order, the flights without a model last.
    for (const auto& [model, seconds] : perModel)
        if (!model.isEmpty())
            totals_.perModel.emplace_back(model, seconds);
    if (const auto unnamed = perModel.find(QString()); unnamed != perModel.end())
        totals_.perModel.emplace_back(QString(), unnamed->second);
    emit totalsChanged();
}

QString FlightTableModel::totalsText() const {
    QStringList models;
    // The empty model is written "ohne Modell".
    for (const auto& [model, seconds] : totals_.perModel)
        models << QStringLiteral("%1 %2").arg(
            model.isEmpty() ? QStringLiteral("ohne Modell") : model, DurationText(seconds));
    QString text = QStringLiteral("Flüge: %1 – Flugzeit gesamt: %2")
                       .arg(totals_.flights)
                       .arg(DurationText(totals_.seconds));
    // The per-model part is left out when no rows are shown.
    if (!models.isEmpty())
        text += QStringLiteral(" – ") + models.join(QStringLiteral(", "));
    return text;
}

QStringList FlightTableModel::modelNames() const {
    QSet<QString> names;
    for (const FlightEntry& f : all_)
        if (!f.model.isEmpty())
            names.insert(f.model);
    // The set drops duplicates; names that differ only in case stay separate entries.
    QStringList sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return sorted;
}

int FlightTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int FlightTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
}

QVariant FlightTableModel::data(const QModelIndex& index, int role) const {
    // A row past the end, for instance a stale index, yields an empty variant.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const FlightEntry& f = flightAt(index.row());
    const Column column = ColumnAt(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return CellText(f, column);
    case Qt::EditRole:
        // The editor gets the raw text of the editable columns, never the dash placeholder.
        return column == Column::Model    ? f.model
               : column == Column::Remark ? f.remark
                                          : CellText(f, column);
    case Qt::TextAlignmentRole:
        return kColumns[static_cast<std::size_t>(index.column())].alignRight
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole:
        // The tooltip on the Log column is the absolute path of the log's copy.
        return column == Column::Log ? QVariant(logPathAt(index.row())) : QVariant();
    default:
        return {};
    }
}

QVariant FlightTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kColumns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kColumns[static_cast<std::size_t>(section)].header);
}

Qt::ItemFlags FlightTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid()) {
        const Column column = ColumnAt(index.column());
        // Only Model and Remark are editable, matching what setData accepts.
        if (column == Column::Model || column == Column::Remark)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool FlightTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The row maps through shown_ to the entry in all_, so the cached flight itself changes.
    FlightEntry& f = all_[shown_[static_cast<std::size_t>(index.row())]];
    const Column column = ColumnAt(index.column());
    const QString text = value.toString();
    if (column == Column::Model) {
        // The logbook is written first: if it throws, the cache stays unchanged and no signal
        // fires. The cache keeps the trimmed name, which filter, totals and sort compare.
        logbook_.setModel(f.id, text);
        f.model = text.trimmed();
    } else if (column == Column::Remark) {
        logbook_.setRemark(f.id, text);
        f.remark = text;
    } else {
        return false;
    }
    // The row is neither filtered nor sorted again, so an edited row stays in place even if it no
    // longer matches.
    emit dataChanged(index, index);
    // Totals group by model, so renaming a model can move flight time between groups.
    updateTotals();
    return true;
}

// Copies the shown flights in display order.
std::vector<FlightEntry> FlightTableModel::shownFlights() const {
    std::vector<FlightEntry> flights;
    flights.reserve(shown_.size());
    for (const std::size_t i : shown_)
        flights.push_back(all_[i]);
    return flights;
}

QString FlightTableModel::logPathAt(int row) const {
    return logbook_.logPath(flightAt(row));
}

void FlightTableModel::removeFlight(int row, bool removeCopy) {
    // The flight's position in all_.
    const std::size_t at = shown_[static_cast<std::size_t>(row)];
    // The logbook is changed first; if that throws, the table is left as it was.
    logbook_.removeFlight(all_[at].id, removeCopy);
    beginRemoveRows({}, row, row);
    shown_.erase(shown_.begin() + row);
    // Erasing all_[at] moves every later entry down by one, so indices above it drop by one: 5
    // becomes 4 when at is 3.
    for (std::size_t& i : shown_)
        if (i > at)
            --i;
    all_.erase(all_.begin() + static_cast<std::ptrdiff_t>(at));
    endRemoveRows();
    updateTotals();
}

} // namespace vx::logbook
