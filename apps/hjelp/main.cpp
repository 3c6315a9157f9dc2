/*
 * Runs the help window as a program of its own: the window gets the command-line arguments after
 * the program name and the program's folder, and the event loop's result becomes the exit code.
 */
#include "DialogMessageService.h"
#include "TunbytteApplication.h"
#include "HjelpVindu.h"

#include <QFont>

int main(int argc, char *argv[])
{
    tb::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunbytte  |  Hjelp"));
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    tb::DialogMessageService::install();

    HjelpVindu vindu(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    vindu.show();
    return app.exec();
}
