#include "ViewerWindow.h"

#include "ClimbPanel.h"
#include "CompareWindow.h"
#include "FieldsDialog.h"
#include "FlightListModel.h"
#include "FlightPage.h"
#include "FlightText.h"
#include "LogbookWindow.h"
#include "PlotPanel.h"
#include "TileLoader.h"
#include "TileServerDialog.h"
#include "TrackView.h"
#include "ViewerDialogs.h"
#include "ui_ViewerWindow.h"

#include "app/DateTimeText.h"
#include "app/IgcDialog.h"
#include "fileio/AtomicFile.h"
#include "fileio/Platform.h"
#include "flight/FlightLog.h"
#include "logconv/Conversions.h"
#include "logconv/OutputFile.h"
#include "settings/IgcSettings.h"
#include "settings/ToolSettings.h"
#include "widgets/ChosenPath.h"
#include "widgets/Command.h"
#include "widgets/Dialogs.h"
#include "widgets/GuideWindow.h"
#include "widgets/OuterGeometry.h"
#include "widgets/StatusProgress.h"

#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

#include <cmath>
#include <filesystem>

namespace vx::view {

namespace {

const QString kTitle = QStringLiteral("VolantrixTool Flugansicht");
const QString kLogFilter =
    QStringLiteral("Alle CSV-Dateien (*.CSV)|*.CSV|Volantrix Log-Datei (*.CSV)|VXL?????.CSV|"
                   "Alle Dateien (*.*)|*.*");
const QString kNoSample = QStringLiteral("Das Log enthält keine Messwerte.");

const QSize kDefaultImageSize(1600, 1000);
constexpr double kTimeZoomStep = 0.8;
// Of a chosen climb phase's duration, shown before and after it.
constexpr double kPhaseMargin = 0.15;

QString SkippedText(std::uint64_t lines) {
    return lines == 1 ? QStringLiteral("1 Zeile übersprungen")
                      : QStringLiteral("%1 Zeilen übersprungen").arg(lines);
}

// The logs a folder holds ("VXL?????.CSV" in any letter case), in the order of their names.
QStringList LogsInFolder(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("VXL?????.CSV")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList logs;
    for (const QString& name : dir.entryList())
        logs << dir.filePath(name);
    return logs;
}

// Throws the conversions' failure for the log itself when `target` names an open log: in its
// folder in any letter case, or through another link to the same file.
void RefuseLog(const std::filesystem::path& target, const std::filesystem::path& log) {
    std::error_code error;
    if (std::filesystem::equivalent(target.parent_path(), log.parent_path(), error))
        vx::OutputPathBeside(log, vx::BareName(target));
    else if (vx::platform::SameFile(target, log))
        vx::OutputPathBeside(log, vx::BareName(log));
}

} // namespace

QStringList LogArguments(const QStringList& arguments) {
    return arguments.mid(1);
}

ViewerWindow::ViewerWindow(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::ViewerWindow>()),
      settings_(settingsFile.isEmpty() ? ViewerSettingsPath() : settingsFile),
      list_(new FlightListModel(this)) {
    ui_->setupUi(this);
    setAcceptDrops(true);
    ui_->logTree->setModel(list_);
    ui_->logTree->header()->setStretchLastSection(false);
    ui_->logTree->header()->setSectionResizeMode(FlightListModel::NameColumn, QHeaderView::Stretch);
    for (int c : {FlightListModel::DateColumn, FlightListModel::DurationColumn})
        ui_->logTree->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    ui_->logTree->addAction(ui_->actionLogSchliessen);
    ui_->logTree->addAction(ui_->actionFluegeVergleichen);
    // Ctrl+click chooses a second flight to compare; the current one is the one shown.
    ui_->logTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui_->figuresPanel->addAction(ui_->actionKennzahlenKopieren);
    ui_->figuresTable->addAction(ui_->actionKennzahlenKopieren);
    ui_->figuresTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The flights and their climb phases share the place above the figures.
    auto* listTabs = new QTabWidget(ui_->listSplitter);
    listTabs->setObjectName(QStringLiteral("listTabs"));
    ui_->listSplitter->insertWidget(0, listTabs);
    listTabs->addTab(ui_->logTree, QStringLiteral("Flüge"));
    auto* climbScroll = new QScrollArea(listTabs);
    climbScroll->setWidgetResizable(true);
    climbScroll->setFrameShape(QFrame::NoFrame);
    climbs_ = new ClimbPanel(climbScroll);
    climbScroll->setWidget(climbs_);
    listTabs->addTab(climbScroll, QStringLiteral("Aufwinde"));
    ui_->mainSplitter->setStretchFactor(1, 3);
    ui_->listSplitter->setStretchFactor(0, 1);
    ui_->listSplitter->setStretchFactor(1, 2);
    ui_->viewSplitter->setStretchFactor(0, 1);
    ui_->viewSplitter->setStretchFactor(1, 1);
    ui_->mainSplitter->setSizes({340, 860});
    // Room for three lines, so that setting a cursor moves nothing.
    ui_->cursorLabel->setFixedHeight(ui_->cursorLabel->fontMetrics().lineSpacing() * 3 + 4);

    status_ = new vx::ui::StatusProgress(statusBar());
    status_->setPercentVisible(false);

    PlotPanel* plots = ui_->plotPanel;
    connect(ui_->actionOeffnen, &QAction::triggered, this, &ViewerWindow::chooseLogs);
    connect(ui_->actionOrdnerOeffnen, &QAction::triggered, this, &ViewerWindow::chooseFolder);
    connect(ui_->actionBeenden, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionFlugbuch, &QAction::triggered, this, &ViewerWindow::showLogbook);
    connect(ui_->actionFluegeVergleichen, &QAction::triggered, this,
            &ViewerWindow::compareChosenFlights);
    connect(ui_->actionDiagrammSpeichern, &QAction::triggered, this, &ViewerWindow::savePlot);
    connect(ui_->actionDrucken, &QAction::triggered, this, &ViewerWindow::print);
    connect(ui_->actionLogSchliessen, &QAction::triggered, this, [this] {
        if (const std::optional<int> row = list_->logRow(ui_->logTree->currentIndex()))
            closeLog(*row);
    });
    connect(ui_->actionKennzahlenKopieren, &QAction::triggered, this, &ViewerWindow::copyFigures);
    connect(ui_->copyFiguresButton, &QPushButton::clicked, this, &ViewerWindow::copyFigures);
    connect(ui_->actionZeitachseZuruecksetzen, &QAction::triggered, plots,
            &PlotPanel::resetTimeRange);
    connect(ui_->actionZeitVergroessern, &QAction::triggered, plots,
            [plots] { plots->zoomTime(kTimeZoomStep); });
    connect(ui_->actionZeitVerkleinern, &QAction::triggered, plots,
            [plots] { plots->zoomTime(1 / kTimeZoomStep); });
    connect(ui_->actionCursorLoeschen, &QAction::triggered, plots, &PlotPanel::clearCursors);
    auto* timeGroup = new QActionGroup(this);
    timeGroup->addAction(ui_->actionZeitachseUhrzeit);
    timeGroup->addAction(ui_->actionZeitachseSeitEinschalten);
    connect(ui_->actionZeitachseUhrzeit, &QAction::triggered, this, [this] { setClockTime(true); });
    connect(ui_->actionZeitachseSeitEinschalten, &QAction::triggered, this,
            [this] { setClockTime(false); });
    connect(ui_->actionNachDatumSortieren, &QAction::triggered, this, [this] {
        list_->sort(FlightListModel::DateColumn);
        if (shownSection_)
            if (const std::optional<int> row = list_->rowOf(shownPath_))
                ui_->logTree->setCurrentIndex(list_->indexOf(*row, *shownSection_));
    });
    connect(ui_->actionUeber, &QAction::triggered, this, &ViewerWindow::showAbout);
    connect(ui_->actionFelder, &QAction::triggered, this, &ViewerWindow::chooseFields);
    connect(&fieldReader_, &FieldReader::headingRead, this,
            [this](const QString& path, const std::optional<QStringList>& names) {
                if (path != shownPath_)
                    return;
                heading_ = names;
                updateFieldPlots();
            });
    connect(&fieldReader_, &FieldReader::fieldRead, this,
            [this](const QString& path, int field, const FieldColumn& values) {
                if (path != shownPath_ || !shown_ || values->size() != shown_->SampleCount())
                    return;
                columns_[field] = values;
                updateFieldPlots();
            });
    connect(&fieldReader_, &FieldReader::failed, this,
            [this](const QString& path, const QString& text) {
                status_->setText(QFileInfo(path).fileName() + QStringLiteral(": ") + text);
            });
    connect(&fieldReader_, &FieldReader::idle, this, &ViewerWindow::fieldsReady);
    connect(ui_->actionTrackEinpassen, &QAction::triggered, ui_->trackView, &TrackView::fitTrack);
    auto* mapGroup = new QActionGroup(this);
    mapGroup->addAction(ui_->actionKarteAus);
    mapGroup->addAction(ui_->actionKarteOsm);
    connect(ui_->actionKarteAus, &QAction::triggered, this, [this] { setMap(MapChoice::Off); });
    connect(ui_->actionKarteOsm, &QAction::triggered, this,
            [this] { setMap(MapChoice::OpenStreetMap); });
    connect(ui_->actionKachelServer, &QAction::triggered, this, &ViewerWindow::askTileServer);
    connect(ui_->actionKarteNeuLaden, &QAction::triggered, this, &ViewerWindow::reloadMap);
    connect(status_, &vx::ui::StatusProgress::cancelled, this, &ViewerWindow::cancelReading);
    connect(climbs_, &ClimbPanel::choiceChanged, this, &ViewerWindow::climbChoiceChanged);
    connect(climbs_, &ClimbPanel::phaseChosen, this, &ViewerWindow::choosePhase);

    connect(ui_->logTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { currentChanged(index); });
    connect(plots, &PlotPanel::timeRangeChanged, ui_->trackView, &TrackView::setTimeRange);
    connect(plots, &PlotPanel::cursorsChanged, this, [this] {
        ui_->trackView->setCursors(ui_->plotPanel->cursor(PlotPanel::Cursor::A),
                                   ui_->plotPanel->cursor(PlotPanel::Cursor::B));
        updateCursorText();
        if (!columns_.empty())
            updateFigures();
    });
    connect(ui_->trackView, &TrackView::sampleClicked, this, [this](std::size_t sample, bool b) {
        if (const vx::FlightLog* log = shownFlight())
            ui_->plotPanel->placeCursor(b ? PlotPanel::Cursor::B : PlotPanel::Cursor::A,
                                        log->SampleAt(sample).logTime);
    });

    connect(&loader_, &LogLoader::started, this, &ViewerWindow::readingStarted);
    connect(&loader_, &LogLoader::progress, status_, &vx::ui::StatusProgress::setValue);
    connect(&loader_, &LogLoader::loaded, this, &ViewerWindow::logLoaded);
    connect(&loader_, &LogLoader::failed, this, [this](const QString& path, const QString& text) {
        const QString name = QFileInfo(path).fileName();
        status_->setText(QStringLiteral("%1 konnte nicht gelesen werden.").arg(name));
        const QString notAFile = vx::ui::NotAFileMessage(path);
        vx::ui::CurrentDialogs().Error(this, notAFile.isEmpty() ? name + QStringLiteral(": ") + text
                                                                : notAFile);
        emit logFailed(path);
    });
    connect(&loader_, &LogLoader::cancelled, this, [this](const QString& path) {
        status_->setText(QStringLiteral("Lesen abgebrochen: %1").arg(QFileInfo(path).fileName()));
        emit readingCancelled(path);
    });
    connect(&loader_, &LogLoader::idle, this, &ViewerWindow::readingStopped);

    buildConversionMenu();
    rebuildRecentMenu();
    addGuideItem();
    const QByteArray geometry = settings_.geometry();
    // A stored geometry is fitted into the screen: a huge or far-off one is of no use.
    // Placed by its outer rectangle, so that the frame stays on the screen too.
    if (!geometry.isEmpty() && restoreGeometry(geometry)) {
        if (vx::ui::FittedIntoScreen(frameGeometry()) != frameGeometry())
            (new vx::ui::WindowPlacement(this))->Place(frameGeometry());
    }
    setMap(settings_.map());
    setClockTime(settings_.clockTime());
    ClimbChoice climbChoice;
    climbChoice.windowSeconds = settings_.climbWindow();
    climbChoice.scaleLimit = settings_.climbScaleLimit();
    climbChoice.rules.windowSeconds = climbChoice.windowSeconds;
    climbChoice.rules.minClimbCentimetres =
        static_cast<std::int32_t>(std::lround(settings_.phaseMinClimb() * 100));
    climbChoice.rules.joinSeconds = settings_.phaseJoinSeconds();
    climbChoice.rules.minDurationSeconds = settings_.phaseMinDuration();
    climbs_->setChoice(climbChoice);
    ui_->trackView->setClimbScale(climbChoice.scaleLimit);
    showNothing(QStringLiteral("Ein Log öffnen: „Datei“ > „Öffnen…“ oder hierher ziehen."));
    updateTitle();
    updateFigures();
}

ViewerWindow::~ViewerWindow() {
    logbook_.reset();
    // The views hold pointers into the logs.
    ui_->trackView->setFlight(nullptr, 0);
    ui_->plotPanel->setFlight(nullptr, 0);
    ui_->trackView->setTileLoader(nullptr);
}

TrackView* ViewerWindow::trackView() const {
    return ui_->trackView;
}

PlotPanel* ViewerWindow::plotPanel() const {
    return ui_->plotPanel;
}

QString ViewerWindow::tileCacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/volantrix-view/tiles");
}

