#pragma once
// What an IGC file's header tells of the flight beyond the log: the pilot and the model. The
// tool keeps these in its settings file; the batch converter may override them.

#include <string>

namespace vx {

// UTF-8 texts, each empty when unset; the writer makes them printable ASCII.
struct IgcHeaderTexts {
    std::string pilot;
    std::string gliderType;
    std::string gliderId;
    std::string competitionId;
    std::string competitionClass;
    friend bool operator==(const IgcHeaderTexts&, const IgcHeaderTexts&) = default;
};

} // namespace vx
