// The export of a case's central data into a calculation file: the files of
// each calculation number byte for byte against fixtures, each key family as
// a table, and the number taken from the file name.
#include "Datamappe.h"

#include "KeyValueList.h"
#include "ProgramDataTest.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// TB_SOURCE_DIR has to be a string literal supplied by the build, because it is joined to the path
// text at compile time. The fixtures below it are only read or copied from; the exports write into
// the case folder.
const QString kData = QStringLiteral(TB_SOURCE_DIR "/tests/documents/data/");

// Gives each test a case folder of its own under the base class's data folder. A test writes
// Sentral.txt there, runs EksportTilKalkyle against a file in Kalkyler and reads that file back,
// either as raw bytes or as a key list.
class KalkEksport : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        // This has to run first, since caseDir is built from data, which belongs to the base
        // class.
        ProgramDataTest::SetUp();
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        // Makes the case folder but not Kalkyler inside it. The byte test counts on the export
        // making that folder, and the number test checks that a refused export leaves it unmade.
        QDir().mkpath(caseDir);
    }
    // Builds the path only and creates nothing, so it can also name files that are expected not to
    // exist.
    QString kalk(const QString &name) const { return caseDir + "/Kalkyler/" + name; }
    // Callers count on the earlier content being replaced: a key left from the row before could
    // otherwise feed a sum or a name.
    void sentral(const QStringList &lines) { tb::TextFile::writeLines(caseDir + "/Sentral.txt", lines); }
    // The calculation file's value of key after an export of the one central line.
    QString etter(int nr, const QString &line, const QString &key)
    {
        sentral({line});
        const QString fil = kalk(QStringLiteral("Kalk%1.txt").arg(nr));
        // An export keeps the other lines of an existing file, so an old file could supply the
        // expected value even when this export wrote nothing.
        QFile::remove(fil);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and therefore does not
        // compile in a function that returns a QString.
        EXPECT_TRUE(EksportTilKalkyle(caseDir, fil, true));
        tb::KeyValueList l;
        l.load(fil);
        return l.value(key);
    }
    QString caseDir;
};

TEST_F(KalkEksport, EachCalculationFileMatchesItsFixtureByteForByte)
{
    QFile::copy(kData + "KalkSentral.txt", caseDir + "/Sentral.txt");
    for (const char *nr : {"6", "7", "9", "11"}) {
        SCOPED_TRACE(nr);
        const QString name = QStringLiteral("Kalk%1.txt").arg(nr);
        // The folder is made when missing.
        ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk(name), true));
        // Comparing bytes also covers the encoding, the line ends and the order of the lines,
        // which a comparison of loaded key lists would let pass.
        EXPECT_EQ(tb::test::readBytes(kalk(name)), tb::test::readBytes(kData + name));
    }
    // Over an existing file: its other lines stay, a key whose central value
    // is empty loses its line.
    QFile::remove(kalk("Kalk7.txt"));
    // QFile::copy refuses to overwrite, so the file of the loop above has to be removed first or
    // the old fixture would never be put in place.
    QFile::copy(kData + "KalkGammel.txt", kalk("Kalk7.txt"));
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk7.txt"), true));
    EXPECT_EQ(tb::test::readBytes(kalk("Kalk7.txt")), tb::test::readBytes(kData + "Kalk7_fra_gammel.txt"));
    // A done calculation: only the number and the seller's name change.
    QFile::remove(kalk("Kalk7.txt"));
    // Starts from the old file again. The export just above has already changed Kalk7.txt, and its
    // new values would hide what an export with false as its last argument leaves alone.
    QFile::copy(kData + "KalkGammel.txt", kalk("Kalk7.txt"));
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk7.txt"), false));
    EXPECT_EQ(tb::test::readBytes(kalk("Kalk7.txt")), tb::test::readBytes(kData + "Kalk7_ferdig.txt"));
}

// One row of a mapping table: the key read from the calculation file, the single central line the
// export gets, and the value expected. The texts are UTF-8 and go through QString::fromUtf8 where
// they can hold Norwegian letters.
struct Rad {
    const char *kalkNokkel;
    const char *sentralLinje;
    const char *forventet;
};

