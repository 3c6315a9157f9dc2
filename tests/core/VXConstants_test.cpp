/*
 * Runs KvernloInnstillinger against real files in temporary program and data folders, covering the
 * network redirection, rates, contact constants and office address. The redirection has to be
 * settled before the rates and the office address are read, because both live under the data
 * folder it chooses. Missing files give a message or keep the loaded values, while a redirection
 * without a server raises ESettingsError. The office address also passes through a sender
 * installed with SettKontorSender; it outlives a single call, so the tests put an empty one back.
 */
#include "DataFolder_fixture.h"
#include "FileError.h"
#include "OppstartRutiner.h"

#include <stdexcept>

using tb::test::readText;
using tb::test::writeText1252;

namespace {

// Only Ting varies, which lets a test tell which file was read: 585 for the shipped file, 600 for
// the live one, 700 for a newer shipped one. The negative Aasete and the decimal comma in DokAvg
// exercise the signed and floating-point reading.
QStringList shippedRates(const QString &ting)
{
    return {"Ting=" + ting,
            "Pant=430",
            "ArvSats1=470000",
            "ArvSats2=800000",
            "ArvProsentFamilie1=6",
            "ArvProsentFamilie2=10",
            "ArvProsentAndre1=8",
            "ArvProsentAndre2=15",
            "Aasete=-2",
            "DokAvg=2,5",
            "Old_ArvSats1=250000",
            "Old_ArvSats2=550000",
            "Old_ArvProsentFamilie1=8",
            "Old_ArvProsentFamilie2=20",
            "Old_ArvProsentAndre1=10",
            "Old_ArvProsentAndre2=30"};
}

} // namespace

class Settings : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // A fresh object whose data folder still is the program folder.
        konst = std::make_unique<KvernloInnstillinger>(prog);
        // Assigning konst lets go of the object it held, so the global pointer has to follow at
        // once; code that goes through the global then sees the same settings as the test.
        KvernloKonstanter = konst.get();
    }
};

TEST_F(Settings, CreateSetsAllThreeFoldersToTheProgramFolder)
{
    KvernloInnstillinger k(prog + "/");
    // The trailing slash is dropped, so paths built as folder + "/name" don't get two.
    EXPECT_EQ(k.GetProgDir(), prog);
    EXPECT_EQ(k.GetDataDir(), prog);
    EXPECT_EQ(k.GetCurrTunbytteDir(), prog);
    k.HentSYS();
    EXPECT_EQ(k.SYS.VersjonsNr, "2025");
    EXPECT_EQ(k.SYS.VersjonsVer, "1");
    // The version parts are kept as text; as a number "00" would lose a digit.
    EXPECT_EQ(k.SYS.VersjonsRel, "00");
    EXPECT_EQ(k.SYS.VersjonsDato, "06.01.2025");
}

