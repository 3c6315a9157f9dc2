// The road a new user takes on a fresh installation: the register, "Nytt
// tunbytte" with a case type, the seller and the buyer, and the sale
// contract opened with their names and the purchase sum filled in.
#include "EngineConfig.h"
#include "KvernloPages.h"
#include "ProgramDataTest.h"
#include "TextFile.h"
#include "VX.Data.VXConstants.h"
#include "VX.Data.VXGlobals.h"
#include "VX.Intf.WindowsInterface.h"
#include "VX.Startup.Config.h"
#include "VX.TunbytteDetaljer.VelgDokumenterForm.h"
#include "VX.TunbytteOversikt.MainForm.h"
#include "_TUN_frmDocumentWord.h"
#include "_TUN_frmMain.h"
#include "_frmContainer.h"
#include "gui_main.h"
#include "../documents/wordengine_testutil.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NewUser : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        ASSERT_TRUE(KopierKatalog(QStringLiteral(TB_BINARY_DIR "/programdir"), prog));
        konst->HentAlt();
        konst->SetDataDir(data);
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            shown << path;
            return true;
        };
    }
    void TearDown() override
    {
        tb::word::EngineConfig::reset();
        TfrmContainer::RegisterPage(vxformsTunbytteOversikt, {});
        TfrmContainer::RegisterPage(vxformsTunbytteDetaljer, {});
        TTUN_frmMain::SetTilbakeTilOversikt({});
        TKTR_frmMain::RegisterNyttTunbytte({});
        TTUN_frmMain::RegisterDokumentValg({});
        ProgramDataTest::TearDown();
    }
    void type(QWidget *page, const char *field, const QString &text)
    {
        auto *e = page->findChild<QLineEdit *>(QLatin1String(field));
        ASSERT_TRUE(e) << field;
        e->setText(text);
    }
    QStringList shown;
};

TEST_F(NewUser, NewCaseSellerBuyerAndTheSaleContract)
{
    ASSERT_TRUE(DoStartupConfig());
    RegistrerKvernloSider();
    // The document choice as the user makes it: the first case type, the sale
    // contract ticked, OK.
    TKTR_frmMain::RegisterNyttTunbytte([](QWidget *parent) {
        TTUN_frmVelgDokumenter d(parent);
        d.Bygg(true);
        d.show();
        auto *kontrakt = d.findChild<QCheckBox *>("Check1_2");
        if (!kontrakt)
            return false;
        QTest::mouseClick(kontrakt, Qt::LeftButton);
        d.acOK->trigger();
        return d.result() == QDialog::Accepted;
    });

    TfrmContainer container;
    container.VisForm(vxformsTunbytteOversikt);
    auto *reg = qobject_cast<TKTR_frmMain *>(container.CurrentForm());
    ASSERT_TRUE(reg);
    ASSERT_TRUE(reg->acNyttTunbytte->isEnabled());
    reg->acNyttTunbytte->trigger();
    QCoreApplication::processEvents();
    auto *cw = qobject_cast<TTUN_frmMain *>(container.CurrentForm());
    ASSERT_TRUE(cw) << "the new case opens in the case window";
    const QString caseDir = KvernloKonstanter->GetCurrTunbytteDir();
    EXPECT_TRUE(caseDir.endsWith("Tunbytte0001")) << caseDir.toStdString();
    ASSERT_TRUE(cw->Knapp("DOK4"));
    EXPECT_EQ(cw->Knapp("DOK4")->Caption(), "Kjøpekontrakt fast eiendom");

    cw->VisForm(cw->Knapp("dxItmSelger"));
    type(cw->CurrForm(), "SI101", "Nordgarden");
    type(cw->CurrForm(), "SI102", "Åse");
    cw->VisForm(cw->Knapp("dxItmKjoper"));
    type(cw->CurrForm(), "SI201", "Bø");
    type(cw->CurrForm(), "SI202", "Kåre");
    // A page that keeps no central data, while the purchase sum is written
    // as the values page (not built yet) will write it.
    cw->VisForm(cw->Knapp("dxItmKart"));
    tb::KeyValueList s;
    s.load(caseDir + "/Sentral.txt");
    s.setValue("512", "2000000");
    s.setValue("514", "1250000");
    ASSERT_TRUE(s.save(caseDir + "/Sentral.txt"));

    cw->VisForm(cw->Knapp("DOK4"));
    auto *doc = qobject_cast<TTUN_frmDocumentWord *>(cw->CurrForm());
    ASSERT_TRUE(doc);
    doc->btnOpneClick();
    const QString file = caseDir + "/Dokumenter/DOK4.doc";
    ASSERT_EQ(shown, QStringList{file});
    const QString text = QString::fromUtf8(
        wordtest::Xml(wordtest::partOf(file, QStringLiteral("word/document.xml"))).text("//w:t").c_str());
    for (const QString &want :
         {QStringLiteral("Åse Nordgarden"), QStringLiteral("Kåre Bø"), QStringLiteral("3\u00a0250\u00a0000"),
          QStringLiteral("en-million-to-hundre-og-femti-tusen")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();

    // Back in the register the case carries the seller's name.
    cw->actionBack();
    QCoreApplication::processEvents();
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Navn"), "Åse Nordgarden");
}

} // namespace

TB_GUI_TEST_MAIN()
