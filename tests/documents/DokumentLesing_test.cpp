// The shipped Word templates, bokmål and nynorsk, filled from a realistic case
// and read back through LibreOffice as the parties will read them: every
// figure and name under its own label, and none of the faults a reader
// stumbles over (names run together, a first name given as maiden name, an
// empty date's mask, a page flag printed as a count or a municipality, a
// leftover code). Also the letter to the tax office's addressee for
// municipalities of several counties, old and new numbering.
#include "FieldEngine.h"

#include "CaseShape.h"

#include "EngineConfig.h"
#include "FileSystem.h"
#include "KeyValueList.h"
#include "Paths.h"
#include "ReferenceTables.h"
#include "ProgramDataTest.h"
#include "TestSupport.h"
#include "TextFile.h"
#include "WordInterface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

const QString kProgramdir = QStringLiteral(TB_BINARY_DIR "/programdir");

// A married seller whose co-owning wife sells with him, a married buyer whose
// wife becomes co-owner, two properties in two municipalities, every value
// key, a life annuity, transfer costs with document duty claimed against
// inheritance tax, two siblings who waive, and an empty transfer date.
QStringList haugenSentral()
{
    return {
        "101=Haugen",
        "102=Per",
        "103=01015612345",
        "104=Gift",
        "110=Haugen",
        "111=Randi",
        "112=02025854321",
        "114=  .  .    ",
        "116=True",
        "118=1/2",
        "119=True",
        "120=Felleseie",
        "121=Haugsvegen 4",
        "122=2640",
        "123=VINSTRA",
        "201=Haugen",
        "202=Lars",
        "203=03038511223",
        "204=Gift",
        "210=Lie",
        "211=Ingrid",
        "212=04048744556",
        "216=True",
        "221=Bakkevegen 2",
        "222=2630",
        "223=RINGEBU",
        "300=Haugen nordre,45,2,,,1/1,Haugsvegen 4,2640,VINSTRA,3436,Nord-Fron,,,34,Skatteetaten^. Innlandet",
        "301=Liasetra,112,5,,,1/2,,2680,VÅGÅ,3435,Vågå,,,34,Skatteetaten^. Innlandet",
        "351=True",
        "352=True",
        "353=False",
        "356=Kjøper",
        "358=  .  .    ",
        "360=15.05.2025",
        "400=Haugen,Kari,Lia 3,2640,,,,,1,True,False",
        "401=Haugen,Nils,Fjellvegen 9,7340,,,,,2,True,True",
        "501=3210000",
        "502=802500",
        "503=455000",
        "504=905000",
        "505=125000",
        "506=85000",
        "507=4780000",
        "512=610000",
        "513=1420000",
        "514=760000",
        "515=385000",
        "516=492500",
        "521=101925",
        "523=95000",
        "525=True",
        "526=802500",
        "527=4287500",
        "528=492500",
        "530=4287500",
        "553=Annet",
        "556=3210000",
        "557=1",
        "561=True",
        "562=2407000",
        "563=60170",
        "564=585",
        "565=1170",
        "566=0",
        "567=61925",
        "568=25000",
        "569=15000",
        "570=41755",
        "607=265000",
        "608=120000",
        "631=215000",
        "SI.VurderingArvGave.Arv=300000",
        "SI.VurderingArvGave.Gave=192500",
    };
}

// What follows a label: the rest of its line, or when that is empty (a table
// cell) the next line that is not empty.
QString etter(const QString &tekst, const QString &ledetekst)
{
    const qsizetype i = tekst.indexOf(ledetekst);
    if (i < 0)
        return QStringLiteral("<mangler ledetekst>");
    const QStringList linjer = tekst.mid(i + ledetekst.size()).split(QLatin1Char('\n'));
    for (const QString &l : linjer)
        if (!l.trimmed().isEmpty())
            return l.trimmed();
    return QString();
}