void ViewerWindow::openLogs(const QStringList& paths) {
    QStringList absolute;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            absolute << LogsInFolder(info.absoluteFilePath());
        else
            absolute << info.absoluteFilePath();
    }
    if (absolute.isEmpty()) {
        if (!paths.isEmpty())
            status_->setText(QStringLiteral("Keine Logs (VXL?????.CSV) in %1")
                                 .arg(QDir::toNativeSeparators(paths.first())));
        return;
    }
    lastFolder_ = QFileInfo(absolute.last()).absolutePath();
    showNextLoaded_ = true;
    loader_.load(absolute);
}

void ViewerWindow::cancelReading() {
    loader_.cancel();
}

bool ViewerWindow::reading() const {
    return loader_.busy();
}

QString ViewerWindow::shownLog() const {
    return shownPath_;
}

std::optional<std::size_t> ViewerWindow::shownSection() const {
    return shownSection_;
}

const vx::FlightLog* ViewerWindow::shownFlight() const {
    return shown_.get();
}

void ViewerWindow::compareChosenFlights() {
    std::vector<ComparedFlight> chosen;
    for (const QModelIndex& index : ui_->logTree->selectionModel()->selectedRows()) {
        const std::optional<int> row = list_->logRow(index);
        const std::optional<std::size_t> section = list_->flight(index);
        if (!row || !section)
            continue;
        const QString path = list_->path(*row);
        chosen.push_back(
            {vx::logbook::EntryOfSection(*list_->log(*row), *section, QFileInfo(path).fileName()),
             path});
    }
    // In the order of the list.
    std::sort(chosen.begin(), chosen.end(), [this](const auto& a, const auto& b) {
        return std::pair(list_->rowOf(a.path), a.entry.section) <
               std::pair(list_->rowOf(b.path), b.entry.section);
    });
    ShowComparison(compare_, this, chosen, tiles_.get(), settings_.tileAttribution());
}

