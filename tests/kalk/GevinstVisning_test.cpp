// What the taxable-gain form shows besides the calculation, without a
// window: the information texts (the livestock and stock offset), the grid
// of property value objects with its sums and report memos, and the layout
// of the static rows and boxes.

#include "GevinstInfotekster.h"
#include "GevinstLayout.h"
#include "Optimalisering2020Kontroller.h"
#include "VerdiGrid.h"

#include <gtest/gtest.h>

using namespace tb::kalk;
using tb::Verdier2020;

namespace {

// Holds a register filled afresh by leggTilOptimalisering2020Kontroller, so an amount, a text or a
// Visible flag set in one test or loop round does not reach the next. operator[] hands back a
// reference to the named control, which lets a test write inputs and read results in the same way.
struct Register {
    KontrollRegister k;
    Register() { leggTilOptimalisering2020Kontroller(k); }
    Kontroll &operator[](const char *n) { return k[QLatin1String(n)]; }
};

QString u(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace

// Runs four cases twice, first with lbInfoVederlag3 at 100 and then at 80, with the same amounts
// and arrows. The order of the cases matters: the expected gift sale texts further down are found
// by the case's index.
TEST(GevinstInfotekster, OffsetOfLivestockAndStockFromBothButtons)
{
    const QString forste = u(u"I henhold til Askerdommen (se Bibliotek) kan buskap og varelager samordnes.\n");
    // The c fields are the livestock column and the e fields the stock column, Pos for gain and
    // Neg for loss, as they stand after the smaller amount has moved. An arrow is the text of the
    // label whose amount moved away, now 0, and it points to the column that received it. In the
    // first case the stock loss of 10000 stands in cNeg, and eNeg is 0 with an arrow to the left.
    struct Fall {
        const char *navn;
        int cPos, cNeg, ePos, eNeg;
        const char *cPosPil, *cNegPil, *ePosPil, *eNegPil;
        const char16_t *buskap, *lager;
    } fall[] = {
        // Livestock gain 30 000 larger than the stock loss 10 000: the loss
        // moved into the livestock column. The livestock button used to call
        // the moved stock loss a loss of livestock.
        {"gevinst buskap > tap lager", 30000, 10000, 0, 0, nullptr, nullptr, nullptr, "   <--",
         u"Tap i varelager (kr 10000) vil dermed redusere gevinsten i buskap.\n"
         u"Samlet gevinst i buskap (kr 20000) tas til inntekt i avhendelses\u00e5ret.",
         u"Tap i varelager (kr 10000) vil dermed redusere gevinsten i buskap.\n"
         u"Samlet gevinst i buskap (kr 20000) tas til inntekt i avhendelses\u00e5ret."},
        // Livestock gain 30 000, stock loss 40 000: the gain moved to stock.
        {"gevinst buskap <= tap lager", 0, 0, 30000, 40000, "    -->", nullptr, nullptr, nullptr,
         u"Gevinst i buskap (kr 30000) vil dermed redusere underskuddet i varelager.\n"
         u"Samlet tap i varelager (kr 10000) er ikke fradragsberettiget.",
         u"Tap i varelager er ikke fradragsberettiget."},
        // Stock gain 50 000 larger than the livestock loss 20 000.
        {"gevinst lager > tap buskap", 0, 0, 50000, 20000, nullptr, "    -->", nullptr, nullptr,
         u"Tap i buskap (kr 20000) vil dermed redusere gevinsten i varelager.\n"
         u"Samlet gevinst i varelager (kr 30000) tas til inntekt i avhendelses\u00e5ret.",
         u"Tap i buskap (kr 20000) vil dermed redusere gevinsten i varelager.\n"
         u"Samlet gevinst i varelager (kr 30000) tas til inntekt i avhendelses\u00e5ret."},
        // Stock gain 5 000, livestock loss 20 000: the gain moved to livestock.
        {"gevinst lager <= tap buskap", 5000, 20000, 0, 0, nullptr, nullptr, "   <--", nullptr,
         u"Tap i buskap er ikke fradragsberettiget.",
         u"Gevinst i varelager (kr 5000) vil dermed redusere underskuddet i buskap.\n"
         u"Samlet tap i buskap (kr 15000) er ikke fradragsberettiget."},
    };
    for (const Fall &f : fall) {
        Register r;
        r["lbInfoVederlag3"].SetVerdi(100); // at full price
        r["lbC10_Pos"].SetVerdi(f.cPos);
        r["lbC10_Neg"].SetVerdi(f.cNeg);
        r["lbE10_Pos"].SetVerdi(f.ePos);
        r["lbE10_Neg"].SetVerdi(f.eNeg);
        // The arrow is written after the numbers, so it is the last thing put on its label. A null
        // pointer means no arrow, and that label keeps the text its number gave it.
        if (f.cPosPil)
            r["lbC10_Pos"].SetText(QLatin1String(f.cPosPil));
        if (f.cNegPil)
            r["lbC10_Neg"].SetText(QLatin1String(f.cNegPil));
        if (f.ePosPil)
            r["lbE10_Pos"].SetText(QLatin1String(f.ePosPil));
        if (f.eNegPil)
            r["lbE10_Neg"].SetText(QLatin1String(f.eNegPil));
        // The opening sentence is expected just where the text names an amount. Two texts name
        // none, the stock button of the second case and the livestock button of the fourth, and
        // they must come without it.
        auto med = [&](const char16_t *t) {
            const QString s = u(t);
            return s.contains(QLatin1String("(kr ")) ? forste + s : s;
        };
        EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnSamordningBuskap")), med(f.buskap)) << f.navn;
        EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnSamordningLager")), med(f.lager)) << f.navn;
    }

    // On a gift sale a loss lowers no gain: both buttons say so, whichever
    // way the grid moved the smaller amount.
    const QString gave = u(u"Tap ved gavesalg er ikke fradragsberettiget: tap i %1 (kr %2) reduserer ikke gevinsten i "
                           u"%3.\nGevinst i %3 (kr %4) tas til inntekt i avhendelses\u00e5ret.");
    // Chained arg calls fill the lowest remaining marker, here the loss's place, the loss, the
    // gain's place and the gain. %3 occurs twice and both are replaced by the one call, so the
    // order of the calls must follow the numbering.
    const QString lagertap = gave.arg(QStringLiteral("varelager")).arg(10000).arg(QStringLiteral("buskap")).arg(30000);
    const QString buskapstap = gave.arg(QStringLiteral("buskap")).arg(20000).arg(QStringLiteral("varelager")).arg(5000);
    const QString buskapstap2 =
        gave.arg(QStringLiteral("buskap")).arg(20000).arg(QStringLiteral("varelager")).arg(50000);
    const QString lagertap2 = gave.arg(QStringLiteral("varelager")).arg(40000).arg(QStringLiteral("buskap")).arg(30000);
    // Same order as the cases above. The gain is expected in full: the first case gives a gain of
    // 30000 and an unused loss of 10000, where the pass at 100 expected a net 20000.
    const QString ventet[4] = {lagertap, lagertap2, buskapstap2, buskapstap};
    for (int i = 0; i < 4; ++i) {
        const Fall &f = fall[i];
        Register r;
        r["lbInfoVederlag3"].SetVerdi(80);
        r["lbC10_Pos"].SetVerdi(f.cPos);
        r["lbC10_Neg"].SetVerdi(f.cNeg);
        r["lbE10_Pos"].SetVerdi(f.ePos);
        r["lbE10_Neg"].SetVerdi(f.eNeg);
        // The four entries have the same pair type, which the braced list needs to be looped over.
        // A null arrow is skipped here as well.
        for (const auto &[navn, pil] : {std::pair{"lbC10_Pos", f.cPosPil}, std::pair{"lbC10_Neg", f.cNegPil},
                                        std::pair{"lbE10_Pos", f.ePosPil}, std::pair{"lbE10_Neg", f.eNegPil}})
            if (pil)
                r[navn].SetText(QLatin1String(pil));
        EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnSamordningBuskap")), ventet[i]) << f.navn;
        EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnSamordningLager")), ventet[i]) << f.navn;
    }

    // With no amounts the text is empty. A gain of 100 without any arrow gives the plain sentence,
    // with neither the opening about offsetting nor an amount.
    Register tom;
    EXPECT_EQ(infoTekst(tom.k, QStringLiteral("btnSamordningBuskap")), QString());
    tom["lbC10_Pos"].SetVerdi(100);
    EXPECT_EQ(infoTekst(tom.k, QStringLiteral("btnSamordningBuskap")),
              u(u"Gevinst i buskap kan tas til inntekt i avhendelses\u00e5ret."));
}

TEST(GevinstInfotekster, ComposedTexts)
{
    Register r;
    EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnGevinstMaskin")), QString());
    r["lbD10_Pos"].SetVerdi(10);
    EXPECT_TRUE(infoTekst(r.k, QStringLiteral("btnGevinstMaskin")).startsWith(QLatin1String("Gevinst i maskiner")));
    // The gain of 10 from above still stands, so gain and loss are now equal, and the text must be
    // the one about the loss.
    r["lbD10_Neg"].SetVerdi(10);
    EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnGevinstMaskin")),
              QStringLiteral("Tap i maskiner er ikke fradragsberettiget."));
    r["lbInfoVederlag1"].Hint = QStringLiteral("H1");
    r["lbInfoVederlag2"].Hint = QStringLiteral("H2");
    r["lbInfoVederlag3"].Hint = QStringLiteral("H3");
    // H1, H2 and H3 are markers that show where each hint lands. The fragments looked for run
    // across the joins, so they check the order of the hints and the line breaks around them as
    // well as their presence.
    const QString t = infoTekst(r.k, QStringLiteral("btnForskjellInneroySkattereform"));
    EXPECT_TRUE(t.startsWith(QStringLiteral("NB!\nI henhold til Inder\u00f8ydommen")));
    EXPECT_TRUE(t.contains(QLatin1String("gevinstbeskatning.\nH1\n\nI forbindelse med nytt regelverk 2005")));
    EXPECT_TRUE(t.contains(QLatin1String("verdi.\nH2\n\nI forbindelse med arveavgiftsreformen 2014")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("oppgj\u00f8ret.\nH3")));
    EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnVederlagsfordeling")),
              infoTekst(r.k, QStringLiteral("btnVederlagsfordeling2")));
    EXPECT_EQ(infoTekst(r.k, QStringLiteral("btnIGevinstAnnenIkkeNaring")),
              QStringLiteral("Fast eiendom utenfor n\u00e6ring m\u00e5 tas til beskatning."));
}

