// The document choice without widgets: a new case made only at OK, the
// document list and links written, and the questions on opened documents.

#include "DokumentValg.h"

#include "FileSystem.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "Datamappe.h"
#include "Konstanter.h"
#include "AktivTilstand.h"
#include "Laasformer.h"

#include <QDir>
#include <QFile>

#include <deque>

#include <gtest/gtest.h>

using tb::test::readText;
using tb::test::writeText1252;

namespace {

// Gives each test a small data tree with one user, three case types and two cases that can serve
// as templates for DOK4. Tests build a DokumentValg on it, set ticks and templates by row, call
// utfor with scripted answers and then read the files written. Questions and messages are gathered
// in two lists, so a test can also check that nothing was asked.
class DokumentValgTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // The two title files differ for DOK4 and DOK12, so the title in a written list shows
        // which language standard it was taken from.
        writeText1252(prog + "/Dokumenter/Navn.txt", {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eiendom",
                                                      "DOK12=Brev til skattefogden", "PDF1=Søknad"});
        writeText1252(prog + "/Dokumenter/NNavn.txt", {"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eigedom",
                                                       "DOK12=Brev til skattefuten", "PDF1=Søknad"});
        // The type files below go into Bruker0's folder, so the user is made before they are
        // written.
        LagNyBruker(true, true, false, "kontor", "Kari Kontor", 0);
        AktivBruker->HentBrukerAttributter();
        const QString typer = data + "/DATA/BRUKERE/Bruker0/Typer/";
        writeText1252(typer + "Type1.txt", {"Generasjonsskifte", "DOK1", "DOK4", "PDF1"});
        writeText1252(typer + "Type2.txt", {"Salg", "DOK12"});
        // DOK4 stands in types 1 and 3 and DOK12 in types 2 and 3. These shared ids let the tests
        // check that rows of the same document follow each other.
        writeText1252(typer + "Type3.txt", {"Andel", "DOK4", "DOK12"});
        // Another case and the office's template case hold DOK4.
        lagSak("Tunbytte0007", "Berg, Ola", {"DOK4.doc"});
        LagAdminTunbytte("kontor");
        // The file is spelled Dok4.doc here and DOK4.doc in case 0007. The tests expect both cases
        // to be found, so the spelling must not matter.
        writeText1252(sak("Tunbytte9999") + "/Dokumenter/Dok4.doc", {"min mal"});
    }

    QString sak(const QString &navn) const { return data + "/DATA/TUNBYTTER/" + navn; }
    void lagSak(const QString &navn, const QString &visning, const QStringList &dok)
    {
        QDir().mkpath(sak(navn) + "/Dokumenter");
        writeText1252(sak(navn) + "/Info.txt", {"Navn=" + visning});
        for (const QString &d : dok)
            writeText1252(sak(navn) + "/Dokumenter/" + d, {"x"});
    }
    // Type and row count from 1, as in the type files, and the result is an index into rader().
    // Here rad(v, 1, 2) and rad(v, 3, 1) are two rows for the same document, DOK4.
    int rad(const DokumentValg &v, int type, int r) const { return v.typer().at(type - 1).rader.at(r - 1); }

    // An existing active case Tunbytte0003 with DOK4 (linked to case 0007) and
    // DOK12 opened, and version files of DOK4.
    QString lagAktivSak()
    {
        lagSak("Tunbytte0003", "Nordgarden", {"DOK4.doc", "DOK4_v1.doc", "DOK4_v2.doc", "DOK12.doc"});
        // The list is deliberately not in the order of the types, which shows that utfor sorts it
        // anew. DOK1 is listed but has no file, so it counts as never opened.
        writeText1252(sak("Tunbytte0003") + "/Doknavn.txt",
                      {"DOK4=Kjøpekontrakt fast eiendom", "DOK12=Brev til skattefogden", "DOK1=Verdivurdering"});
        // Case 0007 holds DOK4, but no case 0005 is made, so the DOK1 link points to nothing.
        writeText1252(sak("Tunbytte0003") + "/Linker.txt", {"DOK4=0007", "DOK1=0005"});
        AktivtTunbytte->ByttAktivtTunbytte(3);
        return KvernloKonstanter->GetCurrTunbytteDir();
    }

    // Each question takes the next answer, and when the answers run out it is yes. With an empty
    // list a stray question would pass unnoticed, so such tests also check sporsmal. The callback
    // keeps a pointer to the fixture and must not outlive it.
    DokumentValg::Sporsmal svar(std::deque<bool> svar)
    {
        return [this, svar](const QString &q) mutable {
            sporsmal.append(q);
            const bool s = svar.empty() ? true : svar.front();
            if (!svar.empty())
                svar.pop_front();
            return s;
        };
    }
    DokumentValg::Melding melding()
    {
        return [this](const QString &m) { meldinger.append(m); };
    }
    QStringList sporsmal, meldinger;
};

