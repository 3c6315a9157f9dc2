/*
 * Waits for a process through a replaceable waiter; the built-in one blocks the calling thread.
 */
#include "ProcessWaiter.h"

#include <QProcess>

namespace tb {

namespace {
ProcessWaiter g_blocking;
ProcessWaiter *g_waiter = &g_blocking;
} // namespace

ProcessWaiter::Result ProcessWaiter::wait(QProcess &proc, int timeoutMs, const QString &)
{
    // waitForFinished also returns false for a process that has already ended, so the state
    // decides whether time really ran out.
    return proc.waitForFinished(timeoutMs) || proc.state() == QProcess::NotRunning ? Result::Finished
                                                                                   : Result::TimedOut;
}

ProcessWaiter &ProcessWaiter::instance()
{
    return *g_waiter;
}

void ProcessWaiter::setInstance(ProcessWaiter *waiter)
{
    g_waiter = waiter ? waiter : &g_blocking;
}

} // namespace tb
