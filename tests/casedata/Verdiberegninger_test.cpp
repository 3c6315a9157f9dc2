// The models behind the values page's dialogs: property value list,
// life-annuity capitalisation, latent tax and timber account.

#include "CheckedMath.h"
#include "Eiendomsverdier.h"
#include "Kaarberegning.h"
#include "LatentSkattBeregning.h"
#include "SentralData.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tb;

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Builds a list object with just the fields that sorting and summing look at; the ID keeps its
// default, so tests that look objects up by ID set it themselves.
Verdier2020 obj(int type, const char *gruppe, int full, int saldo = 0)
{
    Verdier2020 v;
    v.NARINGSTYPE = type;
    v.KOSTPRISOPPGAVE = QString::fromUtf8(gruppe);
    v.FULLVERDI = full;
    v.SALDOVERDI = saldo;
    return v;
}

// Writes each object as "type:group" in list order, for example "0:2b) Kårbolig", so one
// comparison checks both the content and the order.
QStringList grupper(const Eiendomsverdier &e)
{
    QStringList r;
    for (const auto &v : e.liste)
        r << QString::number(v.NARINGSTYPE) + u':' + v.KOSTPRISOPPGAVE;
    return r;
}

} // namespace

// ---------------------------------------------------------------------------
// Property value list

TEST(Eiendomsverdier, StandardSetSortedAndNumbered)
{
    Eiendomsverdier e;
    e.leggTilStandardsett();
    ASSERT_EQ(e.liste.size(), 8);
    // The IDs follow the order of adding, so this has to be read before sorting moves the objects.
    EXPECT_EQ(e.liste.last().ID, 8);
    e.sorter();
    EXPECT_EQ(grupper(e), (QStringList{u("0:1a) Jord, grøfter mv"), u("0:2a) Våningshus"), u("0:2b) Kårbolig"),
                                       u("0:4a) Husdyrbygg (over 20 år)"), u("0:4b) Driftsbygning 1"),
                                       u("1:1) Skog og grunn"), u("1:2) Festegrunn"), u("2:1) Annet")}));
    // The next ID is one above the highest in use, 8 + 1, and does not depend on which object the
    // sort put last.
    EXPECT_EQ(e.nesteId(), 9);
}

// The type counts first, so "1:a" comes last although a sorts before b. Within a type the group
// text is compared by character code: B before b, z before æ. The two equal b groups are ordered
// by full value, 9 before 5.
TEST(Eiendomsverdier, SortIsOrdinalThenFullValueDescending)
{
    Eiendomsverdier e;
    e.liste = {obj(1, "a", 1), obj(0, "b", 5), obj(0, "B", 1), obj(0, "b", 9), obj(0, "æ", 1), obj(0, "z", 1)};
    e.sorter();
    EXPECT_EQ(grupper(e), (QStringList{u("0:B"), u("0:b"), u("0:b"), u("0:z"), u("0:æ"), u("1:a")}));
    EXPECT_EQ(e.liste[1].FULLVERDI, 9);
}

