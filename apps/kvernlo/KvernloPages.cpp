#include "KvernloPages.h"

#include "KtoApi.h"
#include "Konstanter.h"
#include "OmTunbytteDialog.h"
#include "VerdierSide.h"
#include "VelgDokumenterDialog.h"
#include "RegisterSide.h"
#include "PdfDokumentSide.h"
#include "TilleggDokumentSide.h"
#include "WordDokumentSide.h"
#include "KalkSide.h"
#include "TunbytteVindu.h"
#include "ImportSide.h"
#include "SystemAdmVindu.h"
#include "Hovedvindu.h"
#include "BruksloggVindu.h"
#include "EiendommerSide.h"
#include "GrunnbokSide.h"
#include "KartSide.h"
#include "EiendomOversikt.h"
#include "FrisokVindu.h"
#include "EiendomHenter.h"
#include "Startmeny.h"

void RegistrerSakVindu()
{
    TfrmContainer::RegisterPage(vxformsTunbytteDetaljer, [] { return new TTUN_frmMain; });
    TTUN_frmMain::RegistrerSider();
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmDocumentWord"),
                               [](const CaseContext &c) { return new TTUN_frmDocumentWord(c); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmDocumentPdf"),
                               [](const CaseContext &c) { return new TTUN_frmDocumentPdf(c); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmDocumentTillegg"),
                               [](const CaseContext &c) { return new TTUN_frmDocumentTillegg(c); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmKalk"),
                               [](const CaseContext &c) { return new TTUN_frmKalk(c); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmSentralVerdier"),
                               [](const CaseContext &c) { return new TTUN_frmSentralVerdier(c); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmSentralImport"),
                               [](const CaseContext &context) { return new TTUN_frmSentralImport(context); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmSentralGrunnbok"),
                               [](const CaseContext &context) { return new TTUN_frmSentralGrunnbok(context); });
    TTUN_frmMain::RegisterPage(QStringLiteral("TTUN_frmSentralKart"),
                               [](const CaseContext &context) { return new TTUN_frmSentralKart(context); });
    // The help tab's update check and about box are the register's.
    TTUN_frmMain::SetSeEtterOppdateringer([](QWidget *) { TKTR_frmMain::OppdaterOgAvslutt(); });
    TTUN_frmMain::SetOmProgrammet([](QWidget *parent) { TfrmAbout::VisModal(parent); });
    TTUN_frmMain::SetTilbakeTilOversikt([] {
        if (frmContainer)
            frmContainer->VisForm(vxformsTunbytteOversikt);
    });
}

void RegistrerDokumentValg()
{
    // The document choice: a new case from the register, the case's documents from the case window.
    TKTR_frmMain::RegisterNyttTunbytte([](QWidget *parent) {
        TTUN_frmVelgDokumenter dialog(parent);
        return dialog.VisModal(true);
    });
    TTUN_frmMain::RegisterDokumentValg([](QWidget *parent) {
        TTUN_frmVelgDokumenter dialog(parent);
        return dialog.VisModal(false);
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

namespace {

// The set-up window's user calls through the web-service client.
class KtoBrukerTjeneste : public IBrukerTjeneste {
public:
    int AddUser(bool IsAdmin, bool EkstraRLAbo, const QString &BrukerNavn, const QString &Navn,
                const QString &Katalog) override
    {
        return m_api.AddUser(IsAdmin, EkstraRLAbo, BrukerNavn, Navn, Katalog);
    }
    void UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog) override
    {
        m_api.UpdateUser(Brukernavn, Navn, Katalog);
    }
    void DeleteUser(const QString &Katalog) override { m_api.DeleteUser(Katalog); }

private:
    TApiKTO m_api;
};

} // namespace

void RegistrerBrukerTjeneste()
{
    SettBrukerTjeneste([] { return std::make_unique<KtoBrukerTjeneste>(); });
}

void RegistrerGrunnbokSok()
{
    // The start menu: a free search for no case ("Felles"), nothing saved.
    TOPPSTART_frmMain::SetGrunnbokSok([] {
        TfrmRavnlysFrisokForm vindu;
        vindu.VisModal(QString());
    });
    // The case's extracts page: searches for the case, saved into its folder.
    TTUN_frmSentralGrunnbok::SettNyttSok([](QWidget *parent, const QString &katalog, const QString &sakNr) {
        TfrmRavnlysFrisokForm vindu(parent, sakNr);
        vindu.VisModal(katalog);
    });
    // The property list: the seller's properties from the overview.
    TTUN_frmSentralEiendommer::SettNedlasting([](const GrunnbokSok &sok, QList<GrunnbokEiendom> &ut) {
        TdmRavnlys dmRavnlys;
        TFormVelgEiendom vindu(dmRavnlys);
        vindu.FSokENavn = sok.etternavn;
        vindu.FSokFNavn = sok.fornavn;
        vindu.FSokPersonNummer = sok.fodselsnr;
        if (!vindu.VisModal(sok.katalog))
            return false;
        for (const TEiendomPost &p : dmRavnlys.ClientDataSetEiendom())
            ut << GrunnbokEiendom{p.Kommune,
                                  QString::number(p.Gnr),
                                  QString::number(p.Bnr),
                                  QString::number(p.Fnr),
                                  QString::number(p.Snr),
                                  p.Andelsbroek,
                                  p.Knr};
        return true;
    });
    TKTR_frmMain::RegisterRavnlysLogg([](QWidget *parent) {
        TKTR_frmRavnlysLogg vindu(parent);
        vindu.exec();
    });
}

void RegistrerKvernloSider()
{
    RegistrerTunbytteOversikt(); // the case register is page 1
    RegistrerSakVindu();         // the case window is page 2
    RegistrerDokumentValg();
    RegistrerKontorSender();
    RegistrerBrukerTjeneste();
    RegistrerGrunnbokSok();
}
