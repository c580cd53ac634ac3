/*
 * Splits one section of the flight log into climb phases. Each sample's barometric height goes
 * through a ClimbWindow, and the rate it yields feeds ClimbPhaseFinder::Add; Finish then closes
 * any phase still open. A phase is built from runs of samples that climb at least the minimum
 * rate. Runs close together in time join one phase, and phases shorter than the minimum duration
 * are dropped.
 */
#include "flight/ClimbPhases.h"

#include "flight/FlightLog.h"

namespace vx {

// Compares without dividing: 5 decimetres in 2 seconds against 20 cm/s gives 50 >= 40, so it
// counts as a climb.
bool ClimbsAtLeast(const ClimbRate& climb, std::int32_t centimetresPerSecond) {
    // decimetres / (10 seconds) >= c / 100, the seconds being positive
    return 10 * climb.decimetres >= std::int64_t{centimetresPerSecond} * climb.seconds;
}

ClimbPhaseFinder::ClimbPhaseFinder(const ClimbRules& rules) : rules_(rules) {}

// The pointer refers to done_, so it is valid only until the next Close; callers copy the phase at
// once.
const ClimbPhase* ClimbPhaseFinder::Close() {
    open_ = false;
    if (phase_.durationSeconds < rules_.minDurationSeconds)
        return nullptr;
    done_ = phase_;
    return &done_;
}

const ClimbPhase* ClimbPhaseFinder::Add(std::size_t sampleNumber, std::int32_t logTime,
                                        std::int32_t baroHeight,
                                        const std::optional<ClimbRate>& climb) {
    if (!climb || !ClimbsAtLeast(*climb, rules_.minClimbCentimetres)) {
        inRun_ = false;
        return nullptr;
    }
    const ClimbPhase* ended = nullptr;
    if (!inRun_) { // a run begins: it joins the open phase or begins the next
        const std::int64_t lastTime = std::int64_t{phase_.startSeconds} + phase_.durationSeconds;
        // The gap is measured from the open phase's last climbing sample. With joinSeconds 30 and
        // that sample at 100 s, a run starting at 125 s joins the phase, while one at 130 s starts
        // a new phase.
        if (!open_ || std::int64_t{logTime} - lastTime >= rules_.joinSeconds) {
            if (open_)
                ended = Close();
            open_ = true;
            phase_ = ClimbPhase{sampleNumber, sampleNumber, logTime, 0, 0, *climb};
            firstBaroHeight_ = baroHeight;
        }
        inRun_ = true;
    }
    phase_.lastSample = sampleNumber;
    phase_.durationSeconds = std::int64_t{logTime} - phase_.startSeconds;
    // The gain is measured from the phase's first sample, so a joined phase also counts the height
    // changed during its gaps.
    phase_.gainDecimetres = std::int64_t{baroHeight} - firstBaroHeight_;
    if (Steeper(*climb, phase_.best))
        phase_.best = *climb;
    return ended;
}

const ClimbPhase* ClimbPhaseFinder::Finish() {
    inRun_ = false;
    return open_ ? Close() : nullptr;
}

ClimbTotals TotalsOf(const std::vector<ClimbPhase>& phases) {
    ClimbTotals totals;
    for (const ClimbPhase& phase : phases) {
        ++totals.phases;
        totals.seconds += phase.durationSeconds;
        totals.gainDecimetres += phase.gainDecimetres;
    }
    return totals;
}

std::vector<ClimbPhase> FlightLog::ClimbPhases(std::size_t section, const ClimbRules& rules) const {
    std::vector<ClimbPhase> phases;
    vx::ClimbWindow window(rules.windowSeconds);
    ClimbPhaseFinder finder(rules);
    // Sample numbers are indices into the whole log, not into the section. A fresh window for each
    // section keeps a rate from spanning two sections.
    for (std::size_t i = starts_[section]; i < EndOf(section); ++i) {
        const Sample& sample = samples_[i];
        const std::optional<ClimbRate> climb = window.Add(sample.logTime, sample.baroHeight);
        if (const ClimbPhase* ended = finder.Add(i, sample.logTime, sample.baroHeight, climb))
            phases.push_back(*ended);
    }
    if (const ClimbPhase* last = finder.Finish())
        phases.push_back(*last);
    return phases;
}

} // namespace vx