// The rest of the label's own line.
QString restenAvLinja(const QString &tekst, const QString &ledetekst)
{
    const qsizetype i = tekst.indexOf(ledetekst);
    if (i < 0)
        return QStringLiteral("<mangler ledetekst>");
    return tekst.mid(i + ledetekst.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
}

struct Forventet {
    const char *dok;
    const char *bokmaal;           // label in the bokmål template
    const char *nynorsk;           // the same label in the nynorsk template
    const char *verdi;             // what must follow it ("" for nothing)
    const char *verdiNn = nullptr; // in the nynorsk template, where it differs
};

// Amounts are written with blanks for the thousands separators (the text is
// normalised before the comparison).
const Forventet kForventet[] = {
    // The purchase contract: the parties, the values, the settlement, the costs.
    {"Dok4", "Selger:", "Seljar:", "Per Haugen, fødselsnummer 01015612345"},
    {"Dok4", "fødselsnummer 01015612345\n", "fødselsnummer 01015612345\n",
     "Randi Haugen, fødselsnummer 02025854321, ideell andel 1/2",
     "Randi Haugen, fødselsnummer 02025854321, ideell part 1/2"},
    {"Dok4", "Kjøpere:", "Kjøparar:", "Lars Haugen, fødselsnummer 03038511223"},
    {"Dok4", "fødselsnummer 03038511223\n", "fødselsnummer 03038511223\n", "Ingrid Lie, fødselsnummer 04048744556"},
    {"Dok4", "Bakkevegen 2,", "Bakkevegen 2,", "2630 RINGEBU"},
    {"Dok4", "Haugsvegen 4,", "Haugsvegen 4,", "2640 VINSTRA"},
    {"Dok4", "Fast eiendom, full verdi", "Fast eigedom, full verdi", "kr 3 210 000"},
    {"Dok4", "Maskiner og redskap", "Maskinar og reiskap", "kr 905 000"},
    {"Dok4", "Buskap", "Buskap", "kr 455 000"},
    {"Dok4", "Varelager mv.", "Varelager mv.", "kr 125 000"},
    {"Dok4", "Andre verdier", "Andre verdiar", "kr 85 000"},
    {"Dok4", "Sum verdier", "Sum verdiar", "kr 4 780 000"},
    {"Dok4", "Åsetefradrag", "Åsetefrådrag", "kr 802 500"},
    {"Dok4", "Kontantbetaling\n", "Kontant betaling\n", "kr 610 000"},
    {"Dok4", "Gjeldsovertakelse\n", "Overtaking av gjeld", "kr 1 420 000"},
    {"Dok4", "Gjeld til selger (panteobligasjon)", "Gjeld til seljar (panteobligasjon)", "kr 760 000"},
    {"Dok4", "Kår, kapitalisert verdi", "Kår, kapitalisert verdi", "kr 480 000"},
    {"Dok4", "Latent skatt som kjøperne overtar", "Latent skatt som kjøparane overtek", "kr 215 000"},
    {"Dok4", "Sum vederlag", "Sum vederlag", "kr 4 287 500"},
    {"Dok4", "(arv og gave)", "(arv og gåve)", "kr 492 500"},
    {"Dok4", "til sammen kr", "til saman kr", "2 790 000."},
    {"Dok4", "Gjelden til selger, kr", "Gjelda til seljaren, kr", "760 000 (kroner syv-hundre-og-seksti-tusen), ",
     "760 000 (kroner sju-hundre-og-seksti-tusen), "},
    {"Dok4", "Overtakelsesdato:", "Overtakingsdato:", ""},
    {"Dok4", "betales av:", "betalte av:", "Kjøperne", "Kjøparane"},
    {"Dok4", "Dokumentavgift\n", "Dokumentavgift\n", "kr 60 170"},
    {"Dok4", "Tinglysingsgebyr for skjøtet", "Tinglysingsgebyr for skøytet", "kr 585"},
    {"Dok4", "til Kartverket", "til Kartverket", "kr 61 925"},
    {"Dok4", "Sum omkostninger", "Sum kostnader", "kr 101 925"},
    {"Dok4", "Sted og dato:", "Stad og dato:", "............................, 15. mai 2025"},
    // The value assessment: the parties and the values page's figures.
    {"Dok1", "Fast eiendom, full verdi", "Fast eigedom, full verdi", "kr 3 210 000"},
    {"Dok1", "Buskap", "Buskap", "kr 455 000"},
    {"Dok1", "Sum verdier", "Sum verdiar", "kr 4 780 000"},
    {"Dok1", "Eier (selger)", "Eigar (seljar)", "Per Haugen, fødselsnummer 01015612345"},
    {"Dok1", "Overtaker (kjøper)", "Overtakar (kjøpar)", "Lars Haugen, fødselsnummer 03038511223"},
    {"Dok1", "overtakelsesdato:", "overtakingsdato:", ""},
    // The deed: the buyer is the acquirer.
    {"Dok8", "Erverver (kjøper):", "Ervervar (kjøpar):", "Lars Haugen, fødselsnummer 03038511223"},
    {"Dok8", "Utsteder (selger):", "Utferdar (seljar):", "Per Haugen, fødselsnummer 01015612345"},
    {"Dok8", "Andel\n", "Del\n", "3436 Nord-Fron\t45-2\t1/1"},
    // The mortgage: mortgagor, mortgagee, property, claim.
    {"Dok27", "Pantsetter (hjemmelshaver etter overdragelsen)", "Pantsetjar (heimelshavar etter overdraginga)",
     "Lars Haugen, fødselsnummer 03038511223"},
    {"Dok27", "Panthaver\n", "Panthavar\n", "Per Haugen, fødselsnummer 01015612345"},
    {"Dok27", "Pantsatt eiendom", "Pantsett eigedom",
     "Haugen nordre, Gnr. 45, Bnr. 2, ideell andel 1/1, Nord-Fron kommune",
     "Haugen nordre, Gnr. 45, Bnr. 2, ideell part 1/1, Nord-Fron kommune"},
    {"Dok27", "krav på kr", "panthavaren på kr", "760 000 (kroner syv-hundre-og-seksti-tusen)",
     "760 000 (kroner sju-hundre-og-seksti-tusen)"},
    // The waivers: the first person who waives that right, with the address,
    // signs in full name; the buyers' address is whole.
    {"Dok22", "Undertegnede", "Underteikna", "Kari Haugen, Lia 3, 2640 VINSTRA, fr"},
    {"Dok22", "Bakkevegen 2,", "Bakkevegen 2,", "2630 RINGEBU"},
    {"Dok22", "....\n", "....\n", "Kari Haugen"},
    {"Dok11", "Undertegnede", "Underteikna", "Nils Haugen, Fjellvegen 9, 7340 OPPDAL, erklærer"},
    {"Dok11", "Bakkevegen 2,", "Bakkevegen 2,", "2630 RINGEBU"},
    {"Dok11", "....\n", "....\n", "Nils Haugen"},
    // The letter to the tax office has its addressee.
    {"Dok12", "Kontoret AS\n", "Kontoret AS\n", "Haugalia 1"},
    {"Dok12", "2640 VINSTRA\n", "2640 VINSTRA\n", "Skatteetaten, Innlandet"},
    {"Dok12", "Skatteetaten, Innlandet\n", "Skatteetaten, Innlandet\n", "Postboks 9200 Grønland"},
    {"Dok12", "Kjøpere:", "Kjøparar:", "Lars Haugen, fødselsnummer 03038511223"},
    {"Dok12", "Selger:", "Seljar:", "Per Haugen, fødselsnummer 01015612345"},
    // The gift notice: the transfer date, the amounts grouped.
    {"Dok33", "Overdragelsesdato:", "Overdragingsdato:", ""}, // the case has none
    {"Dok33", "Kontantbetaling\n", "Kontant betaling\n", "610 000"},
    {"Dok33", "Gjeld til selger\n", "Gjeld til seljar\n", "760 000"},
    {"Dok33", "Arv\n", "Arv\n", "300 000"},
    // The mortgage attachment keeps the separators.
    {"Dok46", "etter kjøpekontrakten, kr", "etter kjøpekontrakten, kr", "760 000"},
};

// What no filled document may show.
struct Feil {
    const char *hva;
    QRegularExpression re;
};
const Feil kFeil[] = {
    {"two names run together",
     QRegularExpression(QStringLiteral("(Haugen|Lie|Per|Randi|Lars|Ingrid|Kari)(og\\b|[A-ZÆØÅ])|"
                                       "[a-zæøå](Per|Randi|Lars|Ingrid|Kari|Nils)\\b"))},
    {"a first name given as maiden name",
     QRegularExpression(QStringLiteral("f\u00f8d[td]\\s+(Per|Randi|Lars|Ingrid|Kari|Nils)"))},
    {"an empty date's mask", QRegularExpression(QStringLiteral("\\.  \\."))},
    {"a page flag as a count", QRegularExpression(QStringLiteral("Antall eiendommer|Tal på eigedomar"))},
    {"a page flag as a municipality", QRegularExpression(QStringLiteral("Kommune:\\s*\\d*\\s*(\\n|$)"))},
    {"a leftover code", QRegularExpression(QStringLiteral("@\\d{3}|\\bSI[A-Z]?\\d{3}|\\{SI"))},
};

// The bokmål texts of the filling rules, stored choices and amounts in words,
// none of which a nynorsk document may show.
const QRegularExpression kBokmaalRegeltekst(
    QStringLiteral("Jeg samtykker|samtykker jeg|med samtykke av|(Selgers|Kjøpers|Givers|Eiers|Mottakers|Forpakters) |"
                   "registrerte partner\\b|beliggende|Se vedlegg|\\bsyv|Mottaker krever|arveavgiftslovens|ideell andel|"
                   "\\b(Kjøper|Selger|Særeie|Felleseie)\\b|\\b(en|ett)-(hundre|tusen|million)|millioner"));

class DokumentLesing : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        ASSERT_TRUE(QFileInfo(kProgramdir + "/Dokumenter/Bokmerker.txt").isFile()) << "build the programdir target";
        QDir().mkpath(prog + "/TABELLER");
        for (const QString &t : tb::fs::list(kProgramdir + "/TABELLER", "*.txt"))
            QFile::copy(kProgramdir + "/TABELLER/" + t, prog + "/TABELLER/" + t);
        caseDir = data + "/DATA/TUNBYTTER/Tunbytte0001";
        QDir().mkpath(caseDir + "/Dokumenter");
        tb::TextFile::writeLines(caseDir + "/Sentral.txt", haugenSentral());
        QDir().mkpath(QFileInfo(tb::Paths::officeFile()).path());
        tb::TextFile::writeLines(tb::Paths::officeFile(), {"KtrNavn=Kontoret AS", "KtrAdresse=Haugalia 1",
                                                           "KtrPostNr=2640", "KtrPostSted=VINSTRA"});
        tb::word::EngineConfig::reset();
        tb::word::EngineConfig::instance().openInEditor = [](const QString &) { return true; };
    }
    void TearDown() override
    {
        tb::word::EngineConfig::reset();
        ProgramDataTest::TearDown();
    }

    // Fills template <folder>/<file> as document id into <out>/<prefix><folder>_<working name>x
    // and returns that path. A per-person id ("DOK22_2") fills its own working copy.
    QString fyll(const QString &folder, const QString &id, const QString &file, const QString &out,
                 const QString &prefix = QString(), const QString &bruker = QStringLiteral("Ola Rådgiver"))
    {
        const QString mal = kProgramdir + "/Dokumenter/" + folder + "/" + file;
        const QString navn = id.contains(QLatin1Char('_')) ? QStringLiteral("Dok") + id.mid(3) + ".doc" : file;
        const QString arbeid = caseDir + "/Dokumenter/" + navn;
        QFile::remove(arbeid);
        EXPECT_TRUE(QFile::copy(mal, arbeid)) << mal.toStdString();
        {
            MyWordInterface word(16);
            word.OpenDoc(arbeid, QStringLiteral("Tittel"));
            tb::SentralData s(caseDir);
            s.load();
            FieldEngine e(s, FieldEngine::Mapping::Les(kProgramdir + "/Dokumenter"), id, bruker,
                          folder == QLatin1String("NMaler"));
            e.LagBokmerkeListe();
            e.ImporterSentraleData(navn, word, nullptr);
            EXPECT_EQ(e.Logg.value(0).section(QLatin1Char(','), 1), QStringLiteral(" Eksport OK"))
                << (folder + "/" + file).toStdString() << ": " << e.Logg.join(" | ").toStdString();
            word.SaveDoc();
            word.CloseDocument(false);
        }
        const QString kopi = out + "/" + prefix + folder + "_" + navn + "x";
        QFile::remove(kopi);
        QFile::copy(arbeid, kopi);
        return kopi;
    }

    // The documents read back through one LibreOffice run: file base name = text.
    QMap<QString, QString> lesTilbake(const QStringList &filer, const QString &ut)
    {
        const QString profil = QUrl::fromLocalFile(tmp.path() + "/profil").toString();
        tb::test::runProgram("soffice",
                             QStringList{"-env:UserInstallation=" + profil, "--headless", "--convert-to",
                                         "txt:Text (encoded):UTF8", "--outdir", ut} +
                                 filer,
                             600000);
        QMap<QString, QString> tekster;
        for (const QString &f : filer) {
            const QString txt = f.left(f.size() - 5) + ".txt";
            QString t = QString::fromUtf8(tb::test::readBytes(txt));
            t.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
            t.remove(QLatin1Char('\r')).remove(QChar(0xFEFF));
            // A line break inside a paragraph (CR of the rules) reads as a new line.
            t.replace(QChar(0x2028), QLatin1Char('\n')).replace(QChar(0x000B), QLatin1Char('\n'));
            tekster.insert(QFileInfo(txt).completeBaseName(), t);
        }
        return tekster;
    }

    QString caseDir;
};