TEST(VerdiGrid, PanelsSumsMemosAndTheFirstCabin)
{
    Register r;
    // An old line in the memo. The comparison of the whole memo at the end fails if the grid adds
    // to what is there instead of starting over.
    r["PRINT_GT"].Lines << QStringLiteral("gammel");
    QList<Verdier2020> liste;
    // The book value is a quarter of the full value and the callback below takes half of it as the
    // share of the price, so the gain is a quarter too: 1000000 / 2 - 250000 = 250000.
    auto obj = [&](int id, int type, const QString &post, const QString &beskr, int full, const char *aar) {
        Verdier2020 o;
        o.ID = id;
        o.NARINGSTYPE = type;
        o.KOSTPRISOPPGAVE = post;
        o.BESKRIVELSE = beskr;
        o.FULLVERDI = full;
        o.SALDOVERDI = full / 4;
        o.BYGGEAAR = QLatin1String(aar);
        liste << o;
    };
    // Kind 0 goes to panel 0 and kind 1 to panel 1, two objects in each, while panel 2 stays
    // empty. The second object has neither description nor year, and the fourth has a year that is
    // not a number.
    obj(1, 0, u(u"1a) Jord, gr\u00f8fter mv"), QStringLiteral("Innmark med en lang beskrivelse"), 1000000, "1990");
    obj(2, 0, u(u"2a) V\u00e5ningshus"), QString(), 800000, "");
    obj(3, 1, QStringLiteral("4) Hytter mv."), QStringLiteral("Setra"), 300000, "1999");
    obj(4, 1, QStringLiteral("4) Utleiehytter mv."), QStringLiteral("Stabbur"), 100000, "x");
    QList<bool> forsteHytte;
    // The grid asks this callback for the figures of an object and tells it whether the object is
    // the first cabin. Both texts are handed over for all objects, also where they should not be
    // shown, so the checks below can see the grid leave them out.
    const VerdiGrid g = ByggVerdiGrid(r.k, liste, [&](const Verdier2020 &o, bool forste) {
        forsteHytte << forste;
        ObjektTall t;
        t.andelVederlag = o.FULLVERDI / 2;
        t.visOppregulering = o.ID == 1;
        t.oppregulering = o.ID == 1 ? 300000 : 0;
        t.oppreguleringsTekst = QStringLiteral("opp");
        t.fritatt = o.ID == 2;
        t.gevinst = o.ID == 2 ? 0 : o.FULLVERDI / 2 - o.SALDOVERDI;
        t.tiAarsTekst = QStringLiteral("ti");
        return t;
    });
    // Just the third object counts as the first cabin. The fourth also starts with "4)" but is a
    // rental cabin and does not get the flag.
    EXPECT_EQ(forsteHytte, (QList<bool>{false, false, true, false}));
    ASSERT_EQ(g.paneler[0].rader.size(), 2u);
    // Two rows make the panel 60 higher than the empty one, 95 against 35.
    EXPECT_EQ(g.paneler[0].hoyde, 95);
    EXPECT_EQ(g.paneler[2].rader.size(), 0u);
    EXPECT_EQ(g.paneler[2].hoyde, 35);
    const GridRad &jord = g.paneler[0].rader[0];
    // An object with a description keeps its cost price item as the hint. The next row has no
    // description, so the item becomes the label and the hint stays empty.
    EXPECT_EQ(jord.hint, u(u"1a) Jord, gr\u00f8fter mv"));
    // Thousands are parted by a no-break space, U+00A0. A comparison with ordinary blanks would
    // fail although it looks the same on screen.
    EXPECT_EQ(jord.tekst[0], QStringLiteral("1\u00a0000\u00a0000"));
    EXPECT_EQ(jord.tekst[3], QStringLiteral("1990"));
    EXPECT_EQ(jord.oppreguleringsTekst, QStringLiteral("opp"));
    const GridRad &bolig = g.paneler[0].rader[1];
    EXPECT_EQ(bolig.etikett, u(u"2a) V\u00e5ningshus"));
    EXPECT_TRUE(bolig.hint.isEmpty());
    EXPECT_EQ(bolig.tekst[6], QStringLiteral("0"));
    // The callback gave this object "ti" and "opp" too, but it is marked fritatt and its
    // visOppregulering is false, so neither text may reach the row.
    EXPECT_TRUE(bolig.tiAarsTekst.isEmpty());
    EXPECT_FALSE(bolig.synlig[4]);
    EXPECT_TRUE(bolig.oppreguleringsTekst.isEmpty());
    EXPECT_EQ(g.paneler[1].rader[1].tekst[3], QString()); // a year that is no number
    // 1000000 + 800000 of full value, and below it the gains 250000 + 0.
    EXPECT_EQ(g.paneler[0].sum[0], 1800000);
    EXPECT_EQ(g.paneler[0].sum[3], 250000);
    // The grid also writes the gain back into the caller's list, so the list must be one that may
    // be changed.
    EXPECT_EQ(liste[0].GEVINST, 250000);
    EXPECT_EQ(liste[1].GEVINST, 0);
    // Memos: one line per object of kinds 0 and 1, the label cut to 20.
    EXPECT_EQ(r["PRINT_Beskrivelse"].Lines,
              (QStringList{QStringLiteral("Innmark med en lang "), u(u"2a) V\u00e5ningshus"), QStringLiteral("Setra"),
                           QStringLiteral("Stabbur")}));
    // One line per object in list order: 250000, 0, then 300000 / 2 - 75000 = 75000 and 100000 / 2
    // - 25000 = 25000.
    EXPECT_EQ(r["PRINT_GT"].Lines, (QStringList{QStringLiteral("250\u00a0000"), QStringLiteral("0"),
                                                QStringLiteral("75\u00a0000"), QStringLiteral("25\u00a0000")}));
    EXPECT_EQ(r["PRINT_NyKostpris"].Lines.value(0), QStringLiteral("300\u00a0000"));
    EXPECT_EQ(r["PRINT_Kjopsaar"].Lines.value(0), QStringLiteral("1990"));
}

