// The arithmetic of the cost-price statement on a register of its controls:
// worked values of section I, the distribution on each import page, the
// depreciation-group columns, every check and the import of the taxable-gain
// calculation's file.

#include "KostprisModell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

using namespace tb::kalk;
using namespace tb::kalk::kostpris;

namespace {

// Thousands separator expected in the warning captions. It is a no-break space, so an expected
// text typed with an ordinary space would not compare equal.
const QChar NB(0x00A0);

// GoogleTest builds a new fixture for each test, so no amount leaks from one test to the next.
// Inside a test the register keeps its state between runs, so the loops below must overwrite or
// reset what an earlier case set.
class Modell : public ::testing::Test {
protected:
    // Built for the cost-price variant, which has controls that the opening-values variant lacks,
    // such as IIIA55 and the edits of page 4.
    void SetUp() override { LagRegister(r, Variant::Kostpris); }
    Kontroll &k(const QString &n) { return r[n]; }
    Kontroll &k(const char *n) { return r[QLatin1String(n)]; }
    // Writes only the controls named in the map and leaves the rest as they were. Nothing is
    // recalculated here as far as the tests rely on it: they call beregn() before they read
    // results.
    void sett(const std::map<QString, long double> &verdier)
    {
        for (const auto &[n, v] : verdier)
            k(n).SetVerdi(v);
    }
    long double v(const char *n) { return k(n).Verdi(); }
    // The result tells whether the chosen page was transferred to side 1. The tests expect false
    // for the missing-data page and whenever info is false.
    bool beregn(Importside side, bool info = true) { return BeregnKostpris(r, side, info); }
    KontrollRegister r;
};

// The expected amounts are written with two decimals, so half of the last decimal is the
// tolerance. Amounts that must come out exact are compared with EXPECT_EQ instead.
void naer(long double faktisk, long double ventet, const char *hva)
{
    EXPECT_NEAR(double(faktisk), double(ventet), 0.005) << hva;
}

TEST_F(Modell, SectionIRoundsTheThreeQuartersHalfToEven)
{
    // Three quarters of 14, 10 and 6 end in exactly one half: 10.5 goes down to 10, 7.5 up to 8
    // and 4.5 down to 4. Ordinary half-up rounding would give 11 and 5 for the first and the last.
    struct {
        int a1;
        long double a75;
        int a5;
    } tilfeller[] = {{14, 10.5L, 10}, {10, 7.5L, 8}, {6, 4.5L, 4}, {1000000, 750000, 750000}};
    for (const auto &t : tilfeller) {
        sett({{"orid_35586_1", t.a1}, {"orid_35588_1", 0}});
        beregn(Importside::ManglerData);
        // The three-quarters line itself keeps its fraction; rounding comes first in the total
        // that is checked on the next line.
        EXPECT_EQ(v("orid_35587_1"), t.a75) << t.a1;
        EXPECT_EQ(v("orid_35593_1"), t.a5) << t.a1;
    }
    // Every block of section I at once: C9 and E7 both count towards II.
    sett({{"orid_35586_1", 4000000},
          {"orid_35588_1", 50000},
          {"orid_35589_1", 200000},
          {"orid_35591_1", 400000},
          {"orid_35594_1", 100000},
          {"orid_35595_1", -20000},
          {"orid_35597_1", 300000},
          {"orid_35598_1", 25000},
          {"orid_35600_1", 900000},
          {"orid_35602_1", 500000},
          {"orid_35603_1", 40000},
          {"orid_13374_1", 2000000},
          {"orid_13388_1", 250000},
          {"orid_13390_1", 60000},
          {"orid_24443_1", 70000},
          {"orid_24444_1", 80000}});
    EXPECT_FALSE(beregn(Importside::ManglerData));
    // The amount of 50 000 counts in full, while the deductions of 200 000 and 400 000 count at
    // three quarters, as 150 000 and 300 000. The total is 2 600 000.
    EXPECT_EQ(v("orid_35593_1"), 3000000 + 50000 - 150000 - 300000);
    EXPECT_EQ(v("orid_35596_1"), 80000);
    EXPECT_EQ(v("orid_35599_1"), 325000);
    // The total takes up the three subtotals checked above and the 900 000 typed directly, giving
    // 3 905 000.
    EXPECT_EQ(v("orid_35601_1"), 2600000 + 80000 + 325000 + 900000);
    EXPECT_EQ(v("orid_35604_1"), 540000);
    EXPECT_EQ(v("orid_13389_1"), 1750000);
    // 2 000 000 less 250 000 is 1 750 000; adding 60 000 and deducting 70 000 and 80 000 gives the
    // 1 660 000 that enters the section II total below.
    EXPECT_EQ(v("orid_13391_1"), 1750000 + 60000 - 70000 - 80000);
    EXPECT_EQ(v("orid_35605_1"), 3905000 + 1660000);
    // The movables total for section II adds the 250 000 deducted from the free-sale price to the
    // 540 000 above, so what leaves one line turns up in the other: 790 000.
    EXPECT_EQ(v("orid_35606_1"), 540000 + 250000);
}

// The rows of the opening-values example: A36 1 000 000, A40 2 000 000,
// A41 (kår dwelling) 800 000, B16 600 000, C10 200 000.
struct Sidetilfelle {
    // Also becomes the last part of the test name, so it may hold only letters, digits and
    // underscores and must be unique among the cases.
    const char *navn;
    Importside side;
    std::map<QString, long double> poster; // transfer edits of the page
    long double a36, a40, a41, b16, c10;   // final cost prices
    long double sum;
};

// Joins the register fixture with a parameter, so that TEST_P runs the same checks once for each
// import page.
class Fordelingstabell : public Modell, public ::testing::WithParamInterface<Sidetilfelle> {};

// The side 2 values are the same for each page; only the transfer edits differ. Differences
// between the expected rows therefore come from the distribution rule of the page alone.
TEST_P(Fordelingstabell, FinalCostPricesOfTheWorkedCase)
{
    const Sidetilfelle &t = GetParam();
    sett({{"IIIA36_Verdi", 1000000},
          {"IIIA40_Verdi", 2000000},
          {"IIIA41_Verdi", 800000},
          {"IIIB16_Verdi", 600000},
          {"IIIC10_Verdi", 200000}});
    sett(t.poster);
    // True because each of these pages carries its edits over to side 1 before the distribution
    // reads them.
    EXPECT_TRUE(beregn(t.side));
    naer(v("IIIA36_VerdiFordeltUten"), t.a36, "A36");
    naer(v("IIIA40_VerdiFordeltUten"), t.a40, "A40");
    naer(v("IIIA41_VerdiFordeltUten"), t.a41, "A41");
    naer(v("IIIB16_VerdiFordeltUten"), t.b16, "B16");
    naer(v("IIIC10_VerdiFordeltUten"), t.c10, "C10");
    naer(v("II4"), std::nearbyint(t.sum), "II4");
    EXPECT_FALSE(k("btn35605").Enabled) << "the rows add up to section I";
    EXPECT_FALSE(k("btnKontrollfeltPostIII").Enabled);
}

// Free sale: 3 500 000 - 300 000 + 50 000 - 100 000 - 500 000 = 2 650 000. The kår dwelling weighs
// 800 000 - 500 000 = 300 000, the weights total 4 100 000, and A36 gets 2 650 000 / 4.1 = 646
// 341.46. Arv100: C10 gets 150 000 and its cost share of 4 348; the other 2 395 652 is spread over
// the 4 400 000 of groups A and B, so A36 gets 544 466.36.
INSTANTIATE_TEST_SUITE_P(Sider, Fordelingstabell,
                         ::testing::Values(Sidetilfelle{"FriHandel",
                                                        Importside::FriHandel,
                                                        {{"edtVerdiAlt1PostE1", 3500000},
                                                         {"edtVerdiAlt1PostE2", 300000},
                                                         {"edtVerdiAlt1PostE4", 50000},
                                                         {"edtVerdiAlt1PostE5", 100000},
                                                         {"edtVerdiAlt1PostE6", 500000}},
                                                        646341.46L,
                                                        1292682.93L,
                                                        193902.44L,
                                                        387804.88L,
                                                        129268.29L,
                                                        2650000},
                                           Sidetilfelle{"Arv100",
                                                        Importside::Arv100pst,
                                                        {{"edtVerdiAlt3PostA2", 100000},
                                                         {"edtVerdiAlt3PostB6a", 2000000},
                                                         {"edtVerdiAlt3PostB6b", 300000},
                                                         {"edtVerdiAlt3PostB7a", 150000}},
                                                        544466.36L,
                                                        1088932.73L,
                                                        435573.09L,
                                                        326679.82L,
                                                        154348,
                                                        2550000},
                                           Sidetilfelle{"ArvIkkebotid",
                                                        Importside::ArvIkkebotid,
                                                        {{"edtVerdiAlt4PostA2", 100000},
                                                         {"edtVerdiAlt4PostB6a", 2000000},
                                                         {"edtVerdiAlt4PostB6b", 300000},
                                                         {"edtVerdiAlt4PostB7a", 150000}},
                                                        544466.36L,
                                                        1088932.73L,
                                                        435573.09L,
                                                        326679.82L,
                                                        154348,
                                                        2550000},
                                           Sidetilfelle{"Arv75",
                                                        Importside::Arv75pst,
                                                        {{"edtVerdiAlt2PostA1", 4400000},
                                                         {"edtVerdiAlt2PostA2", 100000},
                                                         {"edtVerdiAlt2PostA3", 400000},
                                                         {"edtVerdiAlt2PostA4", 600000},
                                                         {"edtVerdiAlt2PostB7a", 150000}},
                                                        703557.27L,
                                                        1407114.55L,
                                                        112845.82L,
                                                        422134.36L,
                                                        154348,
                                                        2800000}),
                         [](const auto &info) { return std::string(info.param.navn); });

// Follows the Arv75 case of the table through its columns. A36 ends as 750 000 + 21 739.09 in
// costs - 68 181.82 in kår = 703 557.27, the final cost price expected there.
TEST_F(Modell, Arv75SharesAndKarColumns)
{
    sett({{"IIIA36_Verdi", 1000000},
          {"IIIA40_Verdi", 2000000},
          {"IIIA41_Verdi", 800000},
          {"IIIB16_Verdi", 600000},
          {"IIIC10_Verdi", 200000},
          {"edtVerdiAlt2PostA1", 4400000},
          {"edtVerdiAlt2PostA2", 100000},
          {"edtVerdiAlt2PostA3", 400000},
          {"edtVerdiAlt2PostA4", 600000},
          {"edtVerdiAlt2PostB7a", 150000}});
    beregn(Importside::Arv75pst);
    // Shares are percentages of groups A and B only: 1 000 000 of 4 400 000. The 200 000 in group
    // C is not in the denominator.
    naer(v("IIIA36_Andel"), 22.7273L, "andel A36");
    naer(v("IIIA41_Andel"), 18.1818L, "andel A41");
    naer(v("IIIb16_Andel"), 13.6364L, "andel B16");
    // The second set of shares leaves the kår dwelling out, so the denominator falls to 3 600 000
    // and the dwelling's own share is 0.
    naer(v("IIIA36_AndelUten"), 27.7778L, "uten A36");
    EXPECT_EQ(v("IIIA41_AndelUten"), 0);
    naer(v("IIIb16_AndelUten"), 16.6667L, "uten B16");
    // Three quarters of 800 000 is 600 000, less three quarters of the 600 000 in
    // edtVerdiAlt2PostA4, which is 450 000.
    EXPECT_EQ(v("IIIA41_Verdi75"), 150000);
    EXPECT_EQ(v("IIIb16_Verdi75"), 450000);
    // Group C holds 200 000 of the 4 600 000 on side 2, so it bears 100 000 * 200 / 4600 = 4
    // 347.83, rounded to 4 348.
    EXPECT_EQ(KostnadC(r), 4348);
    // Only what group C leaves, 100 000 - 4 348 = 95 652, is spread over groups A and B by share.
    naer(v("IIIA36_AndelOmkostninger"), 95652 / 4.4L, "kostnader A36");
    // The amount spread is three quarters of the 400 000 in edtVerdiAlt2PostA3. The net value of
    // the dwelling is above 0 here, so the dwelling bears its part too.
    naer(v("IIIA36_OverskytendeKarrett"), 300000 / 4.4L, "kår A36");
    EXPECT_EQ(k("orid_24445_1").Verdi(), 600000);
    EXPECT_EQ(k("orid_24446_1").Verdi(), 450000);
}

TEST_F(Modell, KarDwellingDetailOfTheHeirAt75)
{
    struct {
        // The two amounts put the net kår value on either side of 0. The dwelling counts as 400
        // 000 * 0.75 = 300 000; 200 000 takes 150 000 from it, while 600 000 takes 450 000 and
        // leaves -150 000.
        int a4;
        long double redusert, karrett, netto, verdi75;
    } tilfeller[] = {{200000, 300000, 150000, 150000, 150000}, {600000, 300000, 450000, -150000, 0}};
    for (const auto &t : tilfeller) {
        sett({{"IIIA36_Verdi", 600000},
              {"IIIA41_Verdi", 400000},
              {"edtVerdiAlt2PostA1", 1000000},
              {"edtVerdiAlt2PostA2", 40000},
              {"edtVerdiAlt2PostA3", 80000},
              {"edtVerdiAlt2PostA4", t.a4}});
        beregn(Importside::Arv75pst);
        EXPECT_EQ(v("edtKarboligRedusert"), t.redusert) << t.a4;
        EXPECT_EQ(v("edtKarrett"), t.karrett) << t.a4;
        // The net value is shown with its sign, whereas the row's 75 % column stops at 0.
        EXPECT_EQ(v("edtNettoKarverdi"), t.netto) << t.a4;
        EXPECT_EQ(v("IIIA41_Verdi75"), t.verdi75) << t.a4;
        // A negative net value must not raise the amount left for the other rows, hence the floor
        // at 0. For 200 000 that amount is 580 000 - 150 000 = 430 000.
        EXPECT_EQ(v("edtFullverdiUtenKar"), v("orid_35593_1") - std::max<long double>(t.netto, 0)) << t.a4;
    }
    // Net kår below 0: costs and kår follow the shares without the dwelling,
    // which bears nothing; A36 is then the only row.
    EXPECT_EQ(v("IIIA41_AndelOmkostninger"), 0);
    EXPECT_EQ(v("IIIA41_OverskytendeKarrett"), 0);
    EXPECT_EQ(v("IIIA41_VerdiFordeltUten"), 0);
    // Nothing stands in group C, so the costs go to A36 undivided.
    EXPECT_EQ(v("IIIA36_AndelOmkostninger"), 40000);
    // The 150 000 that the dwelling could not absorb is moved to the other rows, together with
    // three quarters of the 80 000 in edtVerdiAlt2PostA3.
    EXPECT_EQ(v("IIIA36_OverskytendeKarrett"), 150000 + 60000);
    EXPECT_EQ(v("IIIA36_VerdiFordeltUten"), 450000 + 40000 - 210000);

    // Only the kår dwelling on sides A and B: no share without it.
    sett({{"IIIA36_Verdi", 0}});
    beregn(Importside::Arv75pst);
    // With the dwelling left out the denominator is 0, and the share must come out as 0 instead of
    // failing on the division.
    EXPECT_EQ(v("IIIA36_AndelUten"), 0);
}

TEST_F(Modell, FreeSaleEdgeCases)
{
    // E7 1 000 000, A36 600 000, kår dwelling 300 000 less E6 100 000.
    sett({{"IIIA36_Verdi", 600000},
          {"IIIA41_Verdi", 300000},
          {"edtVerdiAlt1PostE1", 1100000},
          {"edtVerdiAlt1PostE6", 100000}});
    beregn(Importside::FriHandel);
    EXPECT_EQ(v("orid_13391_1"), 1000000);
    // The dwelling weighs 300 000 - 100 000 = 200 000 against 600 000, which makes the shares 25
    // and 75 per cent.
    naer(v("IIIA36_Andel"), 75, "A36");
    naer(v("IIIA41_Andel"), 25, "A41");
    naer(v("IIIA36_VerdiFordeltUten"), 750000, "A36");
    naer(v("IIIA41_VerdiFordeltUten"), 250000, "A41");
    // The kår columns of an earlier run on another page stay.
    k("IIIA36_Verdi75").SetVerdi(123);

    // A right of residence above the kår dwelling: nothing for the dwelling.
    sett({{"edtVerdiAlt1PostE6", 400000}, {"edtVerdiAlt1PostE1", 1400000}});
    // Both edits rise by 300 000, so the amount to distribute is still 1 000 000 and only the
    // weights change.
    beregn(Importside::FriHandel);
    // 300 000 - 400 000 is negative and counts as 0. Used as it is, it would give the dwelling a
    // negative share and A36 more than 100 per cent.
    EXPECT_EQ(v("IIIA41_Andel"), 0);
    EXPECT_EQ(v("IIIA41_VerdiFordeltUten"), 0);
    naer(v("IIIA36_VerdiFordeltUten"), 1000000, "A36");
    // The odd amount works as a marker: a free-sale run that wrote to the 75 % column would have
    // replaced it.
    EXPECT_EQ(v("IIIA36_Verdi75"), 123);

    // All side 2 empty: every share and final cost price 0.
    sett({{"IIIA36_Verdi", 0}, {"IIIA41_Verdi", 0}});
    beregn(Importside::FriHandel);
    for (const Rad &rad : Rader()) {
        EXPECT_EQ(k(rad.kol("Andel")).Verdi(), 0) << rad.prefiks().toStdString();
        EXPECT_EQ(k(rad.kol("VerdiFordeltUten")).Verdi(), 0) << rad.prefiks().toStdString();
    }
}

TEST_F(Modell, GroupCCostShareOnAnEmptySide2IsZero)
{
    // An heir's page with costs but nothing on side 2 yet divided by zero.
    for (Importside side : {Importside::Arv75pst, Importside::Arv100pst, Importside::ArvIkkebotid}) {
        // The edits of all three pages are set again in each round, because a run clears the pages
        // that were not chosen.
        sett({{"edtVerdiAlt2PostA2", 100000},
              {"edtVerdiAlt3PostA2", 100000},
              {"edtVerdiAlt4PostA2", 100000},
              {"edtVerdiAlt2PostB7a", 50000},
              {"edtVerdiAlt3PostB7a", 50000},
              {"edtVerdiAlt4PostB7a", 50000}});
        EXPECT_NO_THROW(beregn(side)) << sideNavn(side).toStdString();
        // Both the numerator and the denominator of the share are 0 here, so the result rests on
        // an explicit choice of 0 and not on arithmetic.
        EXPECT_EQ(KostnadC(r), 0);
        for (const Rad &rad : Rader())
            EXPECT_EQ(k(rad.kol("VerdiFordeltUten")).Verdi(), 0) << rad.prefiks().toStdString();
        EXPECT_EQ(v("II4"), 0);
        EXPECT_TRUE(k("btn35605").Enabled) << "section I still holds the costs";
    }
}

TEST_F(Modell, GroupCCostShareRoundsHalfToEven)
{
    struct {
        int kostnader, ab, c, kc;
    } tilfeller[] = {{9, 100, 100, 4}, {11, 100, 100, 6}, {100000, 4400000, 200000, 4348}, {7, 0, 50, 7}};
    for (const auto &t : tilfeller) {
        sett({{"IIIA36_Verdi", t.ab}, {"IIIC10_Verdi", t.c}, {"edtVerdiAlt3PostA2", t.kostnader}});
        beregn(Importside::Arv100pst);
        EXPECT_EQ(KostnadC(r), t.kc) << t.kostnader << " " << t.ab << " " << t.c;
    }
}

// Without a page there is no amount to distribute, so each row's own value becomes its final cost
// price: 1000.5 gives 1000 and 1001.5 gives 1002. The group sum is that of the rounded rows.
TEST_F(Modell, MissingDataPageKeepsTheRowValuesRounded)
{
    sett({{"IIIA36_Verdi", 1000.5L}, {"IIIA37_Verdi", 1001.5L}, {"IIIC12_Verdi", 7}});
    beregn(Importside::ManglerData);
    EXPECT_EQ(v("IIIA36_VerdiFordeltUten"), 1000);
    EXPECT_EQ(v("IIIA37_VerdiFordeltUten"), 1002);
    EXPECT_EQ(v("IIIC12_VerdiFordeltUten"), 7);
    EXPECT_EQ(v("IIIA_SUM_VerdiFordeltUten"), 2002);
    EXPECT_EQ(v("II1"), 2002);
    EXPECT_EQ(v("II3"), 7);
}

TEST_F(Modell, TheChosenPageFillsSide1AndClearsTheOthers)
{
    // Each page gets an amount of its own, 1000 times its number, so a value that lands on side 1
    // shows which page it came from.
    for (const Post &p : Poster())
        k(p.verdiNavn()).SetVerdi(1000 * p.alt);
    k("orid_35600_1").SetVerdi(777); // typed on side 1
    // The 777 typed on side 1 has no counterpart on the free-sale page, so the transfer must clear
    // it and not merely write the fields it has.
    EXPECT_TRUE(beregn(Importside::FriHandel));
    for (const Post &p : Poster())
        EXPECT_EQ(k(p.verdiNavn()).Verdi(), p.alt == 1 ? 1000 : 0) << p.verdiNavn().toStdString();
    for (const QString &n : Side1Inndata()) {
        // The five side 1 fields that the free-sale page fills. Each other input of side 1 is
        // expected to be 0.
        const bool fylt = n == "orid_13374_1" || n == "orid_13388_1" || n == "orid_13390_1" || n == "orid_24443_1" ||
                          n == "orid_24444_1";
        EXPECT_EQ(k(n).Verdi(), fylt ? 1000 : 0) << n.toStdString();
    }
    // The missing-data page and a form opened on its own leave side 1 as typed.
    k("orid_35600_1").SetVerdi(777);
    EXPECT_FALSE(beregn(Importside::ManglerData));
    EXPECT_EQ(v("orid_35600_1"), 777);
    k("edtVerdiAlt3PostC8").SetVerdi(5);
    // The page has a value ready for orid_35600_1, but with info false it is not carried over.
    EXPECT_FALSE(beregn(Importside::Arv100pst, false));
    EXPECT_EQ(v("orid_35600_1"), 777);
    // This edit held 1000 after the free-sale run. The two later runs left side 1 alone, yet the
    // edit of the unchosen page is now empty.
    EXPECT_EQ(v("edtVerdiAlt1PostE1"), 0);
    // The transferred value goes over unrounded.
    k("edtVerdiAlt3PostC8").SetVerdi(2.5L);
    beregn(Importside::Arv100pst);
    // The fraction has to survive the transfer; rounding here would come on top of the rounding
    // done in the totals.
    EXPECT_EQ(v("orid_35600_1"), 2.5L);
}

TEST_F(Modell, CloseRelativeBoxes)
{
    k("Slektskap").SetText("Sønn");
    k("cbNarstaende").SetChecked(true);
    beregn(Importside::ManglerData);
    // The run derives the second box as the opposite of the first, so cbNarstaende is the one that
    // decides.
    EXPECT_FALSE(k("cbIkkeNarstaende").Checked());
    EXPECT_TRUE(k("Slektskap").Visible);
    EXPECT_TRUE(k("lbSlektskap").Visible);
    EXPECT_EQ(k("Slektskap").Text(), "Sønn");
    k("cbNarstaende").SetChecked(false);
    beregn(Importside::ManglerData);
    EXPECT_TRUE(k("cbIkkeNarstaende").Checked());
    EXPECT_FALSE(k("Slektskap").Visible);
    // Clearing the box also deletes the relationship, not just its display. Ticking it again does
    // not bring back what the user typed.
    EXPECT_TRUE(k("Slektskap").Text().isEmpty());
    k("cbIkkeNarstaende").SetChecked(false); // by hand: lasts until the next run
    beregn(Importside::ManglerData);
    EXPECT_TRUE(k("cbIkkeNarstaende").Checked());
}

// The case answers "Nærstående": a buyer who is an heir by law is a close
// relative, in calculation 6 and in calculation 11; a relationship the user
// typed stays, and a buyer who is not an heir leaves the boxes as they were.
TEST(KostprisImport, AnHeirByLawIsACloseRelative)
{
    for (const Variant v : {Variant::Kostpris, Variant::Oppstart}) {
        SCOPED_TRACE(int(v));
        // Reads a one-line file and then settles the boxes directly, without a full calculation,
        // so that the same steps serve both variants. The page given is fixed, since this test
        // does not look at amounts.
        const auto les = [v](KontrollRegister &r, const char *arving) {
            LesGevinstberegning(r, {QStringLiteral("cbKjoperArveberettiget=") + QLatin1String(arving)}, v,
                                [] { return Importside::Arv75pst; });
            Narstaende(r);
        };
        KontrollRegister r;
        LagRegister(r, v);
        // Starts from the opposite answer, so the checks below fail unless the import really turns
        // both boxes.
        r[QStringLiteral("cbIkkeNarstaende")].SetChecked(true);
        les(r, "True");
        EXPECT_TRUE(r[QStringLiteral("cbNarstaende")].Checked());
        EXPECT_FALSE(r[QStringLiteral("cbIkkeNarstaende")].Checked());
        EXPECT_EQ(r[QStringLiteral("Slektskap")].Text(), QStringLiteral("Arveberettiget etter lov"));
        EXPECT_TRUE(r[QStringLiteral("Slektskap")].Visible);

        // The default text is written only into an empty field, so a second import must not
        // replace a more exact relationship.
        r[QStringLiteral("Slektskap")].SetText(QStringLiteral("Datter"));
        les(r, "True");
        EXPECT_EQ(r[QStringLiteral("Slektskap")].Text(), QStringLiteral("Datter"));

        // A new register is needed: the first one already has cbNarstaende ticked, and a buyer who
        // is not an heir would leave it so.
        KontrollRegister ikke;
        LagRegister(ikke, v);
        les(ikke, "False");
        EXPECT_FALSE(ikke[QStringLiteral("cbNarstaende")].Checked());
        // Neither box was ticked by the file; this one follows from cbNarstaende being clear.
        EXPECT_TRUE(ikke[QStringLiteral("cbIkkeNarstaende")].Checked());
        EXPECT_TRUE(ikke[QStringLiteral("Slektskap")].Text().isEmpty());
    }
}

TEST_F(Modell, DepreciationGroupColumns)
{
    // Row, chosen item and the column that must receive the value. IIIA50 appears with three
    // choices to show that the choice, and not only the row, decides the column.
    struct {
        const char *rad;
        int valg;
        const char *kolonne;
    } tilfeller[] = {{"IIIA50", 2, "IIIA69"}, {"IIIA50", 3, "IIIA74"}, {"IIIA50", 1, "IIIA58"}, {"IIIA49", 2, "IIIA63"},
                     {"IIIB22", 3, "IIIB31"}, {"IIIC12", 4, "IIIC24"}, {"IIIA47", 1, "IIIA55"}};
    for (const auto &t : tilfeller) {
        const QString rad = QLatin1String(t.rad);
        sett({{rad + "_Verdi", 2500.5L}});
        k("cb" + rad + "_Saldogruppe").ItemIndex = t.valg;
        beregn(Importside::ManglerData);
        EXPECT_EQ(v(t.kolonne), 2500) << t.rad << " " << t.valg; // half to even
        // Counts the filled columns over all rows, so a value that also lands in a second column
        // is caught. A row may lack some columns; their names are empty and must be skipped before
        // the lookup.
        int fylt = 0;
        for (const Saldorad &s : Saldorader())
            for (const QString &n : {s.hOver20, s.hUnder20, s.j, s.d})
                fylt += !n.isEmpty() && k(n).Verdi() != 0;
        EXPECT_EQ(fylt, 1) << t.rad;
        // Both the choice and the value are reset, or the next case would count two filled
        // columns.
        k("cb" + rad + "_Saldogruppe").ItemIndex = 0; // the empty item fills nothing
        sett({{rad + "_Verdi", 0}});
    }
    // A new choice moves the value at the next run.
    sett({{"IIIA50_Verdi", 10000}});
    k("cbIIIA50_Saldogruppe").ItemIndex = 2;
    beregn(Importside::ManglerData);
    k("cbIIIA50_Saldogruppe").ItemIndex = 3;
    // Changing the choice does not move anything by itself, so the old column still holds the
    // value until the run below.
    EXPECT_EQ(v("IIIA69"), 10000);
    beregn(Importside::ManglerData);
    // The run has to empty the column of the former choice, or the 10 000 would stand in two
    // groups.
    EXPECT_EQ(v("IIIA69"), 0);
    EXPECT_EQ(v("IIIA74"), 10000);
}

TEST_F(Modell, SumsOfSides3And4AndSectionVIII)
{
    // Each addend gets the same amount, so a total divided by 1.25 tells how many addends it took.
    // 1.25 is exact in binary, which is why the sums can be compared without a tolerance.
    for (const Sum &s : Summer(Variant::Kostpris))
        for (const QString &n : s.ledd)
            k(n).SetVerdi(1.25L);
    beregn(Importside::ManglerData);
    EXPECT_EQ(v("Va"), 31 * 1.25L);
    EXPECT_EQ(v("Vb"), 18 * 1.25L);
    EXPECT_EQ(v("Vc"), 14 * 1.25L);
    EXPECT_EQ(v("VIA"), 7 * 1.25L);
    EXPECT_EQ(v("VIIIAc"), 3 * 1.25L);
    EXPECT_EQ(v("VIIIBc"), 5 * 1.25L);
    EXPECT_EQ(v("II5"), 31 * 1.25L);
    // Section VIII gives only 2 and 4 units to this total, although its own sums above hold 3 and
    // 5. All in all it is 76 units, or 95.
    EXPECT_EQ(v("II11"), (31 + 18 + 14 + 7 + 2 + 4) * 1.25L);
    // The opening-values variant has a shorter first sum, so code that walks the sums must ask for
    // those of its own variant.
    EXPECT_EQ(Summer(Variant::Oppstart)[0].ledd.size(), 16);
    EXPECT_EQ(Summer(Variant::Oppstart).size(), 6u);
}

TEST_F(Modell, InformationButtonsOfTheImportPages)
{
    // Equal suggestion and value: the button is shown because a suggestion exists, but disabled
    // because there is no difference to explain.
    k("edtImportAlt2PostA1").SetVerdi(500000);
    k("edtVerdiAlt2PostA1").SetVerdi(500000);
    k("edtVerdiAlt2PostA2").SetVerdi(1234); // no suggestion
    beregn(Importside::Arv75pst);
    EXPECT_TRUE(k("btnInfoAlt2PostA1").Visible);
    EXPECT_FALSE(k("btnInfoAlt2PostA1").Enabled);
    // The edit holds an amount but there is no suggestion to compare it with, so the button stays
    // hidden.
    EXPECT_FALSE(k("btnInfoAlt2PostA2").Visible);
    k("edtVerdiAlt2PostA1").SetVerdi(450000);
    beregn(Importside::Arv75pst);
    EXPECT_TRUE(k("btnInfoAlt2PostA1").Enabled);
    // Suggestions of a page not chosen: their value edits are cleared, so the
    // button shows the difference.
    k("edtImportAlt3PostC8").SetVerdi(300000);
    k("edtVerdiAlt3PostC8").SetVerdi(300000);
    beregn(Importside::Arv75pst);
    // By the second run the value edit of page 3 is already empty, so 300 000 is compared with 0
    // whichever comes first in a run, the clearing or the buttons.
    beregn(Importside::Arv75pst);
    EXPECT_TRUE(k("btnInfoAlt3PostC8").Visible);
    EXPECT_TRUE(k("btnInfoAlt3PostC8").Enabled);
}

TEST_F(Modell, GroupWarningsOfSide2)
{
    // The caption gives the value less the import: 1 234 567 - 1 000 000 = 234 567 too much, and
    // 800 000 falls 200 000 short. With no difference the caption keeps its prefix without a
    // number, and the label is hidden.
    struct {
        int import, verdi;
        bool varsel;
        QString tekst;
    } tilfeller[] = {{1000000, 1234567, true, "For mye: 234" + QString(NB) + "567"},
                     {1000000, 800000, true, "For lite: 200" + QString(NB) + "000"},
                     {500, 500, false, "For mye: "}};
    for (const auto &t : tilfeller) {
        // The import of group A is split over two rows while the value stands in one, so the
        // warning must compare group totals and not single rows. The second part is taken as the
        // remainder, which keeps the total exact for odd amounts too.
        sett({{"IIIA36_Import", t.import / 2}, {"IIIA37_Import", t.import - t.import / 2}, {"IIIA36_Verdi", t.verdi}});
        sett({{"IIIB17_Import", t.import},
              {"IIIB17_Verdi", t.verdi},
              {"IIIC11_Import", t.import},
              {"IIIC11_Verdi", t.verdi}});
        beregn(Importside::ManglerData);
        for (char g : {'A', 'B', 'C'}) {
            EXPECT_EQ(k(QStringLiteral("btnImportWarning") + g).Enabled, t.varsel) << g << t.verdi;
            EXPECT_EQ(k(QStringLiteral("lbImportWarning") + g).Visible, t.varsel) << g << t.verdi;
            EXPECT_EQ(k(QStringLiteral("lbImportWarning") + g).Caption(), t.tekst) << g << t.verdi;
        }
    }
}

TEST_F(Modell, MovablesAgainstSectionI)
{
    // Against 100 000 in section I, 90 000 is 10 000 too little and 1 100 000 is 1 000 000 too
    // much.
    struct {
        long double detaljer;
        bool varsel;
        QString tekst;
    } tilfeller[] = {{90000, true, "For lite: 10" + QString(NB) + "000"},
                     {100000, false, "For mye: "},
                     {1100000, true, "For mye: 1" + QString(NB) + "000" + QString(NB) + "000"}};
    for (const auto &t : tilfeller) {
        // The details are split between two sections, so the total is right only if both are
        // counted.
        sett({{"Va97", t.detaljer / 2}, {"VII8", t.detaljer / 2}, {"orid_35602_1", 100000}});
        beregn(Importside::ManglerData);
        EXPECT_EQ(v("edtTotalsumSide34_1"), t.detaljer);
        EXPECT_EQ(v("edtTotalsumSide34_2"), t.detaljer);
        EXPECT_EQ(v("edtKontrollfeltSide34_2"), 100000);
        // The check is shown in two places, and both must give the same answer.
        for (const char *s : {"_1", "_2"}) {
            EXPECT_EQ(k(QStringLiteral("btnKontrollfeltSide34") + s).Enabled, t.varsel);
            EXPECT_EQ(k(QStringLiteral("lbWarningSide34") + s).Visible, t.varsel);
            EXPECT_EQ(k(QStringLiteral("lbWarningSide34") + s).Caption(), t.tekst);
        }
        // The button for section II must agree with the two checks, since it rests on the same two
        // amounts.
        EXPECT_EQ(k("btn35606").Enabled, t.varsel);
    }
}

TEST_F(Modell, SectionIIComparesWholeKroner)
{
    struct {
        // Added to the 500 000 in A36. The totals 999 999.5 and 1 000 000.5 both round half to
        // even to 1 000 000 and match section I, while 1 000 001 and 999 998 do not.
        long double sisteRad;
        bool varsel;
    } tilfeller[] = {{499999.5L, false}, {500000.5L, false}, {500001, true}, {499998, true}};
    for (const auto &t : tilfeller) {
        // The missing-data page keeps rows rounded; these go through 75 %.
        sett({{"IIIA36_Verdi", 1000000}, {"edtVerdiAlt2PostA1", 1000000}});
        beregn(Importside::Arv75pst);
        // Makes sure that the run has filled the rows before they are replaced by hand; with
        // ASSERT the test stops here if it has not.
        ASSERT_EQ(v("IIIA_SUM_VerdiFordeltUten"), 750000);
        sett({{"orid_13374_1", 0}});
        // A group A total of 1 000 000 less or more a fraction.
        k("IIIA36_VerdiFordeltUten").SetVerdi(500000);
        k("IIIA37_VerdiFordeltUten").SetVerdi(t.sisteRad);
        // The steps are called one by one because a full run would distribute again and overwrite
        // the two rows. The totals must be renewed before section II compares them.
        SluttSummer(r);
        k("orid_35605_1").SetVerdi(1000000);
        SeksjonII(r);
        EXPECT_EQ(k("btn35605").Enabled, t.varsel) << double(t.sisteRad);
        EXPECT_EQ(k("btnKontrollfeltPostIII").Enabled, t.varsel);
        EXPECT_EQ(v("edtTotalsumPostIII"), v("II4"));
    }
}

TEST_F(Modell, AmountsBeyond32BitsAreRefused)
{
    // Each amount fits in a signed 32-bit integer, whose maximum is 2 147 483 647, but their sum
    // of 4 000 000 000 does not. The second case is a single amount that is too large by itself.
    sett({{"orid_35594_1", 2000000000}, {"orid_35595_1", 2000000000}});
    EXPECT_THROW(beregn(Importside::ManglerData), std::overflow_error);
    sett({{"orid_35594_1", 3e9L}, {"orid_35595_1", 0}});
    EXPECT_THROW(beregn(Importside::ManglerData), std::overflow_error);
}

// The taxable-gain calculation's file and a page choice as the form wires it.
class Import : public Modell {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the controls that get their handlers below.
        Modell::SetUp();
        for (const char *n : {"cbArving", "cb10aar", "cb75pst"})
            k(n).OnClick = [this] {
                // Reads all three boxes again at each click, so the page always matches their
                // joint state, whichever of them changed.
                side = VelgImportside(k("cbArving").Checked(), k("cb10aar").Checked(), k("cb75pst").Checked(), true);
            };
    }
    void les(const QStringList &linjer)
    {
        // The page is passed as a function and not as a value, because reading the file ticks the
        // boxes and thereby changes the page during the call.
        LesGevinstberegning(r, linjer, Variant::Kostpris, [this] { return side; });
    }
    Importside side = Importside::FriHandel;
};

