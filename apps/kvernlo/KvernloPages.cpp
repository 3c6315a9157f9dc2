#include "KvernloPages.h"

#include "KTO.Api.h"
#include "VX.Data.VXConstants.h"
#include "VX.TunbytteOversikt.MainForm.h"
#include "_TUN_frmMain.h"
#include "_frmContainer.h"

void RegistrerSakVindu()
{
    TfrmContainer::RegisterPage(vxformsTunbytteDetaljer, [] { return new TTUN_frmMain; });
    TTUN_frmMain::SetTilbakeTilOversikt([] {
        if (frmContainer)
            frmContainer->VisForm(vxformsTunbytteOversikt);
    });
}

void RegistrerKontorSender()
{
    SettKontorSender([](const QStringList &info) {
        TApiKTO api;
        // The shipped settings name no service: nothing to inform.
        if (api.URL().isEmpty())
            throw EIngenWebtjeneste();
        api.SaveOffice(info);
    });
}

void RegistrerKvernloSider()
{
    RegistrerTunbytteOversikt(); // the case register is page 1
    RegistrerSakVindu();         // the case window is page 2
    RegistrerKontorSender();
}