TEST_F(DokumentLesing, EveryFilledTemplateReadsRight)
{
    if (!tb::test::haveProgram("soffice"))
        GTEST_SKIP() << "soffice missing";
    const QString ut = tmp.path() + "/ut";
    QDir().mkpath(ut);
    tb::KeyValueList bokmerker;
    bokmerker.load(kProgramdir + "/Dokumenter/Bokmerker.txt");
    QStringList filer;
    for (const char *folder : {"Maler", "NMaler"})
        for (const QString &line : bokmerker.lines()) {
            const QString id = tb::KeyValueList::nameOf(line);
            const QString file = QStringLiteral("Dok") + id.mid(3) + ".doc";
            if (QFileInfo::exists(kProgramdir + "/Dokumenter/" + folder + "/" + file))
                filer << fyll(QString::fromLatin1(folder), id, file, ut);
        }
    ASSERT_GE(filer.size(), 20);
    const QMap<QString, QString> tekster = lesTilbake(filer, ut); // "Maler_Dok4" = text

    for (const Forventet &f : kForventet) {
        for (const char *folder : {"Maler", "NMaler"}) {
            const bool nn = QLatin1String(folder) == QLatin1String("NMaler");
            const QString navn = QString::fromLatin1(folder) + "_" + f.dok;
            const QString ledetekst = QString::fromUtf8(nn ? f.nynorsk : f.bokmaal);
            SCOPED_TRACE((navn + ": " + ledetekst).toStdString());
            ASSERT_TRUE(tekster.contains(navn));
            const QString t = tekster.value(navn);
            const QString verdi = QString::fromUtf8(nn && f.verdiNn ? f.verdiNn : f.verdi);
            if (verdi.isEmpty())
                EXPECT_EQ(restenAvLinja(t, ledetekst), QString()) << t.toStdString();
            else
                EXPECT_TRUE(etter(t, ledetekst).startsWith(verdi))
                    << "found \"" << etter(t, ledetekst).toStdString() << "\"";
        }
    }
    for (auto it = tekster.cbegin(); it != tekster.cend(); ++it) {
        const bool nn = it.key().startsWith(QLatin1String("NMaler_"));
        for (const Feil &feil : kFeil) {
            const auto m = feil.re.match(it.value());
            EXPECT_FALSE(m.hasMatch()) << it.key().toStdString() << ": " << feil.hva << ": \""
                                       << it.value().mid(qMax<qsizetype>(0, m.capturedStart() - 30), 70).toStdString()
                                       << "\"";
        }
        if (!nn)
            continue;
        QStringList bokmaal;
        for (auto m = kBokmaalRegeltekst.globalMatch(it.value()); m.hasNext();) {
            const auto treff = m.next();
            bokmaal << "\"" + it.value().mid(qMax<qsizetype>(0, treff.capturedStart() - 30), 70) + "\"";
        }
        EXPECT_TRUE(bokmaal.isEmpty()) << it.key().toStdString() << ": bokmål text in "
                                       << bokmaal.join(", ").toStdString();
    }
}

// The letter's addressee is the tax office of the first property's code, as
// the property page stores it today and as older cases hold it.
TEST_F(DokumentLesing, TaxOfficeOfTheLetterForSeveralCounties)
{
    struct Tilfelle {
        const char *kode;
        const char *kontor;
    };
    const Tilfelle tilfeller[] = {
        {"02", "Skatteetaten, Oslo"},            // Oslo 0301: the page stores "02"
        {"11", "Skatteetaten, Rogaland"},        // Stavanger 1103
        {"15", "Skatteetaten, Møre og Romsdal"}, // Molde 1506
        {"34", "Skatteetaten, Innlandet"},
        {"46", "Skatteetaten, Vestland"},
        {"50", "Skatteetaten, Trøndelag"},
        {"56", "Skatteetaten, Finnmark"},
        {"5", "Skatteetaten, Innlandet"},  // older case: Oppland, one digit
        {"12", "Skatteetaten, Vestland"},  // older case: Hordaland
        {"17", "Skatteetaten, Trøndelag"}, // older case: Nord-Trøndelag
        {"01", "Skatteetaten, Østfold"},
        {"54", "Skatteetaten"}, // Troms og Finnmark 2020-2023
    };
    tb::KeyValueList sentral(haugenSentral());
    for (const Tilfelle &t : tilfeller) {
        SCOPED_TRACE(t.kode);
        sentral.setValue("300", QStringLiteral("Gården,1,1,,,1/1,,,,,,,,%1,").arg(QString::fromLatin1(t.kode)));
        tb::SentralData s(caseDir);
        s.list().lines() = sentral.lines();
        FieldEngine e(s, FieldEngine::Mapping::Les(kProgramdir + "/Dokumenter"), "DOK12", QStringLiteral("Ola"));
        EXPECT_EQ(e.TekstForKode("Dok12.doc", "A01301"),
                  QString::fromUtf8(t.kontor) + "\rPostboks 9200 Grønland\r0134 OSLO");
    }

    // Every municipality of the shipped post-code table finds an office by the
    // code the property page gives it.
    QSet<QString> kommuner;
    for (const QString &l : tb::TextFile::readLines(prog + "/TABELLER/Post.txt"))
        kommuner.insert(l.section(QLatin1Char(';'), 2, 2));
    for (const QString &knr : kommuner) {
        const QString kode = knr.startsWith(QLatin1String("03")) ? QStringLiteral("02") : knr.left(2);
        EXPECT_TRUE(HentSkatteFogdNavn(kode).startsWith(QStringLiteral("Skatteetaten, "))) << knr.toStdString();
    }
}

