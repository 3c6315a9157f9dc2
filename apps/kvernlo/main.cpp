#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Startup.Config.h"
#include "VX.TunbytteOversikt.MainForm.h"
#include "_TUN_frmMain.h"
#include "_frmContainer.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitialiserApplikasjon(app);

    // The settings object and the shared state, as the units start.
    InitialiserVXConstants();
    InitialiserVXGlobals();

    int rc = 1;
    if (DoStartupConfig()) {
        RegistrerTunbytteOversikt(); // the case register is page 1
        TTUN_frmMain::Registrer(); // the case window is page 2
        TfrmContainer container;
        container.show();
        rc = app.exec();
    }

    FrigjorVXGlobals();
    FrigjorVXConstants();
    return rc;
}
