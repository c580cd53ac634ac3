/*
 * Turns the split fields of one data line into a Sample: the line gives a sample only when time,
 * both heights and speed all parse as integers, while a position is optional.
 */
#include "flight/SampleLine.h"

#include "logconv/NumberParse.h"

namespace vx {

bool ReadSample(const std::vector<std::string_view>& fields, Sample& sample) {
    if (fields.size() < kSampleFields)
        return false;
    if (!ReadInt32(fields[kLogTimeField], sample.logTime) ||
        !ReadInt32(fields[kBaroHeightField], sample.baroHeight) ||
        !ReadInt32(fields[kGpsHeightField], sample.gpsHeight) ||
        !ReadInt32(fields[kSpeedField], sample.speed))
        return false;
    // A coordinate text of exactly "0" means no position. If longitude parses and latitude does
    // not, longitude already holds a value, so the next step zeroes both.
    sample.hasPosition = fields[kLongitudeField] != "0" && fields[kLatitudeField] != "0" &&
                         ReadInt32(fields[kLongitudeField], sample.longitude) &&
                         ReadInt32(fields[kLatitudeField], sample.latitude);
    if (!sample.hasPosition)
        sample.longitude = sample.latitude = 0;
    sample.climbRate = 0;
    return true;
}

} // namespace vx