// ---------------------------------------------------------------------------
// Every shipped Word document, bokmål and nynorsk, filled from the shapes of
// case an adviser meets and read back as a lawyer and the land registry read
// it: every owner before and after with birth number and share, every
// property with its numbers, share and municipality, the sums that add up,
// the seller's debt as the secured sum, the typed signing place and date, a
// consent only where a spouse signs it, and each waiver filled from its own
// person.

using tb::test::CaseShape;

struct Dok {
    const char *id;
    const char *fil;
};
const Dok kDokumenter[] = {{"DOK1", "Dok1.doc"},   {"DOK4", "Dok4.doc"},   {"DOK8", "Dok8.doc"},
                           {"DOK12", "Dok12.doc"}, {"DOK27", "Dok27.doc"}, {"DOK31", "Dok31.doc"},
                           {"DOK33", "Dok33.doc"}, {"DOK46", "Dok46.doc"}, {"DOK22", "Dok22.doc"},
                           {"DOK11", "Dok11.doc"}, {"DOK28", "Dok28.doc"}};
// The documents that name the owners before and after the transfer.
const QStringList kMedParter = {"Dok1", "Dok4", "Dok8", "Dok12", "Dok27", "Dok28", "Dok33"};
// The documents that convey, pledge, declare or waive rights to the properties
// (and every waiver's own copy).
const QStringList kMedEiendommer = {"Dok1", "Dok4", "Dok8", "Dok12", "Dok27", "Dok28", "Dok31", "Dok33"};
// The documents signed by the parties, with the signing place and date (and
// every waiver's own copy).
const QStringList kMedSted = {"Dok4", "Dok8", "Dok27", "Dok28", "Dok31", "Dok33"};

// The waivers' own copies of a shape: "DOK22_2" for person 2 who waives the
// odel right.
QStringList egneKopier(const CaseShape &f)
{
    QStringList ut;
    for (const CaseShape::AnnenPerson &p : f.frafall()) {
        if (p.odelsrett)
            ut << QStringLiteral("DOK22_%1").arg(p.nr);
        if (p.odelslosningsrett)
            ut << QStringLiteral("DOK11_%1").arg(p.nr);
    }
    return ut;
}

// The heirs' own consents to a gift from undivided estate: "DOK45_1".
QStringList samtykkeKopier(const CaseShape &f)
{
    QStringList ut;
    for (const CaseShape::AnnenPerson &p : f.arvinger())
        ut << QStringLiteral("DOK45_%1").arg(p.nr);
    return ut;
}

// "DOK22_2" as the read-back texts name it: "Dok22_2".
QString tekstNavn(const QString &id)
{
    return QStringLiteral("Dok") + id.mid(3);
}

QList<CaseShape> formene()
{
    using S = CaseShape::Selger;
    using K = CaseShape::Kjoper;
    QList<CaseShape> f;
    CaseShape a; // unmarried seller, single buyer, one property, life annuity
    f << a;
    CaseShape b; // widow (119 left at its default), married buyer with co-owning wife
    b.selger = S::Enke;
    b.kjoper = K::EktefelleMedeier;
    b.antallEiendommer = 3;
    b.rett = CaseShape::Rett::Borett;
    b.annenRettighetshaver = false;
    b.selgerBetaler = true;
    b.stedOgDato = false;
    f << b;
    CaseShape c; // both spouses sell 1/2 each to a buyer and his cohabitant
    c.selger = S::BeggeSelger;
    c.kjoper = K::SamboerMedeier;
    c.gjeldTilSelger = false;
    f << c;
    CaseShape d; // the wife consents on the shared home; two siblings buy
    d.selger = S::EktefelleSamtykker;
    d.kjoper = K::SoskenMedkjoper;
    d.antallEiendommer = 3;
    d.rett = CaseShape::Rett::Borett;
    d.annenRettighetshaver = false;
    d.selgerBetaler = true;
    f << d;
    f << CaseShape::soskenMedBorettOgBruksrett() << CaseShape::enkeIUskifteTilBarnebarn()
      << CaseShape::hustruTilKjoperMedPartner();
    return f;
}

QStringList linjene(const QString &t)
{
    QStringList l;
    for (const QString &s : t.split(QLatin1Char('\n')))
        l << s.trimmed();
    return l;
}

// The share a holds of the share b of a property, both "n/d".
QString avAndel(const QString &a, const QString &b)
{
    const qint64 t = a.section('/', 0, 0).toLongLong() * b.section('/', 0, 0).toLongLong();
    const qint64 n = a.section('/', 1, 1).toLongLong() * b.section('/', 1, 1).toLongLong();
    const qint64 g = std::gcd(t, n);
    return QString::number(t / g) + '/' + QString::number(n / g);
}

// An owner as the documents name it: a sole owner's share only where every
// property bears it out (the rows carry it otherwise), two owners' shares of
// what changes hands of each property.
QString partLinje(const CaseShape &f, const CaseShape::Person &p, bool nn)
{
    QString s = p.navn() + ", fødselsnummer " + p.fnr;
    bool selger = false;
    for (const CaseShape::Person &x : f.selgere())
        selger = selger || x.fnr == p.fnr;
    const bool alene = (selger ? f.selgere() : f.kjopere()).size() == 1;
    if (p.andel.isEmpty())
        return s;
    QStringList andeler, deler;
    for (const CaseShape::Eiendom &e : f.eiendommer()) {
        andeler << (alene ? e.andel : avAndel(p.andel, e.andel));
        deler << andeler.last() + " i " + e.navn + " (Gnr. " + e.gnr + ", Bnr. " + e.bnr + ")";
    }
    const QString ledetekst = nn ? ", ideell part " : ", ideell andel ";
    if (andeler.count(andeler.first()) == andeler.size())
        return alene && andeler.first() != p.andel ? s : s + ledetekst + andeler.first();
    if (alene)
        return s;
    const QString siste = deler.takeLast();
    return s + ledetekst + deler.join(", ") + " og " + siste;
}

QString eiendomLinje(const CaseShape::Eiendom &e, bool nn)
{
    return e.navn + ", Gnr. " + e.gnr + ", Bnr. " + e.bnr + (nn ? ", ideell part " : ", ideell andel ") + e.andel +
           ", " + e.kommune + " kommune";
}

// The amount after a label ("kr 1 234" or "1 234"); 0 for an empty amount.
long long belop(const QString &t, const QString &ledetekst)
{
    QString v = etter(t, ledetekst);
    if (v.startsWith(QLatin1String("kr")))
        v = v.mid(2);
    v = v.trimmed();
    if (v.isEmpty() || !v.at(0).isDigit())
        return 0;
    v = v.section(QRegularExpression(QStringLiteral("[^0-9 ]")), 0, 0).remove(QLatin1Char(' '));
    return v.toLongLong();
}

// An amount as the documents print it, read back with plain blanks.
QString grupper(long long v)
{
    QString s = QString::number(v);
    for (qsizetype i = s.size() - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(' '));
    return s;
}

// A share "3/4" as a fraction.
long double andel(const QString &a)
{
    return (long double)a.section('/', 0, 0).toInt() / a.section('/', 1, 1).toInt();
}

long long sum(const QString &t, const QStringList &ledetekster)
{
    long long s = 0;
    for (const QString &l : ledetekster)
        s += belop(t, l);
    return s;
}

