#pragma once
// The benchmarks' log: the same generated flight on every run.

#include <filesystem>

// Writes a heading and `lines` data lines, one second apart; exits when it cannot.
void WriteBenchLog(const std::filesystem::path& path, long lines);
