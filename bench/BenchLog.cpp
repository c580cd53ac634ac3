/*
 * Shared benchmark helpers: a fresh temporary folder, a synthetic log that is the same on every
 * run, and two ways of running work in a forked child. MeasureInChild times a callback and reads
 * the child's peak resident memory. RunProgram runs an external program and collects its standard
 * output. Both wait for their child before returning, and both count as success only a normal exit
 * with status 0.
 */
#include "BenchLog.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

std::filesystem::path MakeBenchFolder(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    // mkdtemp replaces the six X's in place inside the string's buffer, so the returned path is
    // the folder it created.
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A deterministic flight: the same log on every run, positions drifting around 48 N 8 E.
void WriteBenchLog(const std::filesystem::path& path, long lines) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    std::fputs("Volantrix Log;V0.394\r\n", file);
    std::uint32_t state = 20100612;
    auto next = [&state](std::uint32_t range) {
        // Linear congruential step; uint32 arithmetic wraps modulo 2^32, so the sequence depends
        // only on the seed.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, then reduces to 0..range-1; for example, next(201) - 100 gives
        // -100..100.
        return static_cast<long>((state >> 8) % range);
    };
    long latitude = 48123456, longitude = 8123456, baro = 4500, gps = 780;
    for (long i = 0; i < lines; ++i) {
        latitude += next(201) - 100;
        longitude += next(201) - 100;
        baro += next(21) - 10;
        gps += next(5) - 2;
        std::fprintf(file,
                     "%02ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld;%ld\r\n",
                     i % 100, 10000 + next(90000), i + 1, next(61) - 30, baro, 1000 + next(9000),
                     next(100), next(100), 100 + next(900), next(10), longitude, latitude, gps,
                     next(120), 1000 + next(9000), 100 + next(900), 1000 + next(9000));
    }
    std::fclose(file);
}

Measurement MeasureInChild(const char* label, const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    // The start is taken before the fork, so the seconds include forking and waiting.
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            // _exit skips atexit handlers and the flushing of stdio buffers the child inherited
            // through fork, so nothing is run or printed twice.
            work();
            ::_exit(0);
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s: %s\n", label, failure.what());
            ::_exit(1);
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A child that was killed or crashed is not ok, nor is one that exited with a nonzero status.
    return {seconds, usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

ChildOutput RunProgram(const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    // An empty command or a failed pipe returns empty output, not ok, without forking.
    if (arguments.empty() || ::pipe(pipeEnds) != 0)
        return {{}, false};
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execvp needs the argument list to end in a null pointer.
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::execvp(argv[0], argv.data());
        // Reached only when execvp fails; the parent then sees status 127 and reports not ok.
        std::perror(argv[0]);
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ChildOutput result{{}, false};
    char buffer[4096];
    // The parent has already closed its write end, so read returns 0 once the child exits. The
    // whole output is read before waiting, so a child that fills the pipe is not left blocked.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    // After a failed fork, child is -1, and ok stays false.
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}
