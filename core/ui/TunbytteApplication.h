#pragma once

#include <QApplication>

#include <exception>

namespace tb {

// The application object of the three programs. An exception that no window
// catches ends in the default error box (through the message service) instead
// of unwinding through Qt's event loop, which would end the program.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the default error box for an exception that reached the top.
    static void showUncaught(const std::exception_ptr &error);
};

// Runs f from a window's handler; an error it raises ends in the error box.
template <typename F>
void guarded(F &&f)
{
    try {
        f();
    } catch (...) {
        Application::showUncaught(std::current_exception());
    }
}

} // namespace tb