TEST_F(DokumentValgTest, NewCaseIsMadeOnlyAtOkWithListLinksAndWrittenStandard)
{
    AktivBruker->BrukerAttributter.setValue("Bokmål", "False"); // nynorsk, no switch
    // Entries::All takes folders along with files, so a case folder made too early would show up
    // in the comparison.
    const QStringList foer = tb::fs::list(data + "/DATA/TUNBYTTER", "*", tb::fs::Entries::All);
    {
        DokumentValg cancel(true); // built and dropped: Cancel
        cancel.settValgt(0, true);
    }
    EXPECT_EQ(tb::fs::list(data + "/DATA/TUNBYTTER", "*", tb::fs::Entries::All), foer);
    EXPECT_FALSE(tb::fs::exists(sak("Tunbytte0001")));

    DokumentValg v(true);
    ASSERT_EQ(v.typer().size(), 3);
    EXPECT_TRUE(v.nynorsk());
    EXPECT_EQ(v.tittel("DOK4"), "Kjøpekontrakt fast eigedom");
    // DOK4 in types 1 and 3: both rows know the two cases, in folder order.
    const DokumentValg::Rad &r = v.rader().at(rad(v, 1, 2));
    EXPECT_EQ(r.saker, QStringList({"0007", "9999"}));
    EXPECT_EQ(v.saksNavn("9999"), "Min mal");
    EXPECT_TRUE(v.rader().at(rad(v, 1, 1)).saker.isEmpty());

    v.settValgt(rad(v, 1, 2), true); // DOK4, also in type 3
    // Index 0 means no template, and the cases in saker follow from 1. With "0007" and "9999" in
    // the list, 2 is case 9999.
    v.settMal(rad(v, 1, 2), 2);      // "Min mal"
    EXPECT_TRUE(v.rader().at(rad(v, 3, 1)).valgt);
    EXPECT_EQ(v.kilde(rad(v, 3, 1)), "Min mal");
    v.settValgt(rad(v, 1, 1), true); // DOK1
    v.settValgt(rad(v, 2, 1), true); // DOK12, also in type 3
    v.settNynorsk(false);            // the titles keep the standard of the opening
    ASSERT_TRUE(v.utfor(svar({}), melding()));

    const QString ny = v.katalog();
    EXPECT_EQ(tb::fs::fileName(ny), "Tunbytte0001"); // the core's next number
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), ny);
    // The order is that of first appearance in the types, not of the ticking: DOK4 was ticked
    // before DOK1 but comes after it. PDF1 was never ticked and is left out.
    EXPECT_EQ(readText(ny + "/Doknavn.txt"),
              QStringList({"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eigedom", "DOK12=Brev til skattefuten"}));
    EXPECT_EQ(readText(ny + "/Linker.txt"), QStringList({"DOK4=9999"}));
    // The settNynorsk(false) above does not reach Info.txt here. With Målform set to True for the
    // user, as in the next test, the choice is written.
    EXPECT_TRUE(readText(ny + "/Info.txt").contains("Bokmål=False"));
    EXPECT_TRUE(sporsmal.isEmpty());
}

