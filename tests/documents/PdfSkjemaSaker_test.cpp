// The shipped PDF forms (the application for approval and the declaration of
// a right in real property), bokmål and nynorsk, filled from a table of case
// shapes and read back field by field: everyone who owns before and after is
// named with birth number and share, every property stands on its own line,
// the boxes are ticked as the case says, and no mapped field is left empty
// where the case holds its value.
#include "PdfDokumentSide.h"

#include "CaseShape.h"

#include "KeyValueList.h"
#include "PdfForm.h"
#include "ProgramDataTest.h"
#include "SentralData.h"
#include "FilOperasjoner.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The shipped forms as laid out in the build tree. They exist there only once the programdir
// target has been built, which SetUp checks.
const QString kProgramdir = QStringLiteral(TB_BINARY_DIR "/programdir");

// The two married shapes carry the same spouse data. With GiftSamtykker the spouse only consents
// to the sale, with BeggeSelger the spouse sells as well.
enum class Selger { Ugift, Enke, GiftSamtykker, BeggeSelger };
// Samboer, Sosken and GiftMedeier have a second person who co-owns. GiftIkkeMedeier also has a
// second person in the data, but one who must not turn up as an owner.
enum class Kjoper { Alene, Samboer, Sosken, GiftMedeier, GiftIkkeMedeier };
// Picks which pair of central keys byggSak writes: 603 and 608 for Kaar, 602 and 607 for Borett,
// none of them for Ingen.
enum class Rett { Ingen, Kaar, Borett };

// One case of the table. byggSak turns it into central data, and the test works out the expected
// fields from the same members, never from what the export produced.
struct Sak {
    const char *navn;
    Selger selger;
    Kjoper kjoper;
    // Used as the loop bound into kEiendommer, which has three rows, so a larger number would read
    // past its end.
    int eiendommer; // 1 or 3
    Rett rett;
    bool selgerBetaler;
};

struct Eiendom {
    // An empty fnr means the property has none. fylke is used for the expected texts only and is
    // not put into the central data.
    const char *navn, *gnr, *bnr, *fnr, *andel, *postnr, *knr, *kommune, *skattekontor, *fylke;
};

// Three properties in three counties; the second is a half share, the third
// a leasehold.
const Eiendom kEiendommer[] = {
    {"Haugen", "45", "12", "", "1/1", "2640", "3436", "Nord-Fron", "34", "Innlandet"},
    {"Liabakken", "7", "3", "", "1/2", "6885", "4643", "Årdal", "46", "Vestland"},
    {"Nesset", "101", "4", "2", "1/1", "7010", "5001", "Trondheim", "50", "Trøndelag"},
};