TEST_F(Import, AFileWithOnlyItsNumberGivesFreeSaleAndNoSuggestions)
{
    // Ticked beforehand so that the page is no longer free sale. A key missing from the file has
    // to clear its box again, and the handler then brings the page back.
    k("cbArving").SetChecked(true);
    k("cb10aar").SetChecked(true);
    // Leftovers of an earlier import. They must go back to 0 even though the file names none of
    // their sources.
    k("edtImportAlt2PostA1").SetVerdi(5);
    k("IIIA36_Import").SetVerdi(5);
    les({"KalkyleNr=7"});
    EXPECT_EQ(side, Importside::FriHandel);
    EXPECT_FALSE(k("rbSelgerTarGevinsten").Checked());
    EXPECT_FALSE(k("rbIkkeHaGevinst").Checked());
    for (const Post &p : Poster())
        EXPECT_EQ(k(p.importNavn()).Verdi(), 0) << p.importNavn().toStdString();
    for (const Rad &rad : Rader())
        EXPECT_EQ(k(rad.kol("Import")).Verdi(), 0);
}

TEST_F(Import, OptionsAndSuggestionsWhenTheSellerTakesTheGain)
{
    // The truth values vary in case on purpose. Several keys are decoys, such as lbI10_Pos, the
    // _New gain and edtVerdiJord1, whose amounts must not turn up in any suggestion.
    les({"cbSelgerTarGevinsten=true",
         "rbIkkeHaGevinst=False",
         "cbKjoperArveberettiget=TRUE",
         "cbSelgerEidI10Ar=True",
         "cb75pst=1",
         "edtOverdragelsesomkostninger=40000",
         "edtA9=500000",
         "edtKapBoTotalt=300000",
         "edtKarTotalt=900000",
         "edtSumVerdiAlmLandbruk=5000000",
         "lbA9=2000000",
         "lbB9=400000",
         "lbH9=100000",
         "lbI9=50000",
         "lbB10_Pos=30000",
         "lbB10_Neg=5000",
         "lbB_SkattepliktigGevinst_Old=27000", // the taxed gain, not the netted column
         "lbI10_Pos=7777",
         "lbH_SkattepliktigGevinst_Old=11000",
         "lbI_SkattepliktigGevinst_Old=12000",
         "lbA_SkattepliktigGevinst_Old=600000",
         "lbA_SkattepliktigGevinst_New=1",
         "lbG_KjAvskrGrl_Old=3000000",
         "lbG_KjIkkeAvskrKostpris_Old=1000000",
         "lbB_KjAvskrGrl_Old=250000",
         "lbB_KjIkkeAvskrKostpris_Old=50000",
         "cbBotidEgenBolig=True",
         "edtKostprisEgenBolig=300000",
         "edtVerdiEgenBolig=1500000",
         "edtKostprisJord1=100",
         "edtKostprisJord3=200",
         "edtGevinstJord2=50",
         "edtKostprisEgenBolig=300000",
         "edtKostprisKarBolig=70",
         "edtVerdiJord1=999"});
    EXPECT_TRUE(k("rbSelgerTarGevinsten").Checked());
    EXPECT_FALSE(k("cb75pst").Checked()); // "1" is not true
    // An heir, ten years of ownership and no 75 per cent rule together give this page.
    EXPECT_EQ(side, Importside::Arv100pst);
    // PostE1 is 3 000 000 + 1 000 000 - 40 000 in costs. PostA3 is 500 000 - 300 000, PostB7a is
    // 100 000 + 50 000, and PostB7b is 11 000 + 12 000. When the seller takes the gain, a row gets
    // cost and gain: IIIA36 is 100 + 200 + 50 = 350.
    const std::map<QString, int> ventet = {{"edtImportAlt1PostE1", 3960000},  {"edtImportAlt1PostE2", 300000},
                                           {"edtImportAlt1PostE4", 40000},    {"edtImportAlt1PostE6", 300000},
                                           {"edtImportAlt1PostE5", 200000},   {"edtImportAlt2PostA1", 5000000},
                                           {"edtImportAlt2PostA2", 40000},    {"edtImportAlt2PostA3", 200000},
                                           {"edtImportAlt2PostA4", 300000},   {"edtImportAlt2PostD10a", 400000},
                                           {"edtImportAlt2PostD10b", 27000},  {"edtImportAlt2PostB7a", 150000},
                                           {"edtImportAlt2PostB7b", 23000},   {"edtImportAlt3PostA2", 40000},
                                           {"edtImportAlt3PostB6a", 1700000}, {"edtImportAlt3PostC8", 1500000},
                                           {"edtImportAlt3PostB6b", 600000},  {"edtImportAlt4PostB6a", 1700000},
                                           {"edtImportAlt4PostD10b", 27000},  {"IIIA36_Import", 350},
                                           {"IIIA40_Import", 1500000},        {"IIIA41_Import", 70}};
    for (const auto &[n, tall] : ventet)
        EXPECT_EQ(k(n).Verdi(), tall) << n.toStdString();
    EXPECT_TRUE(k("cbAlt3BotidEgenBolig").Checked());
    EXPECT_TRUE(k("cbAlt4BotidEgenBolig").Checked());
}

