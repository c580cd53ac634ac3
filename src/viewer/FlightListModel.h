#pragma once
// The open logs and their flights as a tree for a view: a row per log, under it a row per flight
// (a section of the log). Nothing is made per flight up front: a flight's texts are written when
// the view asks for that row, and the flights of a log come to the view a thousand at a time as
// it scrolls down to them, so a log of a million flights lists at once and the view holds only
// what was shown.

#include <QAbstractItemModel>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vx {
class FlightLog;
}

namespace vx::view {

class FlightListModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    enum Column { NameColumn, DateColumn, DurationColumn, ColumnCount };

    explicit FlightListModel(QObject* parent = nullptr);

    // Adds a log, or replaces the reading of a log of the same path; its row.
    int addLog(const QString& path, std::shared_ptr<vx::FlightLog> log);
    void removeLog(int row);
    int logCount() const { return static_cast<int>(logs_.size()); }
    QString path(int row) const { return logs_[row].path; }
    std::shared_ptr<const vx::FlightLog> log(int row) const { return logs_[row].log; }
    // Averages a log's climb over another window (its figures and series follow).
    void useClimbWindow(int row, int seconds);
    std::optional<int> rowOf(const QString& path) const;

    // The log row of an index, and the flight (section) for a flight's row.
    std::optional<int> logRow(const QModelIndex& index) const;
    std::optional<std::size_t> flight(const QModelIndex& index) const;
    // The row of a flight, brought to the view first if it has not been yet.
    QModelIndex indexOf(int logRow, std::size_t flight);
    // The flights handed to the view at a time.
    static constexpr std::size_t kFetchedAtOnce = 1000;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // Orders the logs by the time of their first flight (logs without a time last); the
    // flights of a log stay in the log's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    struct Entry {
        QString path;
        std::shared_ptr<vx::FlightLog> log;
        int fetched = 0; // flights handed to the view
    };
    int flightRows(const Entry& entry) const; // every row the log will have
    void fetchUpTo(int logRow, int rows);
    std::vector<Entry> logs_;
};

} // namespace vx::view
