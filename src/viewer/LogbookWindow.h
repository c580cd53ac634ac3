#pragma once
// The logbook's window: every flight in a table with filter and totals, Modell and Bemerkung
// edited in place, import from a card, export as CSV, a flight opened in the viewer, two flights
// compared. The table reads the logbook's model; the window only shows and asks.

#include "logbook/FlightTableModel.h"
#include "logbook/Logbook.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <memory>

namespace Ui {
class LogbookWindow;
}

namespace vx::ui {
class StatusProgress;
}

namespace vx::view {

class CompareWindow;
class TileLoader;
class LogbookImporter;

class LogbookWindow : public QMainWindow {
    Q_OBJECT

  public:
    // Opens the logbook at `place` and makes its window. A damaged logbook or one of a newer
    // version is offered to be put aside for a new one; nullptr when the user goes on without
    // a logbook or it cannot be opened (the user has been told why).
    static std::unique_ptr<LogbookWindow> open(QWidget* parent,
                                               const vx::logbook::LogbookPlace& place);
    ~LogbookWindow() override;

    vx::logbook::FlightTableModel& model() { return *model_; }
    LogbookImporter& importer() { return *importer_; }
    CompareWindow* compareWindow() const { return compare_.get(); }
    // The map under the compared tracks (nullptr: none), with its credit.
    void setTileLoader(TileLoader* loader, const QString& attribution);

    // The commands of the menu, also for the tests.
    void importFrom(const QStringList& sources);
    void chooseImport();
    void exportCsv();
    void openSelected();
    void compareSelected();
    void removeSelected();

  signals:
    // The user asks to see a flight (a section of the log at `path`) in the viewer.
    void openFlight(const QString& path, std::size_t section);
    void importFinished();

  private:
    LogbookWindow(QWidget* parent, std::unique_ptr<vx::logbook::Logbook> logbook);
    QList<int> selectedRows() const;
    void applyFilter();
    void updateModels();
    void importProgress(int done, int total, const QString& log);
    void importDone(const QStringList& report, bool changed);

    std::unique_ptr<Ui::LogbookWindow> ui_;
    std::unique_ptr<vx::logbook::Logbook> logbook_;
    std::unique_ptr<vx::logbook::FlightTableModel> model_;
    std::unique_ptr<LogbookImporter> importer_;
    std::unique_ptr<CompareWindow> compare_;
    QPointer<TileLoader> tiles_;
    QString attribution_;
    vx::ui::StatusProgress* status_;
    QString lastFolder_;
    QStringList pending_; // an import asked for while the tidying at the opening runs
};

} // namespace vx::view