TEST(Eiendomsverdier, SplitEditAndDelete)
{
    Eiendomsverdier e;
    e.liste = {obj(0, "2a) Våningshus", 80000, 20000)};
    e.liste[0].ID = 4;
    e.liste[0].AREAL = u("3 daa");
    e.liste[0].GEVINST = 99;
    e.liste[0].PAAKAASTNING = 500;
    // The split-off part starts as a copy of the original, so it also carries the gain of 99 and
    // the cost of 500; the checks below show that the split does not pass these on.
    Verdier2020 del = e.liste[0];
    del.FULLVERDI = 100000;
    del.SALDOVERDI = 5000;
    del.BESKRIVELSE = u("Uthus");
    del.AREAL = u("annet");
    // The part's values are taken off the original: 20000 - 5000 leaves 15000 in balance value,
    // while 80000 - 100000 would be negative and stops at 0. The part gets the next free ID, 5,
    // and the original's area instead of the "annet" given here.
    e.splitt(4, del);
    ASSERT_EQ(e.liste.size(), 2);
    // These references point into the list, so they are used only until erstatt changes it; the
    // edit below works on a copy.
    const auto &gammel = e.liste[e.indeks(4)];
    const auto &ny = e.liste[e.indeks(5)];
    EXPECT_EQ(gammel.FULLVERDI, 0);
    EXPECT_EQ(gammel.SALDOVERDI, 15000);
    EXPECT_EQ(ny.FULLVERDI, 100000);
    EXPECT_EQ(ny.BESKRIVELSE, u("Uthus"));
    EXPECT_EQ(ny.AREAL, u("3 daa"));
    EXPECT_EQ(ny.PAAKAASTNING, 0);
    EXPECT_EQ(ny.GEVINST, 0);

    Verdier2020 endret = gammel;
    endret.NARINGSTYPE = 2;
    endret.AREAL.clear();
    endret.GEVINST = 0;
    // Replaces the object with the same ID but keeps the stored area and gain: both were emptied
    // in the copy, and both are still there afterwards.
    e.erstatt(endret);
    EXPECT_EQ(e.liste[e.indeks(4)].NARINGSTYPE, 2);
    EXPECT_EQ(e.liste[e.indeks(4)].AREAL, u("3 daa"));
    EXPECT_EQ(e.liste[e.indeks(4)].GEVINST, 99);

    e.slett(4);
    e.slett(5);
    EXPECT_TRUE(e.liste.isEmpty());
}

TEST(Eiendomsverdier, ImportAddsPositivePostsEveryTime)
{
    // Equal posts are summed before the sign is tested: A1a gives 100000 + 25000 = 125000 in one
    // object, while B1 gives -5 + 5 = 0 and no object. The text amount and the POST5 line give
    // none either, which leaves A1a, A4b and B4.
    const QStringList importCsv{u("POST3-A1a=100000"), u("POST3-A1a=25000"), u("POST3-B1=-5"),    u("POST3-B1=5"),
                                u("POST3-C3=abc"),     u("POST3-B4=70000"),  u("POST5-SaldoA=1"), u("POST3-A4b=1")};
    Eiendomsverdier e;
    EXPECT_EQ(e.importerFraRegnskap(importCsv), 3);
    EXPECT_EQ(grupper(e), (QStringList{u("0:1a) Jord, grøfter mv"), u("0:4b) Driftsbygning 1"), u("1:4) Hytter mv.")}));
    EXPECT_EQ(e.liste[0].SALDOVERDI, 125000);
    EXPECT_EQ(e.liste[0].FULLVERDI, 0);
    EXPECT_TRUE(e.liste[0].IMPORTERT);
    // A second import does not merge with the first: it appends the same three objects again, so
    // the list doubles to six.
    EXPECT_EQ(e.importerFraRegnskap(importCsv), 3);
    EXPECT_EQ(e.liste.size(), 6);
}

TEST(Eiendomsverdier, OverflowingImportChangesNothing)
{
    Eiendomsverdier e;
    e.liste = {obj(0, "x", 1)};
    // B2 passes the 32-bit limit at its second line. The valid A1b post before it must not be left
    // in the list, so the sums have to be complete before anything is added.
    const QStringList importCsv{u("POST3-A1b=5"), u("POST3-B2=2147483647"), u("POST3-B2=1")};
    EXPECT_THROW(e.importerFraRegnskap(importCsv), EIntOverflow);
    EXPECT_EQ(e.liste.size(), 1);
}