void ViewerWindow::showLogbook() {
    if (!logbook_) {
        logbook_ = LogbookWindow::open(this, vx::logbook::DefaultPlace(settings_.logbookFolder()));
        if (!logbook_)
            return;
        shareMap();
        // A flight of the logbook: its log read, then its section shown.
        connect(logbook_.get(), &LogbookWindow::openFlight, this,
                [this](const QString& path, std::size_t section) {
                    const QString wanted = QFileInfo(path).absoluteFilePath();
                    auto once = std::make_shared<QMetaObject::Connection>();
                    *once = connect(this, &ViewerWindow::logOpened, this,
                                    [this, wanted, section, once](const QString& opened) {
                                        if (opened != wanted)
                                            return;
                                        disconnect(*once);
                                        if (const auto row = list_->rowOf(opened))
                                            showSection(*row, section);
                                    });
                    openLogs({path});
                    raise();
                    activateWindow();
                });
    }
    logbook_->show();
    logbook_->raise();
}

void ViewerWindow::chooseLogs() {
    openLogs(CurrentViewerDialogs().OpenLogs(this, kLogFilter, lastFolder_));
}

void ViewerWindow::chooseFolder() {
    if (const std::optional<QString> folder = CurrentViewerDialogs().OpenFolder(this, lastFolder_))
        openLogs({*folder});
}

