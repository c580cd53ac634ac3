/*
 * Converts between calendar fields and a zone-free count of seconds since 1970-01-01, so elapsed
 * time is added by going to the count and back. Dates become day numbers through eras of 400 years
 * (146097 days), which keeps negative years right.
 */
#include "logconv/LocalDateTime.h"

namespace vx {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months of the year before, so a leap day falls at the end of
    // the counted year. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, LocalDateTime& out) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (out.month <= 2));
}

} // namespace

std::int64_t SecondsSinceEpoch(const LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

LocalDateTime FromSecondsSinceEpoch(std::int64_t seconds) {
    // Division truncates toward zero, so a negative remainder is moved into the day before. For
    // -1: days -1, rest 86399, which is 23:59:59 on 1969-12-31.
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalDateTime out{};
    CivilFromDays(days, out);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

LocalDateTime AddElapsedSeconds(const LocalDateTime& time, std::int64_t seconds) {
    return FromSecondsSinceEpoch(SecondsSinceEpoch(time) + seconds);
}

LocalDateTime LogBaseTime(LocalDateTime modificationTime) {
    // Clearing the lowest bit turns an odd second into the even one below, e.g. 37 into 36.
    modificationTime.second &= ~1;
    return modificationTime;
}

} // namespace vx