TEST(Eiendomsverdier, TransferOfOldFiguresKeepsIkkeNaring)
{
    SentralData s;
    // Three objects come out of these keys: 580 fills the dwelling's full value, 595 the first
    // other property and the SaldoVerdi key the second. The "true" in 598 sets the flag on the
    // first; the "ja" in 599 does not count as true for the second. 594 and 589 give no object.
    s.setValue(u("580"), u("1500000"));
    s.setValue(u("595"), u("200000"));
    s.setValue(u("598"), u("true"));
    s.setValue(u("SI.SaldoVerdi.AnnenSkattepliktigEiend2"), u("3000"));
    s.setValue(u("599"), u("ja"));
    s.setValue(u("594"), u("7777"));
    s.setValue(u("589"), u("x"));
    Eiendomsverdier e;
    EXPECT_EQ(e.overforGamleTall(s), 3);
    EXPECT_EQ(grupper(e), (QStringList{u("0:2a) Våningshus"), u("2:1) Annen fast eiendom (ikke jord/skog) 1"),
                                       u("2:2) Annen fast eiendom (ikke jord/skog) 2")}));
    EXPECT_TRUE(e.liste[1].IKKENARING);
    EXPECT_FALSE(e.liste[2].IKKENARING);
    // With the transferred objects there the standard set is not added, so
    // no empty "1) Annet" object overrides the flag in the older structure.
    const auto old = e.gammelStruktur();
    EXPECT_TRUE(old[VerdierFastEiendomOld::AnnenSkattepliktigEiend1].IKKENARING);
    EXPECT_EQ(old[VerdierFastEiendomOld::EgenBolig].FULLVERDI, 1500000);
}

TEST(Eiendomsverdier, SumsAreChecked)
{
    Eiendomsverdier e;
    e.liste = {obj(0, "a", 5, -7), obj(0, "b", 6, 3)};
    EXPECT_EQ(e.sumFullverdi(), 11);
    EXPECT_EQ(e.sumSaldoverdi(), -4);
    // The sum so far is 11, so adding the largest 32-bit value must throw instead of wrapping to a
    // negative total.
    e.liste << obj(0, "c", INT32_MAX);
    EXPECT_THROW(e.sumFullverdi(), EIntOverflow);
}

// ---------------------------------------------------------------------------
// Life-annuity capitalisation

namespace {

// Tables in a folder: years remaining 20 + (age % 7) for men, 14 for women;
// factor of n years = n / 2 + 3,5 written with a comma (14 -> 10,5).
struct TabellMappe {
    // The folder is deleted together with the struct, so the struct has to live for as long as
    // tables are read from it.
    QTemporaryDir dir;
    // aarLinjer counts the heading too: 107 lines are one heading and the ages 0 to 105. Smaller
    // numbers give tables that end too early, for the fault tests.
    TabellMappe(int aarLinjer = 107, int faktorLinjer = 100)
    {
        QStringList a{u("Alder;Menn;Kvinner")};
        for (int i = 0; i + 1 < aarLinjer; ++i)
            a << QStringLiteral("%1;%2;14").arg(i).arg(20 + i % 7);
        QStringList f;
        // Qt writes the number with a point, which is changed to the comma used in the tables: 21
        // years give 21 / 2 + 3.5 = 14, written "14" without decimals.
        for (int n = 1; n <= faktorLinjer; ++n)
            f << QStringLiteral("%1;%2").arg(n).arg(QString::number(n / 2.0 + 3.5).replace(u'.', u','));
        test::writeText1252(dir.filePath("KaarAarIgjen.txt"), a);
        // The name is in upper case here and KaarFaktor.txt in other tests, so reading the tables
        // must not depend on the case of the file name.
        test::writeText1252(dir.filePath("KAARFAKTOR.TXT"), f);
    }
    KaarTabeller tabeller() const { return KaarTabeller::les(dir.path()); }
};

} // namespace

