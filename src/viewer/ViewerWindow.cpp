#include "ViewerWindow.h"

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
#include "flight/FlightLog.h"
#include "logconv/Conversions.h"
#include "settings/IgcSettings.h"
#include "settings/ToolSettings.h"
#include "widgets/ChosenPath.h"
#include "widgets/Command.h"
#include "widgets/Dialogs.h"
#include "widgets/GuideWindow.h"
#include "widgets/OuterGeometry.h"

#include <QActionGroup>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

#include <cmath>

namespace vx::view {

namespace {

const QString kTitle = QStringLiteral("VolantrixTool Flugansicht");
const QString kLogFilter =
    QStringLiteral("Alle CSV-Dateien (*.CSV)|*.CSV|Volantrix Log-Datei (*.CSV)|VXL?????.CSV|"
                   "Alle Dateien (*.*)|*.*");
const QString kNoSample = QStringLiteral("Das Log enthält keine Messwerte.");

enum Column {
    NameColumn,
    DurationColumn,
    BaroColumn,
    GpsColumn,
    SpeedColumn,
    DistanceColumn,
    ClimbColumn,
    SinkColumn,
    SkippedColumn,
};
constexpr int kLogRole = Qt::UserRole;
constexpr int kSectionRole = Qt::UserRole + 1; // -1 on a log's own row

QString SkippedText(std::uint64_t lines) {
    return lines == 1 ? QStringLiteral("1 Zeile übersprungen")
                      : QStringLiteral("%1 Zeilen übersprungen").arg(lines);
}

} // namespace

QStringList LogArguments(const QStringList& arguments) {
    return arguments.mid(1);
}

ViewerWindow::ViewerWindow(const QString& settingsFile, QWidget* parent)
    : QMainWindow(parent), ui_(std::make_unique<Ui::ViewerWindow>()),
      settings_(settingsFile.isEmpty() ? ViewerSettingsPath() : settingsFile) {
    ui_->setupUi(this);
    setAcceptDrops(true);
    ui_->mainSplitter->setStretchFactor(1, 3);
    ui_->viewSplitter->setStretchFactor(0, 1);
    ui_->viewSplitter->setStretchFactor(1, 1);
    ui_->mainSplitter->setSizes({420, 780});
    for (int c = 1; c <= SkippedColumn; ++c)
        ui_->logTree->headerItem()->setTextAlignment(c, Qt::AlignRight);

    statusText_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(220);
    progress_->setTextVisible(false);
    cancel_ = new QPushButton(QStringLiteral("Abbrechen"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    statusBar()->addWidget(statusText_, 1);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    progress_->hide();
    cancel_->hide();

    connect(ui_->actionOeffnen, &QAction::triggered, this, &ViewerWindow::chooseLogs);
    connect(ui_->actionBeenden, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionFlugbuch, &QAction::triggered, this, &ViewerWindow::showLogbook);
    connect(ui_->actionDiagrammSpeichern, &QAction::triggered, this, &ViewerWindow::savePlot);
    connect(ui_->actionZeitachseZuruecksetzen, &QAction::triggered, ui_->plotPanel,
            &PlotPanel::resetTimeRange);
    connect(ui_->actionTrackEinpassen, &QAction::triggered, ui_->trackView, &TrackView::fitTrack);
    auto* mapGroup = new QActionGroup(this);
    mapGroup->addAction(ui_->actionKarteAus);
    mapGroup->addAction(ui_->actionKarteOsm);
    connect(ui_->actionKarteAus, &QAction::triggered, this, [this] { setMap(MapChoice::Off); });
    connect(ui_->actionKarteOsm, &QAction::triggered, this,
            [this] { setMap(MapChoice::OpenStreetMap); });
    connect(ui_->actionKachelServer, &QAction::triggered, this, &ViewerWindow::askTileServer);
    connect(ui_->actionKarteNeuLaden, &QAction::triggered, this, &ViewerWindow::reloadMap);
    connect(cancel_, &QPushButton::clicked, this, &ViewerWindow::cancelReading);

    connect(ui_->logTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { currentItemChanged(item); });
    connect(ui_->plotPanel, &PlotPanel::timeRangeChanged, ui_->trackView, &TrackView::setTimeRange);
    connect(ui_->plotPanel, &PlotPanel::cursorsChanged, this, [this] {
        ui_->trackView->setCursors(ui_->plotPanel->cursor(PlotPanel::Cursor::A),
                                   ui_->plotPanel->cursor(PlotPanel::Cursor::B));
        updateCursorText();
    });
    connect(ui_->trackView, &TrackView::sampleClicked, this, [this](std::size_t sample, bool b) {
        if (const vx::FlightLog* log = shownFlight())
            ui_->plotPanel->placeCursor(b ? PlotPanel::Cursor::B : PlotPanel::Cursor::A,
                                        log->SampleAt(sample).logTime);
    });

    connect(&loader_, &LogLoader::started, this, &ViewerWindow::readingStarted);
    connect(&loader_, &LogLoader::progress, progress_, &QProgressBar::setValue);
    connect(&loader_, &LogLoader::loaded, this, &ViewerWindow::logLoaded);
    connect(&loader_, &LogLoader::failed, this, [this](const QString& path, const QString& text) {
        statusText_->setText(
            QStringLiteral("%1 konnte nicht gelesen werden.").arg(QFileInfo(path).fileName()));
        const QString notAFile = vx::ui::NotAFileMessage(path);
        vx::ui::CurrentDialogs().Error(this, notAFile.isEmpty() ? text : notAFile);
        emit logFailed(path);
    });
    connect(&loader_, &LogLoader::cancelled, this, [this](const QString& path) {
        statusText_->setText(
            QStringLiteral("Lesen abgebrochen: %1").arg(QFileInfo(path).fileName()));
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
    showNothing(QStringLiteral("Ein Log öffnen: „Datei“ > „Öffnen…“ oder hierher ziehen."));
    updateTitle();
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
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    if (absolute.isEmpty())
        return;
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
    return shownLog_ ? logs_[*shownLog_].path : QString();
}

std::optional<std::size_t> ViewerWindow::shownSection() const {
    return shownSection_;
}

const vx::FlightLog* ViewerWindow::shownFlight() const {
    return shownLog_ ? logs_[*shownLog_].log.get() : nullptr;
}

void ViewerWindow::showLogbook() {
    if (!logbook_) {
        logbook_ = LogbookWindow::open(this, vx::logbook::DefaultPlace(settings_.logbookFolder()));
        if (!logbook_)
            return;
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
                                        for (std::size_t i = 0; i < logs_.size(); ++i)
                                            if (logs_[i].path == opened)
                                                showSection(static_cast<int>(i), section);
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
    const QStringList chosen = CurrentViewerDialogs().OpenLogs(this, kLogFilter, lastFolder_);
    openLogs(chosen);
}

void ViewerWindow::readingStarted(const QString& path) {
    statusText_->setText(QStringLiteral("Lese %1 …").arg(QFileInfo(path).fileName()));
    progress_->setValue(0);
    progress_->show();
    cancel_->show();
}

void ViewerWindow::readingStopped() {
    progress_->hide();
    cancel_->hide();
    emit readingFinished();
}

void ViewerWindow::logLoaded(const QString& path, std::shared_ptr<vx::FlightLog> log) {
    // A log opened again replaces its older reading.
    for (std::size_t i = 0; i < logs_.size(); ++i)
        if (logs_[i].path == path) {
            if (shownLog_ && *shownLog_ == static_cast<int>(i)) {
                ui_->trackView->setFlight(nullptr, 0);
                ui_->plotPanel->setFlight(nullptr, 0);
                shownLog_.reset();
                shownSection_.reset();
            }
            logs_[i].log = std::move(log);
            delete ui_->logTree->topLevelItem(static_cast<int>(i));
            addToList(static_cast<int>(i));
            log.reset();
            break;
        }
    int index = -1;
    for (std::size_t i = 0; i < logs_.size(); ++i)
        if (logs_[i].path == path)
            index = static_cast<int>(i);
    if (index < 0) {
        logs_.push_back({path, std::move(log)});
        index = static_cast<int>(logs_.size() - 1);
        addToList(index);
    }
    settings_.addRecentFile(path);
    settings_.sync();
    rebuildRecentMenu();

    const vx::FlightLog& flight = *logs_[index].log;
    QString status = QFileInfo(path).fileName();
    if (flight.SampleCount() == 0)
        status += QStringLiteral(": ") + kNoSample;
    if (flight.SkippedLines() > 0)
        status += QStringLiteral(" – ") + SkippedText(flight.SkippedLines());
    statusText_->setText(status);

    if (showNextLoaded_) {
        showNextLoaded_ = false;
        showSection(index, 0);
    }
    emit logOpened(path);
}

void ViewerWindow::addToList(int logIndex) {
    const OpenLog& open = logs_[logIndex];
    const vx::FlightLog& log = *open.log;
    auto* top = new QTreeWidgetItem;
    top->setText(NameColumn, QFileInfo(open.path).fileName());
    top->setToolTip(NameColumn, QDir::toNativeSeparators(open.path));
    top->setText(SkippedColumn, QString::number(log.SkippedLines()));
    top->setData(NameColumn, kLogRole, logIndex);
    top->setData(NameColumn, kSectionRole, -1);
    const auto& sections = log.Sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const vx::SectionStatistics& st = sections[s].statistics;
        auto* item = new QTreeWidgetItem(top);
        item->setText(
            NameColumn,
            QStringLiteral("Abschnitt %1 (ab %2)").arg(s + 1).arg(TimeText(st.startSeconds)));
        item->setText(DurationColumn, TimeText(st.durationSeconds));
        item->setText(BaroColumn, FigureText(st.maxBaroHeight / 10.0, 1, QStringLiteral("m")));
        item->setText(GpsColumn, FigureText(st.maxGpsHeight, 0, QStringLiteral("m")));
        item->setText(SpeedColumn, FigureText(st.maxSpeed, 0, QStringLiteral("km/h")));
        item->setText(DistanceColumn, st.distanceKm
                                          ? FigureText(*st.distanceKm, 3, QStringLiteral("km"))
                                          : QStringLiteral("–"));
        item->setText(ClimbColumn, ClimbText(st.maxClimb));
        item->setText(SinkColumn, ClimbText(st.maxSink));
        item->setData(NameColumn, kLogRole, logIndex);
        item->setData(NameColumn, kSectionRole, static_cast<int>(s));
        for (int c = 1; c <= SkippedColumn; ++c)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (sections.empty()) {
        auto* item = new QTreeWidgetItem(top);
        item->setText(NameColumn, QStringLiteral("keine Messwerte"));
        item->setData(NameColumn, kLogRole, logIndex);
        item->setData(NameColumn, kSectionRole, 0);
    }
    top->setTextAlignment(SkippedColumn, Qt::AlignRight | Qt::AlignVCenter);
    ui_->logTree->insertTopLevelItem(logIndex, top);
    top->setExpanded(true);
    for (int c = 0; c <= SkippedColumn; ++c)
        ui_->logTree->resizeColumnToContents(c);
}

void ViewerWindow::currentItemChanged(QTreeWidgetItem* item) {
    if (!item)
        return;
    const int logIndex = item->data(NameColumn, kLogRole).toInt();
    const int section = item->data(NameColumn, kSectionRole).toInt();
    if (logIndex < 0 || logIndex >= static_cast<int>(logs_.size()))
        return;
    const std::size_t wanted = section < 0 ? 0 : static_cast<std::size_t>(section);
    if (shownLog_ == logIndex && shownSection_ == wanted)
        return;
    showSection(logIndex, wanted);
}

void ViewerWindow::showSection(int logIndex, std::size_t section) {
    if (logIndex < 0 || logIndex >= static_cast<int>(logs_.size()))
        return;
    shownLog_ = logIndex;
    shownSection_ = section;
    const vx::FlightLog* log = logs_[logIndex].log.get();
    if (section < log->Sections().size()) {
        ui_->trackView->setFlight(log, section);
        ui_->plotPanel->setFlight(log, section);
    } else {
        ui_->trackView->setFlight(nullptr, 0);
        ui_->plotPanel->setFlight(nullptr, 0);
        ui_->trackView->setMessage(kNoSample);
    }
    // The list follows, without coming back here.
    QTreeWidgetItem* top = ui_->logTree->topLevelItem(logIndex);
    if (top && static_cast<int>(section) < top->childCount()) {
        QSignalBlocker block(ui_->logTree);
        ui_->logTree->setCurrentItem(top->child(static_cast<int>(section)));
    }
    updateCursorText();
    updateTitle();
}

void ViewerWindow::showNothing(const QString& message) {
    ui_->trackView->setFlight(nullptr, 0);
    ui_->plotPanel->setFlight(nullptr, 0);
    ui_->trackView->setMessage(message);
}

void ViewerWindow::updateTitle() {
    const bool shown = shownLog_.has_value();
    setWindowTitle(shown ? kTitle + QStringLiteral(" – ") + QFileInfo(shownLog()).fileName()
                         : kTitle);
    ui_->actionDiagrammSpeichern->setEnabled(shown && shownFlight()->SampleCount() > 0);
    ui_->menuKonvertieren->setEnabled(shown);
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
    auto describe = [log](const QString& name, std::size_t index) {
        const vx::Sample& s = log->SampleAt(index);
        const std::optional<vx::ClimbRate> climb = log->ClimbRateAt(index);
        return QStringLiteral("%1 %2: Höhe baro %3, Höhe GPS %4, Steigen %5, Geschw. %6")
            .arg(name, TimeText(s.logTime), FigureText(s.baroHeight / 10.0, 1, QStringLiteral("m")),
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
    if (!shownLog_)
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

void ViewerWindow::savePlot() {
    if (!shownLog_)
        return;
    const QFileInfo log(shownLog());
    const QString proposed = log.dir().filePath(log.completeBaseName() + QStringLiteral(".png"));
    const std::optional<QString> chosen = CurrentViewerDialogs().SaveImage(this, proposed);
    if (!chosen)
        return;
    if (const QString notAFile = vx::ui::NotAFileMessage(*chosen); !notAFile.isEmpty()) {
        vx::ui::CurrentDialogs().Error(this, notAFile);
        return;
    }
    vx::ui::RunCommand(this, [this, &chosen] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ui_->plotPanel->toPixmap().save(&buffer, "PNG");
        vx::WriteFileAtomically(vx::ui::ToPath(*chosen),
                                std::string_view(png.constData(), png.size()));
        statusText_->setText(
            QStringLiteral("Diagramm gespeichert: %1").arg(QDir::toNativeSeparators(*chosen)));
    });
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
        return;
    }
    if (!tiles_)
        tiles_ = std::make_unique<TileLoader>(tileCacheFolder());
    // A stored URL that is not allowed is not used, not even in its place the default server's:
    // the note says why no map appears, and the dialog proposes the default.
    const QString rejected = settings_.rejectedTileUrl();
    if (!rejected.isEmpty())
        statusText_->setText(
            QStringLiteral("Kachel-Adresse nicht verwendet, nur http und https: %1").arg(rejected));
    tiles_->setUrlTemplate(rejected.isEmpty() ? settings_.tileUrl() : rejected);
    tiles_->retry();
    ui_->trackView->setAttribution(settings_.tileAttribution());
    ui_->trackView->setTileLoader(tiles_.get());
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