TEST_F(Import, SellerWithoutTheGainAndTheValueRule)
{
    les({"cbSelgerTarGevinsten=False", "rbIkkeHaGevinst=False", "cbKjoperArveberettiget=True", "cbSelgerEidI10Ar=True",
         "cb75pst=True", "lbH10_Pos=5555", "lbI10_Pos=6666", "lbI_SkattepliktigGevinst_New=7777",
         "lbB_KjAvskrGrl_New=10", "lbB_KjIkkeAvskrKostpris_New=20",
         "lbB_SkattepliktigGevinst_New=30", "edtKarTotalt=900000", "edtVerdiKarBolig=1", "edtVerdiJord1=1000",
         "edtVerdiJord2=2000", "edtVerdiSkog3=5", "edtVerdiAnnenSkattepliktigEiend2=40"});
    EXPECT_FALSE(k("rbSelgerTarGevinsten").Checked());
    // The same answers as in the test above, but with cb75pst true, which moves the choice to the
    // 75 per cent page.
    EXPECT_EQ(side, Importside::Arv75pst);
    // What the second alternative taxes on property outside business, not the grid cell.
    EXPECT_EQ(v("edtImportAlt2PostB7b"), 7777);
    EXPECT_EQ(v("edtImportAlt2PostD10a"), 30);
    EXPECT_EQ(v("edtImportAlt2PostD10b"), 30);
    // On this page the rows take values instead of cost: 1000 + 2000.
    EXPECT_EQ(v("IIIA36_Import"), 3000);
    // Comes from edtKarTotalt; the 1 in edtVerdiKarBolig would show if the wrong key were read.
    EXPECT_EQ(v("IIIA41_Import"), 900000);
    EXPECT_EQ(v("IIIB16_Import"), 5);
    EXPECT_EQ(v("IIIC11_Import"), 40);
}

