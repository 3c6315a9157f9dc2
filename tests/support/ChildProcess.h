#pragma once

// Runs a piece of a test in a forked child process, or in several at once.

#include <cerrno>
#include <csignal>
#include <functional>
#include <vector>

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

// Runs body(0) .. body(count - 1), each in a child of its own; the children
// start together once all of them are made. True when every child was made
// and exited with 0 (a body that throws exits with 1).
inline bool runTogether(int count, const std::function<void(int)> &body)
{
    int start[2];
    if (pipe(start) != 0)
        return false;
    bool ok = true;
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = fork();
        if (pid < 0) {
            ok = false;
            break;
        }
        if (pid == 0) {
            // Waits until the parent closes its end: the pipe's end of file.
            close(start[1]);
            char c = 0;
            while (read(start[0], &c, 1) < 0 && errno == EINTR) {
            }
            try {
                body(i);
            } catch (...) {
                _exit(1);
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) {
        int status = 0;
        const bool exited = waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ok = ok && exited;
    }
    return ok;
}

} // namespace tb::test