void ViewerWindow::readingStarted(const QString& path) {
    status_->setText(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()));
    status_->showProgress(0, 1000);
}

void ViewerWindow::readingStopped() {
    status_->hideProgress();
    updateTitle();
    emit readingFinished();
}

void ViewerWindow::logLoaded(const QString& path, std::shared_ptr<vx::FlightLog> log) {
    const bool wasShown = path == shownPath_;
    const int row = list_->addLog(path, std::move(log));
    settings_.addRecentFile(path);
    settings_.sync();
    rebuildRecentMenu();
    ui_->logTree->expand(list_->index(row, 0));
    if (showNextLoaded_ || wasShown) {
        showNextLoaded_ = false;
        showSection(row, 0);
    }
    emit logOpened(path);
}

void ViewerWindow::currentChanged(const QModelIndex& index) {
    const std::optional<int> row = list_->logRow(index);
    if (!row)
        return;
    const std::size_t wanted = list_->flight(index).value_or(0);
    if (shownPath_ == list_->path(*row) && shown_ == list_->log(*row) && shownSection_ == wanted)
        return;
    showSection(*row, wanted);
}

void ViewerWindow::showSection(int logIndex, std::size_t section) {
    if (logIndex < 0 || logIndex >= list_->logCount())
        return;
    const bool otherLog = shownPath_ != list_->path(logIndex) || shown_ != list_->log(logIndex);
    // The views point into the log shown so far until they are given the new one.
    const std::shared_ptr<const vx::FlightLog> previous = shown_;
    shownPath_ = list_->path(logIndex);
    shown_ = list_->log(logIndex);
    shownSection_ = section;
    if (otherLog) {
        heading_.reset();
        columns_.clear();
        ui_->plotPanel->setFieldPlots({});
    }
    list_->useClimbWindow(logIndex, climbs_->choice().windowSeconds);
    const vx::FlightLog* log = shown_.get();
    if (section < log->Sections().size()) {
        ui_->trackView->setFlight(log, section);
        ui_->plotPanel->setFlight(log, section);
    } else {
        ui_->trackView->setFlight(nullptr, 0);
        ui_->plotPanel->setFlight(nullptr, 0);
        ui_->trackView->setMessage(kNoSample);
    }
    // The list follows, without coming back here, and keeps a second flight chosen with it.
    if (const QModelIndex row = list_->indexOf(logIndex, section);
        ui_->logTree->currentIndex().siblingAtColumn(0) != row) {
        QSignalBlocker block(ui_->logTree->selectionModel());
        ui_->logTree->setCurrentIndex(row);
    }
    updateFieldPlots();
    updatePhases();
    if (otherLog)
        readFields();
    updateFigures();
    updateCursorText();
    updateTitle();
}

void ViewerWindow::readFields() {
    QList<int> missing;
    for (const int field : settings_.shownFields())
        if (!columns_.count(field))
            missing << field;
    if (shown_)
        fieldReader_.read(shownPath_, missing);
}

