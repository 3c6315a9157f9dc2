/*
 * Waits for a process in two stages: first a short blocking wait, then, if the process is still
 * running, an event loop with a dialog on screen. Process end, the dialog's rejection and a timer
 * all feed one result, and the first to end the loop decides it. The process is not stopped here
 * on a timeout or cancel.
 */
#include "DialogProcessWaiter.h"

#include "ProcessWaitDialog.h"
#include "ProgressWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace tb {

namespace {
int g_momentMs = 500;
} // namespace

void DialogProcessWaiter::install()
{
    static DialogProcessWaiter waiter;
    ProcessWaiter::setInstance(&waiter);
}

int DialogProcessWaiter::momentMs()
{
    return g_momentMs;
}

void DialogProcessWaiter::setMomentMs(int ms)
{
    g_momentMs = ms;
}

ProcessWaiter::Result DialogProcessWaiter::wait(QProcess &proc, int timeoutMs, const QString &what)
{
    QElapsedTimer clock;
    clock.start();
    // With timeoutMs 200 this blocks for 200 ms at most; with 5000 it blocks for 500 and leaves
    // about 4500 for the dialog. waitForFinished is also false for a process that is not running,
    // hence the state test.
    if (proc.waitForFinished(std::min(g_momentMs, timeoutMs)) || proc.state() == QProcess::NotRunning)
        return Result::Finished;
    if (clock.elapsed() >= timeoutMs)
        return Result::TimedOut;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return ProcessWaiter::wait(proc, int(timeoutMs - clock.elapsed()), what);

    ProgressWindows::Suspend suspend;
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    ProcessWaitDialog dialog(what, owner);
    QEventLoop loop;
    Result result = Result::TimedOut;
    auto end = [&](Result r) {
        result = r;
        loop.quit();
    };
    QObject::connect(&proc, &QProcess::finished, &loop, [&] { end(Result::Finished); });
    QObject::connect(&proc, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // Other errors, such as a failed write, leave the process running and the wait goes on.
        if (e == QProcess::Crashed || proc.state() == QProcess::NotRunning)
            end(Result::Finished);
    });
    QObject::connect(&dialog, &QDialog::rejected, &loop, [&] { end(Result::Cancelled); });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] { end(Result::TimedOut); });
    limit.start(int(std::max<qint64>(0, timeoutMs - clock.elapsed())));
    dialog.show();
    // A quit() before exec() has no effect, so a process that ended meanwhile must be caught here.
    if (proc.state() == QProcess::NotRunning)
        result = Result::Finished;
    else
        loop.exec();
    dialog.hide();
    return result;
}

} // namespace tb
