#pragma once
// A time zone for the length of a test: local times in the tests follow the zone's rules, as
// they follow the system's in the program.

#include "fileio/LocalDateTime.h"
#include "fileio/Platform.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace vx::test {

// Central European time with its summer time, spelt out so that no zone database is needed.
inline constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// Sets TZ for the life of the object. On Windows the system's own zone setting rules file times
// and local time, which a test cannot change; under Wine that setting follows the TZ the tests
// are started with, so there `Applied()` tells whether TZ already names `zone`.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
#ifndef _WIN32
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
        applied_ = true;
#else
        const char* current = std::getenv("TZ");
        applied_ = current != nullptr && std::string(current) == zone;
#endif
    }
    ~ScopedTimeZone() {
#ifndef _WIN32
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
#endif
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    bool Applied() const {
        return applied_;
    }

  private:
    std::optional<std::string> old_;
    bool applied_ = false;
};

// Gives `file` the modification time `local`, read as local time by the platform's rules.
inline void SetModificationTime(const std::filesystem::path& file, const LocalDateTime& local) {
    const auto utc = std::chrono::system_clock::time_point(
        std::chrono::seconds(platform::UtcSecondsOfLocalTime(local)));
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::from_sys(utc));
}

} // namespace vx::test