// The central data of a case shape.
tb::KeyValueList byggSak(const Sak &s)
{
    // The lines common to all cases. Marital status, shares, second persons, properties, the right
    // and the payer are added further down, so no key is written twice.
    QStringList l{"101=Haugen", "102=Ola", "103=01015512345", "121=Haugavegen 4", "122=2640",
                  "201=Haugen", "202=Per", "203=02029012345", "221=Storgata 1", "222=0125",
                  "353=True", // the seller keeps other property: not the buyer's answer
                  "359=Vinstra", "360=12.06.2025"};
    switch (s.selger) {
    case Selger::Ugift:
        l << "104=Ugift" << "117=1/1";
        break;
    // The deceased spouse has a name and a date in 114 but no birth number. Since 119 is True here
    // too, that key alone cannot decide that a spouse sells; the marital status has to count as
    // well.
    case Selger::Enke:
        // Key 119 left at the page's default.
        l << "104=Enke/enkemann" << "110=Haugen" << "111=Randi" << "114=01.02.2020" << "117=1/1" << "119=True";
        break;
    case Selger::GiftSamtykker:
        // Differs from the case where both sell in 119=False and in the shares: the seller holds
        // 1/1 and there is no 118.
        l << "104=Gift" << "110=Haugen" << "111=Kari" << "112=03035612345" << "117=1/1" << "119=False"
          << "140=True";
        break;
    case Selger::BeggeSelger:
        l << "104=Gift" << "110=Haugen" << "111=Kari" << "112=03035612345" << "117=1/2" << "118=1/2"
          << "119=True" << "140=True";
        break;
    }
    switch (s.kjoper) {
    case Kjoper::Alene:
        l << "204=Ugift" << "217=1/1";
        break;
    case Kjoper::Samboer:
        l << "204=Samboer" << "210=Berg" << "211=Lise" << "212=04049112345" << "216=True" << "217=1/2"
          << "218=1/2";
        break;
    case Kjoper::Sosken:
        l << "204=Søsken" << "210=Haugen" << "211=Anne" << "212=05059212345" << "216=True" << "217=1/2"
          << "218=1/2";
        break;
    case Kjoper::GiftMedeier:
        l << "204=Gift" << "210=Haugen" << "211=Marte" << "212=06069312345" << "216=True" << "217=1/2"
          << "218=1/2";
        break;
    case Kjoper::GiftIkkeMedeier:
        // The spouse is recorded in full, birth number included, so 216=False is what keeps the
        // spouse out of the owner fields.
        l << "204=Gift" << "210=Haugen" << "211=Marte" << "212=06069312345" << "216=False" << "217=1/1";
        break;
    }
    for (int i = 0; i < s.eiendommer; ++i) {
        const Eiendom &e = kEiendommer[i];
        tb::EiendomRecord r;
        r.navn = QString::fromUtf8(e.navn);
        r.gnr = e.gnr;
        r.bnr = e.bnr;
        r.fnr = e.fnr;
        r.ideellAndel = e.andel;
        r.postNr = e.postnr;
        r.kommuneNr = e.knr;
        r.kommuneNavn = QString::fromUtf8(e.kommune);
        r.skattekontorKode = e.skattekontor;
        r.skattekontorNavn = QStringLiteral("Skatteetaten");
        // Each property becomes one list entry: the key for its position, an equals sign and the
        // whole record as text.
        l << tb::SentralData::listKey(QLatin1Char('3'), i) + "=" + r.toRecord();
    }
    // The first amount of each pair is the yearly value that the declaration has to quote, here
    // "kr 40 000". The second differs, so quoting the wrong one would show.
    if (s.rett == Rett::Kaar)
        l << "603=40000" << "608=350000";
    if (s.rett == Rett::Borett)
        l << "602=60000" << "607=500000";
    // The outer parentheses are needed: << binds tighter than ?:, so without them the list would
    // be appended to with the bool and then used as the condition.
    l << (s.selgerBetaler ? QStringLiteral("356=Selger") : QStringLiteral("356=Kjøper"));
    return tb::KeyValueList(l);
}

// Works on copies throughout. SetUp copies the shipped documents and tables into the test's own
// program folder, and fyll copies a form from there into a temporary file before filling it, so
// one filling cannot leak into the next.
class PdfSkjemaSaker : public tb::test::ProgramDataTest {
protected:
    void SetUp() override
    {
        ProgramDataTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so an unbuilt target gives
        // this one message instead of a long row of field errors.
        ASSERT_TRUE(QFileInfo(kProgramdir + "/Dokumenter/Maler/PDF1.pdf").isFile()) << "build the programdir target";
        KopierKatalog(kProgramdir + "/Dokumenter", prog + "/Dokumenter");
        KopierKatalog(kProgramdir + "/TABELLER", prog + "/TABELLER");
    }
    // The form of folder filled from si, its fields read back as name=text.
    tb::KeyValueList fyll(const tb::KeyValueList &si, const QString &mappe, const QString &skjema)
    {
        const QString pdf = tmp.path() + "/" + skjema + ".pdf";
        // Both languages use the same file name, and QFile::copy does not overwrite. Without the
        // removal the nynorsk round would fail to copy and would find the bokmål form still there.
        QFile::remove(pdf);
        EXPECT_TRUE(QFile::copy(prog + "/Dokumenter/" + mappe + "/" + skjema + ".pdf", pdf));
        // QFile::copy carries the permissions over, so a form shipped read-only would give a copy
        // that cannot be filled.
        QFile(pdf).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // An empty string means success, and comparing with it puts any error text into the test
        // output. The last argument tells the import whether the form is the bokmål one.
        EXPECT_EQ(PdfDokumentSide::ImporterSentraleData(si, prog + "/Dokumenter/ImportPDF.txt", pdf,
                                                            mappe == "Maler"),
                  "");
        // Loads the saved file into a new PdfForm, so the checks see what was written to disk.
        PdfForm f;
        EXPECT_EQ(f.load(pdf), "");
        tb::KeyValueList ut;
        // The entries go straight into the list and never through a text file, so a field of
        // several lines stays one entry with its line breaks, which the tests later split on.
        for (const PdfForm::Field &x : f.fields())
            ut.lines() << x.name + "=" + x.text;
        return ut;
    }
};

