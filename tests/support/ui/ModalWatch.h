#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace tb::test {

// Answers the programs' real dialogs as a user would. While it lives it looks
// every few milliseconds for the window that takes input (the active modal
// window); for each new one it notes which other shown windows could block it
// (progress windows, application-modal or stay-on-top windows that are not its
// owners) and lets `answer` act on it with real input events, which pass the
// application's event filters. A window still up after its answer cannot be
// answered: it is noted and closed so the test goes on. A window that
// `answer` leaves (returns false for) is only noted: a wait for an outside
// program, for example, that ends by itself.
class ModalWatch {
public:
    struct Seen {
        QString className;
        QString objectName;
        QString title;
        QString text;         // a message box's text, else the window's labels
        QStringList blockers; // object names of the windows that could block it
        bool answered = false;
    };
    // answer: acts on the window (key or click) and returns true, or returns
    // false to leave it. The default presses Return and leaves waits.
    explicit ModalWatch(std::function<bool(QWidget *)> answer = {});
    ~ModalWatch();

    QList<Seen> seen;
    // Called once per new window, before it is answered (tests check the
    // state of their files there, for example).
    std::function<void(QWidget *, const Seen &)> onSeen;

    static bool pressReturn(QWidget *w);
    static bool clickButton(QWidget *w, const QString &objectName);
    static bool isWait(const QWidget *w);

private:
    void look();

    QTimer m_timer;
    std::function<bool(QWidget *)> m_answer;
    QWidget *m_current = nullptr;
    bool m_left = false;
    int m_tries = 0;
};

} // namespace tb::test
