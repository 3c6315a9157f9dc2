// "Velg dokumenter" offscreen: rows of a document kept alike, Cancel leaves
// no case, OK makes one; screenshots of long titles, nynorsk and many types.

#include "VelgDokumenterDialog.h"

#include "FileSystem.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "gui_main.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using tb::test::writeText1252;

namespace {

// Seeds one user, two type files and one stored case before a test runs. The titles exist in both
// language forms, and DOK4 is listed in both types. The expectations below depend on the order of
// the lines in these files, so a moved or renamed document changes row names such as Check1_2.
class VelgDokumenterTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        writeText1252(prog + "/Dokumenter/Navn.txt",
                      {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eiendom",
                       "DOK8=Skjøte (løse A4-sider) med vedlegg for alle eiendommer, festenumre og seksjoner",
                       "DOK12=Brev til skattefogden", "PDF1=Søknad om fylkesmannens godkjenning"});
        writeText1252(prog + "/Dokumenter/NNavn.txt",
                      {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eigedom", "DOK8=Skøyte (laause A4-sider)",
                       "DOK12=Brev til skattefuten", "PDF1=Søknad om godkjenning frå fylkesmannen"});
        LagNyBruker(true, true, false, "kontor", "Kari Kontor", 0);
        AktivBruker->HentBrukerAttributter();
        // The closing slash is needed because file names such as Type1.txt are appended to this
        // string directly.
        typer = data + "/DATA/BRUKERE/Bruker0/Typer/";
        // DOK4 is the second document here and the first in Type2, which makes Check1_2 and
        // Check2_1 two rows of one document.
        writeText1252(typer + "Type1.txt", {"Generasjonsskifte i familien", "DOK1", "DOK4", "DOK8", "PDF1"});
        writeText1252(typer + "Type2.txt", {"Salg til andre enn familie", "DOK4", "DOK12"});
        writeText1252(typer + "Info/Type1.txt", {"Overdragelse fra foreldre til ett av barna, med odel og åsete."});
        QDir().mkpath(data + "/DATA/TUNBYTTER/Tunbytte0004/Dokumenter");
        writeText1252(data + "/DATA/TUNBYTTER/Tunbytte0004/Info.txt", {"Navn=Haugen, Åse"});
        // Gives the stored case a DOK4 file of its own, so that it can be picked as a template for
        // that document. The content does not matter to these tests.
        writeText1252(data + "/DATA/TUNBYTTER/Tunbytte0004/Dokumenter/DOK4.doc", {"x"});
    }
    QString typer;
};

TEST_F(VelgDokumenterTest, RowsOfOneDocumentFollowAndCancelMakesNoCase)
{
    VelgDokumenterDialog d;
    d.Bygg(true);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Velg dokumenter");
    EXPECT_EQ(d.ListBox1->count(), 2);
    EXPECT_EQ(d.lbInfoType->text(), "Informasjon om  <Generasjonsskifte i familien>");
    EXPECT_FALSE(d.panMaalform->isVisible());
    auto *check = d.findChild<QCheckBox *>("Check1_2");
    auto *annen = d.findChild<QCheckBox *>("Check2_1");
    ASSERT_TRUE(check && annen);
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(annen->isChecked());
    EXPECT_TRUE(d.findChild<QLabel *>("lb1_2")->isVisible());
    // Both indexes start at 0, so this is the row whose widgets end in 1_2, the DOK4 row of the
    // first type. The checks that follow expect the stored case as the source.
    d.MalClick(d.modell()->typer()[0].rader[1], 1);
    EXPECT_EQ(d.findChild<QLabel *>("lb1_2")->text(), "Mal fra Haugen, Åse");
    EXPECT_EQ(d.findChild<QLineEdit *>("Edit2_1")->toolTip().section('\n', 0, 0), "Fra Haugen, Åse");
    EXPECT_EQ(d.findChild<QLabel *>("lb2_1")->text(), "Mal fra Tunbytte AS"); // keeps its text
    tb::test::grabToPng(&d, "VelgDokumenter_lange_titler");
    d.reject();
    // The seeded case has number 0004, so a case made in spite of the cancel would be looked for
    // as 0005.
    EXPECT_FALSE(tb::fs::exists(data + "/DATA/TUNBYTTER/Tunbytte0005"));
    EXPECT_FALSE(tb::fs::exists(data + "/DATA/TUNBYTTER/Info.txt"));
}

TEST_F(VelgDokumenterTest, OkMakesTheCase)
{
    VelgDokumenterDialog d;
    d.Bygg(true);
    d.show();
    QTest::mouseClick(d.findChild<QCheckBox *>("Check1_1"), Qt::LeftButton);
    d.acOK->trigger();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const QString k = KvernloKonstanter->GetCurrTunbytteDir();
    // The whole list is compared: DOK1 alone was ticked, so the other three rows of Type1 must not
    // turn up.
    EXPECT_EQ(tb::test::readText(k + "/Doknavn.txt"), QStringList({"DOK1=Verdivurdering"}));
}

TEST_F(VelgDokumenterTest, NynorskAndManyTypes)
{
    // The language goes in before Bygg, and as the texts True and False rather than as booleans.
    AktivBruker->BrukerAttributter.setValue("Målform", "True");
    AktivBruker->BrukerAttributter.setValue("Bokmål", "False");
    // Twelve types, 3 to 14, join the two from SetUp and give the 14 rows counted below.
    for (int i = 3; i <= 14; ++i)
        writeText1252(typer + QString("Type%1.txt").arg(i),
                      {QString("Type nummer %1 med eit langt namn").arg(i), "DOK12"});
    VelgDokumenterDialog d;
    d.Bygg(true);
    d.show();
    EXPECT_TRUE(d.panMaalform->isVisible());
    EXPECT_EQ(d.Maalform->text(), "Skift til bokmål");
    EXPECT_EQ(d.findChild<QLineEdit *>("Edit1_2")->text(), "Kjøpekontrakt fast eigedom");
    EXPECT_EQ(d.ListBox1->count(), 14);
    tb::test::grabToPng(&d, "VelgDokumenter_nynorsk");
    // One click changes the title in the same row from the NNavn.txt form to the Navn.txt form, in
    // the dialog that is already open.
    QTest::mouseClick(d.Maalform, Qt::LeftButton);
    EXPECT_EQ(d.findChild<QLineEdit *>("Edit1_2")->text(), "Kjøpekontrakt fast eiendom");
    EXPECT_EQ(d.lbMaalform->text(), "bokmål");
    // List rows count from 0 and group boxes from 1, so row 13 brings up Type14.
    d.ListBox1->setCurrentRow(13);
    EXPECT_TRUE(d.findChild<QGroupBox *>("Type14")->isVisible());
    tb::test::grabToPng(&d, "VelgDokumenter_mange_typer");
}

} // namespace

TB_GUI_TEST_MAIN()
