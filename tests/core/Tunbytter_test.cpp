/*
 * Follows case folders on disk through first start, numbering, listing, deletion, change of
 * creator and creation by several processes. The tests call free functions and then read back
 * folders, Info.txt lines and recorded messages. A new case gets its number from LastNumber in the
 * Info.txt of the case root, while listings draw on the Info.txt inside the case folders.
 * Tunbytte9999 is the template, so ordinary numbers end at 9998. The delete tests share a fixture
 * with one filled case and the link files of two users.
 */
#include "ChildProcess.h"
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "Datamappe.h"
#include "OppstartRutiner.h"
#include "Laasformer.h"

#include <QFile>
#include <QSet>

using tb::test::readText;
using tb::test::writeText1252;

namespace {

// Gives the Info.txt lines of a case in the order LagNyttTunbytte writes them, with Tunbytte= as
// an eighth line when that argument is not empty. Keep the order: tests read the creator by
// position, as value(4). The fixed date 14.02.24 differs from the 05.03.25 that newly made cases
// get.
QStringList caseLines(const QString &navn, const QString &aktiv, const QString &av = "kari",
                      const QString &tunbytte = QString())
{
    QStringList l = {
        "id=Kv",          "Navn=" + navn,  "CreationDate=14.02.24", "CreationTime=09.30", "Opprettet av=" + av,
        "Aktiv=" + aktiv, "Versjon=2025.1"};
    if (!tunbytte.isEmpty())
        l << "Tunbytte=" + tunbytte;
    return l;
}

} // namespace

class Tunbytter : public DataFolderTest {};

TEST_F(Tunbytter, FirstStartMakesTheOfficeUserAndTheTemplateCase)
{
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    const QString mal = LagAdminTunbytte("");

    // The whole list is compared, so an added, missing or moved line fails the test.
    EXPECT_EQ(readText(userPath("Bruker0/Info.txt")),
              QStringList({"Brukernavn=Systemadministrator", "Navn=Bruker0", "AktivtTunbytte=0", "HjelpDokument=False",
                           "DirekteExit=False", "IndeksAar=True", "Koffert=", "GamleEier=", "Admin=True",
                           "EkstraRLAbo=False", "RavnlysID=0"}));
    for (const char *sub : {"Egnedok", "Formuleringer", "Kontakter"})
        EXPECT_TRUE(QFileInfo(userPath("Bruker0/") + sub).isDir()) << sub;

    EXPECT_EQ(mal, casePath("Tunbytte9999"));
    EXPECT_EQ(readText(mal + "/Info.txt"),
              QStringList({"id=Kv", "Navn=Min mal", "CreationDate=05.03.25", "CreationTime=14.07",
                           "Opprettet av=", "Aktiv=False", "Versjon=2025.1"}));
    // Unlike an ordinary new case, the template is written with Aktiv=False and gets no Logg.txt.
    EXPECT_TRUE(QFileInfo(mal + "/Dokumenter").isDir());
    EXPECT_FALSE(QFileInfo::exists(mal + "/Logg.txt"));
    EXPECT_TRUE(messages.entries.empty());

    // The template case is never listed.
    EXPECT_EQ(HentTunbytter(true, false, false), "");
    EXPECT_EQ(HentTunbytter(false, true, false), "");
    EXPECT_EQ(HentTunbytter(false, false, true), "");
    EXPECT_EQ(AntTunbytterTotalt(), 0);

    // Called again it rewrites the file.
    writeText1252(mal + "/Info.txt", {"Navn=Endret", "Ekstra=1"});
    // The file now has two lines, one of them foreign. Seven lines afterwards show that it is
    // replaced and not merged, and the creator follows the new argument.
    LagAdminTunbytte("Systemadministrator");
    EXPECT_EQ(readText(mal + "/Info.txt").value(1), "Navn=Min mal");
    EXPECT_EQ(readText(mal + "/Info.txt").value(4), "Opprettet av=Systemadministrator");
    EXPECT_EQ(readText(mal + "/Info.txt").size(), 7);
}