TEST_F(PdfSkjemaSaker, EveryOwnerPropertyAndBoxStandsAsTheCaseSays)
{
    // Six cases picked out of 4 x 5 x 2 x 3 x 2 = 240 combinations. Each seller shape, buyer
    // shape, kind of right, property count and payer occurs at least once; a new enum value needs
    // a row of its own here.
    const Sak saker[] = {
        {"ugift selger, kjøper alene, én eiendom, kår, kjøper betaler", Selger::Ugift, Kjoper::Alene, 1, Rett::Kaar,
         false},
        {"enkemann, kjøper med samboer, tre eiendommer, borett", Selger::Enke, Kjoper::Samboer, 3, Rett::Borett,
         false},
        {"gift, ektefellen samtykker, kjøper med søsken, selger betaler", Selger::GiftSamtykker, Kjoper::Sosken, 1,
         Rett::Kaar, true},
        {"begge ektefeller selger, kjøper gift med medeier, tre eiendommer", Selger::BeggeSelger,
         Kjoper::GiftMedeier, 3, Rett::Kaar, true},
        {"begge selger, kjøper gift uten medeier, uten kår", Selger::BeggeSelger, Kjoper::GiftIkkeMedeier, 1,
         Rett::Ingen, false},
        {"enkemann, kjøper alene, tre eiendommer, borett, selger betaler", Selger::Enke, Kjoper::Alene, 3,
         Rett::Borett, true},
    };
    for (const Sak &s : saker) {
        for (const bool bokmaal : {true, false}) {
            SCOPED_TRACE(std::string(s.navn) + (bokmaal ? " (bokmål)" : " (nynorsk)"));
            const tb::KeyValueList si = byggSak(s);
            const QString mappe = bokmaal ? "Maler" : "NMaler";
            const QString andel = bokmaal ? "ideell andel " : "ideell part ";
            const bool gift = s.selger == Selger::GiftSamtykker || s.selger == Selger::BeggeSelger;
            const bool begge = s.selger == Selger::BeggeSelger;
            // GiftIkkeMedeier is left out on purpose: the second person is in the data but owns
            // nothing.
            const bool medeier =
                s.kjoper == Kjoper::Samboer || s.kjoper == Kjoper::Sosken || s.kjoper == Kjoper::GiftMedeier;
            const QString medeierNavn = s.kjoper == Kjoper::Samboer  ? "Lise Berg"
                                        : s.kjoper == Kjoper::Sosken ? "Anne Haugen"
                                                                     : "Marte Haugen";

            // A share as the fields give it: the share where it holds for
            // every property, else what it is of each property's share.
            auto del = [&](const QString &typed, bool alene) -> QString {
                // The count can stand for "the same share everywhere" only because the rows of
                // kEiendommer have the shares 1/1, 1/2 and 1/1. If they were made equal, this
                // would have to compare the shares themselves.
                if (s.eiendommer == 1)
                    return typed;
                const QString hver = bokmaal ? "andelen i hver eiendom" : "parten i kvar eigedom";
                // With three properties a sole owner gets "andelen i hver eiendom", and a co-owner
                // with 1/2 gets "1/2 av andelen i hver eiendom".
                return alene ? hver : typed + " av " + hver;
            };

            // The application.
            const tb::KeyValueList p1 = fyll(si, mappe, "PDF1");
            EXPECT_EQ(p1.value("Soker_Navn"), "Ola Haugen");
            EXPECT_EQ(p1.value("Soker_Fnr"), "01015512345");
            EXPECT_EQ(p1.value("Soker_Andel"), begge ? del("1/2", false) : del("1/1", true));
            if (begge)
                EXPECT_EQ(p1.value("Selger_Medeier"),
                          "Kari Haugen, fødselsnummer 03035612345, " + andel + del("1/2", false));
            else
                EXPECT_EQ(p1.value("Selger_Medeier"), "");
            // The case holds only the postal code 2640. The place name VINSTRA is not in the
            // central data, so the import has to look it up.
            EXPECT_EQ(p1.value("Selger_Adresse"), "Haugavegen 4, 2640 VINSTRA");
            EXPECT_EQ(p1.value("Adr.Poststed"), "2640 VINSTRA");
            EXPECT_EQ(p1.value("Kjoper_Navn"), "Per Haugen");
            EXPECT_EQ(p1.value("Kjoper_Fnr"), "02029012345");
            EXPECT_EQ(p1.value("Kjoper_Andel"), medeier ? del("1/2", false) : del("1/1", true));
            if (medeier)
                EXPECT_EQ(p1.value("Kjoper_Medeier"),
                          medeierNavn + ", fødselsnummer " + si.value("212") + ", " + andel + del("1/2", false));
            else
                EXPECT_EQ(p1.value("Kjoper_Medeier"), "");
            // The boxes: the seller's own marital status; the seller's other
            // property is not the buyer's answer; the payer of the costs.
            EXPECT_EQ(p1.value("Gift"), gift ? "True" : "False");
            EXPECT_EQ(p1.value("AnnenEiendom"), "False");
            EXPECT_EQ(p1.value("Betaler"), s.selgerBetaler ? "Selger" : "Kjoper");
            // Every property, one a line, with its numbers, share, municipality and county.
            const QStringList linjer = p1.value("Eiendom_Info").split('\n');
            // ASSERT, because the loop below reads linjer.at(i), and an index past the end would
            // abort the whole test program.
            ASSERT_EQ(linjer.size(), s.eiendommer) << p1.value("Eiendom_Info").toStdString();
            QStringList kontor;
            for (int i = 0; i < s.eiendommer; ++i) {
                const Eiendom &e = kEiendommer[i];
                // The second property, for example, gives "Liabakken, 4643 Årdal, gnr. 7 bnr. 3,
                // ideell andel 1/2, Vestland" on the bokmål form.
                QString forventet = QString::fromUtf8(e.navn) + ", " + e.knr + " " + QString::fromUtf8(e.kommune) +
                                    ", gnr. " + e.gnr + " bnr. " + e.bnr;
                // Tests the first character, which is the terminating zero for an empty text. Only
                // Nesset gets the extra part: "gnr. 101 bnr. 4 fnr. 2".
                if (*e.fnr)
                    forventet += QString(" fnr. ") + e.fnr;
                forventet += ", " + andel + e.andel + ", " + QString::fromUtf8(e.fylke);
                EXPECT_EQ(linjer.at(i), forventet);
                // The record holds the office's code and name but no county name, so the import
                // has to work the county out for this field and for the property lines.
                kontor << "Skatteetaten, " + QString::fromUtf8(e.fylke);
            }
            EXPECT_EQ(p1.value("Ukjent"), kontor.join(", "));
            // The deceased spouse is named nowhere; no field names the seller's
            // spouse unless the spouse sells.
            for (const QString &l : p1.lines()) {
                EXPECT_FALSE(l.contains("Randi")) << l.toStdString();
                // Holds for the application only. The declaration below does name the spouse of a
                // married seller, as a holder of the right.
                EXPECT_TRUE(begge || !l.contains("Kari")) << l.toStdString();
            }

            // The declaration of the right.
            const tb::KeyValueList p3 = fyll(si, mappe, "PDF3");
            // Both forms have to describe the properties with the very same text, so the line by
            // line check above covers this field as well.
            EXPECT_EQ(p3.value("Eiendom"), p1.value("Eiendom_Info"));
            // Every owner whole, one a line.
            QString hjemmel = "Per Haugen, fødselsnummer 02029012345, " + andel +
                              (medeier ? del("1/2", false) : del("1/1", true));
            if (medeier)
                hjemmel += "\n" + medeierNavn + ", fødselsnummer " + si.value("212") + ", " + andel + del("1/2", false);
            // The buyer comes first and the co-owner second. With one owner there is no line break
            // at all, so a trailing empty line would fail.
            EXPECT_EQ(p3.value("Hjemmelshaver"), hjemmel);
            EXPECT_EQ(p3.value("Sted"), "Vinstra");
            EXPECT_EQ(p3.value("Dato"), "12.06.2025");
            if (s.rett == Rett::Ingen) {
                EXPECT_EQ(p3.value("Rettighetshaver"), "");
                EXPECT_EQ(p3.value("Rettighet"), "");
                EXPECT_EQ(p3.value("Tidsbegrenset"), "False");
            } else {
                // Depends on gift, not on begge: a spouse who merely consents to the sale still
                // shares the right.
                EXPECT_EQ(p3.value("Rettighetshaver"),
                          gift ? "Ola Haugen, fødselsnummer 01015512345\nKari Haugen, fødselsnummer 03035612345"
                               : "Ola Haugen, fødselsnummer 01015512345");
                // Two holders keep the right as long as one of them lives, a single holder for his
                // or her own lifetime, so the opening words follow the number of holders.
                const QString tid = gift ? (bokmaal ? "Føderåd (kår) så lenge en av rettighetshaverne lever: "
                                                    : "Kår så lenge ein av rettshavarane lever: ")
                                         : (bokmaal ? "Føderåd (kår) for rettighetshaverens levetid: "
                                                    : "Kår for levetida til rettshavaren: ");
                // The amount is the one from 603 or 602, grouped in thousands. The right to live
                // in the house names the first property even when the case has three.
                if (s.rett == Rett::Kaar)
                    EXPECT_EQ(p3.value("Rettighet"),
                              tid + (bokmaal ? "rett til andre kårytelser, årlig verdi kr 40 000."
                                             : "rett til andre kårytingar, årleg verdi kr 40 000."));
                else
                    EXPECT_EQ(p3.value("Rettighet"),
                              tid + (bokmaal ? "borett i kårboligen på Haugen, gnr. 45, bnr. 12 i Nord-Fron kommune, "
                                               "årlig verdi kr 60 000."
                                             : "burett i kårbustaden på Haugen, gnr. 45, bnr. 12 i Nord-Fron kommune, "
                                               "årleg verdi kr 60 000."));
                EXPECT_EQ(p3.value("Tidsbegrenset"), "True");
                // Spouses hold one right together in the first pair of fields, so the second pair
                // stays empty even with two holders.
                EXPECT_EQ(p3.value("Rettighetshaver2"), "");
                EXPECT_EQ(p3.value("Rettighet2"), "");
            }

            // The nynorsk forms are filled in nynorsk.
            if (!bokmaal) {
                static const QRegularExpression bm("\\b(andel|borett|kårytelser|årlig|født|annen|rettighetshaverens)\\b");
                for (const tb::KeyValueList *p : {&p1, &p3})
                    for (const QString &l : p->lines()) {
                        // section('=', 1) is everything after the first equals sign, so the
                        // field's name is not searched, while a text that itself contains an
                        // equals sign is searched whole.
                        const auto m = bm.match(l.section('=', 1));
                        EXPECT_FALSE(m.hasMatch()) << l.toStdString();
                    }
            }
        }
    }
}