QString ViewerWindow::fieldName(int field) const {
    const QString set = settings_.fieldLook(field).name;
    return set.isEmpty() ? usualFieldName(field) : set;
}

QString ViewerWindow::usualFieldName(int field) const {
    if (heading_ && field < heading_->size() && !heading_->at(field).trimmed().isEmpty())
        return heading_->at(field).trimmed();
    return QStringLiteral("Feld %1").arg(field + 1);
}

void ViewerWindow::updateFieldPlots() {
    QList<FieldPlot> plots;
    if (shown_ && shownSection_ && *shownSection_ < shown_->Sections().size())
        for (const int field : settings_.shownFields()) {
            const FieldLook look = settings_.fieldLook(field);
            FieldPlot plot;
            plot.title = fieldName(field) +
                         (look.unit.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(look.unit));
            plot.factor = look.factor;
            if (const auto found = columns_.find(field); found != columns_.end())
                plot.values = found->second;
            plots << plot;
        }
    ui_->plotPanel->setFieldPlots(plots);
    updateFigures();
}

void ViewerWindow::chooseFields() {
    QList<FieldChoice> choices;
    const QList<int> shown = settings_.shownFields();
    for (int field = 0; field < kFieldCount; ++field) {
        FieldChoice choice;
        choice.look = settings_.fieldLook(field);
        choice.shown = shown.contains(field);
        choice.usualName = usualFieldName(field);
        choices << choice;
    }
    if (!CurrentViewerDialogs().ChooseFields(this, choices))
        return;
    QList<int> nowShown;
    for (int field = 0; field < kFieldCount; ++field) {
        settings_.setFieldLook(field, choices[field].look);
        if (choices[field].shown)
            nowShown << field;
    }
    settings_.setShownFields(nowShown);
    settings_.sync();
    readFields();
    updateFieldPlots();
}

void ViewerWindow::closeLog(int logIndex) {
    if (logIndex < 0 || logIndex >= list_->logCount())
        return;
    const bool wasShown = list_->path(logIndex) == shownPath_;
    list_->removeLog(logIndex);
    if (wasShown) {
        shownPath_.clear();
        shownSection_.reset();
        showNothing(QStringLiteral("Ein Log öffnen: „Datei“ > „Öffnen…“ oder hierher ziehen."));
        shown_.reset();
        status_->clear();
        if (list_->logCount() > 0)
            showSection(std::min(logIndex, list_->logCount() - 1), 0);
    } else if (shownSection_) {
        QSignalBlocker block(ui_->logTree->selectionModel());
        ui_->logTree->setCurrentIndex(list_->indexOf(*list_->rowOf(shownPath_), *shownSection_));
    }
    updateFigures();
    updateCursorText();
    updateTitle();
}

void ViewerWindow::showNothing(const QString& message) {
    ui_->trackView->setFlight(nullptr, 0);
    ui_->plotPanel->setFlight(nullptr, 0);
    ui_->trackView->setMessage(message);
}

void ViewerWindow::updateTitle() {
    const bool shown = shown_ != nullptr;
    const QString name = QFileInfo(shownPath_).fileName();
    setWindowTitle(shown ? kTitle + QStringLiteral(" – ") + name : kTitle);
    const bool hasFlight = shown && shownSection_ && *shownSection_ < shown_->Sections().size();
    ui_->actionDiagrammSpeichern->setEnabled(hasFlight);
    ui_->actionDrucken->setEnabled(hasFlight);
    ui_->menuKonvertieren->setEnabled(shown);
    if (loader_.busy())
        return; // the status bar tells of the reading
    if (!shown)
        return; // what the status bar says meanwhile (a note on the map) stays
    QString status = QStringLiteral("Angezeigt: ") + name;
    if (shown_->SampleCount() == 0)
        status += QStringLiteral(": ") + kNoSample;
    if (shown_->SkippedLines() > 0)
        status += QStringLiteral(" – ") + SkippedText(shown_->SkippedLines());
    status_->setText(status);
}

QList<Figure> ViewerWindow::figures() const {
    if (!shown_ || !shownSection_ || *shownSection_ >= shown_->Sections().size())
        return {};
    QList<Figure> figures = FlightFigures(*shown_, *shownSection_);
    const vx::Section& section = shown_->Sections()[*shownSection_];
    const std::optional<std::size_t> cursors[2] = {ui_->plotPanel->cursor(PlotPanel::Cursor::A),
                                                   ui_->plotPanel->cursor(PlotPanel::Cursor::B)};
    for (const int field : settings_.shownFields()) {
        const auto found = columns_.find(field);
        if (found == columns_.end())
            continue;
        const FieldLook look = settings_.fieldLook(field);
        figures << FieldFigures(fieldName(field), look.unit, look.factor, *found->second,
                                section.firstSample, section.sampleCount, cursors[0], cursors[1]);
    }
    return figures;
}

