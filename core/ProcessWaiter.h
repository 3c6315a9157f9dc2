#pragma once

#include <QString>

class QProcess;

namespace tb {

// Waits for an outside program that the user waits for (LibreOffice, the
// print command). The programs install a waiter that shows progress with
// "Avbryt" when the wait is longer than a moment; without one the wait
// blocks until the program ends or the time runs out.
class ProcessWaiter {
public:
    enum class Result { Finished, TimedOut, Cancelled };

    virtual ~ProcessWaiter() = default;

    // Waits until proc (started) finishes, timeoutMs passes or the user
    // cancels. what: the step waited for, in Norwegian, as the user sees it.
    // The caller ends the process on TimedOut and Cancelled.
    virtual Result wait(QProcess &proc, int timeoutMs, const QString &what);

    static ProcessWaiter &instance();
    // Installs waiter (not owned); nullptr restores the blocking one.
    static void setInstance(ProcessWaiter *waiter);
};

} // namespace tb
