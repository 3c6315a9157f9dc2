#include "TunbytteApplication.h"
#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Startup.Config.h"
#include "VX.TunbytteDetaljer.VelgDokumenterForm.h"
#include "VX.TunbytteOversikt.MainForm.h"
#include "_TUN_frmMain.h"
#include "_frmContainer.h"

int main(int argc, char *argv[])
{
    tb::Application app(argc, argv);
    InitialiserApplikasjon(app);

    int rc = 1;
    try {
        // The settings object and the shared state, as the units start.
        InitialiserVXConstants();
        InitialiserVXGlobals();
        if (DoStartupConfig()) {
            RegistrerTunbytteOversikt(); // the case register is page 1
            TTUN_frmMain::Registrer();   // the case window is page 2
            // The document choice: a new case from the register, the case's documents from the case window.
            TKTR_frmMain::RegisterNyttTunbytte([](QWidget *parent) {
                TTUN_frmVelgDokumenter dialog(parent);
                return dialog.VisModal(true);
            });
            TTUN_frmMain::RegisterDokumentValg([](QWidget *parent) {
                TTUN_frmVelgDokumenter dialog(parent);
                return dialog.VisModal(false);
            });
            TfrmContainer container;
            container.show();
            rc = app.exec();
        }
    } catch (...) {
        tb::Application::showUncaught(std::current_exception());
    }

    FrigjorVXGlobals();
    FrigjorVXConstants();
    return rc;
}