TEST(Kaarberegning, WomanOfSeventyWithoutSpouse)
{
    TabellMappe t;
    Kaarberegning k;
    k.innehaver.alder = 70;
    k.innehaver.mann = false;
    k.aarligBo = 24000;
    k.aarligAnnet = 12000;
    // Age 70 is above the floor of 62 and stays the basis; the women's column gives 14 years and
    // those give the factor 10.5. Both totals use it: 24000 x 10.5 = 252000 and 12000 x 10.5 =
    // 126000.
    k.beregn(t.tabeller());
    EXPECT_EQ(k.innehaver.basisAlder, u("70"));
    EXPECT_EQ(k.innehaver.aarIgjen, u("14"));
    EXPECT_EQ(k.innehaver.faktor, u("10,5"));
    EXPECT_EQ(Kaarberegning::faktorVist(k.faktorBrukt), u("10,5"));
    EXPECT_EQ(k.totalBo, 252000);
    EXPECT_EQ(k.totalAnnet, 126000);
    EXPECT_FALSE(k.ektefellensFaktor);
}

TEST(Kaarberegning, BasisAgeByAgeAndBox)
{
    const struct {
        std::optional<int> alder;
        bool saerlig;
        int basis;
    } cases[] = {
        {55, true, 55},  {55, false, 62}, {61, false, 62}, {62, false, 62},
        {70, false, 70}, {0, true, 0},    {-1, true, 62},  {std::nullopt, true, 62},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kaarberegning::basisAlder(c.alder, c.saerlig), c.basis) << c.alder.value_or(-99) << c.saerlig;
}

TEST(Kaarberegning, LargerFactorOfTheSpousesAndTies)
{
    TabellMappe t;
    const struct {
        int alder, ektefelleAlder;
        bool mann, ektefelleMann;
        bool ektefellens;
        const char *faktor;
    } cases[] = {
        {70, 72, false, false, true, "10,5"}, // equal: the spouse's is marked
        {64, 70, true, false, false, "14"},   // man of 64: 20 + 1 = 21 years
        {70, 64, false, true, true, "14"},
    };
    for (const auto &c : cases) {
        Kaarberegning k;
        k.innehaver.alder = c.alder;
        k.innehaver.mann = c.mann;
        k.medEktefelle = true;
        k.ektefelle.alder = c.ektefelleAlder;
        k.ektefelle.mann = c.ektefelleMann;
        k.aarligBo = 1000;
        k.beregn(t.tabeller());
        EXPECT_EQ(k.ektefellensFaktor, c.ektefellens) << c.alder;
        EXPECT_EQ(Kaarberegning::faktorVist(k.faktorBrukt), u(c.faktor));
    }
}

TEST(Kaarberegning, HalvesRoundToEven)
{
    // Factor 0,5 (one year left at most of the table): 25 001 x 0,5 = 12 500,5.
    QTemporaryDir dir;
    // The table has a row for age 0 only, with one year for both sexes, so the result does not
    // depend on the sex.
    test::writeText1252(dir.filePath("KaarAarIgjen.txt"), {u("h"), u("0;1;1")});
    test::writeText1252(dir.filePath("KaarFaktor.txt"), {u("1;0,5")});
    const auto t = KaarTabeller::les(dir.path());
    const struct {
        // 25003 x 0.5 = 12501.5 goes up to the even 12502, while 12500.5 goes down to 12500.
        // Negative amounts mirror this, so adding a half and cutting off would not pass.
        int annual, total;
    } cases[] = {{25001, 12500}, {25003, 12502}, {-25001, -12500}, {-25003, -12502}};
    for (const auto &c : cases) {
        Kaarberegning k;
        k.innehaver.alder = 0;
        k.aarligBo = c.annual;
        k.aarligAnnet = c.annual;
        k.beregn(t);
        EXPECT_EQ(k.totalBo, c.total) << c.annual;
        EXPECT_EQ(k.totalAnnet, c.total) << c.annual;
    }
}

