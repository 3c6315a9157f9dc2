// The bookmark field engine: the texts of the field codes from a case's
// central data, the groups, the renames and the transfer into a document.
#include "FieldEngine.h"
#include "Nordgarden_fixture.h"

#include "CaseShape.h"

#include "EngineConfig.h"
#include "Paths.h"
#include "ProgramDataTest.h"
#include "TextFile.h"
#include "AktivTilstand.h"
#include "WordEngine.h"
#include "WordEngineInterfaceUnit.h"
#include "WordInterface.h"
#include "wordengine_testutil.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QChar NB(0x00A0);

class FieldEngineTest : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // The reference tables the rules look up.
        QDir().mkpath(prog + "/TABELLER");
        for (const char *t : {"Post.txt", "Fylke.txt", "Skattefogder.txt", "Sorenskrivere.txt", "Kom_soren.txt"})
            QFile::copy(QStringLiteral(TB_SOURCE_DIR "/programdir/TABELLER/") + t, prog + "/TABELLER/" + t);
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        QDir().mkpath(caseDir);
        sentral = tb::SentralData(caseDir);
        sentral.list().lines() = tb::test::nordgardenSentral();
        koblinger = {"1101=@102_@101",   "1110=og ektefelle", "2110=@111_@110",   "4110=@111_@110*@112",
                     "5110=@111 @110",   "1201=@202_@201",    "1210=med samboer", "2210=, @211",
                     "4210=@211_@210",   "FAST=Fast eiendom", "SELG=@102 @101",   "KJOP=@202 @201",
                     "LANG=@101-@102*x", "KORT=@102@1"};
        bokmerkeNavn = {"101=Selgers etternavn", "102=Selgers fornavn", "202=Kjøpers fornavn", "201=Kjøpers etternavn",
                        "512=Kjøpesum"};
    }

    FieldEngine engine(const QString &id, const QString &line, bool save = false, bool nynorsk = false)
    {
        if (save)
            sentral.save();
        FieldEngine::Mapping m;
        m.Bokmerker = tb::KeyValueList({id + "=" + line});
        m.BokmerkeNavn = tb::KeyValueList(bokmerkeNavn);
        m.Koblinger = tb::KeyValueList(koblinger);
        m.NKoblinger = tb::KeyValueList(nkoblinger);
        m.AliasFil = prog + "/Dokumenter/Alias.txt";
        FieldEngine e(sentral, m, id, QStringLiteral("Ola Rådgiver"), nynorsk);
        e.LagBokmerkeListe();
        return e;
    }
    void set(const QString &key, const QString &value) { sentral.setValue(key, value); }
    QString text(const QString &code, const QString &doc = QStringLiteral("Dok4.doc"), const QString &line = "1;")
    {
        return engine(QStringLiteral("DOK4"), line).TekstForKode(doc, code);
    }
    // The same in a nynorsk document.
    QString nn(const QString &code, const QString &doc = QStringLiteral("Dok4.doc"), const QString &line = "1;")
    {
        return engine(QStringLiteral("DOK4"), line, false, true).TekstForKode(doc, code);
    }

    QString caseDir;
    tb::SentralData sentral;
    QStringList koblinger;
    QStringList nkoblinger = {"FAST=Fast eigedom"};
    QStringList bokmerkeNavn;
};

TEST_F(FieldEngineTest, ValuesTemplatesAndRecordParts)
{
    const struct {
        const char *code;
        QString want;
    } cases[] = {
        {"A101", "Nordgarden"},
        {"B101", "Nordgarden"},
        {"A512", "1" + QString(NB) + "234"}, // thousands form
        {"A515", "300" + QString(NB) + "000"},
        {"ASELG", "Åse Nordgarden"},                  // template with @
        {"AFAST", "Fast eiendom"},                    // template without @
        {"A4110", "Øystein Nordgarden\r02026954321"}, // "*" is a line break
        {"AKORT", "Åse"},                             // "@1" takes what is there and ends the walk
        {"ANONE", ""},                                // no template
        {"A30000", "Nordgarden"},                     // record parts of "300"
        {"A30001", "12"},
        {"A30005", "1/2"},
        {"A30010", "Nord-Fron"},
        {"A30020", "Innlandet"}, // county of the postcode
        {"A30099", "Nordgarden, Gnr. 12, Bnr. 3, 2640 VINSTRA"},
        {"A301XX", ""},     // a part number that is not a number
        {"A30200", ""},     // no third property
        {"A11104", "True"}, // state codes
        {"A12104", "False"},
        {"A13104", "False"},
        {"A11116", "True"},
        {"A12116", "False"},
        {"A11120", "False"},
        {"A12120", "True"},
        {"A11140", ""}, // spouse is co-owner
        {"A11353", "True"},
        {"A12356", "True"},
        {"A11608", "True"},
        {"A11202", "Kåre"}, // no rule: the key from the fourth character
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.code)), c.want) << c.code;
}

