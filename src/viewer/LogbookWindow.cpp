/*
 * Builds the logbook window around one Logbook, which the window owns. open makes a second attempt
 * after a damaged or newer file has been set aside. The constructor connects a FlightTableModel,
 * an EditDelegate and a LogbookImporter to the form and then starts a background maintenance.
 * Imports go through importFrom, which collects sources in pending_ while the importer is busy;
 * importDone runs them once the current work has finished. The filter widgets are read into a
 * FlightFilter for the model, and selectedRows supplies the rows for opening, comparing and
 * removing flights.
 */
#include "LogbookWindow.h"

#include "CompareWindow.h"
#include "LogbookImporter.h"
#include "TileLoader.h"
#include "ui_LogbookWindow.h"

#include "logbook/Import.h"
#include "logbook/LogbookCsv.h"
#include "widgets/Dialogs.h"
#include "widgets/StatusProgress.h"

#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>

#include <utility>

namespace vx::view {

namespace {

using vx::logbook::Column;
using vx::logbook::FlightTableModel;
using vx::logbook::LogbookError;

const QString kNoLogbook = QStringLiteral("Ohne Flugbuch weiter");
const QString kAllModels = QStringLiteral("Alle Modelle");
const QString kOtherFolder = QStringLiteral("Anderer Ordner…");

// Looks the column up in kColumns and gives -1 when it is not there; -1 never equals a view
// column, so the Model test in createEditor then simply fails.
int ColumnOf(Column column) {
    for (std::size_t c = 0; c < vx::logbook::kColumns.size(); ++c)
        if (vx::logbook::kColumns[c].column == column)
            return static_cast<int>(c);
    return -1;
}

// Edits Modell and Bemerkung; the model names already used are offered as completions. A
// logbook that cannot be written says so instead of taking the edit.
class EditDelegate final : public QStyledItemDelegate {
  public:
    // Keeps a reference to the model rather than using the view's model argument; edits go
    // straight to this table model.
    explicit EditDelegate(FlightTableModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new QLineEdit(parent);
        editor->setObjectName(QStringLiteral("cellEditor"));
        if (index.column() == ColumnOf(Column::Model)) {
            // The completion list is read each time an editor opens, so model names added since
            // the last edit are offered.
            auto* completer = new QCompleter(model_.modelNames(), editor);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            editor->setCompleter(completer);
        }
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
    }

    // The edit is written through model_, which stores it in the logbook; a LogbookError is shown
    // in a dialog over the editor's window instead of escaping from the view.
    void setModelData(QWidget* editor, QAbstractItemModel*,
                      const QModelIndex& index) const override {
        try {
            model_.setData(index, static_cast<QLineEdit*>(editor)->text());
        } catch (const LogbookError& error) {
            vx::ui::CurrentDialogs().Error(editor->window(), error.text());
        }
    }

