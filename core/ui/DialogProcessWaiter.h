#pragma once

#include "ProcessWaiter.h"

namespace tb {

// The programs' waiter: a wait longer than a moment shows ProcessWaitDialog
// over the other windows (progress windows suspended) and keeps the program
// painting; "Avbryt" ends the wait at once.
class DialogProcessWaiter : public ProcessWaiter {
public:
    // Makes it the waiter of the program.
    static void install();

    Result wait(QProcess &proc, int timeoutMs, const QString &what) override;

    // How long a wait goes on before the window shows (milliseconds).
    static int momentMs();
    static void setMomentMs(int ms);
};

} // namespace tb
