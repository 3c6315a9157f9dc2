// The opening values' recalculation without a screen: the worked values of
// the distribution on each page, the imports adopted on every run, the kår
// figures, the account data of empty rows, the movables check and section
// II, the documentation copies, the rows shown and the page choice.

#include "OppstartsverdierModell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace tb::kalk;
using namespace tb::kalk::oppstart;

namespace {

// The no-break space that separates thousands in captions. An ordinary blank in an expected text
// would look the same and fail.
const QChar NB(0x00A0);

class Oppstart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fields must be created before values are set in them; the imports given here are the
        // weights that the expected figures below build on.
        LagRegister(r);
        sett({{"IIIA36_Import", 1000000},
              {"IIIA40_Import", 2000000},
              {"IIIA41_Import", 800000},
              {"IIIB16_Import", 600000},
              {"IIIC10_Import", 200000}});
    }
    Kontroll &k(const char *n) { return r[QLatin1String(n)]; }
    void sett(const std::map<QString, long double> &verdier)
    {
        for (const auto &[n, v] : verdier)
            r[n].SetVerdi(v);
    }
    long double v(const char *n) { return k(n).Verdi(); }
    KontrollRegister r;
};

// One worked case for a page. The instances are filled by position, so a field moved or added here
// has to be moved or added in each of them.
struct Fordelt {
    // Becomes the last part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores.
    const char *hva;
    Importside side;
    std::map<QString, long double> poster;
    // Final cost prices of A36, A40, A41, B16, C10 as stored.
    long double a36, a40, a41, b16, c10;
    const char *grunnlag; // the section I post they add up to
};

class Fordeling : public Oppstart, public ::testing::WithParamInterface<Fordelt> {};

// Checks each of the five rows and then the whole. The rows' sum alone would not reveal an amount
// put on the wrong row, and the rows alone would not reveal one left on a row that should be
// empty.
TEST_P(Fordeling, WorkedValuesAddUpToSectionI)
{
    const Fordelt &t = GetParam();
    sett(t.poster);
    Beregn(r, t.side, true);
    // The expected figures are written with two decimals, so half an øre is the most that rounding
    // can account for.
    EXPECT_NEAR(double(v("IIIA36_VerdiFordeltUten")), double(t.a36), 0.005);
    EXPECT_NEAR(double(v("IIIA40_VerdiFordeltUten")), double(t.a40), 0.005);
    EXPECT_NEAR(double(v("IIIA41_VerdiFordeltUten")), double(t.a41), 0.005);
    EXPECT_NEAR(double(v("IIIB16_VerdiFordeltUten")), double(t.b16), 0.005);
    EXPECT_NEAR(double(v("IIIC10_VerdiFordeltUten")), double(t.c10), 0.005);
    const long double sum =
        v("IIIA_SUM_VerdiFordeltUten") + v("IIIB_SUM_VerdiFordeltUten") + v("IIIC_SUM_VerdiFordeltUten");
    EXPECT_NEAR(double(sum), double(r[QLatin1String(t.grunnlag)].Verdi()), 0.01);
    // The rows agree with section I, so post III is not marked.
    EXPECT_FALSE(k("btn35605").Enabled);
    EXPECT_FALSE(k("btnKontrollfeltPostIII").Enabled);
}