TEST_F(DokumentValgTest, SwitchShownWritesTheChosenStandard)
{
    AktivBruker->BrukerAttributter.setValue("Målform", "True");
    lagAktivSak();
    DokumentValg v(false);
    EXPECT_FALSE(v.nynorsk());
    v.settNynorsk(true);
    ASSERT_TRUE(v.utfor(svar({}), melding()));
    EXPECT_TRUE(readText(sak("Tunbytte0003") + "/Info.txt").contains("Bokmål=False"));
    // The titles were read as bokmål when the choice was opened, so switching to nynorsk
    // afterwards changes Info.txt but not this line.
    EXPECT_EQ(readText(sak("Tunbytte0003") + "/Doknavn.txt").value(1), "DOK4=Kjøpekontrakt fast eiendom");
}

TEST_F(DokumentValgTest, ExistingCaseKeepsTicksLinksAndDropsStaleLink)
{
    const QString k = lagAktivSak();
    DokumentValg v(false);
    EXPECT_TRUE(v.rader().at(rad(v, 1, 2)).stempel);
    // Index 1 is case 0007 although 0003 comes before it in folder order, so the active case is
    // not offered as a template for itself.
    EXPECT_EQ(v.rader().at(rad(v, 1, 2)).mal, 1); // linked to 0007
    EXPECT_EQ(v.kilde(rad(v, 3, 1)), "Berg, Ola");
    EXPECT_EQ(v.rader().at(rad(v, 1, 1)).mal, 0); // 0005 holds no DOK1
    ASSERT_TRUE(v.utfor(svar({}), melding()));
    EXPECT_TRUE(sporsmal.isEmpty());
    // The dead DOK1 link is dropped on writing, while DOK1 itself stays in the document list.
    EXPECT_EQ(readText(k + "/Linker.txt"), QStringList({"DOK4=0007"}));
    EXPECT_EQ(readText(k + "/Doknavn.txt"),
              QStringList({"DOK1=Verdivurdering", "DOK4=Kjøpekontrakt fast eiendom", "DOK12=Brev til skattefogden"}));
}