void ViewerWindow::updateFigures() {
    QTableWidget* table = ui_->figuresTable;
    const QList<Figure> figures = this->figures();
    table->setRowCount(static_cast<int>(figures.size()));
    for (int row = 0; row < figures.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(figures[row].label));
        auto* value = new QTableWidgetItem(figures[row].value);
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, 1, value);
    }
    table->resizeColumnToContents(0);
    table->resizeRowsToContents();
    ui_->copyFiguresButton->setEnabled(!figures.isEmpty());
    ui_->actionKennzahlenKopieren->setEnabled(!figures.isEmpty());
}

void ViewerWindow::copyFigures() {
    if (shown_ && shownSection_ && *shownSection_ < shown_->Sections().size())
        QGuiApplication::clipboard()->setText(FiguresText(figures()));
}

void ViewerWindow::setClockTime(bool clock) {
    ui_->actionZeitachseUhrzeit->setChecked(clock);
    ui_->actionZeitachseSeitEinschalten->setChecked(!clock);
    ui_->plotPanel->setClockTime(clock);
    if (clock != settings_.clockTime()) {
        settings_.setClockTime(clock);
        settings_.sync();
    }
    updateCursorText();
}

void ViewerWindow::updateCursorText() {
    const vx::FlightLog* log = shownFlight();
    const auto a = ui_->plotPanel->cursor(PlotPanel::Cursor::A);
    const auto b = ui_->plotPanel->cursor(PlotPanel::Cursor::B);
    if (!log || (!a && !b)) {
        ui_->cursorLabel->setText(
            QStringLiteral("Klick in die Diagramme setzt Cursor A, Umschalt+Klick Cursor B."));
        return;
    }
    const bool clock = ui_->plotPanel->clockTime();
    auto describe = [log, clock](const QString& name, std::size_t index) {
        const vx::Sample& s = log->SampleAt(index);
        const std::optional<vx::ClimbRate> climb = log->ClimbRateAt(index);
        return QStringLiteral("%1 %2: Höhe baro %3, Höhe GPS %4, Steigen %5, Geschw. %6")
            .arg(name, clock ? TimeOfDayText(*log, s.logTime) : TimeText(s.logTime),
                 FigureText(s.baroHeight / 10.0, 1, QStringLiteral("m")),
                 FigureText(s.gpsHeight, 0, QStringLiteral("m")), ClimbText(climb),
                 FigureText(s.speed, 0, QStringLiteral("km/h")));
    };
    QStringList lines;
    if (a)
        lines << describe(QStringLiteral("A"), *a);
    if (b)
        lines << describe(QStringLiteral("B"), *b);
    if (a && b) {
        const vx::Sample& sa = log->SampleAt(*a);
        const vx::Sample& sb = log->SampleAt(*b);
        const std::int64_t dt = std::int64_t{sb.logTime} - sa.logTime;
        const double dh = (std::int64_t{sb.baroHeight} - sa.baroHeight) / 10.0;
        QString delta = QStringLiteral("Δt %1, Δ Höhe %2")
                            .arg(TimeText(dt), FigureText(dh, 1, QStringLiteral("m")));
        if (!delta.contains(QStringLiteral("Höhe -")) && dh != 0)
            delta.replace(QStringLiteral("Höhe "), QStringLiteral("Höhe +"));
        delta += QStringLiteral(", mittleres Steigen ") +
                 (dt != 0 ? ClimbText(dh / static_cast<double>(dt)) : QStringLiteral("–"));
        lines << delta;
    }
    ui_->cursorLabel->setText(lines.join(QLatin1Char('\n')));
}

void ViewerWindow::rebuildRecentMenu() {
    ui_->menuZuletzt->clear();
    const QStringList files = settings_.recentFiles();
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        // An "&" of the path is shown as it is, not taken for a mnemonic.
        const QString shown = vx::ui::ShownPathText(QDir::toNativeSeparators(path))
                                  .replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action =
            ui_->menuZuletzt->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        connect(action, &QAction::triggered, this, [this, path] { openLogs({path}); });
    }
    ui_->menuZuletzt->setEnabled(!files.isEmpty());
}

void ViewerWindow::buildConversionMenu() {
    for (const vx::ConversionFormat& format : vx::ConversionFormats()) {
        QAction* action = ui_->menuKonvertieren->addAction(QString::fromUtf8(format.caption));
        action->setObjectName(QString::fromLatin1(format.menuItemName));
        const vx::ConversionFormat* f = &format;
        connect(action, &QAction::triggered, this, [this, f] { convert(*f); });
    }
    // The IGC header texts, after "Konvertieren" and usable without a log.
    const QList<QAction*> items = ui_->menuDatei->actions();
    const qsizetype after = items.indexOf(ui_->menuKonvertieren->menuAction()) + 1;
    auto* igc = new QAction(QStringLiteral("IGC-Angaben…"), this);
    igc->setObjectName(QStringLiteral("actionIgcAngaben"));
    ui_->menuDatei->insertAction(after < items.size() ? items[after] : nullptr, igc);
    connect(igc, &QAction::triggered, this,
            [this] { vx::ui::RunCommand(this, [this] { vx::ui::EditIgcSettings(this); }); });
}

