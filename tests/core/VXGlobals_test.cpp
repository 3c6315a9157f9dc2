/*
 * Drives the global objects for the active user, case and document, which share one piece of
 * state: the AktivtTunbytte number in the user's attributes. Switching writes that number to the
 * user's Info.txt and then loads the case, which sets the current case folder in
 * KvernloKonstanter. When the case can't be loaded, that folder becomes empty and so means "no
 * case". The document tests only take names apart and touch no files.
 */
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "Datamappe.h"
#include "Logg.h"

using tb::test::readText;
using tb::test::writeText1252;

class Globals : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
        // Has to follow the creation of the user: loading from a missing Info.txt leaves the
        // attribute list as it was.
        AktivBruker->HentBrukerAttributter();
    }
};

TEST_F(Globals, ActiveUserIsAlwaysTheOfficeUser)
{
    EXPECT_EQ(AktivBruker->GetBrukerSti(), userPath("Bruker0"));
    EXPECT_EQ(AktivBruker->BrukerAttributter.value("Brukernavn"), "Systemadministrator");
    QFile::remove(userPath("Bruker0/Info.txt"));
    AktivBruker->HentBrukerAttributter(); // a missing file keeps the list
    EXPECT_EQ(AktivBruker->BrukerAttributter.value("Brukernavn"), "Systemadministrator");
}

TEST_F(Globals, LoadingTheActiveCaseFromTheUserAttribute)
{
    writeCase("Tunbytte0012", {"id=Kv", "Navn=Per Hansen", "Aktiv=True"});
    // A leftover flag from an earlier case, which the load must clear.
    AktivtTunbytte->DokFerdig.setValue("Dok1", "True");
    // The attribute holds a plain number; the folder name pads it to four digits, so 12 leads to
    // Tunbytte0012.
    AktivBruker->BrukerAttributter.setValue("AktivtTunbytte", "12");
    AktivtTunbytte->HentTunbytteAttributter();
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), casePath("Tunbytte0012"));
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteNr(), "0012");
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Navn"), "Per Hansen");
    EXPECT_TRUE(AktivtTunbytte->DokFerdig.lines().isEmpty());

    // Attribute file missing: no case current, "0" in memory only.
    AktivBruker->BrukerAttributter.setValue("AktivtTunbytte", "13");
    // Puts 13 on disk first. The failed load then sets "0" in memory, and finding 13 in the file
    // afterwards proves that the user's stored choice wasn't overwritten.
    AktivBruker->BrukerAttributter.save(userPath("Bruker0/Info.txt"));
    AktivtTunbytte->HentTunbytteAttributter();
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), "");
    EXPECT_EQ(AktivBruker->BrukerAttributter.value("AktivtTunbytte"), "0");
    EXPECT_TRUE(readText(userPath("Bruker0/Info.txt")).contains("AktivtTunbytte=13"));

    // Zero, negative, non-numeric and empty numbers each mean no case.
    for (const char *v : {"0", "-3", "abc", ""}) {
        AktivBruker->BrukerAttributter.setValue("AktivtTunbytte", v);
        AktivtTunbytte->HentTunbytteAttributter();
        EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), "") << v;
    }
}

TEST_F(Globals, SwitchingRecordsAndLoadsTheCase)
{
    const QString folder = LagNyttTunbytte("Systemadministrator");
    AktivtTunbytte->ByttAktivtTunbytte(KatalogTilID(folder));
    // contains on a string list compares whole lines, so "AktivtTunbytte=12" wouldn't pass as 1.
    EXPECT_TRUE(readText(userPath("Bruker0/Info.txt")).contains("AktivtTunbytte=1"));
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), folder);
    EXPECT_EQ(AktivtTunbytte->TunbytteAttributter.value("Opprettet av"), "Systemadministrator");
    EXPECT_FALSE(QFileInfo::exists(userPath("Bruker0/Logg.txt")));

    // A case without attribute file: recorded, but no case current.
    AktivtTunbytte->ByttAktivtTunbytte(40);
    EXPECT_TRUE(readText(userPath("Bruker0/Info.txt")).contains("AktivtTunbytte=40"));
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), "");
}