TEST_F(Settings, NetworkRedirection)
{
    // Nettverk ends as "0", "1" or "-1". Only the exact texts "0" and "1" are accepted, so "2", "
    // 0" and a missing key become "-1", and then Server is ignored and the data folder stays put.
    // A missing file counts as "0".
    struct Case {
        const char *name;
        QStringList lines; // empty: no Nettverk.txt
        QString nettverk;
        QString dataDir; // "<prog>" for the program folder
    } cases[] = {
        {"missing file", {}, "0", "<prog>"},
        {"local", {"Nettverk=0"}, "0", "<prog>"},
        {"share", {"Nettverk=1", "Server=//server/kontor/Tunbytte"}, "1", "//server/kontor/Tunbytte"},
        {"keys in any case", {"SERVER=/mnt/felles", "nettverk=1"}, "1", "/mnt/felles"},
        {"other value", {"Nettverk=2", "Server=/mnt/x"}, "-1", "<prog>"},
        {"blank before 0", {"Nettverk= 0"}, "-1", "<prog>"},
        {"no key", {"Server=/mnt/x"}, "-1", "<prog>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removed each round so that a case without lines runs without the file, wherever it
        // stands in the table.
        QFile::remove(prog + "/Nettverk.txt");
        if (!c.lines.isEmpty())
            writeText1252(prog + "/Nettverk.txt", c.lines);
        KvernloInnstillinger k(prog);
        // A leftover value: no case has a Bruker line, so the empty text expected afterwards shows
        // that loading resets the field instead of keeping it.
        k.NETTVERK.Bruker = "x";
        k.HentNETTVERK();
        EXPECT_EQ(k.NETTVERK.Nettverk, c.nettverk);
        EXPECT_EQ(k.NETTVERK.Bruker, "");
        EXPECT_EQ(k.GetDataDir(), c.dataDir == "<prog>" ? prog : c.dataDir);
    }
}

TEST_F(Settings, NetworkWithoutAServerLineIsRefusedWithTheFileAndTheLineNamed)
{
    // A Server line holding only blanks counts as no line at all.
    for (const QStringList &lines : {QStringList{"Nettverk=1"}, QStringList{"Nettverk=1", "Server=  "}}) {
        SCOPED_TRACE(lines.join('|').toStdString());
        writeText1252(prog + "/Nettverk.txt", lines);
        KvernloInnstillinger k(prog);
        try {
            // HentAlt must throw here; the ADD_FAILURE after it is reached only if the settings
            // were accepted.
            k.HentAlt();
            ADD_FAILURE() << "accepted";
        } catch (const tb::ESettingsError &e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.contains(prog + "/Nettverk.txt")) << text.toStdString();
            EXPECT_TRUE(text.contains("mangler linjen")) << text.toStdString();
            EXPECT_TRUE(text.contains("Server=")) << text.toStdString();
        }
        // The data folder never became the empty text.
        EXPECT_EQ(k.GetDataDir(), prog);
        // With an empty data folder this path would start at the file system root, as /DATA, and
        // data would be looked for outside the installation.
        EXPECT_FALSE(k.DataPath(VXRes::DataKatalog).startsWith("/DATA"));
    }
}

TEST_F(Settings, FirstLoadCopiesShippedRatesIntoDataAndLaterLoadsReadTheLiveFile)
{
    writeText1252(prog + "/Satser.txt", shippedRates("585"));
    QDir().mkpath(prog + "/DATA");
    // DATA exists but holds no rates yet, so this load first copies the shipped file there and
    // then reads it.
    konst->HentSATSER();
    EXPECT_TRUE(QFileInfo(prog + "/DATA/Satser.txt").isFile());
    // A reference into konst, not a copy: after the second load below it would show the new
    // values.
    const Satser &s = konst->SATSER;
    EXPECT_EQ(s.Ting, 585u);
    EXPECT_EQ(s.Pant, 430u);
    EXPECT_EQ(s.ArvSats1, 470000u);
    EXPECT_EQ(s.ArvSats2, 800000u);
    EXPECT_EQ(s.ArvProsentFamilie1, 6u);
    EXPECT_EQ(s.ArvProsentFamilie2, 10u);
    EXPECT_EQ(s.ArvProsentAndre1, 8u);
    EXPECT_EQ(s.ArvProsentAndre2, 15u);
    EXPECT_EQ(s.Aasete, -2);
    EXPECT_DOUBLE_EQ(s.DokAvg, 2.5);
    EXPECT_EQ(s.Old_ArvSats1, 250000u);
    EXPECT_EQ(s.Old_ArvSats2, 550000u);
    EXPECT_EQ(s.Old_ArvProsentFamilie1, 8u);
    EXPECT_EQ(s.Old_ArvProsentFamilie2, 20u);
    EXPECT_EQ(s.Old_ArvProsentAndre1, 10u);
    EXPECT_EQ(s.Old_ArvProsentAndre2, 30u);

    // The rates page saves a changed value; a newer shipped file never replaces it.
    writeText1252(prog + "/DATA/Satser.txt", shippedRates("600"));
    writeText1252(prog + "/Satser.txt", shippedRates("700"));
    // The live file says 600 and the shipped one 700. Reading 600 proves that the copy is made
    // only while the live file is missing, so saved rates survive an update.
    konst->HentSATSER();
    EXPECT_EQ(konst->SATSER.Ting, 600u);
    EXPECT_TRUE(messages.entries.empty());
}

