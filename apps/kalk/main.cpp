/*
 * Runs the calculation forms as a program of their own. The constants come first, since the main
 * window is built from their folders, and they are released whether or not an exception ended the
 * run.
 */
#include "DialogMessageService.h"
#include "HovedVindu.h"
#include "KalkForm.h"
#include "TunbytteApplication.h"
#include "Konstanter.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    tb::Application app(argc, argv);
    QApplication::setApplicationName(tb::kalk::HovedVindu::AppTitle);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    tb::DialogMessageService::install();
    // Stays 1 if an exception leaves the block before the event loop returns.
    int rc = 1;
    try {
        InitialiserVXConstants();
        tb::kalk::registrerKalkyleformer();
        tb::kalk::HovedVindu frmHoved(KvernloKonstanter->GetProgDir(), KvernloKonstanter->GetDataDir());
        frmHoved.show();
        // False from TilpassMeny skips the event loop and ends the program with 0.
        rc = frmHoved.TilpassMeny(QApplication::arguments().mid(1)) ? app.exec() : 0;
    } catch (...) {
        tb::Application::showUncaught(std::current_exception());
    }
    FrigjorVXConstants();
    return rc;
}
