/*
 * Tests how office users are kept as numbered folders, each with an Info.txt of name=value lines,
 * under one user root. The tests create, list, rename, read and delete such folders, and also
 * cover password hashing, the choice between shared and personal folders, and the numbering of
 * contact files. Each test starts from the data folder of the DataFolderTest fixture, writes the
 * files it needs and then compares returned values, files on disk and logged messages.
 */
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "KontorBruker.h"
#include "Datamappe.h"
#include "Laasformer.h"

#include <sodium.h>

using tb::test::readText;
using tb::test::writeText1252;

class Brukere : public DataFolderTest {
protected:
    // Writes a user's Info.txt directly instead of through LagNyBruker, so a test can pick its own
    // folder numbers and leave gaps between them.
    void user(int n, const QString &brukernavn, const QString &admin = "False")
    {
        writeText1252(userPath("Bruker" + QString::number(n) + "/Info.txt"),
                      {"Brukernavn=" + brukernavn, "Navn=Navn " + brukernavn, "Passord=$argon2id$v=19$x",
                       "Admin=" + admin, "EkstraRLAbo=True"});
    }
};

TEST_F(Brukere, NewUserTakesTheFirstFreeFolder)
{
    // An empty folder is enough to occupy a number, so with 1 and 2 taken the new user must land
    // in Bruker3.
    QDir().mkpath(userPath("Bruker1"));
    QDir().mkpath(userPath("Bruker2"));
    LagNyBruker(false, false, true, "ola", "Ola Nordmann", 4711);
    EXPECT_EQ(readText(userPath("Bruker3/Info.txt")),
              QStringList({"Brukernavn=ola", "Navn=Ola Nordmann", "AktivtTunbytte=0", "HjelpDokument=False",
                           "DirekteExit=False", "IndeksAar=True", "Koffert=", "GamleEier=", "Admin=False",
                           "EkstraRLAbo=True", "RavnlysID=4711"}));
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(NyBrukerKatalog(), userPath("Bruker4"));

    // A sub-folder that exists already is reported, and creation goes on.
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    // Drops whatever the first call logged, so the messages compared below come from the second
    // call alone, which meets the sub-folders already made.
    messages.clear();
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    EXPECT_EQ(messages.texts("show"), QStringList({"Feil ved oppretting av " + userPath("Bruker0/Egnedok") +
                                                       ".\r\nVennligst opprett denne katalogen manuelt.",
                                                   "Feil ved oppretting av " + userPath("Bruker0/Formuleringer") +
                                                       ".\r\nVennligst opprett denne katalogen manuelt.",
                                                   "Feil ved oppretting av " + userPath("Bruker0/Kontakter") +
                                                       ".\r\nVennligst opprett denne katalogen manuelt."}));
}

TEST_F(Brukere, UserFolderThatCannotBeMadeShowsTheMessage)
{
    // A plain file where the user root should be makes every folder below it impossible to create,
    // even for an account that ignores permission bits.
    tb::test::writeBytes(data + "/DATA/BRUKERE", "a file, not a folder");
    LagNyBruker(true, true, false, "Systemadministrator", "Bruker0", 0);
    // The list must hold this one message: creation stops here and does not go on to report each
    // sub-folder as well.
    EXPECT_EQ(messages.texts("show"),
              QStringList{"Klarer ikke \u00e5 opprette den n\u00f8dvendige katalogen:\r\n" + userPath("Bruker0") +
                          "\r\n\r\nTa kontakt med systemleverand\u00f8r."});
}

TEST_F(Brukere, ListHoldsEveryUserFolderInNumberOrder)
{
    // The numbers 3, 9, 10 and 120 tell numeric order from text order, which would put Bruker10
    // and Bruker120 before Bruker3.
    user(0, "Systemadministrator", "True");
    user(1, "kari");
    user(3, "per");
    user(9, "nils");
    // The name contains the list's own separator. It has to be escaped in the line, or the count
    // of five semicolons and all later fields would shift.
    user(10, "ole;rm");
    user(120, "siri");
    QDir().mkpath(userPath("Bruker5")); // no Info.txt
    QDir().mkpath(userPath("Kontakter"));
    QDir().mkpath(userPath("Bruker07"));
    const QStringList list = HentBrukere();
    // Stops the test on a wrong size, since the loop and the lines after it index the list
    // directly.
    ASSERT_EQ(list.size(), 6);
    const QStringList names = {"Systemadministrator", "kari", "per", "nils", "ole;rm", "siri"};
    const QStringList folders = {"Bruker0", "Bruker1", "Bruker3", "Bruker9", "Bruker10", "Bruker120"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].count(';'), 5);
        EXPECT_EQ(ListeFelt(list[i], 0), names[i]);
        EXPECT_EQ(ListeFelt(list[i], 1), "Navn " + names[i]);
        EXPECT_EQ(ListeFelt(list[i], 2), ""); // never the stored password
        EXPECT_EQ(ListeFelt(list[i], 3), userPath(folders[i]));
        EXPECT_EQ(ListeFelt(list[i], 5), "True");
    }
    EXPECT_EQ(ListeFelt(list[0], 4), "True");
    EXPECT_EQ(ListeFelt(list[1], 4), "False");
}