TEST_F(Settings, FirstStartWithoutDataFolderEndsWithTheLiveRatesFile)
{
    // The data folder is a share without DATA yet.
    writeText1252(prog + "/Satser.txt", shippedRates("585"));
    writeText1252(prog + "/Nettverk.txt", {"Nettverk=1", "Server=" + data});
    writeText1252(prog + "/Konst.txt", {"WebHoved=www.eksempel.no"});
    // Order inside HentAlt matters: Nettverk.txt must move the data folder to the share before the
    // rates are fetched, or the copy would land under the program folder. Konst.txt is still read
    // from the program folder.
    konst->HentAlt();
    EXPECT_EQ(konst->GetDataDir(), data);
    EXPECT_EQ(konst->GetProgDir(), prog);
    EXPECT_EQ(konst->SYS.VersjonsNr, "2025");
    EXPECT_EQ(konst->SATSER.Ting, 585u);
    EXPECT_EQ(readText(data + "/DATA/Satser.txt"), shippedRates("585"));
    EXPECT_EQ(konst->KONSTANTER.WebHoved, "www.eksempel.no");
    EXPECT_TRUE(messages.entries.empty());

    // The office address comes from the redirected data folder.
    writeText1252(data + "/DATA/BRUKERE/Bruker0/Kontor.txt", {"KtrNavn=Kontoret", "KtrPostSted=Hamar"});
    // A second object, because konst did its loading before the office file was written.
    KvernloInnstillinger again(prog);
    again.HentAlt();
    EXPECT_EQ(again.KONTOR.KtrNavn, "Kontoret");
    EXPECT_EQ(again.KONTOR.KtrPostSted, "Hamar");
}

TEST_F(Settings, MissingServerFolderIsNotCreatedAndShippedRatesAreRead)
{
    writeText1252(prog + "/Satser.txt", shippedRates("585"));
    // Unlike an existing share that merely lacks DATA, this root isn't there at all. Creating it
    // would put an empty local folder where the share is expected, so the shipped rates are read
    // directly instead.
    const QString share = tmp.path() + "/nowhere/share";
    konst->SetDataDir(share);
    konst->HentSATSER();
    EXPECT_EQ(konst->SATSER.Ting, 585u);
    // Checks the parent too, since a recursive mkpath would have made every level.
    EXPECT_FALSE(QFileInfo::exists(tmp.path() + "/nowhere"));
}

TEST_F(Settings, MissingRatesFilesShowTheMessageAndKeepTheValues)
{
    // A marker value: it must survive when neither rates file exists. A file that exists but lacks
    // the key gives 0 instead.
    konst->SATSER.Ting = 17;
    konst->HentSATSER();
    EXPECT_EQ(konst->SATSER.Ting, 17u);
    // Two places are tried, but the user gets a single message, naming the file in the program
    // folder.
    ASSERT_EQ(messages.texts("show").size(), 1);
    EXPECT_EQ(messages.lastText(), "Finner ikke den n\u00f8dvendige filen:\r\n" + prog + "/Satser.txt");
}

TEST_F(Settings, RateNumbersAreReadStrictly)
{
    // Out-of-range numbers become 0 and aren't clamped: 4294967296 is one above the unsigned
    // 32-bit maximum, 2147483648 one above the signed one. A leading blank, trailing letters, "$"
    // hex and a minus on an unsigned value also give 0, while a leading plus is accepted. DokAvg
    // takes a comma or a point, and a no-break space between thousands, so "1 000,25" reads as
    // 1000.25.
    struct Case {
        QString ting, aasete, dokAvg;
        uint32_t wantTing;
        int32_t wantAasete;
        double wantDokAvg;
    } cases[] = {
        {"4294967295", "-2147483648", "1\u00a0000,25", 4294967295u, INT32_MIN, 1000.25},
        {"4294967296", "2147483648", "2.5", 0, 0, 2.5}, // a decimal point reads too
        {"-5", "12a", "to og en halv", 0, 0, 0},
        {" 5", "$1F", "", 0, 0, 0},
        {"+7", "+3", "-0,5", 7, 3, -0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ting.toStdString());
        writeText1252(prog + "/DATA/Satser.txt", {"Ting=" + c.ting, "Aasete=" + c.aasete, "DokAvg=" + c.dokAvg});
        // The same object is loaded for each case, so a 0 after 4294967295 also shows that an
        // unreadable number replaces the earlier value.
        konst->HentSATSER();
        EXPECT_EQ(konst->SATSER.Ting, c.wantTing);
        EXPECT_EQ(konst->SATSER.Aasete, c.wantAasete);
        EXPECT_DOUBLE_EQ(konst->SATSER.DokAvg, c.wantDokAvg);
        EXPECT_EQ(konst->SATSER.Pant, 0u); // missing key
    }
}