// The inheritance cases add up to 2550000 and 2800000. In both, other property gets 150000 plus
// its share of the costs, 100000 * 200000 / 4600000 = 4348 in whole kroner, thus 154348. On the
// 100 percent page the remaining 2395652 is spread over 4400000, which gives land 544466.36.
INSTANTIATE_TEST_SUITE_P(Sider, Fordeling,
                         ::testing::Values(Fordelt{"FriHandel",
                                                   Importside::FriHandel,
                                                   {{"edtImportAlt1PostE1", 3500000},
                                                    {"edtImportAlt1PostE2", 300000},
                                                    {"edtImportAlt1PostE4", 50000},
                                                    {"edtImportAlt1PostE5", 100000},
                                                    {"edtImportAlt1PostE6", 500000}},
                                                   646341.46L,
                                                   1292682.93L,
                                                   193902.44L,
                                                   387804.88L,
                                                   129268.29L,
                                                   "orid_13391_1"},
                                           Fordelt{"Arv100pst",
                                                   Importside::Arv100pst,
                                                   {{"edtImportAlt3PostA2", 100000},
                                                    {"edtImportAlt3PostB6a", 2000000},
                                                    {"edtImportAlt3PostB6b", 300000},
                                                    {"edtImportAlt3PostB7a", 150000}},
                                                   544466.36L,
                                                   1088932.73L,
                                                   435573.09L,
                                                   326679.82L,
                                                   154348,
                                                   "orid_35601_1"},
                                           Fordelt{"Arv75pst",
                                                   Importside::Arv75pst,
                                                   {{"edtImportAlt2PostA1", 4400000},
                                                    {"edtImportAlt2PostA2", 100000},
                                                    {"edtImportAlt2PostA3", 400000},
                                                    {"edtImportAlt2PostA4", 600000},
                                                    {"edtImportAlt2PostB7a", 150000}},
                                                   703557.27L,
                                                   1407114.55L,
                                                   112845.82L,
                                                   422134.36L,
                                                   154348,
                                                   "orid_35601_1"}),
                         [](const auto &info) { return std::string(info.param.hva); });

// The dwellings count with their import less post E6, 800000 - 500000 = 300000, so the total
// weight is 4100000 and not 4600000. The gross import must not enter the shares, or all other rows
// would get too little.
TEST_F(Oppstart, FreeSaleKeepsTheDwellingsNetValueApart)
{
    sett({{"edtImportAlt1PostE1", 3500000},
          {"edtImportAlt1PostE2", 300000},
          {"edtImportAlt1PostE4", 50000},
          {"edtImportAlt1PostE5", 100000},
          {"edtImportAlt1PostE6", 500000}});
    Beregn(r, Importside::FriHandel, true);
    EXPECT_EQ(v("orid_13391_1"), 2650000);
    EXPECT_EQ(v("IIIA41_VerdiFordeltUten_TEMP"), 300000);
    EXPECT_NEAR(double(v("IIIA41_Andel")), 300000.0 / 4100000 * 100, 1e-9);
    // Only the free-sale posts are filled and locked; A to D are 0.
    EXPECT_EQ(v("orid_13374_1"), 3500000);
    EXPECT_EQ(v("orid_35586_1"), 0);
    EXPECT_EQ(v("edtVerdiAlt2PostA1"), 0);
}

TEST_F(Oppstart, ImportsAreAdoptedOnEveryRun)
{
    // The 123 and the 7 stand for figures already in the fields; both must give way to the
    // imports, so a value in an imported post does not survive a run.
    sett({{"edtImportAlt2PostA1", 500000}, {"edtVerdiAlt2PostA1", 123}, {"IIIA36_Verdi", 7}});
    Beregn(r, Importside::Arv75pst, true);
    EXPECT_EQ(v("edtVerdiAlt2PostA1"), 500000);
    EXPECT_EQ(v("IIIA36_Verdi"), 1000000);
    // The info button shows only beside a post that has an import: A1 has one, A2 has none.
    EXPECT_TRUE(k("btnInfoAlt2PostA1").Visible);
    EXPECT_FALSE(k("btnInfoAlt2PostA1").Enabled);
    EXPECT_FALSE(k("btnInfoAlt2PostA2").Visible);
    EXPECT_FALSE(k("btnImportWarningA").Enabled);
    EXPECT_FALSE(k("lbImportWarningA").Visible);
    // Another page clears this one's values.
    Beregn(r, Importside::FriHandel, true);
    EXPECT_EQ(v("edtVerdiAlt2PostA1"), 0);
    // The missing-data page frees section I and keeps its values.
    k("orid_35586_1").SetVerdi(42);
    EXPECT_FALSE(Beregn(r, Importside::ManglerData, true));
    EXPECT_EQ(v("orid_35586_1"), 42);
    // On this page nothing is distributed, and the row's final value is its import as it stands.
    EXPECT_EQ(v("IIIA36_VerdiFordeltUten"), 1000000);
    // The overview hidden: section I is the user's.
    EXPECT_FALSE(Beregn(r, Importside::FriHandel, false));
    EXPECT_EQ(v("orid_35586_1"), 42);
}

