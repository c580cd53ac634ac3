/*
 * A side panel with spin boxes for the climb averaging window, the track's colour scale and the
 * rules that find climb phases. Below them sit a table of those phases and a line of totals. Any
 * edit of a box emits choiceChanged, and choice gathers the boxes into a ClimbChoice. setChoice
 * fills the boxes without emitting. setPhases gives the table, which reads through PhaseListModel,
 * and the totals line new data, and the updating_ flag keeps selection changes the panel makes
 * itself from emitting phaseChosen on their own.
 */
#include "ClimbPanel.h"

#include "FlightText.h"

#include "flight/FlightLog.h"

#include <QAbstractTableModel>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace vx::view {

namespace {

QSpinBox* SecondsBox(const QString& name, int low, int high, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    box->setSuffix(QStringLiteral(" s"));
    return box;
}

// A German locale makes the box show and accept a decimal comma. Boxes with two decimals step by
// 0.1, others by 0.5.
QDoubleSpinBox* ClimbBox(const QString& name, double low, double high, int decimals,
                         QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setLocale(QLocale(QLocale::German, QLocale::Germany));
    box->setRange(low, high);
    box->setDecimals(decimals);
    box->setSingleStep(decimals > 1 ? 0.1 : 0.5);
    box->setSuffix(QStringLiteral(" m/s"));
    return box;
}

// A figure with a sign in front of a climb: "+12,3 m".
QString GainText(std::int64_t decimetres) {
    // Only a positive gain gets a plus; zero gets none.
    QString text = FigureText(static_cast<double>(decimetres) / 10.0, 1, QStringLiteral("m"));
    if (decimetres > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}

} // namespace

// The phases as the list shows them, their texts written when a row is shown: a long log has
// thousands of phases, and a text per cell for each would cost megabytes.
class PhaseListModel : public QAbstractTableModel {
  public:
    // The model holds references to the panel's own log_ and phases_, so it copies nothing and
    // sees each replacement. The panel must call reset after changing them.
    PhaseListModel(const vx::FlightLog*& log, const std::vector<vx::ClimbPhase>& phases,
                   QObject* parent)
        : QAbstractTableModel(parent), log_(log), phases_(phases) {}

    // A full reset is used because a new phase list can differ in every row and in its count.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(phases_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 6;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const QString kTitles[] = {QStringLiteral("Nr."),    QStringLiteral("Start"),
                                          QStringLiteral("Dauer"),  QStringLiteral("Gewinn"),
                                          QStringLiteral("Mittel"), QStringLiteral("Bestes")};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 6)
            return kTitles[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // Without a log no cell has text. The row check keeps the index into phases_ in range.
        if (!index.isValid() || !log_ || index.row() >= rowCount())
            return {};
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (role != Qt::DisplayRole)
            return {};
        const vx::ClimbPhase& phase = phases_[static_cast<std::size_t>(index.row())];
        switch (index.column()) {
        case 0:
            // Phases are numbered from 1 in list order.
            return QString::number(index.row() + 1);
        case 1:
            return TimeOfDayText(*log_, phase.startSeconds);
        case 2:
            return TimeText(phase.durationSeconds);
        case 3:
            return GainText(phase.gainDecimetres);
        case 4:
            // The mean is gain over duration in m/s: 1230 decimetres in 60 s give 2.05. A phase of
            // zero seconds has no mean.
            return ClimbText(
                phase.durationSeconds > 0
                    ? std::optional<double>(static_cast<double>(phase.gainDecimetres) / 10.0 /
                                            static_cast<double>(phase.durationSeconds))
                    : std::nullopt);
        default:
            return ClimbText(std::optional<vx::ClimbRate>(phase.best));
        }
    }

  private:
    const vx::FlightLog*& log_;
    const std::vector<vx::ClimbPhase>& phases_;
};