TEST_F(Import, CostRuleWithoutTheGainAddsItOnlyWhereTheOtherPropertyIsOutsideBusiness)
{
    les({"cbKjoperArveberettiget=True", "cbSelgerEidI10Ar=False", "rbIkkeHaGevinst=True",
         "cbIkkeNaringAnnenSkattepliktigEiend2=True", "edtKostprisAnnenSkattepliktigEiend1=100",
         "edtGevinstAnnenSkattepliktigEiend1=1", "edtKostprisAnnenSkattepliktigEiend2=200",
         "edtGevinstAnnenSkattepliktigEiend2=2", "edtKostprisAnnenSkattepliktigEiend3=300",
         "edtGevinstAnnenSkattepliktigEiend3=3", "edtKostprisEgenBolig=800", "edtVerdiEgenBolig=5",
         "edtKostprisJord1=10", "edtGevinstJord1=1"});
    // An heir, but without the ten years of ownership.
    EXPECT_EQ(side, Importside::ArvIkkebotid);
    EXPECT_TRUE(k("rbIkkeHaGevinst").Checked());
    EXPECT_EQ(v("IIIC10_Import"), 100);
    // Only the second property is marked as outside business, so only here is the gain added: 200
    // + 2. Its neighbours stay at their cost of 100 and 300, and the gain of 1 on IIIA36 is left
    // out as well.
    EXPECT_EQ(v("IIIC11_Import"), 202);
    EXPECT_EQ(v("IIIC12_Import"), 300);
    EXPECT_EQ(v("IIIA40_Import"), 800); // the residence box is clear
    EXPECT_EQ(v("IIIA36_Import"), 10);
}

