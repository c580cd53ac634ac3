#pragma once
// The logbook as a table for the views: one row per flight, sortable by every column, filtered
// by text, model and dates, with the totals of what is shown. Modell and Bemerkung are edited
// here and written to the logbook at once. Views only read it.

#include "logbook/FlightColumns.h"
#include "logbook/Logbook.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vx::logbook {

struct FlightFilter {
    QString text;                  // in Modell, Bemerkung or Log, any letter case
    QString model;                 // exactly this model; empty: any
    std::optional<QDate> from, to; // both days included
};

struct FlightTotals {
    int flights = 0;
    std::int64_t seconds = 0;
    std::vector<std::pair<QString, std::int64_t>> perModel; // by model name; "" without model
};

class FlightTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit FlightTableModel(Logbook& logbook, QObject* parent = nullptr);

    // Reads the flights from the logbook again.
    void reload();
    void setFilter(const FlightFilter& filter);
    const FlightFilter& filter() const { return filter_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Modell and Bemerkung; throws LogbookError when the logbook cannot be written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    const FlightEntry& flightAt(int row) const {
        return all_[shown_[static_cast<std::size_t>(row)]];
    }
    std::vector<FlightEntry> shownFlights() const;
    // The copy of the row's log, absolute; empty when it is gone.
    QString logPathAt(int row) const;
    void removeFlight(int row, bool removeCopy);

    const FlightTotals& totals() const { return totals_; }
    // "Flüge: 3 – Flugzeit gesamt: 01:02:03 – Easy Glider 00:30:00, ohne Modell 00:32:03"
    QString totalsText() const;
    // The model names used, sorted: for completion and the filter's choice.
    QStringList modelNames() const;

  signals:
    void totalsChanged();

  private:
    void applyFilter();
    void applySort();
    void updateTotals();
    bool matches(const FlightEntry& flight) const;

    Logbook& logbook_;
    std::vector<FlightEntry> all_;
    std::vector<std::size_t> shown_;
    FlightFilter filter_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    FlightTotals totals_;
};

} // namespace vx::logbook