TEST(GevinstLayout, RowsHideTheirGapsAndBoxesFollowTheStatus)
{
    Register r;
    // Only the third land row and the milk quota have amounts, so the second land row is a gap
    // that must close.
    r["edtVerdiJord3"].SetVerdi(500);
    r["edtKostprisMelkekvote"].SetVerdi(100);
    // The result maps the name of a shown control to its top. A hidden control has no entry, and
    // value() would give 0 for it, so absence is checked with contains().
    auto top = PlasserRader(r.k);
    EXPECT_TRUE(r["edtVerdiJord1"].Visible); // first row of its group
    EXPECT_FALSE(r["edtVerdiJord2"].Visible);
    EXPECT_FALSE(r["lbJord2"].Visible);
    EXPECT_TRUE(r["edtGevinstJord3"].Visible);
    EXPECT_FALSE(r["edtReduksjonJord3"].Visible);
    EXPECT_EQ(top.value(QStringLiteral("edtVerdiJord1")), JordTopp);
    // Rows are 20 apart and a hidden row takes no room: row 3 follows row 1 directly at 20, the
    // milk quota comes at 40 and the group ends at 60. The forest header stands 8 below that, its
    // first row at 90, and the sum one row and one pixel further down, 90 + 21 = 111.
    EXPECT_EQ(top.value(QStringLiteral("edtVerdiJord3")), JordTopp + 20);
    EXPECT_EQ(top.value(QStringLiteral("edtVerdiMelkekvote")), JordTopp + 40);
    EXPECT_FALSE(top.contains(QStringLiteral("edtVerdiJord2")));
    EXPECT_EQ(top.value(QStringLiteral("lbHeaderSkog")), JordTopp + 60 + 8);
    EXPECT_EQ(top.value(QStringLiteral("edtVerdiSkog1")), JordTopp + 90);
    EXPECT_EQ(top.value(QStringLiteral("edtSumVerdiAlmLandbruk")), JordTopp + 111);
    EXPECT_EQ(top.value(QStringLiteral("edtVerdiAnnenSkattepliktigEiend1")), AnnenTopp);
    EXPECT_EQ(top.value(QStringLiteral("edtSumGevinstAnnenSkattepliktigEiend")), AnnenTopp + 21);
    // A help button keeps what the calculation gave it.
    r["btnReduksjonJord3"].Visible = true;
    PlasserRader(r.k);
    EXPECT_TRUE(r["btnReduksjonJord3"].Visible);

    // With both boxes checked the empty rows appear as well, together with the reduction column
    // that was hidden above even for a row with an amount.
    r["cbSkattereformen2005VisAlt"].SetChecked(true);
    r["cbVisSkattereformen2005"].SetChecked(true);
    PlasserRader(r.k);
    EXPECT_TRUE(r["edtVerdiJord2"].Visible);
    EXPECT_TRUE(r["edtReduksjonJord2"].Visible);
    EXPECT_TRUE(r["cbIkkeAaseteAnnenSkattepliktigEiend3"].Visible);
    EXPECT_TRUE(r["gbSkattereformen2005NEW"].Visible);

    r["cbVisSkattereformen2005"].SetChecked(false);
    PlasserGrupper(r.k);
    EXPECT_FALSE(r["gbSkattereformen2005NEW"].Visible);
    EXPECT_TRUE(r["lbSkattereformen2005Info"].Visible);
    // The box is still unchecked, but this label being visible is enough to bring the group back.
    // The group and the info text take turns: where one shows, the other is hidden.
    r["lbSkattepliktigUtenMuligheter"].Visible = true;
    PlasserGrupper(r.k);
    EXPECT_TRUE(r["gbSkattereformen2005NEW"].Visible);
    EXPECT_FALSE(r["lbSkattereformen2005Info"].Visible);
}