// The reduced value and the residence right are 75 percent of the dwelling's import and of post
// A4, and the net value is their difference. For 400000 and 200000 that is 300000 - 150000 =
// 150000. The net value may be negative, as 750 - 1500 = -750 in the second case.
TEST_F(Oppstart, KarFigures)
{
    struct {
        int kar, a4;
        long double redusert, karrett, netto;
    } tilfeller[] = {
        {1000, 1000, 750, 750, 0}, {1000, 2000, 750, 1500, -750}, {400000, 200000, 300000, 150000, 150000}};
    for (const auto &t : tilfeller) {
        sett({{"IIIA41_Import", t.kar}, {"edtImportAlt2PostA4", t.a4}, {"edtImportAlt2PostA1", 100000}});
        Beregn(r, Importside::Arv75pst, true);
        EXPECT_EQ(v("edtKarboligRedusert"), t.redusert);
        EXPECT_EQ(v("edtKarrett"), t.karrett);
        EXPECT_EQ(v("edtNettoKarverdi"), t.netto);
        // Only a positive net value is deducted; a negative one must not raise the full value.
        EXPECT_EQ(v("edtFullverdiUtenKar"), v("orid_35593_1") - (t.netto > 0 ? t.netto : 0));
    }
    // The residence right belongs to the inheritance page only.
    Beregn(r, Importside::Arv100pst, true);
    EXPECT_EQ(v("edtKarrett"), 0);
    // The dwelling still has the 400000 of the last case, so without a residence right the net
    // value is the whole 300000.
    EXPECT_EQ(v("edtNettoKarverdi"), 300000);
    EXPECT_FALSE(k("IIIA41_Button").Visible);
    EXPECT_FALSE(k("panKarverdi").Visible);
}

// With all imports at 0 the shares would be 0 divided by 0. The result has to be 0 and not NaN,
// which would otherwise spread through the sums, and the costs of 100000 must not be put on other
// property either.
TEST_F(Oppstart, AnEmptySide2GivesOtherPropertyNoCosts)
{
    for (const auto &rad : kostpris::Rader())
        r[rad.kol(QStringLiteral("Import"))].SetVerdi(0);
    for (Importside side : {Importside::Arv100pst, Importside::Arv75pst}) {
        sett({{"edtImportAlt2PostA2", 100000}, {"edtImportAlt3PostA2", 100000}, {"edtImportAlt2PostB7a", 50000}});
        Beregn(r, side, true);
        EXPECT_EQ(kostpris::KostnadC(r), 0);
        for (const auto &rad : kostpris::Rader()) {
            const long double f = r[rad.kol(QStringLiteral("VerdiFordeltUten"))].Verdi();
            // Tested apart from the next line so that a failure tells an undefined share from a
            // wrong amount.
            EXPECT_FALSE(std::isnan(double(f))) << rad.prefiks().toStdString();
            EXPECT_EQ(f, 0) << rad.prefiks().toStdString();
        }
        EXPECT_EQ(v("IIIC10_AndelOmkostninger"), 0);
    }
}

// Land and other property have imports in the fixture and keep their account data; row A50 has
// none and loses both the account and the balance group, even on the missing-data page.
TEST_F(Oppstart, EmptyRowsLoseTheirAccountData)
{
    k("IIIA36_Regnskapskonto").SetText("1100");
    k("IIIA50_Regnskapskonto").SetText("1150");
    k("cbIIIA50_Saldogruppe").SetText("Saldo H");
    k("cbIIIC10_Saldogruppe").SetText("Saldo J");
    Beregn(r, Importside::ManglerData, true);
    EXPECT_EQ(k("IIIA36_Regnskapskonto").Text(), "1100");
    EXPECT_EQ(k("IIIA50_Regnskapskonto").Text(), "");
    EXPECT_EQ(k("cbIIIA50_Saldogruppe").Text(), "");
    EXPECT_EQ(k("cbIIIC10_Saldogruppe").Text(), "Saldo J");
}

