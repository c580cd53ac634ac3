#pragma once
// Figures as the windows and the logbook's export write them: German decimal commas, no
// thousands separators, rounded half away from zero; durations as hh:mm:ss.

#include <QLocale>
#include <QString>

#include <cstdint>

namespace vx::logbook {

// German, without thousands separators: "12345,6".
const QLocale& GermanLocale();
// `decimals` fixed, rounded half away from zero as the summary rounds, and never "-0,0":
// "12,3" for 12.25, "0,0" for -0.04.
QString GermanNumber(double value, int decimals);
// The same with an explicit '+' on a figure that is not zero once rounded: "+2,5", "0,0", "-1,0".
QString SignedGermanNumber(double value, int decimals);
// Seconds as hh:mm:ss; hours go on beyond 99, a negative time gets a leading '-'.
QString DurationText(std::int64_t seconds);

} // namespace vx::logbook
