#include "FlightText.h"

#include "flight/FlightLog.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace vx::view {

namespace {
const QLocale& German() {
    static const QLocale locale = [] {
        QLocale german(QLocale::German, QLocale::Germany);
        german.setNumberOptions(QLocale::OmitGroupSeparator);
        return german;
    }();
    return locale;
}
} // namespace

QString TimeText(std::int64_t seconds) {
    const std::int64_t magnitude = std::llabs(seconds);
    return QStringLiteral("%1%2:%3:%4")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString FigureText(double value, int decimals, const QString& unit) {
    // Rounded half away from zero, as the summary table rounds, and never "-0,0".
    const double factor = std::pow(10.0, decimals);
    double rounded = std::round(value * factor) / factor;
    if (rounded == 0)
        rounded = 0;
    return German().toString(rounded, 'f', decimals) + QLatin1Char(' ') + unit;
}

QString ClimbText(std::optional<double> metresPerSecond) {
    if (!metresPerSecond || std::isnan(*metresPerSecond))
        return QStringLiteral("–");
    QString text = FigureText(*metresPerSecond, 1, QStringLiteral("m/s"));
    if (!text.startsWith(QLatin1Char('-')) && !text.startsWith(QStringLiteral("0,0")))
        text.prepend(QLatin1Char('+'));
    return text;
}

QString ClimbText(const std::optional<vx::ClimbRate>& rate) {
    return ClimbText(rate ? std::optional<double>(rate->MetresPerSecond()) : std::nullopt);
}

} // namespace vx::view