TEST_F(FieldEngineTest, DerivedRules)
{
    const QString sp = QStringLiteral("Øystein Nordgarden");
    const QString dots27 = QStringLiteral(". . . . . . . . . . . . . . . . . . . . . . . . . . .");
    const struct {
        const char *code;
        QString want;
    } cases[] = {
        {"A00001", ""}, // married: no consent line
        {"A00002", "5. mars 2025"},
        {"A00003", ""},
        {"A01101", "Åse Nordgarden Øystein Nordgarden"},
        {"A01110", "og ektefelle"},
        {"A03110", sp},
        {"A04110", dots27 + "\rSelgers ektefelle\r" + sp},
        {"A06110", dots27 + "\r" + sp + "\rGivers ektefelle"},
        {"A07110", sp},
        {"A08110", dots27 + "\r" + sp},
        {"A02111", ". . . . . . . . . . . . . . . . . . . . . . . . .\r" + sp + "\rEiers ektefelle"},
        {"A03111", "med samtykke av ektefelle Øystein Nordgarden\r02026954321"},
        {"A01112", "02026954321"},
        {"A01114", ""},
        {"A01118", "50"},
        {"A01122", "VINSTRA"},
        {"A02122", "2640  VINSTRA"},
        {"A01201", "Kåre Bø"}, // cohabitant: no spouse part
        {"A01210", ""},
        {"A04210", ""},
        {"A01222", "OSLO"},
        {"A01300", "Nordgarden, Gnr. 12, Bnr. 3, ideell andel 1/2, Nord-Fron kommune\r"
                   "Bakkeli, Gnr. 12, Bnr. 7, Fnr. 1, Nord-Fron kommune\r"},
        {"A02300", "Nordgarden, Gnr. 12, Bnr. 3, ideell andel 1/2, Nord-Fron kommune\r"
                   "Bakkeli, Gnr. 12, Bnr. 7, Fnr. 1, Nord-Fron kommune"},
        {"A03300", ", Gnr. 12, Bnr. 3, ideell andel 1/2 og er beliggende i Nord-Fron kommune\r"
                   ", Gnr. 12, Bnr. 7, Fnr. 1 og er beliggende i Nord-Fron kommune"},
        {"A04300", "Nordgarden, Bakkeli"},
        {"A05300", "Gnr. 12, Bnr. 3 / Gnr. 12, Bnr. 7, Fnr. 1"},
        {"A06300", ""}, // two properties
        {"A07300", "3436 Nord-Fron\t12-3\t1/2\r3436 Nord-Fron\t12-7-1"},
        {"A03301", ""},
        {"A04301", "Nord-Fron"},
        {"A05301", "Innlandet"},
        {"A06301", "Nordgardsvegen 5, 2640 VINSTRA"},
        {"A01356", "False"},
        {"A02356", "True"},
        {"A01360", "Ektepakt av 1.1.2001"},
        {"A02360", ""},
        {"A04360", ""},
        {"A01512", "3" + QString(NB) + "251" + QString(NB) + "234"},
        {"A02512", "1" + QString(NB) + "625" + QString(NB) + "617"},
        {"A01514", "en-million-to-hundre-og-femti-tusen"},
        {"A01515", "325" + QString(NB) + "000"},
        {"A01561", "Mottaker krever fratrekk for betalt dokumentavgift i eventuell beregnet arveavgift i henhold "
                   "til arveavgiftslovens §20."},
        {"A01570", "45" + QString(NB) + "000"},
        {"A01901", "Ola Rådgiver"},
        {"A01902", ". . . . . . . . . . . . . "}, // no office file
        {"A01900", "Ola Rådgiver\r\n"},
        {"A09999", ""},
        {"1528arv", "400" + QString(NB) + "000"},
        {"1528gave", "600" + QString(NB) + "000"},
        {"1528arvgaveaasete", "1" + QString(NB) + "100" + QString(NB) + "000"},
        {"1528andelsaereie", "52500000,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.code)), c.want) << c.code;
}

TEST_F(FieldEngineTest, RulesThatDependOnStatusPropertiesAndDocument)
{
    // Registered partner, and the misspelling of older files.
    set("104", "Registert partner");
    EXPECT_EQ(text("A04110").section('\r', 1, 1), "Selgers registrerte partner");
    EXPECT_EQ(text("A03111").left(35), "med samtykke av registrert partner ");
    EXPECT_EQ(text("A16104"), "True");

    // Unmarried seller selling alone with consent flag: the consent line.
    set("104", "Ugift");
    EXPECT_EQ(text("A00001"), "Jeg samtykker i kjøpekontrakten");
    EXPECT_EQ(text("A11104"), "");
    EXPECT_EQ(text("A12104"), "True");
    EXPECT_EQ(text("A11116"), "");

    // Married buyer who owns with the spouse.
    set("204", "Gift");
    set("210", "Bø");
    set("211", "Liv");
    set("216", "True");
    EXPECT_EQ(text("A01201"), "Kåre Bø, Liv");
    EXPECT_EQ(text("A09210").left(26), "Som ektefelle til Kåre Bø ");
    EXPECT_TRUE(text("A09210").contains(QString(28, ' ') + "(kompanjong)"));

    // One property, three properties.
    sentral.writeEiendommer({sentral.value("300")});
    EXPECT_EQ(text("A05300"), "Gnr. 12, Bnr. 3");
    EXPECT_EQ(text("A06300"), "Nord-Fron");
    sentral.writeEiendommer({sentral.value("300"), sentral.value("300"), sentral.value("300")});
    EXPECT_EQ(text("A05300"), "Gnr. 12, Bnr. 3 / Gnr. 12, Bnr. 3 / Gnr. 12, Bnr. 3"); // no attachment is made
    EXPECT_EQ(text("A06300"), "");

    // Dok31 with six properties: parts 1-5 and 9 empty, the municipality "Se vedlegg".
    QStringList seks(6, sentral.value("300"));
    sentral.writeEiendommer(seks);
    EXPECT_EQ(text("A30001", "DOK31.DOC"), "");
    EXPECT_EQ(text("A30009", "Dok31.doc"), "");
    EXPECT_EQ(text("A30010", "Dok31.doc"), "Se vedlegg");
    EXPECT_EQ(text("A30110", "Dok31.doc"), "");
    EXPECT_EQ(text("A30001", "Dok4.doc"), "12");
    EXPECT_EQ(text("A30410", "Dok8.doc"), "Nord-Fron4");
    EXPECT_EQ(text("A30099", "Dok33.doc"), "Se vedlegg");
    EXPECT_EQ(text("A30199", "Dok33.doc"), "");

    // Shares: a 507 of 0 gives nothing; a missing 507 divides by 1.
    set("507", "0");
    EXPECT_EQ(text("1528andelsaereie"), "");
    EXPECT_EQ(text("A02512"), "");
    set("507", "");
    EXPECT_EQ(text("1528andelsaereie"), "105000000,00");

    // Sums beyond 32 bits are not wrapped.
    set("512", "2147483647");
    set("513", "2147483647");
    set("514", "0");
    EXPECT_EQ(text("A01512"), "4" + QString(NB) + "294" + QString(NB) + "967" + QString(NB) + "294");
    // No seller debt: no amount to spell.
    EXPECT_EQ(text("A01514"), "");

    // The office address file, read at each use.
    QDir().mkpath(data + "/DATA/BRUKERE/Bruker0");
    tb::TextFile::writeLines(tb::Paths::officeFile(), {"KtrNavn=Agro Rådgivning AS", "KtrAdresse=Storgata 2",
                                                       "KtrPostNr=2640", "KtrPostSted=Vinstra"});
    EXPECT_EQ(text("A01900"), "Ola Rådgiver\r\nAgro Rådgivning AS\r\nStorgata 2\r\n2640 Vinstra");
    EXPECT_EQ(text("A01902"), "Agro Rådgivning AS");
    EXPECT_EQ(text("A01905"), "Vinstra");
}

// A nynorsk document gets the rules' texts, the amounts in words, the stored
// choices and the templates in nynorsk; bokmål words never slip through.
TEST_F(FieldEngineTest, NynorskDocumentsGetNynorskTexts)
{
    const QString sp = QStringLiteral("Øystein Nordgarden");
    const QString dots27 = QStringLiteral(". . . . . . . . . . . . . . . . . . . . . . . . . . .");
    const struct {
        const char *code;
        QString want;
    } married[] = {
        {"A01110", "og ektefelle"},
        {"A04110", dots27 + "\rSeljars ektefelle\r" + sp},
        {"A06110", dots27 + "\r" + sp + "\rGivars ektefelle"},
        {"A02111", ". . . . . . . . . . . . . . . . . . . . . . . . .\r" + sp + "\rEigars ektefelle"},
        {"A03111", "med samtykke frå ektefelle Øystein Nordgarden\r02026954321"},
        {"A02300", "Nordgarden, Gnr. 12, Bnr. 3, ideell part 1/2, Nord-Fron kommune\r"
                   "Bakkeli, Gnr. 12, Bnr. 7, Fnr. 1, Nord-Fron kommune"},
        {"A03300", ", Gnr. 12, Bnr. 3, ideell part 1/2 og ligg i Nord-Fron kommune\r"
                   ", Gnr. 12, Bnr. 7, Fnr. 1 og ligg i Nord-Fron kommune"},
        {"A01514", "ein-million-to-hundre-og-femti-tusen"},
        {"A01561", "Mottakaren krev frådrag for betalt dokumentavgift i eventuell utrekna arveavgift etter "
                   "arveavgiftslova §20."},
        {"A356", "Kjøpar"},     // stored choices
        {"A120", "Felleseige"}, //
        {"A11356", "False"},    // state codes stay what check boxes read
        {"A02356", "True"},
        {"AFAST", "Fast eigedom"},   // a template of its own
        {"ASELG", "Åse Nordgarden"}, // the bokmål template where there is none
        {"A00002", "5. mars 2025"},
    };
    for (const auto &c : married)
        EXPECT_EQ(nn(QString::fromUtf8(c.code)), c.want) << c.code;

    set("104", "Registert partner");
    EXPECT_EQ(nn("A04110").section('\r', 1, 1), "Seljars registrerte partnar");
    EXPECT_EQ(nn("A03111").left(36), "med samtykke frå registrert partnar ");
    set("104", "Ugift");
    EXPECT_EQ(nn("A00001"), "Eg samtykkjer i kjøpekontrakten");
    set("204", "Gift");
    set("210", "Bø");
    set("211", "Liv");
    set("216", "True");
    EXPECT_TRUE(nn("A09210").startsWith("Som ektefelle til Kåre Bø samtykkjer eg i denne kontrakten\r" +
                                        QString(28, ' ') + "(kompanjong)"));
    EXPECT_EQ(nn("A04210").section('\r', 1, 1), "Kjøpars ektefelle");
    EXPECT_EQ(nn("A06210").section('\r', 2, 2), "Mottakars ektefelle");
    EXPECT_EQ(nn("A08210").section('\r', 2, 2), "Forpaktars ektefelle");
    set("204", "Registrert partner");
    EXPECT_EQ(nn("A204"), "Registrert partnar");
    EXPECT_TRUE(nn("A09210").startsWith("Som registrert partnar til "));

    // The attachment notes.
    sentral.writeEiendommer(QStringList(6, sentral.value("300")));
    EXPECT_EQ(nn("A30010", "Dok31.doc"), "Sjå vedlegg");
    EXPECT_EQ(nn("A30099", "Dok33.doc"), "Sjå vedlegg");
}

// Every amount key prints grouped, also those outside 5xx; dates, boxes,
// sexes and identity numbers print as stored; Word forms take amounts as
// plain digits, but for the forms people read.
TEST_F(FieldEngineTest, AmountKeysAreGroupedWhereverTheyLie)
{
    const QStringList fixture = {"602=24000",  "607=265000", "608=120000", "627=18000",      "629=190000",
                                 "631=215000", "604=True",   "609=Mann",   "620=01.02.1950", "103=01015612345"};
    for (const QString &l : fixture)
        set(l.section('=', 0, 0), l.section('=', 1));
    const struct {
        const char *code;
        QString want;
    } cases[] = {
        {"A631", "215" + QString(NB) + "000"},
        {"A607", "265" + QString(NB) + "000"},
        {"A608", "120" + QString(NB) + "000"},
        {"A602", "24" + QString(NB) + "000"},
        {"A627", "18" + QString(NB) + "000"},
        {"A629", "190" + QString(NB) + "000"},
        {"A604", "True"},
        {"A609", "Mann"},
        {"A620", "01.02.1950"},
        {"A103", "01015612345"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text(QString::fromUtf8(c.code)), c.want) << c.code;
        EXPECT_EQ(nn(QString::fromUtf8(c.code)), c.want) << c.code;
    }
    EXPECT_EQ(text("A631", "Dok50.doc", "2;A631;"), "215000");
    EXPECT_EQ(text("A620", "Dok50.doc", "2;A620;"), "01.02.1950");
}

TEST_F(FieldEngineTest, AmountsInWordFormsArePlainWholeNumbers)
{
    set("512", "1234");
    koblinger << "X513=@513";
    const QString form = "2;A512;";
    EXPECT_EQ(text("A512", "Dok4.doc", "1;A512;"), "1" + QString(NB) + "234");
    EXPECT_EQ(text("A512", "Dok50.doc", form), "1234");
    EXPECT_EQ(text("A01512", "Dok50.doc", form), "3251234");
    EXPECT_EQ(text("1528arv", "Dok50.doc", form), "400" + QString(NB) + "000"); // special sums keep their form
    // The mortgage attachments and the gift notice are read by people: grouped.
    for (const char *dok : {"DOK46.DOC", "Dok47.doc", "Dok33.doc"}) {
        EXPECT_EQ(text("A512", QString::fromLatin1(dok), form), "1" + QString(NB) + "234") << dok;
        EXPECT_EQ(text("A01512", QString::fromLatin1(dok), form), "3" + QString(NB) + "251" + QString(NB) + "234")
            << dok;
    }
    // A decimal amount rounds half to even.
    for (const auto &[value, want] : {std::pair{"2,5", "2"}, {"3,5", "4"}, {"-2,5", "-2"}, {"0", "0"}, {"", ""}}) {
        set("513", value);
        EXPECT_EQ(text("AX513", "Dok50.doc", form), want) << value;
    }
    EXPECT_EQ(text("A101", "Dok50.doc", form), "Nordgarden"); // other keys untouched
}

TEST_F(FieldEngineTest, GroupsAndTheCodesToTransfer)
{
    FieldEngine e = engine("DOK4", "1;A101;B101;A512;ASELG;AFAST;A01512;");
    EXPECT_FALSE(e.DokErSkjema());
    EXPECT_TRUE(e.VisFelter());
    EXPECT_EQ(e.ListeMulige(),
              QStringList({"101;Selgers etternavn;A101;B101;ASELG", "512;Kjøpesum;A512", "102;Selgers fornavn;ASELG"}));
    EXPECT_EQ(e.Gruppenavn(), QStringList({"Selgers etternavn", "Kjøpesum", "Selgers fornavn"}));
    EXPECT_EQ(e.ListeMedUansett(), QStringList({"AFAST", "A01512"}));
    EXPECT_EQ(e.GenererValgteBokMerker(), "A01512;A101;A512;AFAST;ASELG;B101;");
    // A code in two groups stays while one of them is ticked.
    e.SettValgt(0, false);
    EXPECT_EQ(e.GenererValgteBokMerker(), "A01512;A512;AFAST;ASELG;");
    e.SettValgt(1, false);
    e.SettValgt(2, false);
    EXPECT_EQ(e.GenererValgteBokMerker(), "A01512;AFAST;");

    FieldEngine none = engine("DOK1", "0;");
    EXPECT_FALSE(none.VisFelter());
    EXPECT_TRUE(none.ListeMulige().isEmpty());
    EXPECT_EQ(none.GenererValgteBokMerker(), "");
    EXPECT_TRUE(engine("DOK33", "2;A101;").DokErSkjema());
}

TEST_F(FieldEngineTest, Renames)
{
    QDir().mkpath(prog + "/Dokumenter");
    tb::TextFile::writeLines(prog + "/Dokumenter/Alias.txt",
                             {"DOK12=SIA102@SIFornavn", "DOK4=SI0101@SI0102;SI0102@SI0103"});
    EXPECT_EQ(engine("DOK4", "1;").LagAlias(), "SI0101=SI0102\r\nSI0102=SI0103\r\n");
    EXPECT_EQ(engine("DOK12", "1;").LagAlias(), "SIA102=SIFornavn\r\n");
    EXPECT_EQ(engine("DOK8", "1;").LagAlias(), "");
}

// The owners before and after the transfer with birth numbers and shares,
// whatever the family looks like; signatures; a spouse's consent only where
// the spouse signs it; the signing place and date; the secured debt.
TEST_F(FieldEngineTest, PartiesConsentPlaceAndDate)
{
    const QString prikker(43, '.');
    // Both spouses sell; the seller's share is not typed, the spouse's is
    // no fraction: it stands with each property, never as one share beside
    // a property's own.
    EXPECT_EQ(text("A0PSEL"), "Åse Nordgarden, fødselsnummer 01017012345\r"
                              "Øystein Nordgarden, fødselsnummer 02026954321, ideell andel 50 av 1/2 i Nordgarden "
                              "(Gnr. 12, Bnr. 3) og 50 i Bakkeli (Gnr. 12, Bnr. 7, Fnr. 1)\r"
                              "Nordgardsvegen 5, 2640 VINSTRA");
    EXPECT_EQ(text("A0USEL"), "\r" + prikker + "\rÅse Nordgarden\r\r" + prikker + "\rØystein Nordgarden");
    EXPECT_EQ(text("A0USAM"), "");
    // A cohabitant who does not own, then one who does, and a sibling.
    EXPECT_EQ(text("A0PKJO"), "Kåre Bø, fødselsnummer 03039011223\rStorgata 12, 0125 OSLO");
    for (const char *status : {"Samboer", "Søsken", "Gift", "Registrert partner"}) {
        set("204", QString::fromUtf8(status));
        set("210", "Lie");
        set("211", "Liv");
        set("212", "05059011223");
        set("216", "True");
        set("217", "1/2");
        set("218", "1/2");
        // Each holds half of the half of Nordgarden and of the whole of Bakkeli.
        EXPECT_EQ(text("A0PKJO"), "Kåre Bø, fødselsnummer 03039011223, ideell andel 1/4 i Nordgarden (Gnr. 12, Bnr. "
                                  "3) og 1/2 i Bakkeli (Gnr. 12, Bnr. 7, Fnr. 1)\r"
                                  "Liv Lie, fødselsnummer 05059011223, ideell andel 1/4 i Nordgarden (Gnr. 12, Bnr. "
                                  "3) og 1/2 i Bakkeli (Gnr. 12, Bnr. 7, Fnr. 1)\r"
                                  "Storgata 12, 0125 OSLO")
            << status;
        EXPECT_EQ(nn("A0PKJO").section('\r', 1, 1), "Liv Lie, fødselsnummer 05059011223, ideell part 1/4 i "
                                                    "Nordgarden (Gnr. 12, Bnr. 3) og 1/2 i Bakkeli (Gnr. 12, Bnr. 7, "
                                                    "Fnr. 1)");
        EXPECT_EQ(text("A0UKJO"), "\r" + prikker + "\rKåre Bø\r\r" + prikker + "\rLiv Lie");
    }
    // A widowed buyer's late spouse owns nothing; a birth number in the old
    // stored form prints as its eleven digits.
    set("204", "Enke/enkemann");
    set("203", "03.03.90 11223");
    EXPECT_EQ(text("A0PKJO"), "Kåre Bø, fødselsnummer 03039011223, ideell andel 1/2\rStorgata 12, 0125 OSLO");

    // The spouse only consents: on the shared home, with a line to sign on.
    set("119", "False");
    set("140", "True");
    EXPECT_EQ(text("A0PSEL"), "Åse Nordgarden, fødselsnummer 01017012345\rNordgardsvegen 5, 2640 VINSTRA");
    EXPECT_EQ(text("A0USAM"), "Samtykke fra selgers ektefelle (ekteskapsloven § 32)\rEiendommen er vår felles bolig. "
                              "Som ektefelle til selgeren samtykker jeg i overdragelsen.\r\r" +
                                  prikker + "\rØystein Nordgarden, fødselsnummer 02026954321");
    EXPECT_TRUE(nn("A0USAM").startsWith("Samtykke frå ektefellen til seljaren"));
    set("104", "Registrert partner");
    EXPECT_TRUE(text("A0USAM").startsWith("Samtykke fra selgers registrerte partner"));
    set("140", "False");
    EXPECT_EQ(text("A0USAM"), ""); // not their shared home
    set("140", "True");
    for (const char *status : {"Enke/enkemann", "Ugift"}) {
        set("104", QString::fromUtf8(status));
        EXPECT_EQ(text("A0USAM"), "") << status;
        EXPECT_EQ(text("A0PSEL").count('\r'), 1) << status;
    }
    set("119", "True"); // a widow's page keeps the default
    EXPECT_EQ(text("A0PSEL").count('\r'), 1);

    // The signing place and date as typed, the missing part left for the pen.
    EXPECT_EQ(text("A0SDAT"), QString(28, '.') + ", Ektepakt av 1.1.2001");
    set("359", "Vinstra");
    set("360", "15.05.2025");
    EXPECT_EQ(text("A0SDAT"), "Vinstra, 15. mai 2025");
    set("360", "  .  .    ");
    EXPECT_EQ(text("A0SDAT"), "Vinstra, " + QString(28, '.'));

    // The debt to the seller is secured in figures and words; none, no sentence.
    EXPECT_EQ(text("A0G514"), "Gjelden til selger, kr 1" + QString(NB) + "250" + QString(NB) +
                                  "000 (kroner en-million-to-hundre-og-femti-tusen), sikres med pant i eiendommen.");
    EXPECT_TRUE(nn("A0G514").startsWith("Gjelda til seljaren, kr "));
    set("514", "");
    EXPECT_EQ(text("A0G514"), "");
    set("567", "62510");
    set("568", "25000");
    set("569", "15000");
    EXPECT_EQ(text("A02567"), "102" + QString(NB) + "510");
}

// Dates print as Norwegian writes them, in documents and wherever a stored
// value is printed (the PDF forms use the same routine).
TEST_F(FieldEngineTest, DatesPrintAsNorwegianWritesThem)
{
    EXPECT_EQ(text("A358"), "5. mars 2025");
    EXPECT_EQ(nn("A358"), "5. mars 2025");
    set("358", "01.juli 2025");
    EXPECT_EQ(text("A358"), "1. juli 2025");
    set("358", "  .  .    ");
    EXPECT_EQ(text("A358"), "");
    EXPECT_EQ(FieldEngine::Utskrift("Vinstra, den 05.mars 2025"), "Vinstra, den 5. mars 2025");
    EXPECT_EQ(FieldEngine::Utskrift("12.desember 2024"), "12. desember 2024");
    EXPECT_EQ(FieldEngine::Utskrift("  .  .    "), "");
    EXPECT_EQ(FieldEngine::Dato("01.07.2025"), "1. juli 2025");
    EXPECT_EQ(FieldEngine::Dato("31.13.2025"), "31.13.2025"); // no month 13
    EXPECT_EQ(FieldEngine::Dato("Ektepakt av 1.1.2001"), "Ektepakt av 1.1.2001");
}

// A per-person copy ("DOK22_2") is filled from the record of the person
// whose number it carries, never from the first person's.
TEST_F(FieldEngineTest, PerPersonCopiesReadTheirOwnPerson)
{
    auto fornavn = [this](const QString &id) {
        FieldEngine::Mapping m;
        m.Bokmerker = tb::KeyValueList({"DOK22=1;A40001;A40000;"});
        m.Koblinger = tb::KeyValueList(koblinger);
        FieldEngine e(sentral, m, id, QStringLiteral("Ola Rådgiver"));
        e.LagBokmerkeListe();
        EXPECT_EQ(e.GenererValgteBokMerker(), "A40000;A40001;") << id.toStdString();
        return e.TekstForKode("Dok22_2.doc", "A40001") + " " + e.TekstForKode("Dok22_2.doc", "A40000");
    };
    EXPECT_EQ(fornavn("DOK22_1"), "Sigrid Nordgarden");
    EXPECT_EQ(fornavn("DOK22_2"), "Håkon Nordgarden");
    EXPECT_EQ(fornavn("DOK22_7"), " "); // a person since deleted: nobody's name
    EXPECT_EQ(fornavn("DOK22"), "Sigrid Nordgarden");
}

// The base copy of a waiver names the first person who waives that right,
// with the address the person record holds; a person who waives nothing is
// never named, and with nobody who waives the name is left to the pen.
TEST_F(FieldEngineTest, AWaiverNamesOnlyAPersonWhoWaivesWithTheAddress)
{
    using tb::test::CaseShape;
    sentral.list().lines() = CaseShape::soskenMedBorettOgBruksrett().sentral(); // 1 waives nothing
    auto tekst = [this](const QString &id, const QString &kode) {
        FieldEngine::Mapping m;
        m.Bokmerker = tb::KeyValueList({id.left(5) + "=1;A0PFRA;B40001;B40000;"});
        return FieldEngine(sentral, m, id, QStringLiteral("Ola")).TekstForKode("Dok22.doc", kode);
    };
    EXPECT_EQ(tekst("DOK22", "A0PFRA"), "Kari Haugen, Lia 3, 2640 VINSTRA,");
    EXPECT_EQ(tekst("DOK22", "B40001"), "Kari");
    EXPECT_EQ(tekst("DOK11", "A0PFRA"), "Nils Haugen, Fjellvegen 9, 7340 OPPDAL,");
    EXPECT_EQ(tekst("DOK22_3", "A0PFRA"), "Nils Haugen, Fjellvegen 9, 7340 OPPDAL,");
    // A person without an address is named alone.
    set("401", "Haugen,Kari,,,,,,,2,True,False");
    EXPECT_EQ(tekst("DOK22", "A0PFRA"), "Kari Haugen");
    // Nobody waives the odel redemption right.
    set("402", "Haugen,Nils,Fjellvegen 9,7340,,,,,3,True,False");
    EXPECT_EQ(tekst("DOK11", "A0PFRA"), QString(43, '.'));
    EXPECT_EQ(tekst("DOK11", "B40001"), "");
    EXPECT_EQ(tekst("DOK11", "B40000"), "");
}

// Amounts of 0 print as 0 wherever they stand, sums of them too; an amount
// never entered stays blank to be written by hand.
TEST_F(FieldEngineTest, ZeroAmountsPrintAsZero)
{
    for (const char *k : {"526", "566", "514", "515", "523", "567", "568", "569", "570", "SI.VurderingArvGave.Arv"})
        set(QString::fromLatin1(k), "0");
    const struct {
        const char *kode, *doc, *linje;
    } nuller[] = {{"A526", "Dok4.doc", "1;"},   {"A566", "Dok4.doc", "1;"},    {"A514", "Dok46.doc", "2;"},
                  {"A514", "Dok50.doc", "2;"},  {"A01515", "Dok4.doc", "1;"},  {"A02567", "Dok4.doc", "1;"},
                  {"A01570", "Dok4.doc", "1;"}, {"1528arv", "Dok33.doc", "2;"}};
    for (const auto &n : nuller) {
        EXPECT_EQ(text(QString::fromLatin1(n.kode), QString::fromLatin1(n.doc), QString::fromLatin1(n.linje)), "0")
            << n.kode;
        EXPECT_EQ(nn(QString::fromLatin1(n.kode), QString::fromLatin1(n.doc), QString::fromLatin1(n.linje)), "0")
            << n.kode;
    }
    for (const char *k : {"526", "515", "523", "SI.VurderingArvGave.Arv"})
        set(QString::fromLatin1(k), "");
    for (const char *kode : {"A526", "A01515", "1528arv"})
        EXPECT_EQ(text(QString::fromLatin1(kode)), "") << kode;
    set("526", "ukjent");
    EXPECT_EQ(text("A526"), "");
}

// With no debt to the seller nothing is spelt out as "null", the mortgage
// says it secures nothing, and the Word page does not make the mortgage or
// its attachment; with a debt the mortgage secures it in figures and words.
TEST_F(FieldEngineTest, NoSellerDebtIsNeitherSpeltNorPledged)
{
    set("514", "0");
    EXPECT_EQ(text("A01514"), "");
    EXPECT_EQ(text("A0PANT"), "Kjøpekontrakten har ingen gjeld til selger. Pantedokumentet har derfor ikke noe krav å "
                              "sikre og skal ikke tinglyses.");
    EXPECT_TRUE(nn("A0PANT").startsWith("Kjøpekontrakten har inga gjeld til seljaren."));
    FieldEngine e = engine("DOK27", "1;");
    for (const char *dok : {"Dok27.doc", "DOK46.DOC"})
        EXPECT_TRUE(e.Hindring(QString::fromLatin1(dok)).contains("ingen gjeld til selger")) << dok;
    for (const char *dok : {"Dok4.doc", "Dok33.doc", "Dok8.doc"})
        EXPECT_EQ(e.Hindring(QString::fromLatin1(dok)), "") << dok;

    set("514", "760000");
    EXPECT_EQ(text("A0PANT"), "Pantet sikrer panthavers krav på kr 760" + QString(NB) +
                                  "000 (kroner syv-hundre-og-seksti-tusen) etter kjøpekontrakten, gjelden til selger, "
                                  "med tillegg av renter og omkostninger.");
    EXPECT_EQ(nn("A0PANT"), "Pantet sikrar kravet til panthavaren på kr 760" + QString(NB) +
                                "000 (kroner sju-hundre-og-seksti-tusen) etter kjøpekontrakten, gjelda til seljaren, "
                                "med tillegg av renter og kostnader.");
    EXPECT_EQ(engine("DOK27", "1;").Hindring("Dok27.doc"), "");
}

// The contract describes each right with its holders: what it is (the
// residence right in the farm's house, other life-annuity benefits, a right
// of use), that it lasts for life, its yearly and capitalised value, and that
// it is to be registered.
TEST_F(FieldEngineTest, EachRightIsDescribedWithItsHolder)
{
    using tb::test::CaseShape;
    auto b = [](const char *tall) { return QString::fromUtf8(tall).replace(' ', NB); };

    sentral.list().lines() = CaseShape::soskenMedBorettOgBruksrett().sentral();
    EXPECT_EQ(text("A0RETT"),
              "Per Haugen, fødselsnummer 01015612345, har for sin levetid borett i kårboligen på Haugen nordre, gnr. "
              "45, bnr. 2 i Nord-Fron kommune, årlig verdi kr " +
                  b("30 000") + ". Kapitalisert verdi kr " + b("372 000") +
                  ".\r"
                  "Solveig Bakken, fødselsnummer 03045810029, har for sin levetid bruksrett på eiendommen, årlig verdi "
                  "kr " +
                  b("12 000") + ". Kapitalisert verdi kr " + b("148 800") +
                  ".\r"
                  "Rettighetene skal tinglyses som heftelse på eiendommen. Kjøperne skriver under erklæring om "
                  "rettighet i fast eiendom for hver rettighetshaver.");
    EXPECT_EQ(nn("A0RETT"),
              "Per Haugen, fødselsnummer 01015612345, har for levetida si burett i kårbustaden på Haugen nordre, gnr. "
              "45, bnr. 2 i Nord-Fron kommune, årleg verdi kr " +
                  b("30 000") + ". Kapitalisert verdi kr " + b("372 000") +
                  ".\r"
                  "Solveig Bakken, fødselsnummer 03045810029, har for levetida si bruksrett på eigedomen, årleg verdi "
                  "kr " +
                  b("12 000") + ". Kapitalisert verdi kr " + b("148 800") +
                  ".\r"
                  "Rettane skal tinglysast som hefting på eigedomen. Kjøparane skriv under erklæring om rett i fast "
                  "eigedom for kvar rettshavar.");

    // Spouses who both sell hold the life annuity together, for as long as
    // one of them lives.
    CaseShape begge;
    begge.selger = CaseShape::Selger::BeggeSelger;
    begge.annenRettighetshaver = false;
    sentral.list().lines() = begge.sentral();
    EXPECT_EQ(text("A0RETT").section('\r', 0, 0),
              "Per Haugen, fødselsnummer 01015612345, og Randi Haugen, fødselsnummer 02025854321, har så lenge en av "
              "dem lever borett i kårboligen på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron kommune, årlig verdi kr " +
                  b("18 000") + ", og rett til andre kårytelser, årlig verdi kr " + b("9 000") +
                  ". Kapitalisert verdi kr " + b("385 000") + ".");
    EXPECT_TRUE(text("A0RETT").endsWith("Kjøperen skriver under erklæring om rettighet i fast eiendom for hver "
                                        "rettighetshaver."));
    EXPECT_TRUE(text("A0RETT").contains("\rRettigheten skal tinglyses"));

    // An older case: the other holder without name and birth number is
    // named by hand, and the birth date stands.
    sentral.list().lines() = CaseShape().sentral();
    set("618", "");
    set("619", "");
    EXPECT_EQ(text("A0RETT").section('\r', 1, 1),
              QString(30, '.') + ", født 03.04.1958, har for sin levetid bruksrett på eiendommen, årlig verdi kr " +
                  b("8 000") + ". Kapitalisert verdi kr " + b("95 000") + ".");
    EXPECT_TRUE(nn("A0RETT").section('\r', 1, 1).startsWith(QString(30, '.') + ", fødd 03.04.1958, har"));

    // No right reserved.
    sentral.list().lines() = CaseShape::hustruTilKjoperMedPartner().sentral();
    EXPECT_EQ(text("A0RETT"), "Det er ikke avtalt kår, borett eller bruksrett ved denne overdragelsen.");
    EXPECT_EQ(nn("A0RETT"), "Det er ikkje avtalt kår, burett eller bruksrett ved denne overdraginga.");
}

// Two buyers are plural wherever the documents name the buyer.
TEST_F(FieldEngineTest, TwoBuyersArePlural)
{
    using tb::test::CaseShape;
    struct Tilfelle {
        CaseShape::Kjoper kjoper;
        const char *be, *ge, *ti, *beNn, *tiNn;
    };
    const Tilfelle tilfeller[] = {
        {CaseShape::Kjoper::Alene, "kjøperen", "kjøperens", "Kjøper:", "kjøparen", "Kjøpar:"},
        {CaseShape::Kjoper::Barnebarn, "kjøperen", "kjøperens", "Kjøper:", "kjøparen", "Kjøpar:"},
        {CaseShape::Kjoper::SoskenMedkjoper, "kjøperne", "kjøpernes", "Kjøpere:", "kjøparane", "Kjøparar:"},
        {CaseShape::Kjoper::PartnerMedeier, "kjøperne", "kjøpernes", "Kjøpere:", "kjøparane", "Kjøparar:"},
    };
    for (const Tilfelle &t : tilfeller) {
        CaseShape f;
        f.kjoper = t.kjoper;
        sentral.list().lines() = f.sentral();
        SCOPED_TRACE(f.navn().toStdString());
        EXPECT_EQ(text("A0KJBE"), QString::fromUtf8(t.be));
        EXPECT_EQ(text("B0KJGE"), QString::fromUtf8(t.ge));
        EXPECT_EQ(text("A0KJTI"), QString::fromUtf8(t.ti));
        EXPECT_EQ(nn("A0KJBE"), QString::fromUtf8(t.beNn));
        EXPECT_EQ(nn("A0KJGE"), QString::fromUtf8(t.beNn)); // "livsarvingane til kjøparen"
        EXPECT_EQ(nn("A0KJTI"), QString::fromUtf8(t.tiNn));
        // Who pays the costs, when the buyer does.
        set("356", "Kjøper");
        EXPECT_EQ(text("A356"), QString::fromUtf8(t.ti).chopped(1).replace("Kjøpere", "Kjøperne"));
        EXPECT_EQ(nn("A356"), QString::fromUtf8(t.tiNn).chopped(1).replace("Kjøparar", "Kjøparane"));
        // The receivers who claim the duty against inheritance tax.
        set("561", "True");
        const bool flere = QString::fromUtf8(t.be) == "kjøperne";
        EXPECT_TRUE(text("A01561").startsWith(flere ? "Mottakerne krever fratrekk" : "Mottaker krever fratrekk"));
        EXPECT_TRUE(nn("A01561").startsWith(flere ? "Mottakarane krev frådrag" : "Mottakaren krev frådrag"));
    }
    // Both spouses selling pay as sellers.
    for (const auto selger : {CaseShape::Selger::Ugift, CaseShape::Selger::BeggeSelger}) {
        CaseShape f;
        f.selger = selger;
        f.selgerBetaler = true;
        sentral.list().lines() = f.sentral();
        const bool begge = selger == CaseShape::Selger::BeggeSelger;
        EXPECT_EQ(text("A356"), begge ? "Selgerne" : "Selger");
        EXPECT_EQ(nn("A356"), begge ? "Seljarane" : "Seljar");
    }
}

// The gift notice gives the inheritance and the gift per receiver, split by
// the buyers' shares; the parts add up to the whole.
TEST_F(FieldEngineTest, TheGiftIsSplitByTheReceiversShares)
{
    using tb::test::CaseShape;
    auto b = [](const char *tall) { return QString::fromUtf8(tall).replace(' ', NB); };
    sentral.list().lines() = CaseShape::hustruTilKjoperMedPartner().sentral();
    // Each receiver as the documents name the buyers (with the shares of
    // each property).
    auto mottaker = [this](int i, bool nynorsk = false) {
        return (nynorsk ? nn("A0PKJO") : text("A0PKJO")).section('\r', i, i);
    };
    ASSERT_TRUE(mottaker(0).startsWith("Lars Haugen, fødselsnummer 03038511223, ideell andel 3/4 i Haugen nordre"));
    EXPECT_EQ(text("A0MOTT", "Dok33.doc", "2;"), mottaker(0) + ": arv kr 0, gave kr " + b("234 375") + "\r" +
                                                     mottaker(1) + ": arv kr 0, gave kr " + b("78 125"));
    EXPECT_EQ(nn("A0MOTT", "Dok33.doc", "2;").section('\r', 0, 0),
              mottaker(0, true) + ": arv kr 0, gåve kr " + b("234 375"));
    // Shares that do not make up the whole: equal parts; an odd krone goes
    // to the last receiver.
    set("218", "1/3");
    set("SI.VurderingArvGave.Arv", "100001");
    EXPECT_EQ(text("A0MOTT", "Dok33.doc", "2;"), mottaker(0) + ": arv kr " + b("50 000") + ", gave kr " + b("156 250") +
                                                     "\r" + mottaker(1) + ": arv kr " + b("50 001") + ", gave kr " +
                                                     b("156 250"));
    // One receiver takes the whole; a case without the values page, nothing.
    sentral.list().lines() = CaseShape::enkeIUskifteTilBarnebarn().sentral();
    EXPECT_EQ(text("A0MOTT", "Dok33.doc", "2;"),
              "Emma Haugen, fødselsnummer 09079910047: arv kr 0, gave kr " + b("2 252 500"));
    set("SI.VurderingArvGave.Arv", "");
    set("SI.VurderingArvGave.Gave", "");
    EXPECT_EQ(text("A0MOTT", "Dok33.doc", "2;"), "");
}

// The office user's folder name is no adviser's name.
TEST_F(FieldEngineTest, TheOfficeUsersFolderNameIsNotPrinted)
{
    FieldEngine::Mapping m;
    FieldEngine e(sentral, m, "DOK1", "Bruker0");
    EXPECT_EQ(e.TekstForKode("Dok1.doc", "A01901"), ". . . . . . . . . . . . .");
    EXPECT_EQ(e.TekstForKode("Dok1.doc", "A01900"), "");
}

// The transfer into real documents through the Word layer.
class FieldTransfer : public FieldEngineTest {
protected:
    void SetUp() override
    {
        FieldEngineTest::SetUp();
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [](const QString &) { return true; };
        word = std::make_unique<MyWordInterface>(quint8(16));
    }
    void TearDown() override
    {
        word.reset();
        tb::word::EngineConfig::reset();
        FieldEngineTest::TearDown();
    }
    static std::string bm(const char *name, int id, const std::string &text)
    {
        return "<w:p><w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name +
               "\"/><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r><w:bookmarkEnd w:id=\"" +
               std::to_string(id) + "\"/></w:p>";
    }
    QString open(const QString &name, const std::string &body)
    {
        const QString path = caseDir + "/Dokumenter/" + name;
        QDir().mkpath(caseDir + "/Dokumenter");
        wordtest::writeFile(path, wordtest::makeDocx(body));
        word->OpenDoc(path, QStringLiteral("Tittel"));
        return path;
    }
    QString bookmarkText(const QString &name)
    {
        auto &app = dynamic_cast<WordEngineInterface &>(*word->GetCurrentWordInterface()).WordApplicationReference();
        return app.activeDocument()->bookmarks().item(name).range().text();
    }

    std::unique_ptr<MyWordInterface> word;
};

TEST_F(FieldTransfer, BookmarksAreFilledAndMissingOnesLogged)
{
    const QString path = open("Dok4.doc", bm("SIA101", 1, "x") + bm("SIASELG", 2, "x") + bm("SIA512", 3, "x") +
                                              bm("SIA01514", 4, "x") + bm("SIAFAST", 5, "x"));
    FieldEngine e = engine("DOK4", "1;A101;B101;A512;ASELG;AFAST;A01514;");
    QStringList shown;
    e.logChanged = [&](const QString &l) { shown << l; };
    e.ImporterSentraleData("Dok4.doc", *word, nullptr);
    EXPECT_EQ(bookmarkText("SIA101"), "Nordgarden");
    EXPECT_EQ(bookmarkText("SIASELG"), "Åse Nordgarden");
    EXPECT_EQ(bookmarkText("SIA512"), "1" + QString(NB) + "234");
    EXPECT_EQ(bookmarkText("SIA01514"), "en-million-to-hundre-og-femti-tusen");
    EXPECT_EQ(bookmarkText("SIAFAST"), "Fast eiendom");
    // B101 is missing: one line for its group, and no "Eksport OK".
    EXPECT_EQ(e.Logg, QStringList({"Kl. 14.07,Feltet <Selgers etternavn> er fjernet fra dokumentet. ID: B101"}));
    EXPECT_EQ(shown, e.Logg);

    word->SaveDoc();
    const wordtest::Xml comments(wordtest::partOf(path, QStringLiteral("word/comments.xml")));
    EXPECT_EQ(comments.count("//w:comment"), 5u);
    EXPECT_NE(comments.text("//w:t").find("Denne informasjonen hentes fra sentrale data i Tunbytte"),
              std::string::npos);

    // All present: "Eksport OK" on top.
    FieldEngine ok = engine("DOK4", "1;A101;");
    ok.ImporterSentraleData("Dok4.doc", *word, nullptr);
    EXPECT_EQ(ok.Logg, QStringList({"Kl. 14.07, Eksport OK"}));
}

// A bookmark inside another that is filled first goes with the outer text
// and is reported as missing; the transfer goes on.
TEST_F(FieldTransfer, ABookmarkRemovedByAnEarlierFillIsLoggedAsMissing)
{
    open("Dok4.doc", "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"SIA101\"/><w:r><w:t xml:space=\"preserve\">ytre "
                     "</w:t></w:r><w:bookmarkStart w:id=\"2\" w:name=\"SIA102\"/><w:r><w:t>indre</w:t></w:r>"
                     "<w:bookmarkEnd w:id=\"2\"/><w:r><w:t xml:space=\"preserve\"> slutt</w:t></w:r>"
                     "<w:bookmarkEnd w:id=\"1\"/></w:p>" +
                         bm("SIA201", 3, "x"));
    FieldEngine e = engine("DOK4", "1;A101;A102;A201;");
    ASSERT_NO_THROW(e.ImporterSentraleData("Dok4.doc", *word, nullptr));
    EXPECT_EQ(bookmarkText("SIA101"), "Nordgarden");
    EXPECT_EQ(bookmarkText("SIA201"), "Bø");
    EXPECT_EQ(e.Logg, QStringList({"Kl. 14.07,Feltet <Selgers fornavn> er fjernet fra dokumentet. ID: A102"}));
}

TEST_F(FieldTransfer, RenamedCodesAndADocumentWithoutData)
{
    QDir().mkpath(prog + "/Dokumenter");
    tb::TextFile::writeLines(prog + "/Dokumenter/Alias.txt", {"DOK4=SI0101@SI0102;SI0102@SI0103"});
    open("Dok4.doc", bm("SI0102", 1, "x") + bm("SI0103", 2, "uendret"));
    FieldEngine e = engine("DOK4", "1;0101;0102;");
    e.ImporterSentraleData("Dok4.doc", *word, nullptr);
    // 0101 went into SI0102, then 0102 too (its own rename was used up).
    EXPECT_EQ(bookmarkText("SI0102"), "Åse");
    EXPECT_EQ(bookmarkText("SI0103"), "uendret");
    EXPECT_EQ(e.Logg, QStringList({"Kl. 14.07, Eksport OK"}));

    FieldEngine none = engine("DOK1", "0;");
    none.ImporterSentraleData("Dok1.doc", *word, nullptr);
    EXPECT_EQ(none.Logg, QStringList({"Kl. 14.07, Eksport OK"}));
}

TEST_F(FieldTransfer, WordFormsGetTextAndCheckBoxes)
{
    auto ffText = [](const char *name, int id) {
        return "<w:p><w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name +
               "\"/><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
               "\"/><w:enabled/><w:textInput/></w:ffData></w:fldChar></w:r><w:r><w:instrText> FORMTEXT "
               "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>x</w:t></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"" +
               std::to_string(id) + "\"/></w:p>";
    };
    auto ffCheck = [](const char *name, int id) {
        return "<w:p><w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name +
               "\"/><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"" + name +
               "\"/><w:enabled/><w:checkBox><w:sizeAuto/><w:default w:val=\"0\"/></w:checkBox></w:ffData>"
               "</w:fldChar></w:r><w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar "
               "w:fldCharType=\"end\"/></w:r><w:bookmarkEnd w:id=\"" +
               std::to_string(id) + "\"/></w:p>";
    };
    const QString path =
        open("Dok33.doc", ffText("SIA101", 1) + ffText("SIA512", 2) + ffCheck("SIA11104", 3) + ffCheck("SIA13104", 4));
    FieldEngine e = engine("DOK33", "2;A101;A512;A11104;A13104;");
    e.ImporterSentraleData("Dok33.doc", *word, nullptr);
    word->SaveDoc();
    const wordtest::Xml x = wordtest::documentOf(path);
    const std::string all = x.text("//w:t");
    EXPECT_NE(all.find("Nordgarden"), std::string::npos);
    EXPECT_NE(all.find("1\u00a0234"), std::string::npos); // the gift notice keeps its separators
    EXPECT_EQ(x.count("//w:ffData[w:name/@w:val='SIA11104']/w:checkBox/w:checked[not(@w:val) or @w:val='1' or "
                      "@w:val='true']"),
              1u);
    EXPECT_EQ(x.count("//w:ffData[w:name/@w:val='SIA13104']/w:checkBox/w:checked[not(@w:val) or @w:val='1' or "
                      "@w:val='true']"),
              0u);
    EXPECT_EQ(e.Logg, QStringList({"Kl. 14.07, Eksport OK"}));
}

} // namespace

// A married buyer whose sibling buys too: the buyer page holds the sibling, so
// the buyer's spouse is one of the other persons, and the mortgage's
// declaration names the spouse from there.
TEST_F(FieldEngineTest, TheBuyersSpouseUnderOtherPersonsIsNamedInTheDeclaration)
{
    sentral.list().lines() = tb::test::CaseShape::soskenMedBorettOgBruksrett().sentral();
    set("SI.Kjoper.Sivilstatus", "Gift");
    const QString uten = text("A0EPAN").section('\r', 0, 0);
    EXPECT_TRUE(uten.contains(": gift med " + QString(30, '.') + ", som ikke er pantsetter.")) << uten.toStdString();

    tb::PersonRecord ektefelle;
    ektefelle.etternavn = "Lie";
    ektefelle.fornavn = "Ingrid";
    ektefelle.familiestatus = "Kjøpers ektefelle";
    ektefelle.merknad = "Gift 2015\nFødselsnr: 04048744556";
    QStringList rader = sentral.readPersoner();
    ektefelle.personNr = QString::number(tb::PersonRecord::nextPersonNr(rader));
    rader << ektefelle.toRecord();
    sentral.writePersoner(rader);

    const QString med = text("A0EPAN");
    EXPECT_TRUE(med.section('\r', 0, 0).endsWith(
        ": gift med Ingrid Lie, fødselsnummer 04048744556, som ikke er pantsetter."))
        << med.toStdString();
    EXPECT_TRUE(med.contains("\rIngrid Lie, fødselsnummer 04048744556\r")) << med.toStdString();
}