TEST_F(Globals, SwitchingBeforeTheUserIsLoadedKeepsTheUsersAttributes)
{
    writeCase("Tunbytte0001", {"id=Kv", "Navn=A", "Aktiv=True"});
    const QStringList bruker = {"Brukernavn=kari", "Navn=Kari R\u00e5dgiver", "Admin=True", "TjenesteID=4711",
                                "Passord=$argon2id$v=19$abc", "AktivtTunbytte=3"};
    writeText1252(userPath("Bruker0/Info.txt"), bruker);
    // A fresh run: the attributes were never loaded.
    FrigjorVXGlobals();
    InitialiserVXGlobals();
    // The attribute list is empty at this point, so the switch must read Info.txt before it
    // writes. Saving the empty list with just the new number would wipe the user's name, rights
    // and password hash.
    AktivtTunbytte->ByttAktivtTunbytte(1);
    QStringList expected = bruker;
    // The number is replaced in its own line; the other lines keep their text and order.
    expected.last() = "AktivtTunbytte=1";
    EXPECT_EQ(readText(userPath("Bruker0/Info.txt")), expected);
    EXPECT_EQ(AktivBruker->BrukerAttributter.value("TjenesteID"), "4711");

}

TEST_F(Globals, DoneFlagsDoNotCarryOverToTheNextCase)
{
    writeCase("Tunbytte0001", {"id=Kv", "Navn=A", "Aktiv=True"});
    writeCase("Tunbytte0002", {"id=Kv", "Navn=B", "Aktiv=True"});
    AktivtTunbytte->ByttAktivtTunbytte(1);
    AktivtTunbytte->DokFerdig.setValue("Dok1", "True");
    AktivtTunbytte->KalkFerdig.setValue("Kalk7", "True");
    // Without clearing, Dok1 and Kalk7 would show as done in case 2 although they were finished in
    // case 1.
    AktivtTunbytte->ByttAktivtTunbytte(2);
    EXPECT_EQ(AktivtTunbytte->DokFerdig.value("Dok1"), "");
    EXPECT_EQ(AktivtTunbytte->KalkFerdig.value("Kalk7"), "");
}

TEST_F(Globals, SavingCaseAttributesNeedsAnActiveCase)
{
    writeCase("Tunbytte0003", {"id=Kv", "Navn=A", "Aktiv=True"});
    AktivtTunbytte->ByttAktivtTunbytte(3);
    AktivtTunbytte->TunbytteAttributter.setValue("Tunbytte", "Berg");
    AktivtTunbytte->LagreTunbytteAttributter();
    // A new key goes last, after the existing lines.
    EXPECT_EQ(readText(casePath("Tunbytte0003/Info.txt")),
              QStringList({"id=Kv", "Navn=A", "Aktiv=True", "Tunbytte=Berg"}));

    // With number 0 the save does nothing, even though the attributes of case 3 are still in
    // memory.
    AktivBruker->BrukerAttributter.setValue("AktivtTunbytte", "0");
    AktivtTunbytte->TunbytteAttributter.setValue("Tunbytte", "Ikke lagret");
    AktivtTunbytte->LagreTunbytteAttributter();
    EXPECT_EQ(readText(casePath("Tunbytte0003/Info.txt")).value(3), "Tunbytte=Berg");
}

TEST_F(Globals, UnwritableUserFileRaises)
{
    QDir(userPath("Bruker0")).removeRecursively();
    // The number can't be stored without the user's folder, and the switch must say so by an
    // exception instead of carrying on.
    EXPECT_THROW(AktivtTunbytte->ByttAktivtTunbytte(1), tb::EFileError);
}

TEST_F(Globals, DocumentTemplateAndMenuItem)
{
    // Only a version suffix in the file name is cut: Dok12_v3.doc gives Dok12.doc. Underscores in
    // folder names such as mine_filer stay, as does the extension's letter case, and backslash
    // paths work too.
    struct Case {
        QString dokument, mal;
    } cases[] = {
        {"/d/Tunbytte0001/Dokumenter/Dok12.doc", "/d/Tunbytte0001/Dokumenter/Dok12.doc"},
        {"/d/Tunbytte0001/Dokumenter/Dok12_v3.doc", "/d/Tunbytte0001/Dokumenter/Dok12.doc"},
        {"/d/mine_filer/Dokumenter/Dok12_v3.doc", "/d/mine_filer/Dokumenter/Dok12.doc"},
        {"/d/mine_filer/Dokumenter/Dok12.doc", "/d/mine_filer/Dokumenter/Dok12.doc"},
        {"C:\\a_b\\Dok1_v10.DOCX", "C:\\a_b\\Dok1.DOCX"},
    };
    for (const auto &c : cases) {
        AktivtDokument->FDokument = c.dokument;
        EXPECT_EQ(AktivtDokument->GetDokumentMal(), c.mal) << c.dokument.toStdString();
    }
    // The name is cut at the underscore: "Dok3_1" gives "Dok3", a name without one is unchanged,
    // and "_x" leaves nothing.
    for (const auto &[item, want] : {std::pair<QString, QString>{"Dok3_1", "Dok3"}, {"Kalk7", "Kalk7"}, {"_x", ""}}) {
        AktivtDokument->FKnappValgt = item;
        EXPECT_EQ(AktivtDokument->GetKnappValgt(), want);
    }
}