TEST_F(KalkEksport, Calculation6Keys)
{
    // A name is given name, blank, surname, and the blank stays when one part is missing: 202
    // alone gives "Kåre " and 201 alone " Bø". Postal code 0125 keeps its leading zero because it
    // is handled as text. Record 300 is split at the commas, its first three fields giving name,
    // gnr and bnr. FaktiskVederlag is a sum, so it is written as 0 when its sources are missing or
    // not numbers.
    const Rad rader[] = {
        {"Dato", "358=05.mars 2025", "05.03.2025"},
        {"Dato", "358=17.desember 2024", "17.12.2024"},
        {"FNr", "203=03039011223", "03039011223"},
        {"Navn", "202=Kåre", "Kåre "},
        {"Navn", "201=Bø", " Bø"},
        {"Adresse", "221=Storgata 12", "Storgata 12"},
        {"PNr", "222=0125", "0125"},
        {"PSted", "223=OSLO", "OSLO"},
        {"Eiendom", "300=Nordgarden,12,3,,,1/2", "Nordgarden"},
        {"GNr", "300=Nordgarden,12,3,,,1/2", "12"},
        {"BNr", "300=Nordgarden,12,3,,,1/2", "3"},
        {"TidligereEierNavn", "102=Åse", "Åse "},
        {"TidligereEierNavn", "101=Nordgarden", " Nordgarden"},
        {"FaktiskVederlag", "513=2000000", "2000000"},
        {"FaktiskVederlag", "514=abc", "0"},
        {"FaktiskVederlag", "999=1", "0"},
    };
    for (const Rad &r : rader)
        EXPECT_EQ(etter(6, QString::fromUtf8(r.sentralLinje), r.kalkNokkel), QString::fromUtf8(r.forventet))
            << r.kalkNokkel << " from " << r.sentralLinje;
    // The sum of three values, one missing.
    sentral({"512=100000", "514=50000"});
    // 512 and 514 are set and 513 is not, so the missing one counts as 0: 100000 + 0 + 50000 =
    // 150000.
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk6.txt"), true));
    tb::KeyValueList l;
    l.load(kalk("Kalk6.txt"));
    EXPECT_EQ(l.value("FaktiskVederlag"), "150000");
    // Sums of large amounts do not wrap.
    EXPECT_EQ(etter(6, "512=2147483647", "FaktiskVederlag"), "2147483647");
    // 2147483647 is the largest signed 32-bit number. Twice that is 4294967294, which a 32-bit
    // signed sum could not hold, so the adding has to be done in a wider type.
    sentral({"512=2147483647", "513=2147483647"});
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk6.txt"), true));
    l.load(kalk("Kalk6.txt"));
    EXPECT_EQ(l.value("FaktiskVederlag"), "4294967294");
}

// RF-1013 names every buyer with birth number and share, and every property:
// the buyer page's second person when a co-owning spouse, partner, sibling
// or cohabitant, never otherwise.
TEST_F(KalkEksport, Calculation6BuyersAndProperties)
{
    // Keys 210 to 212 describe the second person, 216 says whether that person co-owns, and 217
    // and 218 are the two shares. In the property records the sixth field is the share and the
    // eleventh the municipality.
    const QStringList to = {"201=Nordmann",
                            "202=Per",
                            "203=01017012345",
                            "204=Gift",
                            "210=Nordmann",
                            "211=Kari",
                            "212=02027054321",
                            "216=True",
                            "217=1/2",
                            "218=1/2",
                            "300=Nordgarden,12,3,,,1/1,,,,,Nord-Fron",
                            "301=Utslått Li,12,7,,,1/2,,,,,Sel"};
    sentral(to);
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk6.txt"), true));
    tb::KeyValueList l;
    l.load(kalk("Kalk6.txt"));
    EXPECT_EQ(l.value("Navn"), "Per Nordmann");
    EXPECT_EQ(l.value("FNr"), "01017012345");
    EXPECT_EQ(l.value("Andel"), "1/2");
    EXPECT_EQ(l.value("Navn2"), "Kari Nordmann");
    EXPECT_EQ(l.value("FNr2"), "02027054321");
    EXPECT_EQ(l.value("Andel2"), "1/2");
    // Eiendom still carries the first property's name alone, while Eiendommer joins all the
    // properties with "; ".
    EXPECT_EQ(l.value("Eiendom"), "Nordgarden");
    EXPECT_EQ(l.value("Eiendommer"), QString::fromUtf8("Nordgarden, gnr. 12, bnr. 3, ideell andel 1/1, Nord-Fron "
                                                       "kommune; Utslått Li, gnr. 12, bnr. 7, ideell andel 1/2, Sel "
                                                       "kommune"));

    // A spouse who does not co-own, or a second person of another kind, buys
    // nothing; the lines of an earlier export go.
    for (const char *endring : {"216=False", "204=Ugift"}) {
        SCOPED_TRACE(endring);
        QStringList en = to;
        const QString linje = QString::fromLatin1(endring);
        // For "216=False" left(4) is "216=", so the pattern ^216=.* takes the whole old line and
        // the new one replaces it. The other lines stay, so each round differs from the full case
        // in one answer.
        en.replaceInStrings(QRegularExpression(QStringLiteral("^") + linje.left(4) + QStringLiteral(".*")), linje);
        sentral(en);
        // The file is deliberately not removed: in the first round it still holds Navn2, FNr2 and
        // Andel2 from the export above, and the export has to take them out.
        ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk6.txt"), true));
        // l still holds the lines of the previous load, so the checks for absent keys count on
        // load replacing them.
        l.load(kalk("Kalk6.txt"));
        EXPECT_EQ(l.value("Navn"), "Per Nordmann");
        EXPECT_FALSE(l.contains("Navn2"));
        EXPECT_FALSE(l.contains("FNr2"));
        EXPECT_FALSE(l.contains("Andel2"));
    }
}