TEST_F(Import, RowsStayOnTheMissingDataPage)
{
    side = Importside::ManglerData;
    k("IIIA36_Import").SetVerdi(42);
    // Gives the page directly instead of through the fixture, whose handlers could choose another
    // page while the file is read.
    LesGevinstberegning(r, {"edtVerdiJord1=1000"}, Variant::Kostpris, [] { return Importside::ManglerData; });
    EXPECT_EQ(v("IIIA36_Import"), 42);
}

TEST_F(Import, TransferButtonsRoundSuggestionsAndCopyRowsUnchanged)
{
    // 10.5 and 11.5 round half to even to 10 and 12, which tells this rule from both half-up and
    // cutting off the fraction.
    k("edtImportAlt4PostC8").SetVerdi(10.5L);
    k("edtImportAlt1PostE1").SetVerdi(11.5L);
    k("IIIA36_Import").SetVerdi(10.5L);
    OverforForslag(r, Variant::Kostpris);
    OverforRader(r);
    EXPECT_EQ(v("edtVerdiAlt4PostC8"), 10);
    EXPECT_EQ(v("edtVerdiAlt1PostE1"), 12);
    // The row keeps its half krone, unlike the suggestions; the final cost price is where rows are
    // rounded on the missing-data page.
    EXPECT_EQ(v("IIIA36_Verdi"), 10.5L);
}