TEST_F(Brukere, UserNumberOfAFolder)
{
    // Trailing slashes and backslash paths are accepted. The answer for a folder that is no user
    // folder is -1, because 0 is a valid user number.
    struct Case {
        QString folder;
        int id;
    } cases[] = {{"/d/DATA/BRUKERE/Bruker12", 12},          {"/d/DATA/BRUKERE/Bruker7", 7},
                 {"/d/DATA/BRUKERE/Bruker0/", 0},           {"/d/DATA/BRUKERE/Bruker100", 100},
                 {"C:\\Data\\Brukere\\Bruker2345\\", 2345}, {"/d/DATA/BRUKERE/Kontakter", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(HentBrukerID(c.folder), c.id) << c.folder.toStdString();
}

TEST_F(Brukere, RenameNameLookupAndReadingAUser)
{
    user(4, "kari");
    EndreBrukerNavn(userPath("Bruker4") + "/", "kari2", "Kari Nordmann", true, false);
    // The password line must survive a rename untouched and in its place; only the two names and
    // the two flags change.
    EXPECT_EQ(readText(userPath("Bruker4/Info.txt")),
              QStringList({"Brukernavn=kari2", "Navn=Kari Nordmann", "Passord=$argon2id$v=19$x", "Admin=True",
                           "EkstraRLAbo=False"}));
    // Renaming a user who does not exist must not create the folder as a side effect.
    EndreBrukerNavn(userPath("Bruker8"), "x", "y", true, true);
    EXPECT_FALSE(QFileInfo::exists(userPath("Bruker8")));

    EXPECT_EQ(IdTilBrukernavn(4), "kari2");
    EXPECT_THROW(IdTilBrukernavn(8), tb::EFileError);

    // The lines stand in another order than in a newly made file, so they must be found by name.
    // The password value itself contains "=", so only the first one separates name from value.
    // "true" counts as true in lower case, but "ja" does not.
    writeText1252(userPath("Bruker4/Info.txt"), {"Brukernavn=kari", "Navn=Kari", "AktivtTunbytte=12", "Admin=true",
                                                 "EkstraRLAbo=ja", "RavnlysID=4711", "Passord=$argon2id$v=19$abc"});
    KontorBruker b;
    b.Hent("Bruker4");
    EXPECT_EQ(b.GetBruker(), "Bruker4");
    EXPECT_EQ(b.GetKatalog(), userPath("Bruker4"));
    EXPECT_EQ(b.GetBrukernavn(), "kari");
    EXPECT_EQ(b.GetNavn(), "Kari");
    EXPECT_EQ(b.GetAktivtTunbytte(), "12");
    EXPECT_EQ(b.GetRavnlysID(), "4711");
    EXPECT_EQ(b.GetPassord(), "$argon2id$v=19$abc");
    EXPECT_TRUE(b.IsAdmin());
    EXPECT_FALSE(b.HasEkstraRLAbo());

    // An empty name means Bruker0, which has no Info.txt here. The blank fields also show that
    // nothing from Bruker4 lingers in the reused object.
    b.Hent("");
    EXPECT_EQ(b.GetBruker(), "Bruker0");
    EXPECT_EQ(b.GetKatalog(), userPath("Bruker0"));
    EXPECT_EQ(b.GetBrukernavn(), "");
    EXPECT_EQ(b.GetRavnlysID(), "");
    EXPECT_FALSE(b.IsAdmin());
}

TEST_F(Brukere, PasswordIsStoredAsASaltedArgon2idHash)
{
    const QString a = KrypterPassord("hemmelig");
    const QString b = KrypterPassord("hemmelig");
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$"));
    EXPECT_NE(a, b); // salted
    EXPECT_FALSE(a.contains("hemmelig"));
    // crypto_pwhash_str_verify returns 0 on a match and takes the password length in bytes, 8 for
    // this word.
    EXPECT_EQ(crypto_pwhash_str_verify(a.toLatin1().constData(), "hemmelig", 8), 0);
    EXPECT_NE(crypto_pwhash_str_verify(a.toLatin1().constData(), "Hemmelig", 8), 0);
    // Six characters become eight bytes in UTF-8, so this verifies only if the hash was made from
    // the UTF-8 form.
    const QByteArray utf8 = QString("bl\u00e5b\u00e6r").toUtf8();
    EXPECT_EQ(crypto_pwhash_str_verify(KrypterPassord("bl\u00e5b\u00e6r").toLatin1().constData(), utf8.constData(),
                                       quint64(utf8.size())),
              0);
}

TEST_F(Brukere, OfficeChoicesSelectTheSharedFolders)
{
    struct Case {
        QStringList brukervalg; // empty: no file
        // Only "0" selects the personal folder; "1", an empty value, a missing line and a missing
        // file all give the shared one.
        QString egneDok, kontakter;
    } cases[] = {
        {{}, "EgneDok/", "Kontakter"},
        {{"FellesEgneDok=0", "FellesKontakter=0"}, "Bruker0/EgneDok/", "Bruker0/Kontakter"},
        {{"FellesEgneDok=1", "FellesKontakter="}, "EgneDok/", "Kontakter"},
        {{"FellesEgneDok=0"}, "Bruker0/EgneDok/", "Kontakter"},
    };
    for (const auto &c : cases) {
        // Clears the previous row's choices, so a row without a file really runs without one.
        QFile::remove(userPath("Bruker0/Brukervalg.txt"));
        if (!c.brukervalg.isEmpty())
            writeText1252(userPath("Bruker0/Brukervalg.txt"), c.brukervalg);
        EXPECT_EQ(Sti("FellesEgneDok"), userPath(c.egneDok));
        EXPECT_EQ(Sti("FellesKontakter"), userPath(c.kontakter));
        EXPECT_EQ(Sti("Type"), userPath("Bruker0/Typer/"));
        EXPECT_EQ(Sti("FellesMaler"), "");
    }
    EXPECT_TRUE(SystemValg("FellesTJA"));
}

TEST_F(Brukere, NewContactFilesAreNumberedInTheContactsFolder)
{
    EXPECT_EQ(NyKontaktFil(), userPath("Kontakter/Kontakt1.txt"));
    writeText1252(userPath("Kontakter/Kontakt1.txt"), {"x"});
    // The differing letter case must still count as number 2, even where the file system tells the
    // two spellings apart.
    writeText1252(userPath("Kontakter/kontakt2.TXT"), {"x"});
    EXPECT_EQ(NyKontaktFil(), userPath("Kontakter/Kontakt3.txt"));
}

TEST_F(Brukere, DeletingAUserFolderStaysInsideTheUserRoot)
{
    user(0, "Systemadministrator", "True");
    user(2, "kari");
    user(3, "per");
    // A lock file beside a document marks it as open, which must block deletion of the whole user
    // folder.
    tb::test::writeBytes(userPath("Bruker3/Egnedok/.~lock.Brev.doc#"), tb::test::Laasformer::kontorLaas("kari"));
    const QString victim = tmp.path() + "/victim";
    tb::test::writeBytes(victim + "/viktig.txt", "x");
    QFile::link(victim, userPath("Bruker7"));
    // Refused in turn: the system user, a user with an open document, a link leading out of the
    // root, a folder outside it, a path that climbs to Bruker0, the root itself and a null path.
    for (const QString &p : {userPath("Bruker0"), userPath("Bruker3"), userPath("Bruker7"), victim,
                             userPath("Bruker2/../Bruker0"), userPath(""), QString()})
        EXPECT_FALSE(SlettBrukerKatalog(p)) << p.toStdString();
    // A false return is not enough; the files must still be there, including those behind the
    // link.
    EXPECT_TRUE(QFileInfo::exists(userPath("Bruker0/Info.txt")));
    EXPECT_TRUE(QFileInfo::exists(userPath("Bruker3/Info.txt")));
    EXPECT_TRUE(QFileInfo::exists(victim + "/viktig.txt"));
    // Deleted last, because the climbing path above goes through this folder and needs it to
    // exist.
    EXPECT_TRUE(SlettBrukerKatalog(userPath("Bruker2")));
    EXPECT_FALSE(QFileInfo::exists(userPath("Bruker2")));
}