TEST(Kaarberegning, NoFactorWithoutAnAgeTheTablesCover)
{
    // A factor left from an earlier birth date, or the design-time one, is
    // never used: an unknown age, one outside the tables, or a birth after
    // the transfer gives no factor and no capitalised value.
    TabellMappe t;
    // One age beyond the last row, one unknown and one negative.
    const std::optional<int> alder[] = {2023, std::nullopt, -3};
    for (const auto &a : alder) {
        Kaarberegning k;
        k.innehaver.alder = 70;
        k.aarligBo = 100;
        k.beregn(t.tabeller());
        // The first calculation has to give a value; otherwise the zeros below would not show that
        // the second one cleared it.
        ASSERT_NE(k.totalBo, 0);
        k.innehaver.alder = a;
        k.beregn(t.tabeller());
        EXPECT_EQ(k.innehaver.aarIgjen, QString()) << a.value_or(-99);
        EXPECT_EQ(k.innehaver.faktor, QString());
        EXPECT_EQ(k.faktorBrukt, 0);
        EXPECT_EQ(k.totalBo, 0);
    }
}

TEST(Kaarberegning, TableFaultsGiveAMessageAndChangeNothing)
{
    TabellMappe kort(50, 100);
    TabellMappe fattig(107, 10);
    QTemporaryDir tom;
    QTemporaryDir feil;
    test::writeText1252(feil.filePath("KaarAarIgjen.txt"), {u("h"), u("0;x;1")});
    test::writeText1252(feil.filePath("KaarFaktor.txt"), {u("1;1,0")});
    const struct {
        KaarTabeller t;
        const char *del;
    } cases[] = {
        {kort.tabeller(), "for kort (mangler linje 72)"},
        {fattig.tabeller(), "KaarFaktor.txt er for kort"},
        {KaarTabeller::les(tom.path()), "Finner ikke tabellen KaarAarIgjen.txt"},
        {KaarTabeller::les(feil.path()), "ugyldig tall på linje 2"},
    };
    for (const auto &c : cases) {
        Kaarberegning k;
        k.innehaver.alder = 70;
        if (QString::fromUtf8(c.del).contains(u("ugyldig")))
            k.innehaver.alder = 0;
        k.aarligBo = 5;
        try {
            // The tables were read before the try block, so reading itself does not throw: a
            // missing or damaged file is reported when the calculation needs it.
            k.beregn(c.t);
            ADD_FAILURE() << c.del;
        } catch (const EKaarTabell &e) {
            EXPECT_TRUE(e.melding().contains(u(c.del))) << e.melding().toStdString();
        }
        EXPECT_EQ(k.totalBo, 0);
        // 20 is the value the field has before any calculation, so the failed one has not written
        // its intermediate results.
        EXPECT_EQ(k.innehaver.aarIgjen, u("20"));
    }
}

TEST(Kaarberegning, OverflowLeavesTheResults)
{
    TabellMappe t;
    Kaarberegning k;
    k.innehaver.alder = 70;
    k.innehaver.mann = false;
    k.aarligBo = 1000;
    k.beregn(t.tabeller());
    // INT32_MAX x 10.5 does not fit in 32 bits. The throw must come before the results are
    // assigned, so the total of 10500 from the first calculation stays and the entered amount is
    // not altered.
    k.aarligBo = INT32_MAX;
    EXPECT_THROW(k.beregn(t.tabeller()), EIntOverflow);
    EXPECT_EQ(k.totalBo, 10500);
    EXPECT_EQ(k.aarligBo, INT32_MAX);
}

TEST(Kaarberegning, ShippedTablesCoverEveryAge)
{
    const auto t = KaarTabeller::les(test::sourceDir() + u("/programdir/TABELLER"));
    for (int alder = 0; alder <= 105; ++alder)
        for (bool mann : {true, false}) {
            const int aar = t.gjenlevendeAar(alder, mann);
            // Fatal, because the years are the key of the factor lookup on the next lines and a
            // value below 1 has no row.
            ASSERT_GE(aar, 1);
            bool ok = false;
            EXPECT_GT(KaarTabeller::tilTall(t.faktorTekst(aar), &ok), 0);
            EXPECT_TRUE(ok);
        }
    // Catches swapped columns or a reversed table: women have more years left than men at birth,
    // and a man of 60 has more than one of 80.
    EXPECT_GT(t.gjenlevendeAar(0, false), t.gjenlevendeAar(0, true));
    EXPECT_GT(t.gjenlevendeAar(60, true), t.gjenlevendeAar(80, true));
}