// The text between two labels (to the end when til is missing).
QString mellom(const QString &t, const QString &fra, const QString &til)
{
    const qsizetype i = t.indexOf(fra);
    if (i < 0)
        return QStringLiteral("<mangler ledetekst>");
    const QString rest = t.mid(i + fra.size());
    const qsizetype j = rest.indexOf(til);
    return j < 0 ? rest : rest.left(j);
}

// What the deed, the mortgage, the contract, the declaration of title
// transfer, the concession declaration and the heirs' consents declare for
// the shape's parties: the price and duty basis, each seller's and pledger's
// marital status (the lines left to fill in where the case does not say),
// the undivided estate and the late spouse, each heir's own consent.
void sjekkErklaeringer(const CaseShape &f, bool nn, const std::function<QString(const QString &)> &T)
{
    const QString sted = nn ? "Stad og dato:" : "Sted og dato:";
    const QString ikkeGift =
        nn ? " er ikkje gift og er ikkje registrert partnar." : " er ikke gift og er ikke registrert partner.";

    // The deed: the contract's price, the duty basis, each seller's status.
    const QString skjote = T("Dok8");
    EXPECT_EQ(belop(skjote, nn ? "Kjøpesum (samla vederlag etter kjøpekontrakten):"
                               : "Kjøpesum (samlet vederlag etter kjøpekontrakten):"),
              f.tall().vederlag());
    EXPECT_EQ(belop(skjote, nn ? "Dokumentavgiftsgrunnlag (salsverdien til eigedomen):"
                               : "Dokumentavgiftsgrunnlag (eiendommens salgsverdi):"),
              2407000);
    const QStringList selgerErkl =
        linjene(mellom(skjote, nn ? "(ekteskapslova §§ 31 og 32)" : "(ekteskapsloven §§ 31 og 32)", sted));
    const QList<CaseShape::Person> selgere = f.selgere();
    QStringList ventet;
    switch (f.selger) {
    case CaseShape::Selger::Ugift:
        ventet << selgere[0].navn() + ikkeGift;
        break;
    case CaseShape::Selger::Enke:
    case CaseShape::Selger::EnkeUskifte: {
        // Widow or widower by the birth number's ninth digit.
        const bool kvinne = selgere[0].fnr.at(8).digitValue() % 2 == 0;
        ventet << selgere[0].navn() +
                      (nn ? (kvinne ? " er enkje" : " er enkjemann") : (kvinne ? " er enke" : " er enkemann")) +
                      (nn ? " og er ikkje gift eller registrert partnar."
                          : " og er ikke gift eller registrert partner.");
    } break;
    case CaseShape::Selger::BeggeSelger:
        for (int i = 0; i < 2; ++i)
            ventet << selgere[i].navn() + ": gift med " + selgere[1 - i].navn() +
                          (nn ? ", som også er utferdar." : ", som også er utsteder.");
        ventet << (nn ? "Eigedomen er den felles bustaden til ektefellane, og begge skriv under som utferdarar."
                      : "Eiendommen er ektefellenes felles bolig, og begge skriver under som utstedere.");
        break;
    case CaseShape::Selger::EktefelleSamtykker:
    case CaseShape::Selger::HustruSamtykker:
        ventet << selgere[0].navn() + ": gift med " + f.samtykker().navn() + ", fødselsnummer " + f.samtykker().fnr +
                      (nn ? ", som ikkje er utferdar." : ", som ikke er utsteder.");
        ventet << (nn ? "Eigedomen er den felles bustaden til ektefellane, og ektefellen samtykkjer i overdraginga "
                        "nedanfor (ekteskapslova § 32)."
                      : "Eiendommen er ektefellenes felles bolig, og ektefellen samtykker i overdragelsen nedenfor "
                        "(ekteskapsloven § 32).");
        break;
    }
    for (const QString &v : ventet)
        EXPECT_TRUE(selgerErkl.contains(v)) << "Dok8 lacks \"" << v.toStdString() << "\"\n" << skjote.toStdString();

    // The mortgage: each pledger's status, or lines to fill in for it.
    const QString pant = mellom(T("Dok27"), nn ? "(ekteskapslova §§ 31 og 32)" : "(ekteskapsloven §§ 31 og 32)", sted);
    const QList<CaseShape::Person> kjopere = f.kjopere();
    for (const CaseShape::Person &k : kjopere) {
        bool nevnt = false;
        for (const QString &l : linjene(pant))
            nevnt = nevnt || l.startsWith(k.navn());
        EXPECT_TRUE(nevnt) << "Dok27 lacks " << k.navn().toStdString() << "\n" << pant.toStdString();
    }
    switch (f.kjoper) {
    case CaseShape::Kjoper::Alene:
    case CaseShape::Kjoper::Barnebarn:
        EXPECT_TRUE(linjene(pant).contains(kjopere[0].navn() + ikkeGift)) << pant.toStdString();
        break;
    case CaseShape::Kjoper::EktefelleMedeier:
    case CaseShape::Kjoper::PartnerMedeier: {
        const QString med =
            f.kjoper == CaseShape::Kjoper::EktefelleMedeier
                ? QStringLiteral("gift med ")
                : (nn ? QStringLiteral("registrert partnar med ") : QStringLiteral("registrert partner med "));
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(linjene(pant).contains(kjopere[i].navn() + ": " + med + kjopere[1 - i].navn() +
                                               (nn ? ", som også er pantsetjar." : ", som også er pantsetter.")))
                << pant.toStdString();
        break;
    }
    case CaseShape::Kjoper::SamboerMedeier:
    case CaseShape::Kjoper::SoskenMedkjoper:
        // The case holds neither status: both are filled in by hand.
        for (const CaseShape::Person &k : kjopere)
            EXPECT_TRUE(pant.contains(k.navn() + ": sivilstand ....")) << pant.toStdString();
        EXPECT_EQ(pant.count(nn ? "Namn og fødselsnummer: ...." : "Navn og fødselsnummer: ...."), 2);
        break;
    }

    // The undivided estate: the contract and the deed say how the widow
    // disposes; the declaration of title transfer passes the late husband's
    // title to her; each heir consents in a copy of its own.
    const CaseShape::Person avdod = f.avdod();
    const QString avdodLinje = avdod.navn() + ", fødselsnummer " + avdod.fnr + ", død ";
    const bool uskifte = f.selger == CaseShape::Selger::EnkeUskifte;
    for (const char *dok : {"Dok4", "Dok8"}) {
        if (uskifte) {
            EXPECT_TRUE(T(dok).contains(selgere[0].navn() +
                                        (nn ? " sit i uskifta bu etter den avdøde ektefellen sin, "
                                            : " sitter i uskiftet bo etter sin avdøde ektefelle ") +
                                        avdodLinje + "3. november 2016"))
                << dok << "\n"
                << T(dok).toStdString();
        } else {
            EXPECT_FALSE(T(dok).contains("uskift")) << dok;
        }
    }
    const QString hjemmel = T("Dok31");
    const QString til = mellom(hjemmel, nn ? "Til (ny heimelshavar)" : "Til (ny hjemmelshaver)", "Grunnlag");
    if (uskifte) {
        EXPECT_TRUE(etter(hjemmel, nn ? "Frå (avdød heimelshavar)" : "Fra (avdøde hjemmelshaver)")
                        .startsWith(avdodLinje + "3. november 2016"))
            << hjemmel.toStdString();
        EXPECT_EQ(etter(til, QString()),
                  selgere[0].navn() + ", fødselsnummer " + selgere[0].fnr +
                      (nn ? ", attlevande ektefelle i uskifta bu" : ", gjenlevende ektefelle i uskiftet bo"));
        EXPECT_TRUE(hjemmel.contains(nn ? "Uskifteattest frå tingretten" : "Uskifteattest fra tingretten"));
    } else {
        EXPECT_TRUE(etter(til, QString()).startsWith("......")) << hjemmel.toStdString();
    }
    for (const CaseShape::AnnenPerson &p : f.arvinger()) {
        const QString t = T(QStringLiteral("Dok45_%1").arg(p.nr));
        EXPECT_TRUE(linjene(t).contains(p.navn())) << t.toStdString();
        EXPECT_TRUE(linjene(t).contains(p.adresse + ", " + p.postnr + " " + p.poststed)) << t.toStdString();
        EXPECT_TRUE(etter(t, nn ? "er arving etter:" : "er arving etter:").startsWith(avdodLinje)) << t.toStdString();
        for (const CaseShape::Person &k : kjopere)
            EXPECT_TRUE(linjene(t).contains(partLinje(f, k, nn))) << t.toStdString();
        EXPECT_TRUE(
            t.contains(nn ? "Overdraginga er difor delvis ei gåve." : "Overdragelsen er derfor delvis en gave."));
        EXPECT_TRUE(t.contains(nn ? "samtykkjer eg i overdraginga" : "samtykker jeg i overdragelsen"));
        for (const CaseShape::AnnenPerson &annen : f.andrePersoner())
            if (annen.nr != p.nr) {
                EXPECT_FALSE(t.contains(annen.fornavn)) << p.nr;
            }
    }

    // The concession declaration: every acquirer and property (checked with
    // the other documents), the price, the property table and the grounds.
    const QString kons = T("Dok28");
    EXPECT_TRUE(kons.contains(nn ? "EIGENERKLÆRING OM KONSESJONSFRIDOM" : "EGENERKLÆRING OM KONSESJONSFRIHET"));
    EXPECT_EQ(belop(kons, nn ? "Samla vederlag etter kjøpekontrakten:" : "Samlet vederlag etter kjøpekontrakten:"),
              f.tall().vederlag());
    for (const CaseShape::Eiendom &e : f.eiendommer())
        EXPECT_TRUE(linjene(kons).contains(e.kommunenr + " " + e.kommune + "\t" + e.gnr + "-" + e.bnr + "\t" + e.andel))
            << kons.toStdString();
    EXPECT_TRUE(kons.contains(nn ? "\u2612 Ervervaren har odelsrett til eigedomen"
                                 : "\u2612 Erververen har odelsrett til eiendommen"));
    for (const CaseShape::Person &k : kjopere)
        EXPECT_TRUE(kons.contains(k.navn() +
                                  (nn ? ", slektskap til overdragaren: ...." : ", slektskap til overdrageren: ....")));
}

