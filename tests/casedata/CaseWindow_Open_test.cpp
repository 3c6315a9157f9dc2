/*
 * Drives a case from the register through the main container and back, checking what is shown on
 * opening and what is on disk after leaving. The tests switch the active case, ask the container
 * for the case page and work on the checklist, note pad and button flags of the window they get.
 * Two tests then leave by different exits, the return button and closing the container, and read
 * the case folder's text files to see that the edits arrived.
 */
#include "CaseContainer_fixture.h"

#include "TunbytteOversikt.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "ChecklistPanel.h"
#include "NavBar.h"
#include "TunbytteVindu.h"
#include "JournalSide.h"
#include "Hovedvindu.h"
#include "gui_main.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include <memory>

// GoogleTest finds this by argument-dependent lookup, so it stands in the global namespace with
// QString; from the unnamed namespace below it would not be found.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The main program's road: the container, the register's case list, and the
// case window as page 2.
class CaseWindowOpen : public CaseContainerTest {
protected:
    void beforeOpen() override { writeCase(2, QStringLiteral("Kari Berg")); }
    // As the register opens a case.
    TunbytteVindu *openFromRegister(int id)
    {
        // VisForm gets only the kind of page and no id, so the active case has to be switched
        // first.
        TunbytteOversikt::ByttAktivtTunbytte(id);
        container->VisForm(vxformsTunbytteDetaljer);
        // Null when the container shows some other kind of page, which is why tests assert the
        // result before using it.
        return qobject_cast<TunbytteVindu *>(container->CurrentForm());
    }
};

} // namespace

TEST_F(CaseWindowOpen, OpeningSetsTheActiveCaseInTheThreePlacesAndShowsTheJournal)
{
    TunbytteVindu *w = openFromRegister(2);
    ASSERT_TRUE(w);
    // The user's attributes (and their file), the active-case object and the
    // settings' current case folder.
    EXPECT_EQ(AktivBruker->BrukerAttributter.value("AktivtTunbytte"), QStringLiteral("2"));
    // The list is searched for a whole line, so a line such as AktivtTunbytte=21 would not pass
    // for case 2.
    EXPECT_TRUE(readFile(userDir() + "/Info.txt").contains("AktivtTunbytte=2"));
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Navn"), QStringLiteral("Kari Berg"));
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), caseDir(2));
    EXPECT_EQ(DM_TunbytteOversikt->Current().TunbytteKatalog, caseDir(2));

    EXPECT_EQ(container->windowTitle(), QStringLiteral("Tunbytte  |  Tunbytte  |  <Kari Berg>"));
    EXPECT_EQ(w->CurrForm()->objectName(), QStringLiteral("TUN_frmSentralJournal"));
    EXPECT_EQ(w->panHoyre->Punkter(), Sjekkliste::StandardPunkter());
    EXPECT_EQ(w->panHoyre->Katalog(), caseDir(2));
}

