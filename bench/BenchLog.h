#pragma once
// What the benchmarks share: the same generated flight on every run, a folder for it, and
// a measurement of time and peak memory.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A new folder /tmp/NAME-XXXXXX for one run's files; exits when it cannot be made.
std::filesystem::path MakeBenchFolder(const char* name);

// Writes a heading and `lines` data lines, one second apart; exits when it cannot.
void WriteBenchLog(const std::filesystem::path& path, long lines);

struct Measurement {
    double seconds;
    long peakKilobytes;
    bool ok;
};

// Runs `work` in a child of its own, so that the peak memory is the work's own; a failure is
// printed as "LABEL: MESSAGE" and the measurement is not ok.
Measurement MeasureInChild(const char* label, const std::function<void()>& work);

struct ChildOutput {
    std::string output; // its standard output, whole
    bool ok;            // it ran and exited with 0
};

// Runs a program (found through PATH) with its arguments in a child and reads what it prints.
ChildOutput RunProgram(const std::vector<std::string>& arguments);