  private:
    FlightTableModel& model_;
};

} // namespace

std::unique_ptr<LogbookWindow> LogbookWindow::open(QWidget* parent,
                                                   const vx::logbook::LogbookPlace& place) {
    // At most two passes: after the first failure of a replaceable kind the file can be set aside
    // and the loop tries again; with putAside now true, any further failure is final.
    for (bool putAside = false;; putAside = true) {
        try {
            auto logbook = std::make_unique<vx::logbook::Logbook>(place);
            return std::unique_ptr<LogbookWindow>(new LogbookWindow(parent, std::move(logbook)));
        } catch (const LogbookError& error) {
            // Only a damaged file or one from a newer version is offered for replacement; any
            // other problem ends with an error dialog and nullptr.
            const bool replaceable = error.problem() == vx::logbook::Problem::Damaged ||
                                     error.problem() == vx::logbook::Problem::Newer;
            if (!replaceable || putAside) {
                vx::ui::CurrentDialogs().Error(parent, error.text());
                return nullptr;
            }
            // Choice 0 is the new logbook; the second button, and any other answer such as closing
            // the dialog, leaves without a logbook.
            const int choice = vx::ui::CurrentDialogs().Choose(
                parent,
                error.text() + QStringLiteral("\rDie Datei bleibt unverändert. Soll daneben ein "
                                              "neues Flugbuch angelegt werden? Die alte Datei "
                                              "wird dazu umbenannt und bleibt erhalten."),
                {QStringLiteral("Neues Flugbuch anlegen"), kNoLogbook});
            if (choice != 0)
                return nullptr;
            try {
                // Renames the old file out of the way, so the next pass opens a new logbook at the
                // same place.
                vx::logbook::Logbook::setAside(place.databaseFile);
            } catch (const LogbookError& failure) {
                vx::ui::CurrentDialogs().Error(parent, failure.text());
                return nullptr;
            }
        }
    }
}

// model_ takes *logbook_ and importer_ takes logbook_->place(), so logbook_ must be declared
// before both, and it is.
LogbookWindow::LogbookWindow(QWidget* parent, std::unique_ptr<vx::logbook::Logbook> logbook)
    : QMainWindow(parent), ui_(std::make_unique<Ui::LogbookWindow>()), logbook_(std::move(logbook)),
      model_(std::make_unique<FlightTableModel>(*logbook_)),
      importer_(std::make_unique<LogbookImporter>(logbook_->place())) {
    ui_->setupUi(this);
    // The flag makes the form a window of its own even though it has a parent.
    setWindowFlag(Qt::Window);
    ui_->flightTable->setModel(model_.get());
    ui_->flightTable->setItemDelegate(new EditDelegate(*model_, this));
    ui_->flightTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui_->flightTable->verticalHeader()->hide();
    ui_->flightTable->horizontalHeader()->setSectionsMovable(true);
    // Shows column 0 as sorted ascending when the window opens.
    ui_->flightTable->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    ui_->flightTable->resizeColumnsToContents();
    // The date range starts as the last month up to today; it filters only once dateCheck is
    // ticked.
    ui_->fromDate->setDate(QDate::currentDate().addMonths(-1));
    ui_->toDate->setDate(QDate::currentDate());

    status_ = new vx::ui::StatusProgress(statusBar());

    connect(ui_->actionImportieren, &QAction::triggered, this, &LogbookWindow::chooseImport);
    connect(ui_->actionExportieren, &QAction::triggered, this, &LogbookWindow::exportCsv);
    connect(ui_->actionSchliessen, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionOeffnen, &QAction::triggered, this, &LogbookWindow::openSelected);
    connect(ui_->actionVergleichen, &QAction::triggered, this, &LogbookWindow::compareSelected);
    connect(ui_->actionLoeschen, &QAction::triggered, this, &LogbookWindow::removeSelected);
    connect(ui_->flightTable, &QTableView::activated, this, [this] { openSelected(); });
    // The cancel button of the status bar only sets the importer's cancel flag; the running work
    // stops when it checks that flag.
    connect(status_, &vx::ui::StatusProgress::cancelled, importer_.get(), &LogbookImporter::cancel);
    connect(ui_->filterEdit, &QLineEdit::textChanged, this, &LogbookWindow::applyFilter);
    connect(ui_->modelCombo, &QComboBox::currentIndexChanged, this, &LogbookWindow::applyFilter);
    connect(ui_->dateCheck, &QCheckBox::toggled, this, &LogbookWindow::applyFilter);
    connect(ui_->fromDate, &QDateEdit::dateChanged, this, &LogbookWindow::applyFilter);
    connect(ui_->toDate, &QDateEdit::dateChanged, this, &LogbookWindow::applyFilter);
    connect(model_.get(), &FlightTableModel::totalsChanged, this,
            [this] { ui_->totalsLabel->setText(model_->totalsText()); });
    // Edits can bring new model names, so the model choice is rebuilt after every data change.
    connect(model_.get(), &QAbstractItemModel::dataChanged, this, &LogbookWindow::updateModels);
    connect(importer_.get(), &LogbookImporter::progress, this, &LogbookWindow::importProgress);
    connect(importer_.get(), &LogbookImporter::finished, this, &LogbookWindow::importDone);

    ui_->totalsLabel->setText(model_->totalsText());
    updateModels();
    // An interrupted import or a newer analysis is put right without holding up the window.
    importer_->maintain();
}

LogbookWindow::~LogbookWindow() {
    importer_.reset(); // waits for its thread, which uses the logbook's files
}

// Whole selected rows in ascending order; when none is selected, the current cell's row, so a row
// that merely has focus still counts. Empty when there is neither.
QList<int> LogbookWindow::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : ui_->flightTable->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() && ui_->flightTable->currentIndex().isValid())
        rows << ui_->flightTable->currentIndex().row();
    return rows;
}

