/*
 * Sets up the shared services of the application when it is built, and turns exceptions that
 * escape an event handler into an error box so that the event loop goes on.
 */
#include "TunbytteApplication.h"

#include "DialogMessageService.h"
#include "DialogProcessWaiter.h"
#include "QtTranslation.h"
#include "ScreenFit.h"

#include <QString>

#include <stdexcept>

namespace tb {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // These run in the body because the QApplication base must exist first: the dialog fitter does
    // nothing without an application object.
    DialogMessageService::install();
    DialogProcessWaiter::install();
    installNorwegianQtTexts();
    fitDialogsWhenShown();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showUncaught(std::current_exception());
    }
    return false;
}

void Application::showUncaught(const std::exception_ptr &error)
{
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Ukjent feil");
    }
    if (text.isEmpty())
        text = QStringLiteral("Ukjent feil");
    msg::error(text);
}

} // namespace tb
