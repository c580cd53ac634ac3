#pragma once
// The integers of a log's fields.

#include <cstdint>
#include <string_view>

namespace vx {

// A signed 32-bit decimal integer: an optional '+' or '-', then digits (leading zeros allowed).
// Throws vx::Failure("'<text>' ist kein gültiger Integerwert") for anything else.
std::int32_t ParseInt32(std::string_view text);

// The same reading for a caller that passes over a bad text: false, `value` unspecified.
bool ReadInt32(std::string_view text, std::int32_t& value);

} // namespace vx
