#pragma once

// Runs a piece of a test in a forked child process.

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tb::test {

// Runs body in a child and returns its exit code (-1 when it did not exit).
inline int runInChild(const std::function<int()> &body)
{
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Runs body in a child in which no file can grow beyond limit bytes: a
// write past it fails with EFBIG, as on a full disk.
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()> &body)
{
    return runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
            return 99;
        return body();
    });
}

} // namespace tb::test