// ---------------------------------------------------------------------------
// Latent tax

TEST(LatentSkatt, LinesByWorkedValues)
{
    const struct {
        int verdi;
        long double pst, aar, rente;
        // The nominal tax is spread evenly over the years and each part is discounted: 220000 / 5
        // = 44000, times 4.32948 for five years at 5 % is 190496.97. Zero years or zero interest
        // gives 0.
        long double nominell, naverdi;
    } cases[] = {
        {1000000, 22.0L, 5, 5.0L, 220000.0L, 190496.97L},
        {1000000, 22.0L, 0, 5.0L, 220000.0L, 0},
        {1000000, 22.0L, 5, 0, 220000.0L, 0},
        {1000000, 22.0L, 0.4L, 5.0L, 220000.0L, 0}, // rounds to 0 years
        {-500000, 38.4L, 1, 10.0L, -192000.0L, -174545.45L},
        {3, 50.0L, 1, 100.0L, 1.5L, 1.0L}, // N = 2 (1,5 to even), / 1 x 0,5
    };
    for (const auto &c : cases) {
        const long double n = LatentSkattBeregning::nominellSkatt(c.verdi, c.pst);
        EXPECT_NEAR(double(n), double(c.nominell), 1e-9) << c.verdi;
        // The expected present values are written with two decimals, hence half a hundredth as
        // tolerance; the nominal tax is compared almost exactly.
        EXPECT_NEAR(double(LatentSkattBeregning::naverdi(n, c.aar, c.rente)), double(c.naverdi), 0.005) << c.verdi;
    }
}

TEST(LatentSkatt, SumWithSignsAndDefaults)
{
    VerdierLatentSkatt v = VerdierLatentSkatt::standard();
    EXPECT_EQ(v.SkattPst[0], 384000);
    EXPECT_EQ(v.SkattPst[7], 220000);
    EXPECT_EQ(v.SkattPst[10], 354000);
    EXPECT_EQ(v.NeddiskontPst[8], 50000);
    LatentSkattBeregning b;
    b.fra(v);
    b.linjer[7].verdi = 1000000; // line 08, 22 %: subtracted
    b.linjer[7].skattPst = 22;
    b.linjer[8].verdi = 1000000; // line 09, shown last: added
    b.linjer[8].skattPst = 22;
    b.linjer[1].verdi = -1000000; // line 02 negative: minus a negative
    b.linjer[1].skattPst = 22;
    b.beregn();
    EXPECT_EQ(b.sum, -190497 + 190497 + 190497);
    // Writes the unrounded working values back as the whole amounts and percentages that are
    // stored.
    b.til(v);
    EXPECT_EQ(v.SkattNominell[7], 220000);
    EXPECT_EQ(v.LatentSkattNV[7], 190497);
    EXPECT_EQ(v.SUM_LatentSkattNV, 190497);
    EXPECT_EQ(LatentSkattBeregning::visningsrekkefolge().back(), 8);
    EXPECT_EQ(LatentSkattBeregning::ledetekst(8), u("Andre skatteposisjoner"));
}

TEST(LatentSkatt, PercentagesToFourDecimalsHalfEven)
{
    EXPECT_EQ(tilFastPst(38.4L), 384000);
    // 1.00005 is 10000.5 ten-thousandths and goes to the even 10000; 1.00015 is 10001.5 and goes
    // up to 10002.
    EXPECT_EQ(tilFastPst(1.00005L), 10000); // x.5 ten-thousandth, to even
    EXPECT_EQ(tilFastPst(1.00015L), 10002);
    EXPECT_EQ(tilFastPst(-2.5L), -25000);
}