TEST_F(Settings, ContactConstantsAndTheirList)
{
    const QStringList lines = {"WebHoved=www.eksempel.no", "EpostHoved=post@eksempel.no",   "Tlf=12345678", "Fax=",
                               "Support=87654321",         "EpostSupport=hjelp@eksempel.no"};
    writeText1252(prog + "/Konst.txt", lines);
    konst->HentKONSTANTER();
    EXPECT_EQ(konst->KONSTANTER.WebHoved, "www.eksempel.no");
    EXPECT_EQ(konst->KONSTANTER.EpostHoved, "post@eksempel.no");
    EXPECT_EQ(konst->KONSTANTER.Tlf, "12345678");
    EXPECT_EQ(konst->KONSTANTER.Fax, "");
    EXPECT_EQ(konst->KONSTANTER.Support, "87654321");
    EXPECT_EQ(konst->KONSTANTER.EpostSupport, "hjelp@eksempel.no");
    // The list hands back the file's lines in order, with the empty "Fax=" kept.
    EXPECT_EQ(HentKonstFil(), lines);
    EXPECT_TRUE(messages.entries.empty());

    QFile::remove(prog + "/Konst.txt");
    // With the file gone, loading keeps the values from before, whereas HentKonstFil gives an
    // empty list.
    konst->HentKONSTANTER();
    EXPECT_EQ(konst->KONSTANTER.WebHoved, "www.eksempel.no");
    EXPECT_TRUE(HentKonstFil().isEmpty());
    // Loading gives the short text; the contacts window's list the full resource message.
    const QString kort = "Finner ikke den n\u00f8dvendige filen:\r\n" + prog + "/Konst.txt";
    EXPECT_EQ(messages.texts("show"), QStringList({kort, kort + "\r\n\r\nTa kontakt med systemleverand\u00f8r."}));
}

TEST_F(Settings, OfficeAddressIsSentThenWrittenWithoutTheToken)
{
    konst->SetDataDir(data);
    QDir().mkpath(data + "/DATA/BRUKERE/Bruker0");
    QStringList sent;
    SettKontorSender([&](const QStringList &info) {
        // Copied before the token is added, to show that the list handed to the sender holds the
        // address lines only.
        sent = info;
        QStringList withToken = info; // what the client does with its own copy
        withToken << "token=hemmelig";
    });
    // The street address is empty on purpose: its line is left out of both the sent and the stored
    // list, not written as "KtrAdresse=".
    konst->KONTOR = {"Agro Regnskap AS", "", "7500", "Stj\u00f8rdal"};
    konst->LagreKONTOR();
    // The sender refers to the local list sent, so it must be taken out before this test ends.
    SettKontorSender({});
    const QStringList want = {"KtrNavn=Agro Regnskap AS", "KtrPostNr=7500", "KtrPostSted=Stj\u00f8rdal"};
    EXPECT_EQ(sent, want);
    EXPECT_EQ(readText(data + "/DATA/BRUKERE/Bruker0/Kontor.txt"), want);
    EXPECT_TRUE(messages.entries.empty());

    // A fresh object proves that the values come from the file; the absent KtrAdresse line reads
    // back as an empty text.
    KvernloInnstillinger fresh(prog);
    fresh.SetDataDir(data);
    fresh.HentKONTOR();
    EXPECT_EQ(fresh.KONTOR.KtrNavn, "Agro Regnskap AS");
    EXPECT_EQ(fresh.KONTOR.KtrAdresse, "");
    EXPECT_EQ(fresh.KONTOR.KtrPostNr, "7500");
    EXPECT_EQ(fresh.KONTOR.KtrPostSted, "Stj\u00f8rdal");
}

