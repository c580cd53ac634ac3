// WriteIgc on an arbitrary log, in UTC, with the firmware version the first input byte picks:
// the output is the model's byte for byte (header, one B record per sample with a position and a
// rising time, the comment on those left out), every record printable ASCII of at most 76
// characters ended by CR LF; or the conversion stops with the model's message and leaves nothing.

#include "FuzzConversion.h"
#include "logconv/Igc.h"
#include "setup/Version.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

namespace {

using namespace vx::fuzz;

// The base time: New Year's Eve 2010, 23:59:58, in a zone that is UTC.
constexpr std::int64_t kBaseUtc = 1293839998;

// Pads on the left with zeros and never cuts a longer number: Digits(5, 2) gives "05" and
// Digits(123, 2) gives "123".
std::string Digits(std::int64_t value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(std::max<int>(0, width - int(text.size()))), '0') +
           text;
}

// Clamps to what the five-character field holds: 42 gives "00042", -42 gives "-0042", and 123456
// becomes "99999".
std::string Altitude(std::int64_t metres) {
    metres = std::clamp<std::int64_t>(metres, -9999, 99999);
    return metres < 0 ? "-" + Digits(-metres, 4) : Digits(metres, 5);
}

// gmtime_r breaks seconds into calendar fields in UTC, whatever TZ says.
std::tm Utc(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// "DDMMmmmN": the ddmm.mmmm integer's minutes rounded to thousandths, 60.000 carried.
std::optional<std::string> Coordinate(std::int32_t v, int degreeDigits, std::int64_t limit,
                                      const char* hemispheres) {
    // Works on the magnitude, and the sign picks the hemisphere letter. Example: 47308765 is 47
    // degrees and 30.8765 minutes; (308765 + 5) / 10 = 30877 thousandths, so the latitude is
    // "4730877N".
    const std::int64_t m = v < 0 ? -std::int64_t(v) : v;
    const std::int64_t minutes10000 = m % 1000000; // minutes times 10,000
    std::int64_t degrees = m / 1000000;
    std::int64_t thousandths = (minutes10000 + 5) / 10;
    // Carries whole degrees out of the minutes: 59.99996 minutes rounds to 60000 thousandths,
    // which becomes one more degree and 0. A minutes part of 60 or more is carried the same way.
    degrees += thousandths / 60000;
    thousandths %= 60000;
    // Anything past limit degrees fails; 90 degrees 0.001 minutes is out of range for a latitude.
    if (degrees * 60000 + thousandths > limit * 60000)
        return std::nullopt;
    return Digits(degrees, degreeDigits) + Digits(thousandths, 5) + hemispheres[v < 0 ? 1 : 0];
}

struct Fix {
    std::int64_t utc;
    std::string lat, lon;
    std::int64_t baro, gps, speed;
};

// Only lines with 16 semicolons, at least 14 fields and neither coordinate spelled "0" become
// fixes. The first non-integer among their six fields, or a coordinate out of range, ends the
// model with the expected failure and no output.
Expected Model(std::string_view log, std::int32_t firmware) {
    Expected e;
    std::vector<Fix> fixes;
    for (const std::string& line : ModelLines(log)) {
        if (CountSemicolons(line) != 16)
            continue;
        const std::vector<ModelField> f = ModelSplit(line);
        if (f.size() < 14 || f[10].text == "0" || f[11].text == "0")
            continue;
        Fix fix;
        std::int32_t values[6];
        // Read order is time, latitude (field 11), longitude (field 10), baro, GPS and speed, so
        // this order decides which failure is reported first.
        const std::size_t order[6] = {2, 11, 10, 4, 12, 13};
        for (int i = 0; i < 6; ++i) {
            const auto v = ModelInt32(f[order[i]].text);
            if (!v) {
                e.failure = NotInteger(f[order[i]].text);
                return e;
            }
            values[i] = *v;
            if (i == 1 || i == 2) {
                const auto c = i == 1 ? Coordinate(*v, 2, 90, "NS") : Coordinate(*v, 3, 180, "EW");
                if (!c) {
                    e.failure = "'" + ModelQuoted(f[order[i]].text) +
                                "' ist keine g\xC3\xBCltige Koordinate";
                    return e;
                }
                (i == 1 ? fix.lat : fix.lon) = *c;
            }
        }
        fix.utc = kBaseUtc + values[0];
        const std::int64_t dm = values[3];
        // Decimetres rounded half away from zero to metres: 125 gives 13 and -125 gives -13.
        fix.baro = (dm + (dm < 0 ? -5 : 5)) / 10;
        fix.gps = values[4];
        fix.speed = std::clamp<std::int64_t>(values[5], 0, 999);
        fixes.push_back(fix);
    }
    if (fixes.empty()) {
        e.failure = "Das Log enth\xC3\xA4lt keine Position.";
        return e;
    }
    const std::tm date = Utc(fixes[0].utc);
    const std::string program = std::string("VolantrixTool ") + vx::kProgramVersion;
    e.output = "AXXXVXL" + program + "\r\nHFDTEDATE:" + Digits(date.tm_mday, 2) +
               Digits(date.tm_mon + 1, 2) + Digits(date.tm_year % 100, 2) +
               ",01\r\nHFPLTPILOTINCHARGE:Pilot\r\nHFCM2CREW2:NIL\r\nHFGTYGLIDERTYPE:\r\n"
               "HFGIDGLIDERID:\r\nHFDTMGPSDATUM:WGS84\r\nHFRFWFIRMWAREVERSION:" +
               std::to_string(firmware) +
               "\r\nHFRHWHARDWAREVERSION:\r\nHFFTYFRTYPE:brelvik,Volantrix " + program +
               "\r\nHFGPSRECEIVER:\r\nHFPRSPRESSALTSENSOR:\r\nHFALGALTGPS:GEO\r\n"
               "HFALPALTPRESSURE:ISA\r\nHFTZNTIMEZONE:+0.00\r\nHFCIDCOMPETITIONID:\r\n"
               "HFCCLCOMPETITIONCLASS:\r\nI013638GSP\r\n";
    // Shifts the pressure altitudes so the first fix's equals its GPS altitude; later fixes use
    // the same offset.
    const std::int64_t offset = fixes[0].gps - fixes[0].baro;
    // Starts one second before the first fix so that fix is always written. Any later fix whose
    // time does not rise past the last written one is counted instead of written.
    std::int64_t last = fixes[0].utc - 1;
    std::size_t leftOut = 0;
    for (const Fix& fix : fixes) {
        if (fix.utc <= last) {
            ++leftOut;
            continue;
        }
        last = fix.utc;
        const std::tm t = Utc(fix.utc);
        e.output += "B" + Digits(t.tm_hour, 2) + Digits(t.tm_min, 2) + Digits(t.tm_sec, 2) +
                    fix.lat + fix.lon + "A" + Altitude(fix.baro + offset) + Altitude(fix.gps) +
                    Digits(fix.speed, 3) + "\r\n";
    }
    // One L record reports the left-out count, with the singular word only for exactly one.
    if (leftOut > 0)
        e.output += "LXXX" + std::to_string(leftOut) + (leftOut == 1 ? " Punkt" : " Punkte") +
                    " ohne steigende Zeit ausgelassen\r\n";
    return e;
}

// A B record is 38 characters: 1 + 6 time + 8 latitude + 9 longitude + 1 + 5 + 5 altitudes + 3
// speed.
void CheckShape(const std::string& output) {
    std::vector<std::string_view> records;
    VX_FUZZ_CHECK(SplitCrLfLines(output, records));
    for (const std::string_view record : records) {
        VX_FUZZ_CHECK(!record.empty() && record.size() <= 76);
        for (const char c : record)
            VX_FUZZ_CHECK(c >= 0x20 && c < 0x7F);
        if (record[0] == 'B')
            VX_FUZZ_CHECK(record.size() == 38);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initializer sets TZ once per process, and tzset runs only if setenv succeeded.
    static const bool utc = [] { return ::setenv("TZ", "UTC0", 1) == 0 && (::tzset(), true); }();
    VX_FUZZ_CHECK(utc);
    if (size == 0)
        return 0;
    // The lowest bit of the first byte picks firmware 408 or 1, and the remaining bytes are the
    // log.
    const std::int32_t firmware = data[0] & 1 ? 408 : 1;
    const std::string_view log(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Expected expected = Model(log, firmware);
    vx::IgcOptions options;
    options.firmwareVersion = firmware;
    options.header.pilot = "Pilot";
    // RunConversion holds the result against the expected output or failure; the shape is checked
    // only when output exists.
    const auto output = RunConversion(log, "VXL00001.IGC", expected, [&](const auto& path) {
        vx::WriteIgc(path, "VXL00001.IGC", {2010, 12, 31, 23, 59, 58}, options);
        return std::string("VXL00001.IGC");
    });
    if (output)
        CheckShape(*output);
    return 0;
}
