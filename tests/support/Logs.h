#pragma once
// The log lines the tests build their logs from.

#include <string>

namespace vx::test {

// A data line with a position, heights, speed and every other field, ending in CR LF.
inline const std::string kGoodLine =
    "00;12;125;3;1234;5;6;7;8;9;8123456;48123456;345;54;14;15;16\r\n";

// `count` good lines.
inline std::string GoodLines(int count) {
    std::string log;
    for (int i = 0; i < count; ++i)
        log += kGoodLine;
    return log;
}

} // namespace vx::test