TEST_F(DokumentLesing, EveryShapeOfCaseNamesEveryOwnerPropertyAndSum)
{
    if (!tb::test::haveProgram("soffice"))
        GTEST_SKIP() << "soffice missing";
    const QString ut = tmp.path() + "/former";
    QDir().mkpath(ut);
    const QList<CaseShape> former = formene();
    QStringList filer;
    for (int i = 0; i < former.size(); ++i) {
        tb::TextFile::writeLines(caseDir + "/Sentral.txt", former[i].sentral());
        // The office user's folder name is no adviser's name.
        const QString bruker = i % 2 ? QStringLiteral("Ola Rådgiver") : QStringLiteral("Bruker0");
        for (const char *folder : {"Maler", "NMaler"}) {
            for (const Dok &d : kDokumenter)
                filer << fyll(QString::fromLatin1(folder), QString::fromLatin1(d.id), QString::fromLatin1(d.fil), ut,
                              QStringLiteral("f%1_").arg(i), bruker);
            for (const QString &id : egneKopier(former[i]) + samtykkeKopier(former[i]))
                filer << fyll(QString::fromLatin1(folder), id, tekstNavn(id).section('_', 0, 0) + ".doc", ut,
                              QStringLiteral("f%1_").arg(i), bruker);
        }
    }
    const QMap<QString, QString> tekster = lesTilbake(filer, ut);

    const QString maaned = QStringLiteral("(januar|februar|mars|april|mai|juni|juli|august|september|oktober|november|"
                                          "desember)");
    const Feil aldri[] = {
        {"an attachment that is never made", QRegularExpression(QStringLiteral("Se vedlegg|Sjå vedlegg"))},
        {"a numbered property without its numbers", QRegularExpression(QStringLiteral("Eiendom nr\\.|Eigedom nr\\."))},
        {"an office that no longer exists",
         QRegularExpression(QStringLiteral("skattefog|skattefut"), QRegularExpression::CaseInsensitiveOption)},
        {"the office user's folder name", QRegularExpression(QStringLiteral("Bruker0"))},
        {"a whole property next to a share", QRegularExpression(QStringLiteral("i sin helhet|i heilskap"))},
        {"a consent sentence with nobody to sign it",
         QRegularExpression(QStringLiteral("Jeg samtykker|Eg samtykkjer"))},
        {"markdown", QRegularExpression(QStringLiteral("\\*"))},
        {"run-together words",
         QRegularExpression(QStringLiteral("(Gnr|Bnr|Fnr|Snr)\\.\\S|(andel|part)\\d|"
                                           "[a-zæøå](Per|Randi|Lars|Ingrid|Mari|Ola|Kari|Nils)\\b|"
                                           "\\b(Haugen|Lie|Berg)[A-Za-zÆØÅæøå]"))},
        {"a date as stored", QRegularExpression(QStringLiteral("\\b\\d{1,2}\\.") + maaned + "|\\b0\\d\\. " + maaned)},
        {"a leftover code", QRegularExpression(QStringLiteral("@\\d{3}|\\bSI[A-Z]?\\d{3}|\\{SI"))},
        {"a zero spelt out", QRegularExpression(QStringLiteral("kroner null"))},
        {"an amount left blank", QRegularExpression(QStringLiteral("\\bkr\\b(?!\\s*[\\d-])"))},
    };

    for (int i = 0; i < former.size(); ++i) {
        const CaseShape &f = former[i];
        for (const char *folder : {"Maler", "NMaler"}) {
            const bool nn = QLatin1String(folder) == QLatin1String("NMaler");
            const QString pre = QStringLiteral("f%1_%2_").arg(i).arg(QLatin1String(folder));
            auto T = [&](const QString &dok) { return tekster.value(pre + dok); };
            SCOPED_TRACE((f.navn() + " " + folder).toStdString());

            for (auto it = tekster.cbegin(); it != tekster.cend(); ++it) {
                if (!it.key().startsWith(pre))
                    continue;
                for (const Feil &feil : aldri) {
                    const auto m = feil.re.match(it.value());
                    EXPECT_FALSE(m.hasMatch())
                        << it.key().toStdString() << ": " << feil.hva << ": \""
                        << it.value().mid(qMax<qsizetype>(0, m.capturedStart() - 30), 70).toStdString() << "\"";
                }
                // A widow's late husband appears only as the holder the title
                // passes from, and a spouse's consent only where one is needed.
                if ((f.selger == CaseShape::Selger::Enke && !it.key().endsWith("_Dok31")) ||
                    f.selger == CaseShape::Selger::Ugift) {
                    EXPECT_FALSE(it.value().contains("Randi")) << it.key().toStdString();
                }
                if (f.samtykker().fornavn.isEmpty()) {
                    EXPECT_FALSE(it.value().contains(
                        QRegularExpression("Samtykke fr[aå] (selgers ektefelle|ektefellen til seljaren)|"
                                           "(ektefellen|partneren|partnaren) samtykk")))
                        << it.key().toStdString();
                }
            }

            // Every owner before and after, with birth number and share.
            for (const QString &dok : kMedParter) {
                const QStringList l = linjene(T(dok));
                ASSERT_FALSE(l.isEmpty()) << dok.toStdString();
                for (const auto &p : f.selgere() + f.kjopere())
                    EXPECT_TRUE(l.contains(partLinje(f, p, nn)))
                        << dok.toStdString() << " lacks \"" << partLinje(f, p, nn).toStdString() << "\"\n"
                        << T(dok).toStdString();
            }
            // Every property with its numbers, share and municipality.
            QStringList kopier;
            for (const QString &id : egneKopier(f) + samtykkeKopier(f))
                kopier << tekstNavn(id);
            for (const QString &dok : kMedEiendommer + kopier) {
                const QStringList l = linjene(T(dok));
                for (const auto &e : f.eiendommer())
                    EXPECT_TRUE(l.contains(eiendomLinje(e, nn)))
                        << dok.toStdString() << " lacks \"" << eiendomLinje(e, nn).toStdString() << "\"\n"
                        << T(dok).toStdString();
            }
            // The signing place and date as typed, or left to be written by hand.
            for (const QString &dok : kMedSted + kopier) {
                const QString sted = restenAvLinja(T(dok), nn ? "Stad og dato:" : "Sted og dato:");
                if (f.stedOgDato) {
                    EXPECT_EQ(sted, "Vinstra, 15. mai 2025") << dok.toStdString();
                } else {
                    EXPECT_TRUE(sted.startsWith("....")) << dok.toStdString() << ": " << sted.toStdString();
                }
            }

            // The contract: the lines of each table add up to its total.
            const QString k = T("Dok4");
            const QStringList verdier = nn ? QStringList{"Fast eigedom, full verdi", "Maskinar og reiskap", "Buskap",
                                                         "Varelager mv.", "Andre verdiar"}
                                           : QStringList{"Fast eiendom, full verdi", "Maskiner og redskap", "Buskap",
                                                         "Varelager mv.", "Andre verdier"};
            EXPECT_EQ(sum(k, verdier), belop(k, nn ? "Sum verdiar" : "Sum verdier"));
            EXPECT_EQ(belop(k, nn ? "Sum verdiar" : "Sum verdier"), f.tall().verdier());
            const bool flere = f.kjopere().size() > 1;
            const QString latent = flere ? "Latent skatt som kjøperne overtar" : "Latent skatt som kjøperen overtar";
            const QString latentNn = flere ? "Latent skatt som kjøparane overtek" : "Latent skatt som kjøparen overtek";
            const QStringList vederlag = nn ? QStringList{"Åsetefrådrag",
                                                          "Kontant betaling\n",
                                                          "Overtaking av gjeld",
                                                          "Gjeld til seljar (panteobligasjon)",
                                                          "Kår, kapitalisert verdi",
                                                          latentNn}
                                            : QStringList{"Åsetefradrag",
                                                          "Kontantbetaling\n",
                                                          "Gjeldsovertakelse\n",
                                                          "Gjeld til selger (panteobligasjon)",
                                                          "Kår, kapitalisert verdi",
                                                          latent};
            EXPECT_EQ(sum(k, vederlag), belop(k, "Sum vederlag"));
            const QStringList kartverket =
                nn ? QStringList{"Dokumentavgift\n", "Tinglysingsgebyr for skøytet",
                                 "Tinglysingsgebyr for pantedokument", "Tinglysingsgebyr for kjøpekontraktar"}
                   : QStringList{"Dokumentavgift\n", "Tinglysingsgebyr for skjøtet",
                                 "Tinglysingsgebyr for pantedokumenter", "Tinglysingsgebyr for kjøpekontrakter"};
            const QString sumKartverket =
                nn ? "Sum avgifter og gebyr til Kartverket" : "Sum avgifter og gebyrer til Kartverket";
            EXPECT_EQ(sum(k, kartverket), belop(k, sumKartverket));
            EXPECT_EQ(belop(k, sumKartverket), f.tall().kartverket());
            EXPECT_EQ(belop(k, sumKartverket) + sum(k, {nn ? "Rådgjevar" : "Rådgiver", "Advokat"}),
                      belop(k, nn ? "Sum kostnader" : "Sum omkostninger"));
            // Who pays: the party, plural where two buy or both spouses sell.
            const QString selger =
                f.selgere().size() > 1 ? (nn ? "Seljarane" : "Selgerne") : (nn ? "Seljar" : "Selger");
            const QString kjoper = flere ? (nn ? "Kjøparane" : "Kjøperne") : (nn ? "Kjøpar" : "Kjøper");
            EXPECT_EQ(etter(k, nn ? "betalte av:" : "betales av:"), f.selgerBetaler ? selger : kjoper);
            EXPECT_EQ(restenAvLinja(k, nn ? "Overtakingsdato:" : "Overtakelsesdato:"), "5. mars 2025");
            const QString sikres = nn ? "Gjelda til seljaren, kr " : "Gjelden til selger, kr ";
            if (f.gjeld() > 0) {
                EXPECT_TRUE(k.contains(sikres + "760 000 (kroner s")) << k.toStdString();
            } else {
                EXPECT_FALSE(k.contains(sikres) || k.contains("kroner null")) << k.toStdString();
            }

            // The consent of a spouse who does not sell: in the contract and
            // the deed, with a line to sign on.
            if (!f.samtykker().fornavn.isEmpty())
                for (const QString &dok : {QStringLiteral("Dok4"), QStringLiteral("Dok8")}) {
                    const QStringList l = linjene(T(dok));
                    const qsizetype j = l.indexOf(partLinje(f, f.samtykker(), nn));
                    ASSERT_GT(j, 1) << dok.toStdString() << "\n" << T(dok).toStdString();
                    EXPECT_TRUE(l.at(j - 1).startsWith("....")) << dok.toStdString();
                    EXPECT_TRUE(T(dok).contains(nn ? "Samtykke frå ektefellen til seljaren"
                                                   : "Samtykke fra selgers ektefelle"));
                }

            // The mortgage and its attachment secure the debt to the seller, once.
            const QString pant = T("Dok27");
            if (f.gjeld() > 0) {
                EXPECT_EQ(belop(pant, nn ? "kravet til panthavaren på" : "panthavers krav på"), f.gjeld());
            } else {
                EXPECT_TRUE(pant.contains(nn ? "Kjøpekontrakten har inga gjeld til seljaren."
                                             : "Kjøpekontrakten har ingen gjeld til selger."))
                    << pant.toStdString();
            }
            EXPECT_FALSE(pant.contains("Kår")) << pant.toStdString();
            EXPECT_EQ(belop(T("Dok46"), nn ? "Gjeld til seljaren etter kjøpekontrakten, kr"
                                           : "Gjeld til selger etter kjøpekontrakten, kr"),
                      f.gjeld());
            EXPECT_FALSE(T("Dok46").contains("Kontant"));

            // The gift notice goes to today's tax office, with the transfer
            // date, the inheritance and the gift per receiver by the buyers'
            // shares, every amount grouped.
            const QString gave = T("Dok33");
            EXPECT_TRUE(gave.contains(nn ? "GÅVEMELDING TIL SKATTEETATEN" : "GAVEMELDING TIL SKATTEETATEN"));
            EXPECT_EQ(restenAvLinja(gave, nn ? "Overdragingsdato:" : "Overdragelsesdato:"), "5. mars 2025")
                << gave.toStdString();
            EXPECT_EQ(etter(gave, "Arv\n"), grupper(f.tall().arv));
            const QList<CaseShape::Person> mottakere = f.kjopere();
            long long arvRest = f.tall().arv, gaveRest = f.tall().gave();
            for (qsizetype m = 0; m < mottakere.size(); ++m) {
                const bool sist = m + 1 == mottakere.size();
                const long double del = mottakere.size() == 1 ? 1.0L : andel(mottakere[m].andel);
                const long long a = sist ? arvRest : (long long)(f.tall().arv * del);
                const long long g = sist ? gaveRest : (long long)(f.tall().gave() * del);
                arvRest -= a;
                gaveRest -= g;
                const QString linje = partLinje(f, mottakere[m], nn) + ": arv kr " + grupper(a) +
                                      (nn ? ", gåve kr " : ", gave kr ") + grupper(g);
                EXPECT_TRUE(linjene(gave).contains(linje)) << linje.toStdString() << "\n" << gave.toStdString();
            }
            static const QRegularExpression sifre(QStringLiteral("(?<![\\d.])\\d{5,10}(?!\\d)"));
            EXPECT_FALSE(sifre.match(gave).hasMatch()) << sifre.match(gave).captured().toStdString();

            // Each right with its holders, what it is, that it lasts for life,
            // its values, and that it is to be registered; or none agreed.
            const CaseShape::Tall t = f.tall();
            QStringList rettigheter;
            if (f.rett != CaseShape::Rett::Ingen) {
                QList<CaseShape::Person> havere = {f.selgere().first()};
                if (f.selger == CaseShape::Selger::BeggeSelger)
                    havere << f.selgere().last();
                else if (!f.samtykker().fornavn.isEmpty())
                    havere << f.samtykker();
                QStringList navn;
                for (const auto &h : havere)
                    navn << partLinje(f, h, nn).section(nn ? ", ideell part" : ", ideell andel", 0, 0);
                QString r = navn.join(", og ") + ", har " +
                            (havere.size() > 1 ? (nn ? "så lenge ein av dei lever " : "så lenge en av dem lever ")
                                               : (nn ? "for levetida si " : "for sin levetid ")) +
                            (nn ? "burett i kårbustaden på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron kommune, "
                                  "årleg verdi kr "
                                : "borett i kårboligen på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron kommune, "
                                  "årlig verdi kr ") +
                            grupper(t.bo1);
                if (t.annet1 > 0)
                    r += (nn ? ", og rett til andre kårytingar, årleg verdi kr "
                             : ", og rett til andre kårytelser, "
                               "årlig verdi kr ") +
                         grupper(t.annet1);
                rettigheter << r + ". Kapitalisert verdi kr " + grupper(t.kaar1()) + ".";
            }
            if (f.annenRettighetshaver)
                rettigheter << partLinje(f, f.annenHaver(), nn) +
                                   (nn ? ", har for levetida si bruksrett på eigedomen, årleg verdi kr "
                                       : ", har for sin levetid bruksrett på eiendommen, årlig verdi kr ") +
                                   grupper(t.annet2) + ". Kapitalisert verdi kr " + grupper(t.kaar2()) + ".";
            if (rettigheter.isEmpty())
                rettigheter << (nn ? "Det er ikkje avtalt kår, burett eller bruksrett ved denne overdraginga."
                                   : "Det er ikke avtalt kår, borett eller bruksrett ved denne overdragelsen.");
            else
                rettigheter << QString(nn ? "%1 skal tinglysast som hefting på eigedomen. %2 skriv under erklæring "
                                            "om rett i fast eigedom for kvar rettshavar."
                                          : "%1 skal tinglyses som heftelse på eiendommen. %2 skriver under "
                                            "erklæring om rettighet i fast eiendom for hver rettighetshaver.")
                                   .arg(rettigheter.size() == 1 ? (nn ? "Retten" : "Rettigheten")
                                                                : (nn ? "Rettane" : "Rettighetene"),
                                        flere ? (nn ? "Kjøparane" : "Kjøperne") : (nn ? "Kjøparen" : "Kjøperen"));
            const QStringList kl = linjene(k);
            const qsizetype overskrift = kl.indexOf(nn ? "4. Kår og andre rettar" : "4. Kår og andre rettigheter");
            ASSERT_GE(overskrift, 0) << k.toStdString();
            EXPECT_EQ(kl.mid(overskrift + 1, rettigheter.size()), rettigheter);

            // Two buyers are plural wherever the buyer is named.
            const QString kj = flere ? (nn ? "kjøparane" : "kjøperne") : (nn ? "kjøparen" : "kjøperen");
            EXPECT_TRUE(k.contains((nn ? "overdreg eigedomen til " : "overdrar eiendommen til ") + kj));
            EXPECT_TRUE(T("Dok22").contains(nn ? "overfor " + kj + " og livsarvingane til " + kj
                                               : "overfor " + kj + " og " + kj + "s livsarvinger"))
                << T("Dok22").toStdString();
            EXPECT_TRUE(T("Dok11").contains("overfor " + kj + ":")) << T("Dok11").toStdString();
            const QString tittel = flere ? (nn ? "Kjøparar:" : "Kjøpere:") : (nn ? "Kjøpar:" : "Kjøper:");
            EXPECT_TRUE(linjene(k).contains(tittel));
            // The letter to the tax office too.
            EXPECT_TRUE(linjene(T("Dok12")).contains(tittel)) << T("Dok12").toStdString();
            EXPECT_TRUE(T("Dok12").contains((nn ? "for seljar og " : "for selger og ") + kj + ","))
                << T("Dok12").toStdString();

            // The base copy of each waiver names the first person who waives
            // that right, with the address of the person record, and nobody
            // else; every waiver prints its person's address.
            const QList<CaseShape::AnnenPerson> andre = f.andrePersoner();
            for (const char *dok : {"Dok22", "Dok11"}) {
                const bool odel = QLatin1String(dok) == QLatin1String("Dok22");
                const QString t22 = T(QString::fromLatin1(dok));
                for (const CaseShape::AnnenPerson &p : andre) {
                    const bool frafaller = odel ? p.odelsrett : p.odelslosningsrett;
                    const bool forste = frafaller && std::none_of(andre.cbegin(), andre.cend(), [&](const auto &q) {
                                            return q.nr < p.nr && (odel ? q.odelsrett : q.odelslosningsrett);
                                        });
                    EXPECT_EQ(t22.contains(p.navn()), forste) << dok << " " << p.navn().toStdString();
                    const QString adresse = p.navn() + ", " + p.adresse + ", " + p.postnr + " " + p.poststed + ",";
                    if (forste) {
                        EXPECT_TRUE(t22.contains(adresse)) << t22.toStdString();
                    }
                    if (frafaller) {
                        const QString egen = T(QStringLiteral("%1_%2").arg(QLatin1String(dok)).arg(p.nr));
                        EXPECT_TRUE(egen.contains(adresse)) << egen.toStdString();
                    }
                }
            }

            // Each waiver is its own person's, for every property.
            for (const CaseShape::AnnenPerson &p : f.frafall())
                for (const char *dok : {"Dok22_", "Dok11_"}) {
                    if (!(QLatin1String(dok) == QLatin1String("Dok22_") ? p.odelsrett : p.odelslosningsrett))
                        continue;
                    const QString t = T(QString::fromLatin1(dok) + QString::number(p.nr));
                    EXPECT_TRUE(t.contains(p.navn())) << dok << p.nr;
                    for (const CaseShape::AnnenPerson &annen : f.andrePersoner())
                        if (annen.nr != p.nr) {
                            EXPECT_FALSE(t.contains(annen.fornavn)) << dok << p.nr;
                        }
                    for (const auto &kj : f.kjopere())
                        EXPECT_TRUE(linjene(t).contains(partLinje(f, kj, nn))) << dok << p.nr;
                }

            sjekkErklaeringer(f, nn, T);

            // The valuation names the adviser when the office has given a name.
            if (i % 2) {
                EXPECT_TRUE(T("Dok1").contains("Ola Rådgiver"));
            }
        }
    }
}

} // namespace