ClimbPanel::ClimbPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("climbPanel"));
    window_ = SecondsBox(QStringLiteral("climbWindowSpin"), vx::kShortestClimbWindow,
                         vx::kLongestClimbWindow, this);
    scale_ = ClimbBox(QStringLiteral("climbScaleSpin"), 0.5, 20, 1, this);
    scale_->setPrefix(QStringLiteral("± "));
    // The lowest climb is shown in m/s with two decimals but kept in centimetres per second, so
    // its upper end is the most in centimetres divided by 100.
    minClimb_ = ClimbBox(QStringLiteral("phaseMinClimbSpin"), 0, vx::kMostClimbCentimetres / 100.0,
                         2, this);
    join_ = SecondsBox(QStringLiteral("phaseJoinSpin"), 0,
                       static_cast<int>(vx::kLongestJoinSeconds), this);
    duration_ = SecondsBox(QStringLiteral("phaseDurationSpin"), 0,
                           static_cast<int>(vx::kLongestMinDurationSeconds), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Steigen mitteln über"), window_);
    form->addRow(QStringLiteral("Farbskala des Tracks"), scale_);
    form->addRow(QStringLiteral("Aufwind ab"), minClimb_);
    form->addRow(QStringLiteral("verbinden unter"), join_);
    form->addRow(QStringLiteral("mindestens"), duration_);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("phaseTable"));
    model_ = new PhaseListModel(log_, phases_, this);
    table_->setModel(model_);
    table_->verticalHeader()->setVisible(false);
    // Rows as high as a line of text, so that more phases are seen at once.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    totals_ = new QLabel(this);
    totals_->setObjectName(QStringLiteral("phaseTotals"));
    totals_->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(form);
    layout->addWidget(table_, 1);
    layout->addWidget(totals_);

    for (QSpinBox* box : {window_, join_, duration_})
        connect(box, &QSpinBox::valueChanged, this, &ClimbPanel::edited);
    for (QDoubleSpinBox* box : {scale_, minClimb_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &ClimbPanel::edited);
    // Every change of the current row emits phaseChosen, except while updating_ is set. setPhases
    // and choosePhase set it, and choosePhase then emits for itself.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!updating_ && current.isValid())
                    emit phaseChosen(current.row());
            });
    // A click emits even when the clicked row is already current, a case in which
    // currentRowChanged does not fire.
    connect(table_, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit phaseChosen(index.row()); });
    // The boxes start at ClimbChoice's defaults without emitting, and the table starts empty with
    // the no-flight text.
    setChoice(ClimbChoice{});
    setPhases(nullptr, {}, 0);
}

ClimbChoice ClimbPanel::choice() const {
    ClimbChoice choice;
    choice.windowSeconds = window_->value();
    choice.scaleLimit = scale_->value();
    // Both window fields come from the same box.
    choice.rules.windowSeconds = window_->value();
    // The m/s value becomes whole centimetres per second: 0.35 gives 35.
    choice.rules.minClimbCentimetres =
        static_cast<std::int32_t>(std::lround(minClimb_->value() * 100));
    choice.rules.joinSeconds = join_->value();
    choice.rules.minDurationSeconds = duration_->value();
    return choice;
}

void ClimbPanel::setChoice(const ClimbChoice& choice) {
    // Blocking all five boxes keeps setChoice from emitting choiceChanged up to five times for a
    // change the caller made itself.
    const QSignalBlocker blocks[] = {QSignalBlocker(window_), QSignalBlocker(scale_),
                                     QSignalBlocker(minClimb_), QSignalBlocker(join_),
                                     QSignalBlocker(duration_)};
    window_->setValue(choice.windowSeconds);
    scale_->setValue(choice.scaleLimit);
    minClimb_->setValue(choice.rules.minClimbCentimetres / 100.0);
    join_->setValue(static_cast<int>(choice.rules.joinSeconds));
    duration_->setValue(static_cast<int>(choice.rules.minDurationSeconds));
}

void ClimbPanel::edited() {
    emit choiceChanged();
}

void ClimbPanel::setPhases(const vx::FlightLog* log, std::vector<vx::ClimbPhase> phases,
                           std::int64_t flightSeconds) {
    updating_ = true;
    log_ = log;
    // Without a log the phases are dropped, so the table shows no rows.
    phases_ = log ? std::move(phases) : std::vector<vx::ClimbPhase>{};
    // updating_ stays set through the reset, so any selection change during it emits no
    // phaseChosen.
    model_->reset();
    updating_ = false;
    if (!log) {
        totals_->setText(QStringLiteral("Kein Flug angezeigt."));
        return;
    }
    const vx::ClimbTotals totals = vx::TotalsOf(phases_);
    // When ShareOf gives no share, a dash stands in its place.
    const std::optional<double> share = totals.ShareOf(flightSeconds);
    // The int argument fills %1 and the three strings fill %2 to %4. The share is a fraction,
    // shown times 100 with no decimals.
    totals_->setText(
        QStringLiteral("%1 Aufwinde, zusammen %2 (%3 des Flugs), Gewinn %4")
            .arg(totals.phases)
            .arg(TimeText(totals.seconds),
                 share ? FigureText(*share * 100, 0, QStringLiteral("%")) : QStringLiteral("–"),
                 GainText(totals.gainDecimetres)));
}

void ClimbPanel::choosePhase(int phase) {
    // An index outside the list is ignored without emitting.
    if (phase < 0 || phase >= model_->rowCount())
        return;
    // The flag stops the selection handler, so phaseChosen is emitted once below, even when the
    // row was already current.
    updating_ = true;
    table_->setCurrentIndex(model_->index(phase, 0));
    updating_ = false;
    emit phaseChosen(phase);
}

QString ClimbPanel::totalsText() const {
    // Gives the totals line as shown, read straight from the label.
    return totals_->text();
}

} // namespace vx::view
