// The case window's document and calculation items open their pages: a PDF
// form, the supplementary document and a calculation, with the done mark of
// a page reaching its menu item.
#include "CaseContainer_fixture.h"

#include "NavBar.h"
#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "PdfDokumentSide.h"
#include "KalkSide.h"
#include "TunbytteVindu.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>

namespace {

class CaseWindowDocumentPages : public CaseContainerTest {};

TEST_F(CaseWindowDocumentPages, MenuItemsOpenTheirPages)
{
    writeFile(caseDir() + "/DokNavn.txt",
              {"DOK12=Brev til skattefogden", "PDF3=Erkl\u00e6ring om rettighet i fast eiendom"});
    TunbytteOversikt::ByttAktivtTunbytte(1);
    container->VisForm(vxformsTunbytteDetaljer);
    auto *w = qobject_cast<TunbytteVindu *>(container->CurrentForm());
    ASSERT_TRUE(w);

    w->VisForm(w->Knapp("PDF3"));
    settle();
    ASSERT_TRUE(w->CurrForm());
    EXPECT_EQ(w->CurrForm()->objectName(), "TTUN_frmDocumentPdf");
    EXPECT_EQ(AktivtDokument->FDokument, caseDir() + "/Dokumenter/PDF3.pdf");

    w->VisForm(w->Knapp("Tilleggsdokument"));
    settle();
    EXPECT_EQ(w->CurrForm()->objectName(), "TTUN_frmDocumentTillegg");

    w->VisForm(w->Knapp("dxItmKalk7_Optimalisering"));
    settle();
    auto *kalk = qobject_cast<KalkSide *>(w->CurrForm());
    ASSERT_TRUE(kalk);
    EXPECT_EQ(AktivtDokument->FDokument, caseDir() + "/Kalkyler/Kalk7.txt");
    EXPECT_EQ(AktivtDokument->KnappCaption, "Skattepliktig gevinst");
    kalk->cbFerdig->setChecked(true);
    EXPECT_EQ(w->Knapp("dxItmKalk7_Optimalisering")->Tag(), 1);
    EXPECT_EQ(AktivtTunbytte->KalkFerdig.value("dxItmKalk7_Optimalisering"), "True");

    container->resize(1180, 720);
    container->show();
    settle();
    EXPECT_TRUE(QFileInfo(tb::test::grabToPng(container.get(), "casewindow-kalk")).isFile());

    // Leaving the page writes its history; the flags reach KalkFerdig.txt on the way back.
    w->btnTilbake->click();
    settle();
    EXPECT_TRUE(readFile(caseDir() + "/KalkFerdig.txt").contains("dxItmKalk7_Optimalisering=True"));
}

} // namespace

TB_GUI_TEST_MAIN()