TEST_F(KalkEksport, Calculation7SingleKeys)
{
    // Most rows pass a value on unchanged, True and False included. Two keys are special.
    // edtAasete takes 526, but 502 alone gives nothing because 525 is not set. edtA9 can come from
    // either 515 or 523 and is written as 0 when both are missing.
    const Rad rader[] = {
        {"edtOverdragelsestidspunkt", "358=05.mars 2025", "05.03.2025"},
        {"cbAasete", "352=True", "True"},
        {"cbKjoperArveberettiget", "SI.Kjoper.Arveberettiget=True", "True"},
        {"cbSelgerEidI10Ar", "SI.Selger.EidI10Ar=False", "False"},
        {"edtB1", "SI.SaldoVerdi.FastEiendom=1", "1"},
        {"edtB3", "SI.SaldoVerdi.Maskiner=3", "3"},
        {"edtB2", "SI.SaldoVerdi.Buskap=2", "2"},
        {"edtB4", "SI.SaldoVerdi.Varelager=4", "4"},
        {"edtB5", "SI.SaldoVerdi.AndreVerdier=5", "5"},
        {"edtOverdragelsesomkostninger", "521=37000", "37000"},
        {"cbIkkeNaringAnnenSkattepliktigEiend1", "SI.IkkeNaring.AnnenSkattepliktigEiend1=True", "True"},
        {"cbIkkeNaringAnnenSkattepliktigEiend2", "SI.IkkeNaring.AnnenSkattepliktigEiend2=True", "True"},
        {"cbIkkeNaringAnnenSkattepliktigEiend3", "SI.IkkeNaring.AnnenSkattepliktigEiend3=True", "True"},
        {"cbIkkeAaseteAnnenSkattepliktigEiend1", "SI.IkkeAasete.AnnenSkattepliktigEiend1=True", "True"},
        {"cbIkkeAaseteAnnenSkattepliktigEiend2", "SI.IkkeAasete.AnnenSkattepliktigEiend2=True", "True"},
        {"cbIkkeAaseteAnnenSkattepliktigEiend3", "SI.IkkeAasete.AnnenSkattepliktigEiend3=True", "True"},
        {"edtKapBoDelsum", "SI.SpesifikasjonFastEiendom.KapitalisertBorettSUM=275000", "275000"},
        {"edtA1", "501=1", "1"},
        {"edtA3", "504=4", "4"},
        {"edtA2", "503=3", "3"},
        {"edtA4", "505=5", "5"},
        {"edtA5", "506=6", "6"},
        {"edtAasete", "526=50000", "50000"},
        {"edtAasete", "502=100000", ""},
        {"edtA6", "512=12", "12"},
        {"edtA7", "513=13", "13"},
        {"edtA8", "514=14", "14"},
        {"edtA9", "515=300000", "300000"},
        {"edtA9", "523=25000", "25000"},
        {"edtA9", "999=1", "0"},
        {"edtLatentSkatt", "631=88000", "88000"},
        {"edtC1", "517=17", "17"},
        {"edtD1", "518=18", "18"},
        {"edtFullVerdiEiendom", "556=5560000", "5560000"},
        {"rgFullverdi", "SI.VerdierOmkostninger.GrunnlagFullverdi=Takst", "Takst"},
        {"rgAntKjopere", "557=2", "2"},
        {"rgType", "553=Gave", "Gave"},
        {"cbUtarving", "554=True", "True"},
        {"cbLivsarving", "555=False", "False"},
        {"edtAntArvinger", "558=3", "3"},
        {"edtAntPant", "559=1", "1"},
        {"edtAntKjop", "560=2", "2"},
        {"cbFradrag", "561=True", "True"},
        {"edtKostnaderRadgiver", "568=12000", "12000"},
        {"edtKostnaderAdvokat", "569=9000", "9000"},
    };
    for (const Rad &r : rader)
        EXPECT_EQ(etter(7, QString::fromUtf8(r.sentralLinje), r.kalkNokkel), QString::fromUtf8(r.forventet))
            << r.kalkNokkel << " from " << r.sentralLinje;

    // The value of the own home: 502 only when 525 is exactly "True".
    for (const char *a : {"True", "true", "False", ""}) {
        // Both amounts are present and differ, so the result shows which one was picked. The last
        // round writes "525=" with nothing after it, which counts as not True.
        sentral({"502=100000", "526=50000", QStringLiteral("525=") + a});
        // The same file is exported over in each round, so the second round also shows that 100000
        // from the first is replaced by 50000.
        ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk7.txt"), true));
        tb::KeyValueList l;
        l.load(kalk("Kalk7.txt"));
        EXPECT_EQ(l.value("edtAasete"), QString(a) == "True" ? "100000" : "50000") << a;
    }
}

