/*
 * Connects windows that otherwise know nothing of each other by handing them callbacks and page
 * factories. Nothing is opened here: each lambda runs later, when the window holding it needs a
 * page, a dialog or a service. Most modal windows are locals of their lambda and live just as long
 * as the call. The lambdas capture nothing, so they depend on no object from the time of
 * registration.
 */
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
    // The factory returns a plain new object and keeps no pointer to it, so the receiver has to
    // take charge of its lifetime.
    Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, [] { return new TunbytteVindu; });
    TunbytteVindu::RegistrerSider();
    // Pages are keyed by these names, so a name must match the one the case window asks for. The
    // context arrives when the page is made, which lets one registration serve whichever case is
    // open.
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmDocumentWord"),
                               [](const CaseContext &c) { return new WordDokumentSide(c); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmDocumentPdf"),
                               [](const CaseContext &c) { return new PdfDokumentSide(c); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmDocumentTillegg"),
                               [](const CaseContext &c) { return new TilleggDokumentSide(c); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmKalk"),
                               [](const CaseContext &c) { return new KalkSide(c); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmSentralVerdier"),
                               [](const CaseContext &c) { return new VerdierSide(c); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmSentralImport"),
                               [](const CaseContext &context) { return new ImportSide(context); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmSentralGrunnbok"),
                               [](const CaseContext &context) { return new GrunnbokSide(context); });
    TunbytteVindu::RegisterPage(QStringLiteral("TTUN_frmSentralKart"),
                               [](const CaseContext &context) { return new KartSide(context); });
    // The help tab's update check and about box are the register's.
    TunbytteVindu::SetSeEtterOppdateringer([](QWidget *) { RegisterSide::OppdaterOgAvslutt(); });
    TunbytteVindu::SetOmProgrammet([](QWidget *parent) { OmTunbytteDialog::VisModal(parent); });
    TunbytteVindu::SetTilbakeTilOversikt([] {
        // The pointer is read when the user goes back, not at registration, which takes place
        // before the container exists. Without a container the call does nothing.
        if (frmContainer)
            frmContainer->VisForm(vxformsTunbytteOversikt);
    });
}

void RegistrerDokumentValg()
{
    // The document choice: a new case from the register, the case's documents from the case window.
    RegisterSide::RegisterNyttTunbytte([](QWidget *parent) {
        // True asks for the choice for a new case, and the callback in the case window passes
        // false for an existing one. Both hand the dialog's result back unchanged.
        VelgDokumenterDialog dialog(parent);
        return dialog.VisModal(true);
    });
    TunbytteVindu::RegisterDokumentValg([](QWidget *parent) {
        VelgDokumenterDialog dialog(parent);
        return dialog.VisModal(false);
    });
}

void RegistrerKontorSender()
{
    SettKontorSender([](const QStringList &info) {
        // A client is made for each sending, so none is kept between calls. With an empty address
        // the exception leaves before SaveOffice is reached, and the code that triggers the
        // sending must be ready to catch EIngenWebtjeneste.
        KtoApi api;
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
        // Passes the client's result straight back. Nothing is caught in this class, so an
        // exception from the client reaches the set-up window's code.
        return m_api.AddUser(IsAdmin, EkstraRLAbo, BrukerNavn, Navn, Katalog);
    }
    void UpdateUser(const QString &Brukernavn, const QString &Navn, const QString &Katalog) override
    {
        m_api.UpdateUser(Brukernavn, Navn, Katalog);
    }
    void DeleteUser(const QString &Katalog) override { m_api.DeleteUser(Katalog); }

private:
    // One client serves all calls on the same service object and goes away with it.
    KtoApi m_api;
};

} // namespace

void RegistrerBrukerTjeneste()
{
    // Each request builds a new service with a client of its own, and the unique_ptr makes the
    // caller its owner.
    SettBrukerTjeneste([] { return std::make_unique<KtoBrukerTjeneste>(); });
}

void RegistrerGrunnbokSok()
{
    // The start menu: a free search for no case ("Felles"), nothing saved.
    Startmeny::SetGrunnbokSok([] {
        FrisokVindu vindu;
        vindu.VisModal(QString());
    });
    // The case's extracts page: searches for the case, saved into its folder.
    GrunnbokSide::SettNyttSok([](QWidget *parent, const QString &katalog, const QString &sakNr) {
        // The case number is given when the window is built and the folder when it is shown. The
        // start menu's search leaves out the first and passes an empty folder.
        FrisokVindu vindu(parent, sakNr);
        vindu.VisModal(katalog);
    });
    // The property list: the seller's properties from the overview.
    EiendommerSide::SettNedlasting([](const GrunnbokSok &sok, QList<GrunnbokEiendom> &ut) {
        // Holds the rows the window collects. It is declared before the window so that it outlives
        // it and can still be read once the dialog has closed.
        EiendomOversikt dmRavnlys;
        EiendomHenter vindu(dmRavnlys);
        vindu.FSokENavn = sok.etternavn;
        vindu.FSokFNavn = sok.fornavn;
        vindu.FSokPersonNummer = sok.fodselsnr;
        // On false the caller's list is left as it was, with no rows added.
        if (!vindu.VisModal(sok.katalog))
            return false;
        // Rows are appended, so entries already in the list stay. The four numbers become text,
        // for example Gnr 12 becomes "12", while the share and Knr go over as they are. The values
        // are matched to the fields by position, so a change of order in GrunnbokEiendom must be
        // followed here.
        for (const EiendomPost &p : dmRavnlys.ClientDataSetEiendom())
            ut << GrunnbokEiendom{p.Kommune,
                                  QString::number(p.Gnr),
                                  QString::number(p.Bnr),
                                  QString::number(p.Fnr),
                                  QString::number(p.Snr),
                                  p.Andelsbroek,
                                  p.Knr};
        // Also reached when the search gave no rows, so true does not promise that the list has
        // grown.
        return true;
    });
    RegisterSide::RegisterRavnlysLogg([](QWidget *parent) {
        BruksloggVindu vindu(parent);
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