void ViewerWindow::convert(const vx::ConversionFormat& format) {
    if (!shown_)
        return;
    const QString log = shownLog();
    vx::ui::RunCommand(this, [this, &format, &log] {
        // The Skyplotter and IGC outputs follow the tool's settings, read but never written.
        vx::ToolSettings tool;
        vx::LoadToolSettings(tool);
        vx::ConversionOptions options{tool.FirmwareVersion, {}};
        vx::LoadIgcSettings(options.igcHeader);
        const vx::ConversionResult result = vx::RunConversion(format, vx::ui::ToPath(log), options);
        vx::ui::CurrentDialogs().Information(this, ConversionMessage(result));
    });
}

FlightPage ViewerWindow::page() const {
    FlightPage page;
    if (!shown_ || !shownSection_ || *shownSection_ >= shown_->Sections().size())
        return page;
    const vx::SectionStatistics& st = shown_->Sections()[*shownSection_].statistics;
    page.title = QStringLiteral("%1 – %2 – %3")
                     .arg(QFileInfo(shownPath_).fileName(), DateText(*shown_, st.startSeconds),
                          FlightName(*shown_, *shownSection_));
    page.figures = figures();
    if (ui_->plotPanel->cursor(PlotPanel::Cursor::A) ||
        ui_->plotPanel->cursor(PlotPanel::Cursor::B))
        page.cursorLines = ui_->cursorLabel->text().split(QLatin1Char('\n'));
    page.track = ui_->trackView;
    page.plots = ui_->plotPanel;
    return page;
}

void ViewerWindow::savePlot() {
    if (!shown_)
        return;
    // Never the card: the folder last saved to, else the pictures folder.
    QString folder = settings_.saveFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString proposed =
        QDir(folder).filePath(QFileInfo(shownPath_).completeBaseName() + QStringLiteral(".png"));
    std::optional<QString> chosen = CurrentViewerDialogs().SaveImage(this, proposed);
    if (!chosen)
        return;
    // A FIFO or a device chosen is named as what it is, whatever the picture would be called.
    for (const QString& path : {*chosen, *chosen + QStringLiteral(".png")})
        if (const QString notAFile = vx::ui::NotAFileMessage(path); !notAFile.isEmpty()) {
            vx::ui::CurrentDialogs().Error(this, notAFile);
            return;
        }
    if (!PageFormatOf(*chosen))
        *chosen += QStringLiteral(".png");
    const PageFormat format = *PageFormatOf(*chosen);
    QSize size = kDefaultImageSize;
    if (format == PageFormat::Png) {
        const std::optional<QSize> asked = CurrentViewerDialogs().ImageSize(this, size);
        if (!asked)
            return;
        size = *asked;
    }
    vx::ui::RunCommand(this, [this, &chosen, format, size] {
        const std::filesystem::path target = vx::ui::ToPath(*chosen);
        for (int row = 0; row < list_->logCount(); ++row)
            RefuseLog(target, vx::ui::ToPath(list_->path(row)));
        vx::WriteFileAtomically(target, PageFile(page(), format, size));
        settings_.setSaveFolder(QFileInfo(*chosen).absolutePath());
        settings_.sync();
        status_->setText(
            QStringLiteral("Diagramm gespeichert: %1").arg(QDir::toNativeSeparators(*chosen)));
    });
}