TEST_F(Oppstart, MovablesCheckSectionIIAndCopies)
{
    EXPECT_EQ(r.find("Va113"), nullptr); // sixteen fields, no section VIII
    EXPECT_EQ(r.find("VIIIAa"), nullptr);
    sett({{"edtImportAlt1PostE2", 250000}});
    Beregn(r, Importside::FriHandel, true);
    EXPECT_EQ(v("edtKontrollfeltSide34_1"), 250000);
    EXPECT_TRUE(k("btnKontrollfeltSide34_1").Enabled);
    EXPECT_TRUE(k("btnKontrollfeltSide34_2").Enabled);
    EXPECT_TRUE(k("lbWarningSide34_1").Visible);
    // The caption gives the missing amount in whole kroner: 250000 expected and nothing entered.
    EXPECT_EQ(k("lbWarningSide34_2").Caption(), QStringLiteral("For lite: 250") + NB + "000");
    EXPECT_TRUE(k("btn35606").Enabled);

    // The fractions are chosen to cancel out: 100000.25 + 50000 + 60000 + 20000 + 19999.75 =
    // 250000, so the warning goes only if they are added before any rounding.
    sett({{"Va97", 100000.25L}, {"Va112", 50000}, {"Vb19", 60000}, {"VIa22", 20000}, {"VII8", 19999.75L}});
    Beregn(r, Importside::FriHandel, true);
    EXPECT_EQ(v("edtTotalsumSide34_2"), 250000);
    EXPECT_FALSE(k("btnKontrollfeltSide34_1").Enabled);
    EXPECT_FALSE(k("lbWarningSide34_1").Visible);
    EXPECT_EQ(v("II5"), 150000.25L); // movables keep their fractions
    EXPECT_EQ(v("II11"), 250000);
    EXPECT_FALSE(k("btn35606").Enabled);
    // The copies for the documentation are rounded to whole kroner: 150000.25 becomes 150000 and
    // 19999.75 becomes 20000.
    EXPECT_EQ(v("Va_2"), 150000);
    EXPECT_EQ(v("VII_2"), 20000);
    EXPECT_EQ(v("IIIA_SUM_VerdiFordeltUten_2"), std::nearbyint(v("IIIA_SUM_VerdiFordeltUten")));
    EXPECT_EQ(v("II1"), v("IIIA_SUM_VerdiFordeltUten_2"));

    // One krone off in a group marks post III.
    Beregn(r, Importside::ManglerData, true);
    k("orid_13374_1").SetVerdi(v("II4") + 1 + 250000);
    Beregn(r, Importside::ManglerData, true);
    EXPECT_TRUE(k("btn35605").Enabled);
    EXPECT_TRUE(k("btnKontrollfeltPostIII").Enabled);
}

TEST_F(Oppstart, RowsWithoutImportAreHiddenUnlessAllLinesAreShown)
{
    // The values lie around the limit for an empty row. 0.4 and 0.5 count as nothing, which agrees
    // with rounding a half to the even number, while 1.5 counts as an amount and keeps its row.
    sett({{"IIIA36_Import", 0}, {"IIIA37_Import", 0.4L}, {"IIIA38_Import", 0.5L}, {"IIIA39_Import", 1.5L}});
    Beregn(r, Importside::ManglerData, true);
    EXPECT_TRUE(k("IIIA37_Import").Visible); // all lines at the start
    k("cbVisAlleLinjer").SetChecked(false);
    Beregn(r, Importside::ManglerData, true);
    EXPECT_TRUE(k("IIIA36_Import").Visible); // a group's first row always
    EXPECT_TRUE(k("IIIA36_Ledetekst").Visible);
    EXPECT_FALSE(k("IIIA37_Import").Visible);
    EXPECT_FALSE(k("IIIA38_VerdiFordeltUten").Visible);
    EXPECT_TRUE(k("IIIA39_Andel").Visible);
    EXPECT_TRUE(k("IIIA40_Regnskapskonto").Visible);
    EXPECT_FALSE(k("cbIIIA47_Saldogruppe").Visible);
    EXPECT_FALSE(k("IIIb17_Andel").Visible);
    EXPECT_TRUE(k("IIIC10_Import").Visible);
}