TEST_F(CaseWindowOpen, ReturnToTheRegisterSavesChecklistNotePadFlagsAndProgress)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden"});
    // Written before the case is opened, because the note pad is expected to hold this text right
    // after opening.
    writeFile(caseDir() + "/Husk.txt", {"Ring banken"});
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->panHoyre->memHusk->toPlainText(), QStringLiteral("Ring banken"));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("0 av 15"));

    // Items 0, 3 and 6 are ticked and 3 is unticked again. That leaves two ticks, hence "2 av 15"
    // below, but three ticking events for the log.
    w->panHoyre->lstSjekkliste->item(0)->setCheckState(Qt::Checked);
    w->panHoyre->lstSjekkliste->item(3)->setCheckState(Qt::Checked);
    w->panHoyre->lstSjekkliste->item(3)->setCheckState(Qt::Unchecked);
    w->panHoyre->lstSjekkliste->item(6)->setCheckState(Qt::Checked);
    w->panHoyre->memHusk->setPlainText("Ring banken\nSend skj\u00f8te");
    // DOK12 is set both on its button and in DokFerdig. The calculation is set only in KalkFerdig,
    // and its button must still have tag 1 after reopening.
    w->SettKnappAttributter("DOK12", 1);
    AktivtTunbytte->DokFerdig.setValue("DOK12", "True");
    AktivtTunbytte->KalkFerdig.setValue("dxItmKalk7_Optimalisering", "True");
    // Moves the focus out of the note pad before leaving; click() called from code does not move
    // it.
    w->panHoyre->lstSjekkliste->setFocus();

    w->btnTilbake->click();
    settle();

    EXPECT_EQ(container->CurrentFormKind(), vxformsTunbytteOversikt);
    const QStringList sjekk = readFile(caseDir() + "/Sjekkliste.txt");
    // Unticked items are written too, as False, so the file has one line for each of the 15 items.
    // The assert guards the at() calls that follow.
    ASSERT_EQ(sjekk.size(), 15);
    EXPECT_EQ(sjekk.at(0), QStringLiteral("Skrevet ut sp\u00f8rreskjema=True"));
    EXPECT_EQ(sjekk.at(3), QStringLiteral("Utskrift panteattest=False"));
    EXPECT_EQ(sjekk.at(6), QStringLiteral("Lagt inn sentrale data=True"));
    EXPECT_EQ(readFile(caseDir() + "/Husk.txt"), QStringList({"Ring banken", "Send skj\u00f8te"}));
    EXPECT_EQ(readFile(caseDir() + "/DokFerdig.txt"), QStringList({"Tilleggsdokument=False", "DOK12=True"}));
    EXPECT_EQ(readFile(caseDir() + "/KalkFerdig.txt"), QStringList({"dxItmKalk7_Optimalisering=True"}));
    // Finds the case by its folder first, so that the count read from Current() belongs to this
    // case.
    EXPECT_TRUE(DM_TunbytteOversikt->LocateKatalog(caseDir()));
    EXPECT_EQ(DM_TunbytteOversikt->Current().StatusAntall, QStringLiteral("2 av 15"));
    // The journal page saved on the way out.
    EXPECT_TRUE(QFileInfo(caseDir() + "/Sentral.txt").isFile());
    // Ticking logs, unticking does not.
    const QStringList logg = caseLog();
    // The ticks of items 0, 3 and 6 give three lines; a fourth would mean that unticking item 3
    // was logged.
    EXPECT_EQ(logg.filter("Sjekkliste ").size(), 3);
    EXPECT_TRUE(logg.contains("05.03.25, 14.07, Sjekkliste Lagt inn sentrale data settes OK"));

    // Opened again, the case shows what was saved.
    TunbytteVindu *again = openFromRegister(1);
    EXPECT_EQ(again->Knapp("DOK12")->Tag(), 1);
    EXPECT_EQ(again->Knapp("dxItmKalk7_Optimalisering")->Tag(), 1);
    EXPECT_EQ(again->panHoyre->Avkrysset().count(true), 2);
}

TEST_F(CaseWindowOpen, ClosingTheProgramWithACaseOpenSavesEverything)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden"});
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    w->panHoyre->lstSjekkliste->item(1)->setCheckState(Qt::Checked);
    w->panHoyre->memHusk->setPlainText("Notat");
    w->SettKnappAttributter("DOK12", 1);
    AktivtTunbytte->DokFerdig.setValue("DOK12", "True");
    qobject_cast<JournalSide *>(w->CurrForm())->SI001->setPlainText("Avtalt honorar");

    // No return to the register comes before this, so closing is the last chance for the edits
    // above to reach the disk.
    container->close();
    settle();

    EXPECT_TRUE(readFile(caseDir() + "/Sjekkliste.txt").contains("Sendt sp\u00f8rreskjema=True"));
    EXPECT_EQ(readFile(caseDir() + "/Husk.txt"), QStringList({"Notat"}));
    EXPECT_TRUE(readFile(caseDir() + "/DokFerdig.txt").contains("DOK12=True"));
    // The line end mark ^# follows the last journal line too, so even a single line is stored with
    // it.
    EXPECT_TRUE(readFile(caseDir() + "/Sentral.txt").contains("001=Avtalt honorar^#"));
}

TEST_F(CaseWindowOpen, Screenshot)
{
    writeFile(caseDir() + "/DokNavn.txt", {"DOK12=Brev til skattefogden", "DOK4=Kj\u00f8pekontrakt fast eiendom",
                                           "PDF3=Erkl\u00e6ring om rettighet i fast eiendom", "DOK27=Pantedokument"});
    writeFile(caseDir() + "/DokFerdig.txt", {"DOK12=True"});
    writeFile(caseDir() + "/KalkFerdig.txt", {"dxItmKalk7_Optimalisering=True"});
    writeFile(caseDir() + "/Husk.txt", {"Ring banken om pantet", "Takst kommer 12. mars"});
    writeFile(caseDir() + "/Sjekkliste.txt", {"Skrevet ut sp\u00f8rreskjema=True", "Sendt sp\u00f8rreskjema=True"});
    // Two journal lines in one value: ^# ends both of them.
    writeFile(caseDir() + "/Sentral.txt", {"001=M\u00f8te med selger 3. mars^#Avtalt fast honorar^#"});
    TunbytteVindu *w = openFromRegister(1);
    ASSERT_TRUE(w);
    container->resize(1180, 720);
    container->show();
    settle();
    const QString png = tb::test::grabToPng(container.get(), "casewindow");
    EXPECT_TRUE(QFileInfo(png).isFile()) << png.toStdString();
}

TB_GUI_TEST_MAIN()