// Index 0 of the combo is the all-models entry, so a model filter is set only above it; the dates
// apply only while the check box is ticked.
void LogbookWindow::applyFilter() {
    vx::logbook::FlightFilter filter;
    filter.text = ui_->filterEdit->text().trimmed();
    if (ui_->modelCombo->currentIndex() > 0)
        filter.model = ui_->modelCombo->currentText();
    if (ui_->dateCheck->isChecked()) {
        filter.from = ui_->fromDate->date();
        filter.to = ui_->toDate->date();
    }
    model_->setFilter(filter);
}

// Rebuilds the model choice and keeps the chosen name when it is still there: indexOf gives -1 for
// a name that is gone, and +1 with max(0, …) then falls back to the all-models entry. Example:
// names [A, B] with B chosen gives index 2. The blocker is active to the end of the method, so
// neither the clearing nor setCurrentIndex calls applyFilter.
void LogbookWindow::updateModels() {
    const QString chosen =
        ui_->modelCombo->currentIndex() > 0 ? ui_->modelCombo->currentText() : QString();
    const QStringList names = model_->modelNames();
    QSignalBlocker block(ui_->modelCombo);
    ui_->modelCombo->clear();
    ui_->modelCombo->addItem(kAllModels);
    ui_->modelCombo->addItems(names);
    ui_->modelCombo->setCurrentIndex(std::max(0, static_cast<int>(names.indexOf(chosen)) + 1));
}

// The cards come first; the last entry, or having no card, leads to the folder dialog. A negative
// choice is a cancel.
void LogbookWindow::chooseImport() {
    // The cards first: mounted volumes with a device log in their root.
    const QStringList cards = vx::logbook::CardFolders();
    QString folder;
    if (!cards.isEmpty()) {
        QStringList choices;
        for (const QString& card : cards)
            choices << QDir::toNativeSeparators(card);
        choices << kOtherFolder;
        const int choice = vx::ui::CurrentDialogs().Choose(
            this, QStringLiteral("Von welcher Karte sollen die Flüge importiert werden?"), choices);
        if (choice < 0)
            return;
        // choice == cards.size() is the other-folder entry, which leaves `folder` empty for the
        // dialog below.
        if (choice < cards.size())
            folder = cards[choice];
    }
    if (folder.isEmpty()) {
        const std::optional<QString> chosen = vx::ui::CurrentDialogs().ChooseFolder(
            this, QStringLiteral("Flüge importieren"),
            lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_);
        if (!chosen)
            return;
        folder = *chosen;
        // Only a folder picked in the dialog becomes the start of the next dialog; a card is not
        // remembered.
        lastFolder_ = folder;
    }
    importFrom({folder});
}

void LogbookWindow::importFrom(const QStringList& sources) {
    if (importer_->busy()) {
        pending_ << sources;
        return;
    }
    status_->setText(QStringLiteral("Importiere …"));
    status_->showProgress(0, 0);
    ui_->actionImportieren->setEnabled(false);
    importer_->import(sources);
}

void LogbookWindow::importProgress(int done, int total, const QString& log) {
    // max(1, total) keeps the range from being empty when the total is still 0.
    status_->setRange(0, std::max(1, total));
    status_->setValue(done);
    // `done` counts the logs already finished, so the one being read is shown as done + 1; an
    // empty log name clears the text.
    status_->setText(
        log.isEmpty()
            ? QString()
            : QStringLiteral("Importiere %1 (%2 von %3)").arg(log).arg(done + 1).arg(total));
}