TEST_F(KalkEksport, Calculation7PropertyObjectFamilies)
{
    // The central key of an object's value follows no pattern and has to be listed. The keys for
    // cost price, year of purchase and the non-depreciable box are built from navn.
    struct Objekt {
        const char *navn;
        const char *verdi; // the central key of its value
    };
    // The order matters: the loop expects a year of purchase by position, so the three
    // AnnenSkattepliktigEiend rows have to stay last, at index 35 to 37.
    const Objekt objekter[] = {
        {"Jord1", "588"},
        {"Jord2", "589"},
        {"Jord3", "590"},
        {"Melkekvote", "SI.SpesifikasjonFastEiendom.Melkekvote"},
        {"AnnetP1c", "SI.Verdi.AnnetP1c"},
        {"Festeavgift", "SI.Verdi.Festeavgift"},
        {"EgenBolig", "580"},
        {"KarBolig", "SI.SpesifikasjonFastEiendom.KarBolig"},
        {"IkkeAvskivbar", "SI.Verdi.IkkeAvskivbar"},
        {"AndreBoliger1", "584"},
        {"AndreBoliger2", "585"},
        {"AndreBoliger3", "586"},
        {"BygningIkkeIBruk", "SI.Verdi.BygningIkkeIBruk"},
        {"VannBolig", "SI.Verdi.VannBolig"},
        {"AnnetP2g", "SI.Verdi.AnnetP2g"},
        {"VannDrift", "SI.Verdi.VannDrift"},
        {"NedgravdVanningsanlegg", "SI.Verdi.NedgravdVanningsanlegg"},
        {"FasteTeknInst", "SI.SpesifikasjonFastEiendom.FasteTeknInst"},
        {"Driftsbygninger", "587"},
        {"AnnetP4b", "SI.Verdi.AnnetP4b"},
        {"AnnetP4c", "SI.Verdi.AnnetP4c"},
        {"AnnetP4d", "SI.Verdi.AnnetP4d"},
        {"AnnetP4e", "SI.Verdi.AnnetP4e"},
        {"Skog1", "591"},
        {"Skog2", "592"},
        {"Skog3", "593"},
        {"FestegrunnSkog", "SI.Verdi.FestegrunnSkog"},
        {"SkogAnnetP3", "SI.Verdi.SkogAnnetP3"},
        {"EgenHytte1", "581"},
        {"EgenHytte2", "582"},
        {"EgenHytte3", "583"},
        {"Skoghusvar", "SI.Verdi.Skoghusvar"},
        {"DriftsbygnSkog", "SI.SpesifikasjonFastEiendom.DriftsbygnSkog"},
        {"SkogAnnetP7", "SI.Verdi.SkogAnnetP7"},
        {"SkogAnnetP8", "SI.Verdi.SkogAnnetP8"},
        {"AnnenSkattepliktigEiend1", "595"},
        {"AnnenSkattepliktigEiend2", "596"},
        {"AnnenSkattepliktigEiend3", "SI.Verdi.AnnenSkattepliktigEiend3"},
    };
    int i = 0;
    for (const Objekt &o : objekter) {
        const QString n = QString::fromLatin1(o.navn);
        SCOPED_TRACE(o.navn);
        // The index makes the value different for each object: Jord1 sends 588=70 and expects 70
        // in edtVerdiJord1, and the last row expects 737.
        EXPECT_EQ(etter(7, QString::fromLatin1(o.verdi) + "=7" + QString::number(i), "edtVerdi" + n),
                  "7" + QString::number(i));
        EXPECT_EQ(etter(7, "SI.SaldoVerdi." + n + "=11", "edtKostpris" + n), "11");
        // Years of purchase for the first 35 objects only.
        EXPECT_EQ(etter(7, "SI.Kjopsar." + n + "=1999", "edtKjopsar" + n), i < 35 ? "1999" : "");
        EXPECT_EQ(etter(7, "SI.IkkeAvskrivbar." + n + "=True", "cbIkkeAvskrivbar" + n), "True");
        ++i;
    }
    // Guards the table itself, since a row dropped by mistake would otherwise just go untested.
    EXPECT_EQ(i, 38);
}

