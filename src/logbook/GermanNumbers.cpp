/*
 * Prints figures through one shared German locale without group separators. Rounding is done with
 * std::round before the locale writes the fixed digits. DurationText builds hh:mm:ss by hand and
 * puts the sign in front.
 */
#include "logbook/GermanNumbers.h"

#include <cmath>
#include <cstdlib>

namespace vx::logbook {

namespace {

double Rounded(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    // std::round rounds halves away from zero: 12.25 with one decimal gives 122.5, then 123, then
    // 12.3.
    const double rounded = std::round(value * factor) / factor;
    return rounded == 0 ? 0 : rounded; // -0.0 would be written "-0,0"
}

QString Fixed(double rounded, int decimals) {
    return GermanLocale().toString(rounded, 'f', decimals);
}

QString Two(std::int64_t value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

const QLocale& GermanLocale() {
    // Built once on the first call; later calls return the same object.
    static const QLocale locale = [] {
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        return german;
    }();
    return locale;
}

QString GermanNumber(double value, int decimals) {
    return Fixed(Rounded(value, decimals), decimals);
}

QString SignedGermanNumber(double value, int decimals) {
    const double rounded = Rounded(value, decimals);
    const QString text = Fixed(rounded, decimals);
    // Only a nonzero, non-negative result gets '+': 2.46 gives "+2,5", while 0.04 rounds to 0 and
    // stays "0,0".
    return rounded != 0 && !text.startsWith(QLatin1Char('-')) ? QLatin1Char('+') + text : text;
}

QString DurationText(std::int64_t seconds) {
    // The sign is handled apart so each part is non-negative: -3725 gives "-01:02:05".
    const std::int64_t magnitude = std::llabs(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString(), Two(magnitude / 3600),
             Two(magnitude / 60 % 60), Two(magnitude % 60));
}

} // namespace vx::logbook