TEST_F(Tunbytter, NewCaseGetsTheNextNumberItsAttributesFoldersAndLogLine)
{
    // In a fresh data folder the first number is 1. LastNumber then holds the number just used,
    // not the next one.
    const QString first = LagNyttTunbytte("Systemadministrator");
    EXPECT_EQ(first, casePath("Tunbytte0001"));
    EXPECT_EQ(readText(casePath("Info.txt")), QStringList{"LastNumber=1"});
    EXPECT_EQ(readText(first + "/Info.txt"),
              QStringList({"id=Kv", "Navn=", "CreationDate=05.03.25", "CreationTime=14.07",
                           "Opprettet av=Systemadministrator", "Aktiv=True", "Versjon=2025.1"}));
    for (const char *sub : {"Dokumenter", "EgneDok", "Kalkyler"})
        EXPECT_TRUE(QFileInfo(first + "/" + sub).isDir()) << sub;
    EXPECT_EQ(readText(first + "/Logg.txt"), QStringList{"05.03.25, 14.07, Opprettet tunbyttet"});
    // The current case is not changed.
    EXPECT_EQ(KvernloKonstanter->GetCurrTunbytteDir(), prog);

    // An empty folder left behind is taken again; a folder with something in
    // it is stepped over; other counter lines stay.
    writeText1252(casePath("Info.txt"), {"Kommentar=behold", "LastNumber=5"});
    // With LastNumber=5 the search starts at 6, which holds an Info.txt. Folder 7 holds just an
    // empty subfolder, but that is enough to make it taken. Folder 8 is empty, so it is used, and
    // the counter jumps from 5 to 8.
    writeCase("Tunbytte0006", caseLines("Hansen", "True"));
    QDir().mkpath(casePath("Tunbytte0007/Dokumenter"));
    QDir().mkpath(casePath("Tunbytte0008"));
    EXPECT_EQ(LagNyttTunbytte(""), casePath("Tunbytte0008"));
    EXPECT_EQ(readText(casePath("Info.txt")), QStringList({"Kommentar=behold", "LastNumber=8"}));
    EXPECT_EQ(readText(casePath("Tunbytte0008/Info.txt")).value(4), "Opprettet av=");
    EXPECT_TRUE(QFileInfo(casePath("Tunbytte0008/Dokumenter")).isDir());
    // The folder that was stepped over must not gain an Info.txt or other subfolders on the way.
    EXPECT_EQ(QDir(casePath("Tunbytte0007")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"Dokumenter"});
    EXPECT_TRUE(messages.entries.empty());
    // Nothing of the creation is left in the case root.
    EXPECT_EQ(QDir(casePath("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"Info.txt", "Tunbytte0001", "Tunbytte0006", "Tunbytte0007", "Tunbytte0008"}));
}

// The counter is read strictly; one that is not a number, or at its end,
// stops creation with a message that says so, and is left as it is.
TEST_F(Tunbytter, TheCaseCounterIsReadStrictly)
{
    // Leading zeros are accepted and read as decimal, so 0041 gives 42. The value 9998 is valid
    // but leaves no number to hand out, so its message differs from the one for 9999 and above,
    // which count as invalid. A sign, a space or a hexadecimal form is refused, even where a
    // lenient number parser would take it.
    const struct {
        const char *counter;
        const char *made; // "" when refused
        const char *message;
    } cases[] = {
        {"", "Tunbytte0001", ""},
        {"0", "Tunbytte0001", ""},
        {"0041", "Tunbytte0042", ""},
        {"9997", "Tunbytte9998", ""},
        {"9998", "", "brukt opp"},
        {"9999", "", "ugyldig (LastNumber=9999)"},
        {"2147483647", "", "ugyldig (LastNumber=2147483647)"},
        {"99999999999", "", "ugyldig"},
        {"-1", "", "ugyldig (LastNumber=-1)"},
        {"+5", "", "ugyldig"},
        {"$1F", "", "ugyldig"},
        {" 5", "", "ugyldig"},
        {"sju", "", "ugyldig (LastNumber=sju)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        // Each row starts from an empty case root. Otherwise folders made by earlier rows could
        // push the number up, and the listing at the end could not be exact.
        QDir(casePath("")).removeRecursively();
        // The empty counter stands for a file without a LastNumber line. Such a file starts the
        // numbering at 1, just as LastNumber=0 does.
        const QStringList lines = *c.counter ? QStringList{QString("LastNumber=") + c.counter} : QStringList{"A=1"};
        writeText1252(casePath("Info.txt"), lines);
        messages.clear();
        const QString made = LagNyttTunbytte("kari");
        if (*c.made) {
            EXPECT_EQ(made, casePath(c.made));
            EXPECT_TRUE(messages.entries.empty());
        } else {
            // A refusal returns an empty path, names the counter file in the message and leaves
            // neither a case folder nor a hidden helper file behind.
            EXPECT_EQ(made, "");
            EXPECT_TRUE(messages.lastText().contains(c.message)) << messages.lastText().toStdString();
            EXPECT_TRUE(messages.lastText().contains(casePath("Info.txt")));
            EXPECT_EQ(readText(casePath("Info.txt")), lines);
            EXPECT_EQ(QDir(casePath("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{"Info.txt"});
        }
    }
}

TEST_F(Tunbytter, NumbersStopBeforeTheTemplateCase)
{
    // The template exists before the numbers run out, so a search that went one too far would meet
    // a real folder.
    LagAdminTunbytte("");
    writeText1252(casePath("Info.txt"), {"LastNumber=9997"});
    // 9997 gives 9998, the last ordinary number. The next call finds the counter at 9998 and is
    // refused.
    EXPECT_EQ(LagNyttTunbytte(""), casePath("Tunbytte9998"));
    EXPECT_EQ(LagNyttTunbytte(""), "");
    EXPECT_EQ(messages.lastText(), "Tunbyttenumrene er brukt opp: telleren i filen \"" + data +
                                       "/DATA/TUNBYTTER/Info.txt\" har n\u00e5dd 9998.\r\n"
                                       "Kontakt systemleverand\u00f8ren.");
    // The same when the folders, not the counter, reach the end.
    writeText1252(casePath("Info.txt"), {"LastNumber=9990"});
    // The counter says 9990, but folders 9991 to 9998 are filled. The search steps over all eight
    // and must stop there instead of going on to 9999.
    for (int n = 9991; n <= 9998; ++n)
        writeCase(QString("Tunbytte%1").arg(n), caseLines("X", "True"));
    EXPECT_EQ(LagNyttTunbytte(""), "");
    EXPECT_TRUE(messages.lastText().startsWith("Tunbyttenumrene er brukt opp"));
    EXPECT_EQ(readText(casePath("Tunbytte9999/Info.txt")).value(1), "Navn=Min mal");
}

TEST_F(Tunbytter, ListingFormats)
{
    LagAdminTunbytte("");
    writeCase("Tunbytte0001", caseLines("Per Hansen", "True", "kari", "Hansen - Olsen"));
    writeCase("Tunbytte0002", caseLines("Ola Berg", "False", "per", "Berg"));
    writeCase("Tunbytte0003", caseLines("Liten Bokstav", "true"));
    QDir().mkpath(casePath("Backup"));
    QDir().mkpath(casePath("Tunbytte0004")); // no Info.txt
    // Folders copied by hand are not cases, whatever Info.txt they hold.
    for (const char *stray : {"Tunbytte12345", "TunbytteABCD", "Tunbytte+003", "Backup0006", "Tunbytte001",
                              "XTunbytte0001", "Tunbytte0001 kopi", "Tunbytte\u0661\u0662\u0663\u0664"})
        writeCase(stray, caseLines("Kopi", "True", "kari"));
    writeText1252(casePath("Notat.txt"), {"x"});
    const QString f1 = casePath("Tunbytte0001"), f2 = casePath("Tunbytte0002"), f3 = casePath("Tunbytte0003");

    // Aktiv is compared with exact case. Tunbytte0003 has "true" in lower case, so it shows up
    // neither here nor in the archive list, but it does appear in the full list below.
    EXPECT_EQ(HentTunbytter(false, false, true), "Per Hansen;14.02.24;kari;" + f1 + ";0001;Hansen - Olsen\r\n");
    // The archive line carries a four-digit year made from the creation date: 14.02.24 becomes
    // 2024.
    EXPECT_EQ(HentTunbytter(false, true, false), "Berg;2024;" + f2 + ";Ola Berg;Berg\r\n");
    EXPECT_EQ(HentTunbytter(true, false, false), f1 + ";Per Hansen;14.02.24;09.30\r\n" + f2 +
                                                     ";Ola Berg;14.02.24;09.30\r\n" + f3 +
                                                     ";Liten Bokstav;14.02.24;09.30\r\n");
    // The first true flag wins; no flag gives nothing.
    EXPECT_EQ(HentTunbytter(false, true, true), HentTunbytter(false, true, false));
    EXPECT_EQ(HentTunbytter(false, false, false), "");
    // The total goes by folder name, so Tunbytte0004 counts although it has no Info.txt and is
    // missing from the lists. The template, Backup and the stray copies do not count.
    EXPECT_EQ(AntTunbytterTotalt(), 4);
}

TEST_F(Tunbytter, DelimitersInNamesNeverShiftTheFolderField)
{
    writeCase("Tunbytte0001", caseLines("Hansen;/home;x", "True", "kari;per", "A;B"));
    writeCase("Tunbytte0002", caseLines("Berg;;", "False", "", "C;D"));
    const QStringList aktive = HentTunbytter(false, false, true).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(aktive.size(), 1);
    // Five separators make six fields. The name alone holds two semicolons, so those inside values
    // must be stored in another form in the raw line, and ListeFelt turns them back. Code that
    // splits the line on semicolons itself would not get the original text.
    EXPECT_EQ(aktive[0].count(';'), 5);
    EXPECT_EQ(ListeFelt(aktive[0], 0), "Hansen;/home;x");
    EXPECT_EQ(ListeFelt(aktive[0], 2), "kari;per");
    EXPECT_EQ(ListeFelt(aktive[0], 3), casePath("Tunbytte0001"));
    EXPECT_EQ(ListeFelt(aktive[0], 4), "0001");
    EXPECT_EQ(ListeFelt(aktive[0], 5), "A;B");
    const QString arkiv = HentTunbytter(false, true, false).trimmed();
    // An archive line has five fields, with the folder as field 2 and the name as field 3. The
    // name ends in semicolons to show that trailing ones survive too.
    EXPECT_EQ(arkiv.count(';'), 4);
    EXPECT_EQ(ListeFelt(arkiv, 2), casePath("Tunbytte0002"));
    EXPECT_EQ(ListeFelt(arkiv, 3), "Berg;;");
}

// Gives each delete test a case 0005 with files at its top, in its three subfolders and one level
// further down, so that a partial delete can be seen folder by folder.
class SlettTunbytteTest : public Tunbytter {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the case and the link files are written into the
        // data folder it provides.
        Tunbytter::SetUp();
        writeCase("Tunbytte0005", caseLines("Per", "True"));
        folder = casePath("Tunbytte0005");
        for (const char *f : {"Dokumenter/Dok1.doc", "Dokumenter/Versjoner/Dok1_v1.doc", "EgneDok/Brev.doc",
                              "Kalkyler/Kalk7.txt", "Sentral.txt"})
            tb::test::writeBytes(folder + "/" + f, "x");
        // Dok1 and Dok4 both point to case 0005, so removal must not stop at the first match.
        // 00055 begins with the same digits and must stay, which a prefix comparison would get
        // wrong.
        writeText1252(userPath("Bruker0/Egnemaler/Linker.txt"), {"Dok1=0005", "Dok2=0006", "Dok3=00055", "Dok4=0005"});
        writeText1252(userPath("Bruker1/Egnemaler/Linker.txt"), {"Dok9=0005"});
    }
    QString folder;
};

TEST_F(SlettTunbytteTest, DeletesTheCaseAndItsTemplateLinks)
{
    // The path is given with a trailing slash here and without one in other tests; both forms must
    // work.
    EXPECT_TRUE(SlettTunbytte(folder + "/"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(readText(userPath("Bruker0/Egnemaler/Linker.txt")), QStringList({"Dok2=0006", "Dok3=00055"}));
    // The one line in this user's file pointed to the deleted case, so nothing is left to read.
    // Links are cleared for other users as well, not just for Bruker0.
    EXPECT_TRUE(readText(userPath("Bruker1/Egnemaler/Linker.txt")).isEmpty());
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(HentTunbytter(false, false, true), "");
}

TEST_F(SlettTunbytteTest, MissingSubFoldersCountAsGone)
{
    // Two of the three subfolders are removed beforehand. The delete must still succeed and stay
    // silent, so that a case which lost folders earlier can be cleared away.
    QDir(folder + "/Dokumenter").removeRecursively();
    QDir(folder + "/EgneDok").removeRecursively();
    EXPECT_TRUE(SlettTunbytte(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(SlettTunbytteTest, AnOpenDocumentStopsTheDelete)
{
    const QString open = "Dokumenter p\u00e5 tunbyttet er oppe, eller det har skjedd en annen feil. "
                         "\r\nLukk dokumentene og pr\u00f8v igjen.";
    // A lock file beside a document marks it as open. Locks under Dokumenter, at either depth,
    // bring up the message, while those in EgneDok and Kalkyler make the delete return false
    // without one. A lock in Kalkyler is met after Dokumenter and EgneDok are gone, but Info.txt
    // must remain, so the folder is still a case and the delete can be tried again.
    struct Case {
        const char *lockFile;
        bool dokumenterGone;
        bool egneDokGone;
        QStringList messages;
    } cases[] = {
        {"Dokumenter/.~lock.Dok1.doc#", false, false, {open}},
        {"Dokumenter/Versjoner/.~lock.Dok1_v1.doc#", false, false, {open}},
        // An open own document keeps the whole case, Dokumenter included.
        {"EgneDok/.~lock.Brev.doc#", false, false, {}},
        {"Kalkyler/.~lock.Kalk7.txt#", true, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lockFile);
        messages.clear();
        // Puts back the documents that another row may have deleted, so the rows do not depend on
        // their order.
        tb::test::writeBytes(folder + "/Dokumenter/Dok1.doc", "x");
        tb::test::writeBytes(folder + "/EgneDok/Brev.doc", "x");
        tb::test::writeBytes(folder + "/" + c.lockFile, tb::test::Laasformer::kontorLaas("kari"));
        EXPECT_FALSE(SlettTunbytte(folder));
        EXPECT_EQ(messages.texts("show"), c.messages);
        EXPECT_EQ(QFileInfo::exists(folder + "/Dokumenter/Dok1.doc"), !c.dokumenterGone);
        EXPECT_EQ(QFileInfo::exists(folder + "/EgneDok/Brev.doc"), !c.egneDokGone);
        EXPECT_TRUE(QFileInfo::exists(folder + "/Info.txt"));
        EXPECT_TRUE(QFileInfo::exists(folder + "/Kalkyler/Kalk7.txt"));
        // The lock has to go before the next row, which must be stopped by its own lock alone.
        QFile::remove(folder + "/" + c.lockFile);
    }
}

namespace {
// The probe is a plain function and cannot capture anything, so the document it reports as open is
// kept here. Set it before the probe is installed.
QString g_openDoc;
// Compares just the end of the path, so the test need not know which full path the delete passes
// in.
bool engineProbe(const QString &path)
{
    return path.endsWith(g_openDoc);
}
} // namespace

TEST_F(SlettTunbytteTest, DocumentOpenInTheEngineStopsTheDelete)
{
    g_openDoc = "Dokumenter/Dok1.doc";
    tb::fs::setOpenDocumentProbe(engineProbe);
    EXPECT_FALSE(SlettTunbytte(folder));
    // The probe is not part of the fixture, so it is taken out by hand; left in place, it would
    // make later tests see Dok1.doc as open. The check above is an EXPECT, so this line runs even
    // when that check fails.
    tb::fs::setOpenDocumentProbe(nullptr);
    EXPECT_TRUE(QFileInfo::exists(folder + "/Dokumenter/Dok1.doc"));
    EXPECT_EQ(messages.texts("show").size(), 1);
}

TEST_F(SlettTunbytteTest, NothingOutsideTheCaseRootIsDeleted)
{
    const QString victim = tmp.path() + "/victim";
    tb::test::writeBytes(victim + "/Dokumenter/viktig.txt", "x");
    tb::test::writeBytes(userPath("Bruker0/Info.txt"), "x");
    // The link has a valid case name and lies in the case root. A check of name and place alone
    // would let it through and reach the victim folder.
    QFile::link(victim, casePath("Tunbytte0009"));
    QDir().mkpath(casePath("Tunbytte0005/Sub"));
    // In order: a folder outside the data, a user's folder, the case root itself, a folder inside
    // a case, a path that starts in the root but climbs out through "..", the link, a case that
    // does not exist, and no path at all.
    const QString paths[] = {victim,
                             userPath("Bruker0"),
                             casePath(""),
                             casePath("Tunbytte0005/Sub"),
                             casePath("Tunbytte0005/../../BRUKERE/Bruker0"),
                             casePath("Tunbytte0009"),
                             casePath("Tunbytte0042"),
                             ""};
    for (const QString &p : paths) {
        SCOPED_TRACE(p.toStdString());
        messages.clear();
        EXPECT_FALSE(SlettTunbytte(p));
        EXPECT_EQ(messages.texts("show"), QStringList{"Kunne ikke slette tunbyttet"});
    }
    EXPECT_TRUE(QFileInfo::exists(victim + "/Dokumenter/viktig.txt"));
    EXPECT_TRUE(QFileInfo::exists(userPath("Bruker0/Info.txt")));
    // Two of the refused paths pass through Tunbytte0005, so that case must be whole as well.
    EXPECT_TRUE(QFileInfo::exists(folder + "/Dokumenter/Dok1.doc"));
}

TEST_F(SlettTunbytteTest, LinkedSubFolderIsRemovedNotFollowed)
{
    const QString victim = tmp.path() + "/victim";
    tb::test::writeBytes(victim + "/viktig.txt", "x");
    // The real folder has to go first, since a link cannot be made under a name already in use.
    // Walking into the link while deleting would remove viktig.txt from the folder it points to.
    QDir(folder + "/Dokumenter").removeRecursively();
    QFile::link(victim, folder + "/Dokumenter");
    EXPECT_TRUE(SlettTunbytte(folder));
    EXPECT_TRUE(QFileInfo::exists(victim + "/viktig.txt"));
}

TEST_F(Tunbytter, HandOverChangesTheCreatorOfTheChosenCases)
{
    // The users are told apart by index: 0 for the first and 1 for kari. The creator line holds
    // the user name, kari, and not the full name.
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    LagNyBruker(false, false, false, "kari", "Kari Nordmann", 11);
    writeCase("Tunbytte0001", caseLines("A", "True", "kari"));
    writeCase("Tunbytte0002", caseLines("B", "False", "kari"));
    writeCase("Tunbytte0003", caseLines("C", "True", "Systemadministrator"));
    writeCase("Backup", caseLines("D", "True", "kari"));
    LagAdminTunbytte("kari");

    // The first argument is a case number, with 0 for all cases, and the last is the user who
    // takes over. Here everything made by kari goes to user 0, including the archived Tunbytte0002
    // and the template. Backup keeps its creator, because its name is not that of a case.
    ByttEier(0, 1, 0);
    for (const char *f : {"Tunbytte0001", "Tunbytte0002", "Tunbytte0003", "Tunbytte9999"})
        EXPECT_EQ(readText(casePath(f) + "/Info.txt").value(4), "Opprettet av=Systemadministrator") << f;
    EXPECT_EQ(readText(casePath("Backup/Info.txt")).value(4), "Opprettet av=kari");
    EXPECT_EQ(readText(casePath("Tunbytte0001/Info.txt")).size(), 7);

    // With 3 as the case number, Tunbytte0003 alone changes hands, though user 0 now stands as
    // creator of other cases too.
    ByttEier(3, 0, 1);
    EXPECT_EQ(readText(casePath("Tunbytte0003/Info.txt")).value(4), "Opprettet av=kari");
    EXPECT_EQ(readText(casePath("Tunbytte0001/Info.txt")).value(4), "Opprettet av=Systemadministrator");

    // No user 7 was made, and the call must throw instead of returning quietly.
    EXPECT_THROW(ByttEier(0, 7, 0), tb::EFileError);
}

TEST_F(Tunbytter, CaseNumberOfAFolder)
{
    // The number comes from the last folder name, whichever slash is used and with or without one
    // at the end. Upper and lower case are treated alike, so tunbytte0007 gives 7. Anything else
    // gives 0, which cannot be mistaken for a case since numbering starts at 1.
    struct Case {
        QString folder;
        int id;
    } cases[] = {{"/d/DATA/TUNBYTTER/Tunbytte0012", 12},
                 {"/d/DATA/TUNBYTTER/Tunbytte0012/", 12},
                 {"C:\\Data\\Tunbytte0150\\", 150},
                 {"/d/DATA/TUNBYTTER/Backup", 0},
                 {"/d/DATA/TUNBYTTER/Tunbytte12345", 0},
                 {"/d/DATA/TUNBYTTER/Backup0006", 0},
                 {"/d/DATA/TUNBYTTER/TunbytteABCD", 0},
                 {"/d/DATA/TUNBYTTER/Tunbytte+003", 0},
                 {"/d/DATA/TUNBYTTER/tunbytte0007", 7},
                 {"12", 0},
                 {"", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(KatalogTilID(c.folder), c.id) << c.folder.toStdString();
}

TEST_F(Tunbytter, CaseTypesAreRefreshedAndCounted)
{
    for (const char *f : {"Type1.txt", "Type2.txt", "Type3.txt", "Bilder/logo.png"})
        writeText1252(prog + "/MALER/Typer/" + f, {QString("ny ") + f});
    // Type1.txt exists in both places and must be overwritten. Type5.txt exists just at the office
    // and must survive, so the refresh copies over the folder without emptying it.
    writeText1252(userPath("Bruker0/Typer/Type1.txt"), {"gammel"});
    writeText1252(userPath("Bruker0/Typer/Type5.txt"), {"kontorets egen"});
    ForceTunbyttetyper();
    EXPECT_EQ(readText(userPath("Bruker0/Typer/Type1.txt")), QStringList{"ny Type1.txt"});
    EXPECT_EQ(readText(userPath("Bruker0/Typer/Type5.txt")), QStringList{"kontorets egen"});
    EXPECT_TRUE(QFileInfo::exists(userPath("Bruker0/Typer/Bilder/logo.png")));
    EXPECT_EQ(TellTyper(), 3); // stops at the missing Type4
}

// Several processes that share the data folder create cases at the same moment.
TEST_F(Tunbytter, ConcurrentCreationNeverSharesAFolder)
{
    constexpr int kProcesses = 4;
    constexpr int kCases = 15;
    EXPECT_TRUE(tb::test::runTogether(kProcesses, [this](int p) {
        QStringList made;
        for (int i = 0; i < kCases; ++i)
            made << LagNyttTunbytte(QString("ws%1").arg(p));
        // The processes do not share memory, so each one hands its list of folders back through a
        // file of its own.
        writeText1252(tmp.path() + QString("/made%1.txt").arg(p), made);
    }));
    QSet<QString> all;
    for (int p = 0; p < kProcesses; ++p) {
        const QStringList made = readText(tmp.path() + QString("/made%1.txt").arg(p));
        ASSERT_EQ(made.size(), kCases);
        for (const QString &f : made) {
            EXPECT_FALSE(all.contains(f)) << f.toStdString();
            all.insert(f);
            // The creator must be the process that was given the folder. This catches two
            // processes writing to the same case even when their lists look right.
            EXPECT_EQ(readText(f + "/Info.txt").value(4), QString("Opprettet av=ws%1").arg(p));
        }
    }
    // Four processes with 15 cases each make 60 different folders, and the active list must show
    // the same 60, so none is lost or left without its attributes.
    EXPECT_EQ(all.size(), kProcesses * kCases);
    EXPECT_EQ(HentTunbytter(false, false, true).count("\r\n"), kProcesses * kCases);
}