TEST_F(KalkEksport, NumberSellerNameAndOtherCalculations)
{
    // No number of 1 or more in the name: nothing read or written.
    sentral({"101=Nordgarden", "102=Åse"});
    // The four names cover a number of zero, no digits, a letter in place of the number, and a
    // name shorter than the "Kalk" prefix.
    for (const char *name : {"Kalk0.txt", "Kalk.txt", "Kalkx.txt", "K.txt"}) {
        EXPECT_FALSE(EksportTilKalkyle(caseDir, kalk(name), true)) << name;
        EXPECT_FALSE(QFileInfo(kalk(name)).exists()) << name;
    }
    // The refusal comes before the folder is made, not just before the file is written.
    EXPECT_FALSE(QFileInfo(caseDir + "/Kalkyler").exists());

    // Calculations 9 and 11 get the number and the name only.
    tb::TextFile::writeLines(caseDir + "/Sentral.txt", {"101=Nordgarden", "102=Åse", "512=5"});
    for (const char *name : {"Kalk9.txt", "Kalk11.txt"}) {
        tb::test::writeText1252(kalk(name), {"edtA6=1", "Tunbytte=x"});
        ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk(name), true));
        // Tunbytte is replaced where it stands and KalkyleNr is added at the end. The expected
        // number is cut from the name: "Kalk11.txt" without its first four characters is "11.txt",
        // and without the last four of those "11".
        EXPECT_EQ(tb::TextFile::readLines(kalk(name)),
                  QStringList({"edtA6=1", "Tunbytte=Åse Nordgarden",
                               QStringLiteral("KalkyleNr=") + QString(name).mid(4).chopped(4)}));
    }
    // Without a seller's name the key is a single blank; no central file at all
    // leaves every mapped key out and writes the sums as 0.
    QFile::remove(caseDir + "/Sentral.txt");
    QFile::remove(kalk("Kalk6.txt"));
    // A missing central file is no error: the export still returns true. The name keys are written
    // because the blank between their two empty parts makes them non-empty.
    ASSERT_TRUE(EksportTilKalkyle(caseDir, kalk("Kalk6.txt"), true));
    EXPECT_EQ(tb::TextFile::readLines(kalk("Kalk6.txt")),
              QStringList({"KalkyleNr=6", "Tunbytte= ", "Navn= ", "TidligereEierNavn= ", "FaktiskVederlag=0"}));
}

} // namespace
