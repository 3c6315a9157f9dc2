// The cost price over the property value objects: sorting and sums, the
// three variants' rows, and every variant's rows adding up to the cost price
// it distributes with one, two or three kår dwellings, the gain taken or not.

#include "ObjektFordeling.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tb::kalk;
using tb::Verdier2020;

namespace {

Verdier2020 obj(int id, int kind, const QString &post, int full, int saldo = 0, int gevinst = 0,
                 bool ikkeNaring = false)
{
    Verdier2020 v;
    v.ID = id;
    v.NARINGSTYPE = kind;
    v.KOSTPRISOPPGAVE = post;
    v.FULLVERDI = full;
    v.SALDOVERDI = saldo;
    v.GEVINST = gevinst;
    v.IKKENARING = ikkeNaring;
    v.REGNSKAPSKONTO = QString::number(1000 + id);
    v.SALDOGRUPPE = id % 2 ? QStringLiteral("Saldo H") : QString();
    return v;
}

TEST(ObjektFordeling, SortsByKindPostAndLargerValueFirst)
{
    const auto l = ObjektFordeling::SorterVerdier(
        {obj(1, 1, "1) Skog og grunn", 5), obj(2, 0, "2a) V\u00e5ningshus", 100),
         obj(3, 0, "1a) Jord, gr\u00f8fter mv", 7), obj(4, 0, "2a) V\u00e5ningshus", 300), obj(5, 3, "x", 1),
         obj(6, 0, "1a) jord", 1)});
    QList<int> ids;
    for (const auto &v : l)
        ids << v.ID;
    // "1a) Jord" < "1a) jord" < "2a)" by character codes; 300 before 100.
    EXPECT_EQ(ids, (QList<int>{3, 6, 4, 2, 1, 5}));
}

TEST(ObjektFordeling, SumsLeaveOutOtherKindsAndTheKarDwelling)
{
    ObjektFordeling f;
    f.settObjekter({obj(1, 0, KarboligPost, 400), obj(2, 3, "4) Utleiehytter mv.", 999), obj(3, 2, "1) Annen", 50)});
    EXPECT_EQ(f.FSumJord, 400);
    EXPECT_EQ(f.FSumJordUtenKaar, 0);
    EXPECT_EQ(f.FSumSkog, 0);
    EXPECT_EQ(f.FSumAnnen, 50);
    EXPECT_EQ(f.objekter().size(), 3); // loaded, yet in no panel
    Fordelingsgrunnlag g;
    g.nettoKarverdi = 100;
    g.a41Verdi75 = 100;
    f.Beregn(FordelingsVariant::Arv75, g);
    EXPECT_EQ(f.paneler()[0].rader.size(), 1u);
    EXPECT_EQ(f.paneler()[0].rader[0].andelUten, 0); // the only jordbruk asset is the dwelling
    EXPECT_EQ(f.paneler()[0].rader[0].verdi75, 100);
    EXPECT_EQ(f.paneler()[1].rader.size(), 0u);
    EXPECT_EQ(f.paneler()[2].rader.size(), 1u);
}

TEST(ObjektFordeling, CostShareOfOtherPropertyIsZeroWithoutValues)
{
    EXPECT_EQ(ObjektFordeling::kostnadAnnen(0, 0, 0, 100000), 0);
    // Half of 9 is 4.5: to the even neighbour.
    EXPECT_EQ(ObjektFordeling::kostnadAnnen(50, 0, 50, 9), 4);
    EXPECT_EQ(ObjektFordeling::kostnadAnnen(100000, 0, 100000, 11), 6);

    // A grid with no values on any side: every figure 0, nothing divides by 0.
    ObjektFordeling f;
    f.settObjekter({obj(1, 0, "1a) Jord, gr\u00f8fter mv", 0), obj(2, 2, "1) Annen", 0)});
    Fordelingsgrunnlag g;
    g.a2 = 50000;
    for (auto v : {FordelingsVariant::Arv75, FordelingsVariant::Arv100, FordelingsVariant::FriHandel}) {
        f.Beregn(v, g);
        for (const auto &p : f.paneler())
            for (const auto &r : p.rader) {
                EXPECT_FALSE(std::isnan(double(r.endelig)));
                EXPECT_EQ(r.andel, 0);
            }
    }
}

TEST(ObjektFordeling, NoVariantMakesNoRowsButKeepsTheirPlaces)
{
    ObjektFordeling f;
    f.settObjekter({obj(1, 0, "1a) Jord", 10), obj(2, 0, "2a) V\u00e5ningshus", 20)});
    f.Beregn(FordelingsVariant::Ingen, {});
    EXPECT_TRUE(f.paneler()[0].rader.empty());
    EXPECT_EQ(f.paneler()[0].plasser, 2);
    EXPECT_TRUE(f.paneler()[0].verdi.isEmpty());
}

TEST(ObjektFordeling, FreeSaleRowsAndMemos)
{
    // The rows of the worked free sale: E7 2 650 000, the kår dwelling 800 000
    // less a residence right of 500 000.
    ObjektFordeling f;
    f.settObjekter({obj(1, 0, "1a) Jord, gr\u00f8fter mv", 1000000), obj(2, 0, VaningshusPost, 2000000),
                    obj(3, 0, KarboligPost, 800000), obj(4, 1, "1) Skog og grunn", 600000),
                    obj(5, 2, "1) Annen fast eiendom (ikke jord/skog) 1", 200000)});
    Fordelingsgrunnlag g;
    g.sumVerdiA = 3800000;
    g.sumVerdiB = 600000;
    g.sumVerdiC = 200000;
    g.a41Verdi = 800000;
    g.a41Temp = 300000;
    g.e7 = 2650000;
    f.Beregn(FordelingsVariant::FriHandel, g);
    const auto &jord = f.paneler()[0];
    ASSERT_EQ(jord.rader.size(), 3u);
    EXPECT_EQ(jord.rader[0].objekt.ID, 1);
    EXPECT_EQ(jord.rader[0].endelig, 646341);
    EXPECT_EQ(jord.rader[1].endelig, 1292683);
    EXPECT_EQ(jord.rader[2].endelig, 193902); // the dwelling by its net value
    EXPECT_NEAR(double(jord.rader[2].andel), 300000.0 / 4100000 * 100, 1e-9);
    EXPECT_EQ(f.paneler()[1].rader[0].endelig, 387805);
    EXPECT_EQ(f.paneler()[2].rader[0].endelig, 129268);
    EXPECT_EQ(jord.sumVerdi, 3800000);
    EXPECT_EQ(jord.sumEndelig, 646341 + 1292683 + 193902);
    EXPECT_EQ(jord.beskrivelse, (QStringList{"1a) Jord, gr\u00f8fter mv", VaningshusPost, KarboligPost}));
    EXPECT_EQ(jord.verdi, (QStringList{"646\u00a0341", "1\u00a0292\u00a0683", "193\u00a0902"}));
    EXPECT_EQ(jord.konto, (QStringList{"1001", "1002", "1003"}));
    EXPECT_EQ(jord.saldo, (QStringList{"Saldo H", "", "Saldo H"}));
}

TEST(ObjektFordeling, InputValuesCountTheGainOnlyWhereTaken)
{
    ObjektFordeling f;
    f.settObjekter({obj(1, 0, "1a) Jord", 1000000, 400000, 300000), obj(2, 0, VaningshusPost, 2000000, 800000, 500000),
                    obj(3, 2, "1) Annen", 200000, 100000, 50000, true)});
    Fordelingsgrunnlag g;
    g.c9 = 1500000;
    g.b7 = 150000;
    g.botidEgenBolig = true;
    g.selgerTarGevinsten = false;
    f.Beregn(FordelingsVariant::Arv100, g);
    const auto &jord = f.paneler()[0];
    EXPECT_EQ(jord.rader[0].status, 400000);
    EXPECT_EQ(jord.rader[0].gevinst, 0);
    EXPECT_EQ(jord.rader[0].statusGevinst, 400000);
    EXPECT_TRUE(jord.rader[1].boligMedFritak);
    EXPECT_EQ(jord.rader[1].status, 0);
    EXPECT_EQ(jord.rader[1].statusGevinst, 2000000);
    // Not in business: its gain counts although the seller does not take it.
    EXPECT_EQ(f.paneler()[2].rader[0].statusGevinst, 150000);
    EXPECT_EQ(jord.sumStatus, 400000);
    EXPECT_EQ(jord.sumStatusGevinst, 2400000);
}

struct SumTilfelle {
    int boliger;
    bool gevinstTatt;
};

class FordelingSummerer : public ::testing::TestWithParam<SumTilfelle> {
protected:
    // Jord, farmhouse, 1 to 3 kår dwellings of together 800 000, forest and
    // other property; the gain of every object known.
    void SetUp() override
    {
        const SumTilfelle t = GetParam();
        QList<Verdier2020> l{obj(1, 0, "1a) Jord, gr\u00f8fter mv", 1000000, 400000, 300000),
                              obj(2, 0, VaningshusPost, 2000000, 800000, 500000),
                              obj(3, 1, "1) Skog og grunn", 600000, 300000, 100000),
                              obj(4, 2, "1) Annen fast eiendom (ikke jord/skog) 1", 200000, 100000, 50000)};
        const std::vector<std::vector<int>> deler = {{800000}, {500000, 300000}, {400000, 250000, 150000}};
        int id = 10;
        for (int v : deler[t.boliger - 1])
            l << obj(id++, 0, KarboligPost, v, v / 2, v / 4);
        f.settObjekter(l);
        g.sumVerdiA = 3800000;
        g.sumVerdiB = 600000;
        g.sumVerdiC = 200000;
        g.a41Verdi = 800000;
        g.a2 = 100000;
        g.selgerTarGevinsten = t.gevinstTatt;
        rader = 4 + t.boliger;
    }
    long double sum(int fra, int til, bool avrundet) const
    {
        long double s = 0;
        for (int k = fra; k <= til; ++k)
            for (const auto &r : f.paneler()[k].rader)
                s += avrundet ? std::nearbyint(r.endelig) : r.endelig;
        return s;
    }
    // The rows' shares make up the whole and their final cost prices the
    // basis, but for the rounding of each row.
    void forventSum(int fra, int til, long double grunnlag) const
    {
        long double andel = 0;
        for (int k = fra; k <= til; ++k)
            for (const auto &r : f.paneler()[k].rader)
                andel += r.andel;
        EXPECT_NEAR(double(andel), 100.0, 1e-9);
        EXPECT_LE(std::fabs(double(sum(fra, til, false) - grunnlag)), rader / 2.0 + 1e-9);
        EXPECT_LE(std::fabs(double(sum(fra, til, true) - grunnlag)), rader / 2.0 + 1e-9);
    }
    ObjektFordeling f;
    Fordelingsgrunnlag g;
    int rader = 0;
};

TEST_P(FordelingSummerer, FreeSaleAddsUpToE7)
{
    g.a41Temp = 300000;
    g.e7 = 2650000;
    f.Beregn(FordelingsVariant::FriHandel, g);
    forventSum(0, 2, g.e7);
    // The dwellings share the net value by their full values.
    long double kar = 0;
    for (const auto &r : f.paneler()[0].rader)
        if (r.objekt.KOSTPRISOPPGAVE == KarboligPost)
            kar += r.andel;
    EXPECT_NEAR(double(kar), 300000.0 / 4100000 * 100, 1e-9);
}

TEST_P(FordelingSummerer, UnderSeventyFiveAddsUpToItsBasis)
{
    g.nettoKarverdi = 150000;
    g.a41Verdi75 = 150000;
    g.a3x75 = 300000;
    g.alt2B7a = 150000;
    const std::int32_t kc = ObjektFordeling::kostnadAnnen(g.sumVerdiA, g.sumVerdiB, g.sumVerdiC, g.a2);
    f.Beregn(FordelingsVariant::Arv75, g);
    // 75 % of the other rows, the net kår value once, the costs, less the kår.
    forventSum(0, 1, (1000000 + 2000000 + 600000) * 0.75L + 150000 + (100000 - kc) - 300000);
    forventSum(2, 2, kc + 150000);
    long double v75 = 0;
    for (const auto &r : f.paneler()[0].rader)
        if (r.objekt.KOSTPRISOPPGAVE == KarboligPost)
            v75 += r.verdi75;
    EXPECT_EQ(v75, 150000);

    // A residence right above the dwelling: costs and kår by the shares
    // without the dwelling, which then carries none.
    g.nettoKarverdi = -150000;
    g.a41Verdi75 = 0;
    f.Beregn(FordelingsVariant::Arv75, g);
    forventSum(0, 1, (1000000 + 2000000 + 600000) * 0.75L + (100000 - kc) - 450000);
    for (const auto &r : f.paneler()[0].rader)
        if (r.objekt.KOSTPRISOPPGAVE == KarboligPost)
            EXPECT_EQ(r.endelig, 0);
}

TEST_P(FordelingSummerer, InputValuesAddUpToC9)
{
    g.c9 = 2550000;
    g.b7 = 150000;
    const std::int32_t kc = ObjektFordeling::kostnadAnnen(g.sumVerdiA, g.sumVerdiB, g.sumVerdiC, g.a2);
    f.Beregn(FordelingsVariant::Arv100, g);
    forventSum(0, 1, 2550000 - 150000 - kc);
    forventSum(2, 2, kc + 150000);
    long double omk = 0;
    for (int k = 0; k < 2; ++k)
        for (const auto &r : f.paneler()[k].rader)
            omk += r.omkostninger;
    EXPECT_NEAR(double(omk), 100000.0 - kc, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Boliger, FordelingSummerer,
                         ::testing::Values(SumTilfelle{1, true}, SumTilfelle{1, false}, SumTilfelle{2, true},
                                           SumTilfelle{2, false}, SumTilfelle{3, true}, SumTilfelle{3, false}),
                         [](const auto &info) {
                             return std::to_string(info.param.boliger) +
                                    (info.param.gevinstTatt ? "_tatt" : "_ikkeTatt");
                         });

} // namespace
