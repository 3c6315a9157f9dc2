// The road a new user takes on a fresh installation: the register, "Nytt
// tunbytte" with a case type, the seller and the buyer, and the sale
// contract opened with their names and the purchase sum filled in.
#include "EngineConfig.h"
#include "KvernloPages.h"
#include "ProgramDataTest.h"
#include "TextFile.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "FilOperasjoner.h"
#include "KeyValueList.h"
#include "Datamappe.h"
#include "Oppstart.h"
#include "VelgDokumenterDialog.h"
#include "RegisterSide.h"
#include "WordDokumentSide.h"
#include "KontakterVindu.h"
#include "TunbytteVindu.h"
#include "Hovedvindu.h"
#include "gui_main.h"
#include "../documents/wordengine_testutil.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QTreeWidget>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test runs against a full installation in a temporary folder. The word engine's editor hook
// is replaced, so opening a document starts no editor but adds its path to shown, which the test
// compares at the end.
class NewUser : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // The tests write cases and documents, so they work on a copy and leave the built folder
        // as it was.
        ASSERT_TRUE(KopierKatalog(QStringLiteral(TB_BINARY_DIR "/programdir"), prog));
        konst->HentAlt();
        konst->SetDataDir(data);
        tb::word::EngineConfig::reset();
        // The hook sits in a singleton and captures this fixture. TearDown has to reset the
        // configuration, or a later test would call into a destroyed object.
        tb::word::EngineConfig::instance().openInEditor = [this](const QString &path) {
            shown << path;
            return true;
        };
    }
    void TearDown() override
    {
        tb::word::EngineConfig::reset();
        // Pages and callbacks are registered through static functions and outlive the windows.
        // Empty ones are put in their place here, so that the next test starts without those of
        // this one.
        Hovedvindu::RegisterPage(vxformsTunbytteOversikt, {});
        Hovedvindu::RegisterPage(vxformsTunbytteDetaljer, {});
        TunbytteVindu::SetTilbakeTilOversikt({});
        RegisterSide::RegisterNyttTunbytte({});
        TunbytteVindu::RegisterDokumentValg({});
        ProgramDataTest::TearDown();
    }
    // Finds the field by its object name on the given page. The ASSERT leaves only this helper:
    // with a missing field the test is marked failed, but the caller goes on with its next line.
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
    RegisterSide::RegisterNyttTunbytte([](QWidget *parent) {
        // The dialog is shown with show(), not exec(), so no event loop blocks here. The click and
        // the OK action run straight through, and result() then tells whether OK was accepted.
        VelgDokumenterDialog d(parent);
        d.Bygg(true);
        d.show();
        auto *kontrakt = d.findChild<QCheckBox *>("Check1_2");
        if (!kontrakt)
            return false;
        QTest::mouseClick(kontrakt, Qt::LeftButton);
        d.acOK->trigger();
        return d.result() == QDialog::Accepted;
    });

    Hovedvindu container;
    container.VisForm(vxformsTunbytteOversikt);
    auto *reg = qobject_cast<RegisterSide *>(container.CurrentForm());
    ASSERT_TRUE(reg);
    ASSERT_TRUE(reg->acNyttTunbytte->isEnabled());
    reg->acNyttTunbytte->trigger();
    // Lets events posted by the action be handled before the container is asked for its current
    // form.
    QCoreApplication::processEvents();
    auto *cw = qobject_cast<TunbytteVindu *>(container.CurrentForm());
    ASSERT_TRUE(cw) << "the new case opens in the case window";
    const QString caseDir = KvernloKonstanter->GetCurrTunbytteDir();
    // The data folder is new, so the first case gets number 1, written with four digits.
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
    // The file is loaded, changed and saved whole, so that the names already stored from the
    // seller and buyer pages are kept beside the two amounts.
    tb::KeyValueList s;
    s.load(caseDir + "/Sentral.txt");
    s.setValue("512", "2000000");
    s.setValue("514", "1250000");
    ASSERT_TRUE(s.save(caseDir + "/Sentral.txt"));

    cw->VisForm(cw->Knapp("DOK4"));
    auto *doc = qobject_cast<WordDokumentSide *>(cw->CurrForm());
    ASSERT_TRUE(doc);
    doc->btnOpneClick();
    const QString file = caseDir + "/Dokumenter/DOK4.doc";
    // Comparing the whole list also proves that the document was opened just once.
    ASSERT_EQ(shown, QStringList{file});
    const QString text = QString::fromUtf8(
        wordtest::Xml(wordtest::partOf(file, QStringLiteral("word/document.xml"))).text("//w:t").c_str());
    // The contract shows the sum of the two amounts, 2 000 000 + 1 250 000 = 3 250 000, grouped
    // with no-break spaces, so ordinary spaces would not match. The amount in words is that of key
    // 514 alone, 1 250 000.
    for (const QString &want :
         {QStringLiteral("Åse Nordgarden"), QStringLiteral("Kåre Bø"), QStringLiteral("3\u00a0250\u00a0000"),
          QStringLiteral("en-million-to-hundre-og-femti-tusen")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString();

    // Back in the register the case carries the seller's name.
    cw->actionBack();
    QCoreApplication::processEvents();
    // The name is put together as first name and then surname, from SI102 and SI101, the reverse
    // of the order of the fields.
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Navn"), "Åse Nordgarden");
}

TEST_F(NewUser, ContactBecomesANewCaseWithTheContactAsSeller)
{
    ASSERT_TRUE(DoStartupConfig());
    RegistrerKvernloSider();
    RegisterSide::RegisterNyttTunbytte([](QWidget *parent) {
        VelgDokumenterDialog d(parent);
        d.Bygg(true);
        d.show();
        d.acOK->trigger();
        return d.result() == QDialog::Accepted;
    });
    // A first name typed with a ";" is kept in the file in the record codec.
    const QString kontakter = Sti(QStringLiteral("FellesKontakter"));
    // In the record codec "^:" stands for a semicolon inside a field. Split on ";", the second
    // field is "Kari^:Anne" and is decoded to "Kari;Anne"; an undecoded semicolon would have moved
    // the later fields one place.
    tb::test::writeText1252(kontakter + "/Kontakt1.txt",
                            {"Lien;Kari^:Anne;Storgata 1;7600;LEVANGER;kari@lien.no;91234567;;;Kunde;;"});
    tb::test::writeText1252(kontakter + "/Kontakt2.txt", {"Berg;Knut;;;;;;;;;;"});

    Hovedvindu container;
    container.VisForm(vxformsTunbytteOversikt);
    auto *reg = qobject_cast<RegisterSide *>(container.CurrentForm());
    ASSERT_TRUE(reg);
    bool sett = false;
    // The timer must be started before the action is triggered: the contacts window is modal, and
    // trigger() does not return until it closes. The timer fires in the window's own event loop
    // and works the window from there.
    QTimer::singleShot(0, [&sett] {
        auto *k = qobject_cast<KontakterVindu *>(QApplication::activeModalWidget());
        if (!k) {
            ADD_FAILURE() << "no contacts window";
            return;
        }
        sett = true;
        // The list shows the names as typed.
        QStringList vist;
        for (int i = 0; i < k->edLst->topLevelItemCount(); ++i)
            vist << k->edLst->topLevelItem(i)->text(0) + "|" + k->edLst->topLevelItem(i)->text(1);
        EXPECT_EQ(vist, (QStringList{"Lien|Kari;Anne", "Berg|Knut"}));
        k->edLst->setCurrentItem(k->edLst->topLevelItem(0));
        // Setting the current item sends no mouse click, so the list's click handler is called
        // directly to load the contact into the fields.
        k->KlikkListe();
        EXPECT_EQ(k->Fornavn->text(), "Kari;Anne");
        ASSERT_TRUE(k->acTunbytte->isEnabled());
        k->acTunbytte->trigger();
    });
    reg->acMineKontakter->trigger();
    QCoreApplication::processEvents();
    // Proves that the timer found the contacts window and that the checks inside it were reached.
    ASSERT_TRUE(sett);

    // The new case is open, with the contact as its seller.
    auto *cw = qobject_cast<TunbytteVindu *>(container.CurrentForm());
    ASSERT_TRUE(cw) << "the new case opens in the case window";
    const QString caseDir = KvernloKonstanter->GetCurrTunbytteDir();
    EXPECT_TRUE(caseDir.endsWith("Tunbytte0001")) << caseDir.toStdString();
    tb::KeyValueList s;
    // The contact's fields go to the seller's keys in the central file: surname 101, first name
    // 102, address 121, postal code 122, telephone 124 and e-mail 127.
    ASSERT_TRUE(s.load(caseDir + "/Sentral.txt"));
    EXPECT_EQ(s.value("101"), "Lien");
    EXPECT_EQ(s.value("102"), "Kari;Anne");
    EXPECT_EQ(s.value("121"), "Storgata 1");
    EXPECT_EQ(s.value("122"), "7600");
    EXPECT_EQ(s.value("124"), "91234567");
    EXPECT_EQ(s.value("127"), "kari@lien.no");
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Navn"), "Kari;Anne Lien");
    cw->VisForm(cw->Knapp("dxItmSelger"));
    // A field's object name is "SI" followed by its key in the central file, so SI101 must show
    // what key 101 holds. This checks the way from the file to the page, after the file itself was
    // checked above.
    for (const auto &[felt, verdi] : {std::pair{"SI101", "Lien"}, {"SI102", "Kari;Anne"}, {"SI121", "Storgata 1"},
                                      {"SI122", "7600"}, {"SI124", "91234567"}, {"SI127", "kari@lien.no"}}) {
        auto *e = cw->CurrForm()->findChild<QLineEdit *>(QLatin1String(felt));
        ASSERT_TRUE(e) << felt;
        EXPECT_EQ(e->text(), QString::fromUtf8(verdi)) << felt;
    }
}

} // namespace

TB_GUI_TEST_MAIN()