TEST_F(Settings, OfficeAddressFailuresShowOneMessage)
{
    konst->SetDataDir(data);
    const QString file = data + "/DATA/BRUKERE/Bruker0/Kontor.txt";
    const QString want =
        "En feil oppstod ved lagring til fil:\r\n" + file + "\r\n\r\nTa kontakt med systemleverand\u00f8r.";
    konst->KONTOR.KtrNavn = "Nytt navn";

    // Web call fails: nothing written.
    QDir().mkpath(data + "/DATA/BRUKERE/Bruker0");
    writeText1252(file, {"KtrNavn=Gammelt navn"});
    // Sending comes before writing. When it throws, the save stops there and the file keeps the
    // old name, so the office file never gets ahead of the web service.
    SettKontorSender([](const QStringList &) { throw std::runtime_error("HTTP/1.1 500"); });
    konst->LagreKONTOR();
    EXPECT_EQ(messages.texts("show"), QStringList{want});
    EXPECT_EQ(readText(file), QStringList{"KtrNavn=Gammelt navn"});

    // File not writable (no Bruker0 folder).
    messages.clear();
    // Takes Bruker0 away as well, and saving doesn't create it again. The sender below succeeds,
    // so the failure can only come from the write, yet the user sees the same text as for the web
    // call.
    QDir(data + "/DATA").removeRecursively();
    SettKontorSender([](const QStringList &) {});
    konst->LagreKONTOR();
    SettKontorSender({});
    EXPECT_EQ(messages.texts("show"), QStringList{want});


    // A missing file at load keeps the values.
    konst->HentKONTOR();
    EXPECT_EQ(konst->KONTOR.KtrNavn, "Nytt navn");
}

TEST_F(Settings, WithoutAWebServiceTheOfficeAddressIsSavedHereAndTheUserTold)
{
    konst->SetDataDir(data);
    const QString file = data + "/DATA/BRUKERE/Bruker0/Kontor.txt";
    QDir().mkpath(data + "/DATA/BRUKERE/Bruker0");
    konst->KONTOR = {"Agro Regnskap AS", "Storgata 1", "7500", "Stj\u00f8rdal"};
    const QStringList want = {"KtrNavn=Agro Regnskap AS", "KtrAdresse=Storgata 1", "KtrPostNr=7500",
                              "KtrPostSted=Stj\u00f8rdal"};
    // No client installed, and a client whose settings name no service.
    for (bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        // Messages and file are cleared each round, so the second can't pass on what the first
        // left behind.
        messages.clear();
        QFile::remove(file);
        if (installed)
            SettKontorSender([](const QStringList &) { throw EIngenWebtjeneste(); });
        konst->LagreKONTOR();
        SettKontorSender({});
        EXPECT_EQ(readText(file), want);
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].text, VXRes::KontorIkkeSendt);
        EXPECT_TRUE(messages.entries[0].text.contains("ikke informert"));
        EXPECT_FALSE(messages.entries[0].text.contains("lagring til fil"));
    }
}

TEST_F(Settings, CaseNumberAndOfficeUserFolder)
{
    // A case folder gives its digits, 0012. A text without that form, such as "ab", comes back
    // whole, and an empty folder gives an empty number, not an error.
    konst->SetCurrTunbytteDir(data + "/DATA/TUNBYTTER/Tunbytte0012");
    EXPECT_EQ(konst->GetCurrTunbytteNr(), "0012");
    konst->SetCurrTunbytteDir("");
    EXPECT_EQ(konst->GetCurrTunbytteNr(), "");
    konst->SetCurrTunbytteDir("ab");
    EXPECT_EQ(konst->GetCurrTunbytteNr(), "ab");
    konst->SetDataDir(data);
    // The folder is found whatever its letter case, and the path is returned as spelled on disk.
    QDir().mkpath(data + "/Data/Brukere/BRUKER0");
    EXPECT_EQ(konst->GetBruker0Dir(), data + "/Data/Brukere/BRUKER0");
}