TEST(KostprisModellOppstart, TheOpeningValuesVariantKeepsTheKarDwellingApart)
{
    KontrollRegister r;
    LagRegister(r, Variant::Oppstart);
    // find() gives null for a control that this variant does not have, so code shared by the
    // variants must test for it before use.
    EXPECT_EQ(r.find("edtVerdiAlt4PostA2"), nullptr);
    EXPECT_EQ(r.find("IIIA55"), nullptr);
    r["IIIA41_Verdi"].SetVerdi(800000);
    r["orid_24444_1"].SetVerdi(500000);
    r["orid_13391_1"].SetVerdi(1000000);
    r["IIIA36_Verdi"].SetVerdi(700000);
    // The steps are called directly and in order: the distribution needs the group sums. The side
    // 1 amounts are set by hand because no page is transferred.
    GruppeSummer(r);
    Fordeling(r, Importside::FriHandel, Variant::Oppstart);
    // The dwelling's weight after the right of residence, 800 000 - 500 000. With 700 000 in A36
    // the weights total 1 000 000, equal to the amount distributed, so the final cost price is 300
    // 000 too.
    EXPECT_EQ(r["IIIA41_VerdiFordeltUten_TEMP"].Verdi(), 300000);
    EXPECT_NEAR(double(r["IIIA41_VerdiFordeltUten"].Verdi()), 300000, 0.005);
    Fordeling(r, Importside::Arv100pst, Variant::Oppstart);
    // The kår details are hidden when the same register is distributed again on the 100 per cent
    // page.
    EXPECT_FALSE(r["IIIA41_Button"].Visible);
    EXPECT_FALSE(r["panKarverdi"].Visible);
}

} // namespace