void ViewerWindow::print() {
    if (!shown_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(page().title);
    if (!CurrentViewerDialogs().Print(this, printer))
        return;
    vx::ui::RunCommand(this, [this, &printer] {
        const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
        PaintPage(printer, area.size(), page());
    });
}

void ViewerWindow::showAbout() {
    vx::ui::CurrentDialogs().Information(
        this, QStringLiteral("VolantrixTool Flugansicht, Version %1\r"
                             "Lizenz: GNU General Public License, Version 3 oder neuer "
                             "(GPL-3.0-or-later)\r"
                             "Kartendaten: © OpenStreetMap-Mitwirkende, Lizenz ODbL; "
                             "Kartenkacheln nach den Nutzungsbedingungen des Kachel-Servers "
                             "(für tile.openstreetmap.org: "
                             "https://operations.osmfoundation.org/policies/tiles/)")
                  .arg(QStringLiteral(VX_VERSION)));
}

void ViewerWindow::climbChoiceChanged() {
    const ClimbChoice choice = climbs_->choice();
    settings_.setClimbWindow(choice.windowSeconds);
    settings_.setClimbScaleLimit(choice.scaleLimit);
    settings_.setPhaseMinClimb(choice.rules.minClimbCentimetres / 100.0);
    settings_.setPhaseJoinSeconds(static_cast<int>(choice.rules.joinSeconds));
    settings_.setPhaseMinDuration(static_cast<int>(choice.rules.minDurationSeconds));
    settings_.sync();
    ui_->trackView->setClimbScale(choice.scaleLimit);
    if (const std::optional<int> row = list_->rowOf(shownPath_);
        row && shown_ && shown_->ClimbWindowSeconds() != choice.windowSeconds) {
        list_->useClimbWindow(*row, choice.windowSeconds);
        ui_->plotPanel->dataChanged();
        ui_->trackView->climbChanged();
        updateFigures();
        updateCursorText();
    }
    updatePhases();
}

void ViewerWindow::updatePhases() {
    ui_->trackView->setPhases({});
    ui_->plotPanel->setPhases({});
    if (!shown_ || !shownSection_ || *shownSection_ >= shown_->SectionCount()) {
        climbs_->setPhases(nullptr, {}, 0);
        return;
    }
    std::vector<vx::ClimbPhase> phases =
        shown_->ClimbPhases(*shownSection_, climbs_->choice().rules);
    std::vector<std::pair<std::size_t, std::size_t>> samples;
    std::vector<std::pair<double, double>> spans;
    for (const vx::ClimbPhase& phase : phases) {
        samples.emplace_back(phase.firstSample, phase.lastSample);
        spans.emplace_back(shown_->SampleAt(phase.firstSample).logTime,
                           shown_->SampleAt(phase.lastSample).logTime);
    }
    ui_->trackView->setPhases(samples);
    ui_->plotPanel->setPhases(spans);
    climbs_->setPhases(shown_.get(), std::move(phases),
                       shown_->SectionAt(*shownSection_).statistics.durationSeconds);
}

void ViewerWindow::choosePhase(int phase) {
    const std::vector<vx::ClimbPhase>& phases = climbs_->phases();
    if (!shown_ || phase < 0 || static_cast<std::size_t>(phase) >= phases.size())
        return;
    const vx::ClimbPhase& chosen = phases[static_cast<std::size_t>(phase)];
    ui_->plotPanel->setCursors(chosen.firstSample, chosen.lastSample);
    // The phase fills the middle of the time axis, with some of what came before and after.
    const double from = shown_->SampleAt(chosen.firstSample).logTime;
    const double to = shown_->SampleAt(chosen.lastSample).logTime;
    const double margin = std::max(5.0, (to - from) * kPhaseMargin);
    ui_->plotPanel->setTimeRange(from - margin, to + margin);
}

void ViewerWindow::setMap(MapChoice choice) {
    ui_->actionKarteAus->setChecked(choice == MapChoice::Off);
    ui_->actionKarteOsm->setChecked(choice == MapChoice::OpenStreetMap);
    if (choice != settings_.map()) {
        settings_.setMap(choice);
        settings_.sync();
    }
    if (choice == MapChoice::Off) {
        ui_->trackView->setTileLoader(nullptr);
        tiles_.reset();
        shareMap();
        return;
    }
    if (!tiles_)
        tiles_ = std::make_unique<TileLoader>(tileCacheFolder());
    // A stored URL that is not allowed is not used, not even in its place the default server's:
    // the note says why no map appears, and the dialog proposes the default.
    const QString rejected = settings_.rejectedTileUrl();
    if (!rejected.isEmpty())
        status_->setText(
            QStringLiteral("Kachel-Adresse nicht verwendet, nur http und https: %1").arg(rejected));
    tiles_->setUrlTemplate(rejected.isEmpty() ? settings_.tileUrl() : rejected);
    tiles_->retry();
    ui_->trackView->setAttribution(settings_.tileAttribution());
    ui_->trackView->setTileLoader(tiles_.get());
    shareMap();
}

void ViewerWindow::shareMap() {
    const QString attribution = settings_.tileAttribution();
    if (compare_)
        compare_->setTileLoader(tiles_.get(), attribution);
    if (logbook_)
        logbook_->setTileLoader(tiles_.get(), attribution);
}

void ViewerWindow::reloadMap() {
    if (!tiles_)
        return;
    tiles_->retry();
    ui_->trackView->update();
}

void ViewerWindow::askTileServer() {
    TileServerDialog dialog(settings_.tileUrl(), settings_.tileAttribution(), this);
    if (dialog.exec() != QDialog::Accepted || !IsTileUrlAllowed(dialog.url()))
        return;
    settings_.setTileUrl(dialog.url());
    settings_.setTileAttribution(dialog.attribution());
    settings_.sync();
    if (tiles_)
        setMap(MapChoice::OpenStreetMap);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    loader_.cancel();
    settings_.setGeometry(saveGeometry());
    settings_.sync();
    event->accept();
}

void ViewerWindow::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void ViewerWindow::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << vx::ui::PathTextOfUrl(url);
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    openLogs(paths);
}

// "Hilfe" > "Anleitung" (F1), first in the help menu, which is made if the form has none.
void ViewerWindow::addGuideItem() {
    auto* help = menuBar()->findChild<QMenu*>(QStringLiteral("menuHilfe"));
    if (!help) {
        help = menuBar()->addMenu(QStringLiteral("Hilfe"));
        help->setObjectName(QStringLiteral("menuHilfe"));
    }
    vx::ui::AddGuideItem(help, this, help->actions().value(0));
}

} // namespace vx::view
