#pragma once
// A conversion run as the menu and the batch converter run it, by its id in the table.

#include "logconv/Conversions.h"
#include "support/Failure.h"

#include <filesystem>

namespace vx::test {

// The conversion's failure message, or "" when it succeeded.
inline std::string ConversionFailureOf(const char* id, const std::filesystem::path& log,
                                       std::int32_t firmwareVersion = 408) {
    return FailureOf([&] { RunConversion(*FindConversion(id), log, firmwareVersion); });
}

} // namespace vx::test
