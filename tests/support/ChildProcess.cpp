// Child processes with limits: fork, setrlimit and alarm, which only POSIX systems offer.

#include "support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <grp.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vx::test {

namespace {

// Carries the child's result text and its wait status from RunForked to its callers.
struct ChildOutcome {
    std::string result; // what the body returned, or the text of its exception
    int status = 0;     // as waitpid gives it
};

// Runs `body` in a forked child after `prepare`, and hands back what the body returned.
ChildOutcome RunForked(const std::function<void()>& prepare,
                       const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    // In the child, the read end is closed, `prepare` runs before `body`, and the result goes into
    // the pipe. _exit skips the exit handlers inherited from the test process.
    if (pid == 0) {
        ::close(pipeFds[0]);
        prepare();
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    ChildOutcome outcome;
    char buffer[4096];
    // The parent closed its write end first, so read returns 0 once the child has exited. The
    // parent reads until then, and only afterwards waits for the status.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        outcome.result.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    ::waitpid(pid, &outcome.status, 0);
    return outcome;
}

} // namespace

std::string RunInChild(const std::function<std::string()>& body) {
    // The alarm kills a child that is still running after 10 seconds. Its signal is then returned
    // as text so the caller's expectation fails instead of hanging.
    const ChildOutcome outcome = RunForked([] { ::alarm(10); }, body);
    if (WIFSIGNALED(outcome.status))
        return "ended by signal " + std::to_string(WTERMSIG(outcome.status));
    return outcome.result;
}

std::string RunWithFileSizeLimit(long limitBytes, const std::function<std::string()>& body) {
    const ChildOutcome outcome = RunForked(
        [limitBytes] {
            // With SIGXFSZ ignored, a write past the limit fails with an error the code under test
            // can report, rather than killing the child.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(limitBytes), static_cast<rlim_t>(limitBytes)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        },
        body);
    // Unlike RunInChild, any signal or non-zero exit here throws, rather than coming back as the
    // result.
    if (!WIFEXITED(outcome.status) || WEXITSTATUS(outcome.status) != 0)
        throw std::runtime_error("child failed");
    return outcome.result;
}

bool BecomeUser(unsigned uid, unsigned gid, std::initializer_list<unsigned> groups) {
    const std::vector<gid_t> list(groups.begin(), groups.end());
    // setgroups and setgid must come before setuid, because once the user id is no longer
    // privileged those calls are refused.
    return ::setgroups(list.size(), list.data()) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

} // namespace vx::test