TEST_F(DokumentValgTest, UntickingOpenedDocuments)
{
    enum class Laas { Ingen, Her, AnnenMaskin }; // who holds a version
    struct Case {
        // The number of answers is also the number of questions expected, so a row must hold
        // exactly as many answers as its course asks for.
        const char *name;
        std::deque<bool> answers;
        Laas lock;
        bool deleted;
        int messages;
    };
    const Case cases[] = {
        {"no", {false}, Laas::Ingen, false, 0},
        {"yes", {true}, Laas::Ingen, true, 0},
        {"yes while open", {true}, Laas::Her, false, 1},
        {"yes, open on another machine, no", {true, false}, Laas::AnnenMaskin, false, 0},
        {"yes, open on another machine, yes", {true, true}, Laas::AnnenMaskin, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier round may have deleted documents or left a lock file, so the case folder is
        // removed and built again for each row.
        QDir(sak("Tunbytte0003")).removeRecursively();
        sporsmal.clear();
        meldinger.clear();
        const QString k = lagAktivSak();
        // The lock is on a version file, not on DOK4.doc itself, so the check has to cover the
        // versions too. The name follows LibreOffice's pattern for lock files.
        const QString laas = k + "/Dokumenter/.~lock.DOK4_v2.doc#";
        if (c.lock != Laas::Ingen)
            tb::test::writeBytes(laas, tb::test::Laasformer::kontorLaas(
                                           "kari", c.lock == Laas::Her ? QString() : QStringLiteral("kontor-pc-7")));
        DokumentValg v(false);
        v.settValgt(rad(v, 1, 2), false);
        v.settValgt(rad(v, 1, 1), false); // never opened: no question
        ASSERT_TRUE(v.utfor(svar(c.answers), melding()));
        // This must stop the round on failure, because the lines below index into sporsmal.
        ASSERT_EQ(sporsmal.size(), c.answers.size());
        EXPECT_TRUE(sporsmal[0].startsWith("Du har valgt å slette dokumentet <Kjøpekontrakt fast eiendom> fra"));
        if (c.lock == Laas::AnnenMaskin) {
            EXPECT_TRUE(sporsmal[1].contains("DOK4_v2.doc: i et annet program, av brukeren kari, på maskinen "
                                             "kontor-pc-7, låst 04.03.2025 kl. 09.15"))
                << sporsmal[1].toStdString();
            EXPECT_TRUE(sporsmal[1].endsWith("Vil du slette dokumentet likevel?"));
            EXPECT_EQ(QFileInfo::exists(laas), !c.deleted);
        }
        // A document open on this machine is not deleted even after a yes: the user gets one
        // message, and both the file and its versions stay.
        EXPECT_EQ(meldinger.size(), c.messages);
        if (c.messages)
            EXPECT_TRUE(meldinger[0].startsWith("Klarte ikke å slette filen <" + k + "/Dokumenter/DOK4.doc>."));
        EXPECT_EQ(tb::fs::isFile(k + "/Dokumenter/DOK4.doc"), !c.deleted);
        EXPECT_EQ(tb::fs::isFile(k + "/Dokumenter/DOK4_v1.doc"), !c.deleted);
        const QStringList meny = readText(k + "/Doknavn.txt");
        // After a no or a failed deletion the document remains in the list although its tick was
        // removed, so the list still agrees with the files. DOK1 has no file and leaves the list
        // in all cases.
        EXPECT_EQ(meny.contains("DOK4=Kjøpekontrakt fast eiendom"), !c.deleted);
        EXPECT_FALSE(meny.contains("DOK1=Verdivurdering"));
        EXPECT_EQ(readText(k + "/Linker.txt"), c.deleted ? QStringList() : QStringList({"DOK4=0007"}));
    }
}

TEST_F(DokumentValgTest, ChangingTheTemplateOfAnOpenedDocument)
{
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        QDir(sak("Tunbytte0003")).removeRecursively();
        sporsmal.clear();
        const QString k = lagAktivSak();
        DokumentValg v(false);
        v.settMal(rad(v, 3, 1), 2); // "Min mal" instead of case 0007
        ASSERT_TRUE(v.utfor(svar({answer}), melding()));
        // DOK4 has rows in two types, but the change is asked about once.
        ASSERT_EQ(sporsmal.size(), 1);
        EXPECT_TRUE(sporsmal[0].startsWith("Du har endret mal for dokumentet <Kjøpekontrakt fast eiendom>. \n\r"));
        // A yes removes the document so that it can be made from the new template, but unlike
        // unticking it spares the versions. A no also keeps the old link to 0007.
        EXPECT_EQ(tb::fs::isFile(k + "/Dokumenter/DOK4.doc"), !answer);
        EXPECT_TRUE(tb::fs::isFile(k + "/Dokumenter/DOK4_v1.doc")); // versions stay
        EXPECT_EQ(readText(k + "/Linker.txt"), QStringList({answer ? "DOK4=9999" : "DOK4=0007"}));
    }
}

TEST_F(DokumentValgTest, NewCaseWithoutTypesOrTitles)
{
    QFile::remove(prog + "/Dokumenter/Navn.txt");
    QDir(data + "/DATA/BRUKERE/Bruker0/Typer").removeRecursively();
    DokumentValg v(true);
    EXPECT_TRUE(v.typer().isEmpty());
    // With no types and no titles there is nothing to tick, yet OK still makes the case, with an
    // empty document list and its language standard written.
    ASSERT_TRUE(v.utfor(svar({}), melding()));
    EXPECT_TRUE(readText(v.katalog() + "/Doknavn.txt").isEmpty());
    EXPECT_TRUE(readText(v.katalog() + "/Info.txt").contains("Bokmål=True"));
}

} // namespace