// The cases give the order of the questions: no gain file beats all boxes, then a buyer who is not
// an heir gives the free sale, and an heir gets the 75 percent page only with both other boxes
// ticked.
TEST_F(Oppstart, PageChoiceAndCaptions)
{
    struct {
        bool arving, tiAar, under75, gevinst;
        Importside side;
    } tilfeller[] = {{false, true, true, true, Importside::FriHandel},
                     {true, true, true, true, Importside::Arv75pst},
                     {true, true, false, true, Importside::Arv100pst},
                     {true, false, true, true, Importside::Arv100pst},
                     {true, true, true, false, Importside::ManglerData}};
    for (const auto &t : tilfeller) {
        k("cbArving").SetChecked(t.arving);
        k("cb10aar").SetChecked(t.tiAar);
        k("cb75pst").SetChecked(t.under75);
        EXPECT_EQ(VelgSide(r, t.gevinst), t.side);
        // The button follows the heir box and not the page, so in the last case it shows although
        // the data are missing.
        EXPECT_EQ(k("IIIA41_Button").Visible, t.arving);
    }
    k("cbArving").SetChecked(false);
    k("cb10aar").SetChecked(false);
    k("cb75pst").SetChecked(false);
    VelgSide(r, true);
    // Unticked, each caption stays the statement its tick answers.
    EXPECT_EQ(k("cbArving").Caption(), QStringLiteral("Arveberettiget etter lov"));
    EXPECT_EQ(k("cb10aar").Caption(), QStringLiteral("Har eid eiendommen i minst 10 \u00e5r"));
    EXPECT_EQ(k("cb75pst").Caption(), QStringLiteral("Vederlaget er under 75%"));
}

// Posts are matched letter for letter, and when two objects have the same post the later one wins,
// so the farm building ends with 1161 and Saldo J. The variant in capitals must not overwrite it
// with 9999.
TEST_F(Oppstart, AccountsFromThePropertyValues)
{
    auto obj = [](const QString &post, const QString &konto, const QString &saldo) {
        tb::Verdier2020 o;
        o.KOSTPRISOPPGAVE = post;
        o.REGNSKAPSKONTO = konto;
        o.SALDOGRUPPE = saldo;
        return o;
    };
    HentRegnskapskontoer(r,
                         {obj("4b) Driftsbygning 1", "1160", "Saldo H"), obj("4b) Driftsbygning 1", "1161", "Saldo J"),
                          obj("1a) Jord, gr\u00f8fter mv", "1100", "Ikke avskrivbar"),
                          obj("4B) DRIFTSBYGNING 1", "9999", "x"), obj("2b) K\u00e5rbolig", "1130", "")});
    // This row has no import here. The account stays because only the lookup has run; Beregn is
    // what clears empty rows.
    EXPECT_EQ(k("IIIA51_Regnskapskonto").Text(), "1161");
    EXPECT_EQ(k("cbIIIA51_Saldogruppe").Text(), "Saldo J");
    EXPECT_EQ(k("IIIA36_Regnskapskonto").Text(), "1100");
    EXPECT_EQ(k("IIIA41_Regnskapskonto").Text(), "1130");
    // The lookup also tells numbered posts apart, so the third other property is the third row of
    // its group. A text that fits no row gives a null pointer, which a caller has to check for.
    EXPECT_EQ(RadForPost("3) Annen fast eiendom (ikke jord/skog) 3")->prefiks(), "IIIC12");
    EXPECT_EQ(RadForPost("4) Utleiehytter mv.")->prefiks(), "IIIB19");
    EXPECT_EQ(RadForPost("1a) jord, gr\u00f8fter mv"), nullptr);
}

} // namespace
