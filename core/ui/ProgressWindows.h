#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace tb {

// The progress windows shown while the program is busy. They block the other
// windows and cannot be answered, so a window the user must answer (a
// message, a question, a file dialog, a wait with "Avbryt") never comes under
// one: whoever shows such a window suspends them for as long as it is up.
class ProgressWindows {
public:
    // Called by the progress windows from construction to destruction.
    static void add(QWidget *w);
    static void remove(QWidget *w);

    // True while a Suspend lives: the progress windows are hidden and block
    // no input.
    static bool suspended();
    // The registered progress windows that are shown now.
    static QList<QWidget *> shown();

    // Hides every shown progress window while it lives; those it hid are
    // shown again after, if their action goes on.
    class Suspend {
    public:
        Suspend();
        ~Suspend();
        Suspend(const Suspend &) = delete;
        Suspend &operator=(const Suspend &) = delete;

    private:
        QList<QPointer<QWidget>> m_hidden;
    };
};

} // namespace tb