// The declaration of a right names each holder with that holder's own right,
// every owner whole on a line of its own, and amounts with a plain blank
// between thousands (the form's font has no non-breaking space).
TEST_F(PdfSkjemaSaker, EachHolderHasItsOwnRightAndEveryOwnerItsWholeShare)
{
    using tb::test::CaseShape;
    // What one case should give in the two pairs of holder and right. Empty texts mean that the
    // pair is left blank.
    struct Forventet {
        CaseShape form;
        QString haver1, rett1, haver2, rett2; // bokmål
        // haver1 has no nynorsk twin because its text is the same in both languages. The second
        // right has none either; for nynorsk the test checks only whether that field is filled.
        QString haver2Nn, rett1Nn;            // where nynorsk differs
    };
    CaseShape eldre; // an older case: the other holder has no name or birth number
    // The expected text has thirty dots where the missing name would stand, followed by the birth
    // date in place of the birth number.
    const QString prikker(30, '.');
    const QList<Forventet> saker = {
        {CaseShape::soskenMedBorettOgBruksrett(), "Per Haugen, fødselsnummer 01015612345",
         "Føderåd (kår) for rettighetshaverens levetid: borett i kårboligen på Haugen nordre, gnr. 45, bnr. 2 i "
         "Nord-Fron kommune, årlig verdi kr 30 000.",
         "Solveig Bakken, fødselsnummer 03045810029",
         "For rettighetshaverens levetid: bruksrett på eiendommen, årlig verdi kr 12 000.",
         "Solveig Bakken, fødselsnummer 03045810029",
         "Kår for levetida til rettshavaren: burett i kårbustaden på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron "
         "kommune, årleg verdi kr 30 000."},
        {CaseShape::enkeIUskifteTilBarnebarn(), "Astrid Haugen, fødselsnummer 14024210015",
         "Føderåd (kår) for rettighetshaverens levetid: borett i kårboligen på Haugen nordre, gnr. 45, bnr. 2 i "
         "Nord-Fron kommune, årlig verdi kr 24 000, og rett til andre kårytelser, årlig verdi kr 12 000.",
         "", "", "",
         "Kår for levetida til rettshavaren: burett i kårbustaden på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron "
         "kommune, årleg verdi kr 24 000, og rett til andre kårytingar, årleg verdi kr 12 000."},
        {CaseShape::hustruTilKjoperMedPartner(), "", "", "", "", "", ""},
        {eldre, "Per Haugen, fødselsnummer 01015612345",
         "Føderåd (kår) for rettighetshaverens levetid: borett i kårboligen på Haugen nordre, gnr. 45, bnr. 2 i "
         "Nord-Fron kommune, årlig verdi kr 18 000, og rett til andre kårytelser, årlig verdi kr 9 000.",
         prikker + ", født 03.04.1958",
         "For rettighetshaverens levetid: bruksrett på eiendommen, årlig verdi kr 8 000.",
         prikker + ", fødd 03.04.1958",
         "Kår for levetida til rettshavaren: burett i kårbustaden på Haugen nordre, gnr. 45, bnr. 2 i Nord-Fron "
         "kommune, årleg verdi kr 18 000, og rett til andre kårytingar, årleg verdi kr 9 000."},
    };
    for (int i = 0; i < saker.size(); ++i) {
        const Forventet &f = saker[i];
        tb::KeyValueList si(f.form.sentral());
        // Tied to the position of eldre in the list: it has to stay the fourth row, or the keys
        // would be taken out of another case.
        if (i == 3) {
            // Without these two keys the second holder has neither name nor birth number, yet the
            // right itself remains, so the field has to be written with dots rather than left
            // blank.
            si.remove("618");
            si.remove("619");
        }
        for (const bool bokmaal : {true, false}) {
            SCOPED_TRACE((f.form.navn() + (bokmaal ? " (bokmål)" : " (nynorsk)")).toStdString());
            const tb::KeyValueList p3 = fyll(si, bokmaal ? "Maler" : "NMaler", "PDF3");
            // Two owners of properties of different shares: what each holds
            // of each property's share.
            QStringList radandeler;
            // Collects the share of each property to see whether they agree. The case needs at
            // least one property, since first() below must not be called on an empty list.
            for (const CaseShape::Eiendom &e : f.form.eiendommer())
                radandeler << e.andel;
            // If the first share occurs as often as there are properties, they are all equal and
            // nothing is added. With 1/1 and 1/2 the count is 1 of 2, so an owner's share is given
            // as a part of each property's share.
            const QString hver = radandeler.count(radandeler.first()) == radandeler.size()
                                     ? QString()
                                     : (bokmaal ? " av andelen i hver eiendom" : " av parten i kvar eigedom");
            QStringList eiere;
            // A buyer without a recorded share is named with the birth number only, and the
            // addition for differing shares falls away with it.
            for (const CaseShape::Person &k : f.form.kjopere())
                eiere << k.navn() + ", fødselsnummer " + k.fnr +
                             (k.andel.isEmpty() ? QString()
                                                : (bokmaal ? ", ideell andel " : ", ideell part ") + k.andel + hver);
            EXPECT_EQ(p3.value("Hjemmelshaver"), eiere.join('\n'));
            EXPECT_EQ(p3.value("Eiendom").split('\n').size(), f.form.eiendommer().size());
            EXPECT_EQ(p3.value("Rettighetshaver"), f.haver1);
            EXPECT_EQ(p3.value("Rettighet"), bokmaal ? f.rett1 : f.rett1Nn);
            EXPECT_EQ(p3.value("Rettighetshaver2"), bokmaal ? f.haver2 : f.haver2Nn);
            // The nynorsk wording of the second right is not compared, only that it is present
            // exactly when the bokmål one is.
            if (bokmaal)
                EXPECT_EQ(p3.value("Rettighet2"), f.rett2);
            else
                EXPECT_EQ(p3.value("Rettighet2").isEmpty(), f.rett2.isEmpty());
            // The box follows the first holder: the case without any right expects it unticked.
            EXPECT_EQ(p3.value("Tidsbegrenset"), f.haver1.isEmpty() ? "False" : "True");
            // Goes through all the fields of the form, not only those with amounts, since names
            // and addresses are drawn with the same kind of text.
            for (const QString &l : p3.lines())
                EXPECT_FALSE(l.contains(QChar(0x00A0))) << l.toStdString();
        }
    }
}

// The titles name today's office, in both languages.
TEST_F(PdfSkjemaSaker, TheApplicationIsAddressedToStatsforvalteren)
{
    // The title is page text and not a form field, so PdfForm cannot be used to read it. Without
    // the external program the test is reported as skipped, not as failed.
    if (!tb::test::haveProgram("pdftotext"))
        GTEST_SKIP() << "pdftotext missing";
    const struct {
        const char *mappe, *tittel;
    } skjema[] = {{"Maler", "Søknad om statsforvalterens godkjenning"},
                  {"NMaler", "Søknad om godkjenning frå statsforvaltaren"}};
    for (const auto &s : skjema) {
        // Reads the template as shipped, with no filling first. The "-" makes pdftotext write the
        // text to standard output instead of a file.
        const QString tekst =
            tb::test::runProgram("pdftotext", {prog + "/Dokumenter/" + s.mappe + "/PDF1.pdf", "-"});
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(s.tittel))) << tekst.toStdString();
        // The stem without an ending, compared without regard to case, also catches inflected
        // forms such as "Fylkesmannens".
        EXPECT_FALSE(tekst.contains("fylkesmann", Qt::CaseInsensitive)) << tekst.toStdString();
    }
}

} // namespace