void LogbookWindow::importDone(const QStringList& report, bool changed) {
    status_->hideProgress();
    ui_->actionImportieren->setEnabled(true);
    // The first line is the summary; value(0) gives an empty text for an empty report.
    status_->setText(report.value(0));
    // The table is reloaded only when the importer reports a change, and the model choice is
    // rebuilt after it because new models may have come in.
    if (changed) {
        model_->reload();
        updateModels();
    }
    // The tidying at the opening speaks only of what went wrong; an import always reports.
    const bool imported =
        !report.isEmpty() && report.first().contains(QStringLiteral(" neue Flüge aus "));
    if (imported)
        vx::ui::CurrentDialogs().Information(this, report.join(QLatin1Char('\r')));
    else if (!report.isEmpty())
        vx::ui::CurrentDialogs().Error(this, report.join(QLatin1Char('\r')));
    if (!pending_.isEmpty()) {
        // exchange empties pending_ before importFrom runs, so sources added in the meantime start
        // a fresh list; importFinished waits until the list is used up.
        importFrom(std::exchange(pending_, {}));
        return;
    }
    emit importFinished();
}

void LogbookWindow::exportCsv() {
    const std::optional<QString> file =
        vx::ui::CurrentDialogs().SaveFile(this, QStringLiteral("Flugbuch.csv"));
    if (!file)
        return;
    try {
        // Writes only the flights the filter shows, and the message counts them with rowCount.
        vx::logbook::WriteFlightsCsv(*file, model_->shownFlights());
        status_->setText(QStringLiteral("%1 Flüge exportiert nach %2")
                             .arg(model_->rowCount())
                             .arg(QDir::toNativeSeparators(*file)));
    } catch (const vx::Failure& failure) {
        vx::ui::CurrentDialogs().Error(this, QString::fromStdString(failure.Message()));
    }
}

// Opens only the first of the selected rows; when its copied log is missing or has no path, the
// user is told and nothing is emitted.
void LogbookWindow::openSelected() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    const QString path = model_->logPathAt(rows.first());
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        vx::ui::CurrentDialogs().Error(
            this, QStringLiteral("Die Kopie des Logs dieses Flugs ist nicht mehr da."));
        return;
    }
    emit openFlight(path, static_cast<std::size_t>(model_->flightAt(rows.first()).section));
}

void LogbookWindow::setTileLoader(TileLoader* loader, const QString& attribution) {
    tiles_ = loader;
    attribution_ = attribution;
    if (compare_)
        compare_->setTileLoader(loader, attribution);
}

void LogbookWindow::compareSelected() {
    std::vector<ComparedFlight> chosen;
    for (int row : selectedRows())
        chosen.push_back({model_->flightAt(row), model_->logPathAt(row)});
    // Hands on every selected row in ascending order, together with compare_ and the tile loader
    // and credit kept by setTileLoader.
    ShowComparison(compare_, this, chosen, tiles_, attribution_);
}

void LogbookWindow::removeSelected() {
    QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // For a single flight the question quotes the display text of the first two columns and the
    // log's name; for several it gives only their number.
    const QString text =
        rows.size() == 1
            ? QStringLiteral("Den Flug vom %1 %2 (%3) aus dem Flugbuch löschen?")
                  .arg(model_->data(model_->index(rows[0], 0)).toString(),
                       model_->data(model_->index(rows[0], 1)).toString(),
                       model_->flightAt(rows[0]).logName)
            : QStringLiteral("Die %1 gewählten Flüge aus dem Flugbuch löschen?").arg(rows.size());
    const std::optional<bool> alsoCopy = vx::ui::CurrentDialogs().ConfirmWithOption(
        this, text,
        QStringLiteral("Die kopierte Log-Datei ebenfalls löschen (wenn kein anderer Flug sie "
                       "braucht)"));
    // nullopt means the user cancelled; the bool says whether the copied log file goes as well.
    if (!alsoCopy)
        return;
    // Removing from the highest row down keeps the lower row numbers valid while rows disappear
    // one at a time.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    try {
        // An error stops the loop; rows already removed stay removed, and the model choice is
        // rebuilt after it all the same.
        for (const int row : rows)
            model_->removeFlight(row, *alsoCopy);
    } catch (const LogbookError& error) {
        vx::ui::CurrentDialogs().Error(this, error.text());
    }
    updateModels();
}

} // namespace vx::view
