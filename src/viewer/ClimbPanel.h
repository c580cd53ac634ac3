#pragma once
// "Aufwinde": the climb phases of the shown flight in a list (start as time of day, duration,
// gain, mean and best climb) with their totals, and the settings they and the climb depend on:
// the window the climb is averaged over, the track's colour scale and what counts as a phase.

#include "flight/ClimbPhases.h"

#include <QWidget>

#include <cstddef>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QTableView;

namespace vx {
class FlightLog;
}

namespace vx::view {

class PhaseListModel;

// The settings the panel edits.
struct ClimbChoice {
    int windowSeconds = vx::kDefaultClimbWindow;
    double scaleLimit = 5.0;
    vx::ClimbRules rules;
};

class ClimbPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ClimbPanel(QWidget* parent = nullptr);

    ClimbChoice choice() const;
    // Shows the choice without telling of a change.
    void setChoice(const ClimbChoice& choice);
    // The phases of a flight of `log` (not owned; nullptr: none) and the flight's duration.
    void setPhases(const vx::FlightLog* log, std::vector<vx::ClimbPhase> phases,
                   std::int64_t flightSeconds);
    const std::vector<vx::ClimbPhase>& phases() const { return phases_; }
    // Chooses a phase (from 0) as a click in the list does.
    void choosePhase(int phase);
    QString totalsText() const;

  signals:
    void choiceChanged();
    void phaseChosen(int phase);

  private:
    void edited();

    QSpinBox* window_;
    QDoubleSpinBox* scale_;
    QDoubleSpinBox* minClimb_;
    QSpinBox* join_;
    QSpinBox* duration_;
    QTableView* table_;
    PhaseListModel* model_;
    QLabel* totals_;
    const vx::FlightLog* log_ = nullptr;
    std::vector<vx::ClimbPhase> phases_;
    bool updating_ = false;
};

} // namespace vx::view