TEST(LatentSkatt, OverflowLeavesTheResults)
{
    LatentSkattBeregning b;
    b.fra(VerdierLatentSkatt::standard());
    b.linjer[0].verdi = 1000;
    b.beregn();
    const auto before = b.sum;
    b.linjer[0].verdi = INT32_MAX;
    // 1000 % makes the tax ten times the largest 32-bit value. The sum and the line's nominal tax,
    // 38.4 % of 1000 = 384, must still be those of the calculation before.
    b.linjer[0].skattPst = 1000; // nominal tax beyond 32 bits
    EXPECT_THROW(b.beregn(), EIntOverflow);
    EXPECT_EQ(b.sum, before);
    EXPECT_NEAR(double(b.linjer[0].nominell), 384.0, 1e-9);
}

// ---------------------------------------------------------------------------
// Timber account

TEST(Tommerkonto, WorkedCases)
{
    const struct {
        // T is the year of the transfer, F the first full year of ownership and S the first year
        // of averaging. In the full course rows 1 to 4 keep 80, 60, 40 and 20 % of their income
        // untaxed, so four times 100000 gives 200000.
        int T, F, S;
        std::array<int, 4> inntekt; // rows 1..4
        std::array<int, 4> ubeskattet;
        int sum;
        bool divisorNull;
    } cases[] = {
        // Defaults: full course.
        {2018, 2000, 2000, {100000, 100000, 100000, 100000}, {80000, 60000, 40000, 20000}, 200000, false},
        // Start-up: transfer 2020, owned from 2016, averaging from 2017.
        {2020, 2016, 2017, {60000, 50000, 40000, 0}, {22500, 20000, 20000, 0}, 62500, false},
        // Full course rounding: 0,2 x 13 = 2,6; 0,4 x 7 = 2,8; 0,6 x 7 = 4,2; 0,8 x 7 = 5,6.
        {2018, 2000, 2000, {7, 7, 7, 13}, {6, 4, 3, 3}, 16, false},
        // Start-up halves to even: 5 / 2 = 2,5 -> 2; 7 / 2 = 3,5 -> 4.
        {2020, 2018, 2019, {5, 0, 0, 0}, {3, 0, 0, 0}, 3, false},
        {2020, 2018, 2019, {7, 0, 0, 0}, {3, 0, 0, 0}, 3, false},
        // Start-up with a first year of averaging before ownership: divisor 0 taken as 1.
        {2020, 2019, 2017, {1000, 0, 0, 0}, {0, 0, 0, 0}, 0, true},
        // Negative incomes.
        {2018, 2000, 2000, {-100000, 0, 0, 0}, {-80000, 0, 0, 0}, -80000, false},
    };
    for (const auto &c : cases) {
        Tommerkonto t;
        t.tunbytteAar = c.T;
        t.forsteHeleEieaar = c.F;
        t.oppstartsaar = c.S;
        t.faktiskInntekt = c.inntekt;
        t.beregn();
        EXPECT_EQ(t.ubeskattet, c.ubeskattet) << c.T << " " << c.F << " " << c.S;
        EXPECT_EQ(t.overUnderheng, c.sum);
        EXPECT_EQ(t.divisorNull, c.divisorNull);
    }
}

TEST(Tommerkonto, OverflowLeavesTheResults)
{
    Tommerkonto t;
    // Each row alone fits in 32 bits, but the untaxed shares add up to 0.8 + 0.6 + 0.4 + 0.2 = 2
    // times the largest value, so the sum overflows.
    t.faktiskInntekt = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    EXPECT_THROW(t.beregn(), EIntOverflow);
    EXPECT_EQ(t.overUnderheng, 0);
}
