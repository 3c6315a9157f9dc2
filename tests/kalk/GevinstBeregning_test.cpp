// The calculation pass of the taxable-gain form on its control register.

#include "GevinstBeregning.h"
#include "KalkFil.h"
#include "KostprisModell.h"
#include "Optimalisering2020Kontroller.h"
#include "SentralVerdier.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <initializer_list>
#include <optional>
#include <utility>

using namespace tb::kalk;

namespace {

// Expected texts group thousands with this no-break space, because the form's hints do. An
// ordinary blank looks the same on screen but would make the string comparisons fail.
const QChar nbsp(0x00A0);

// The form's controls as designed, with a transfer date in 2020.
struct Skjema {
    // The register holds the form's state: tests write fields here, the calculation reads them and
    // writes its results back into the same controls. A second beregn() therefore starts from what
    // the first one left, which several tests use to check that old results are replaced.
    KontrollRegister reg;
    // Optional so that it can be built in the constructor's body, after the register has been
    // filled. It works on this object's own reg, as the tests see values set later through reg
    // taken into the next pass. Hand a Skjema on by reference, since a copy's calculation would
    // still be tied to the first register.
    std::optional<GevinstBeregning> beregning;

    Skjema()
    {
        // The order matters: the controls must exist before the date can be typed into one of
        // them, and the calculation is made last, on a register that is complete.
        leggTilOptimalisering2020Kontroller(reg);
        // A full pass derives edtOverdragelsesAar = 2020 from this text. Tests that call a single
        // step such as GevinstPerRad() skip that derivation and set edtOverdragelsesAar
        // themselves.
        reg[QStringLiteral("edtOverdragelsestidspunkt")].SetText(QStringLiteral("01.07.2020"));
        beregning.emplace(reg);
    }

    Kontroll &operator[](const char *navn) { return reg[QString::fromUtf8(navn)]; }
    // The value goes in as long double, so that amounts above 16 777 216 reach the control without
    // being rounded on the way.
    void sett(const char *navn, long double v) { (*this)[navn].SetVerdi(v); }
    // Several fields, in the order given.
    void sett(std::initializer_list<std::pair<const char *, long double>> verdier)
    {
        // The fields are set one by one in list order, so a name that is given twice ends with its
        // last value.
        for (const auto &[navn, v] : verdier)
            sett(navn, v);
    }
    void kryss(const char *navn, bool c = true) { (*this)[navn].SetChecked(c); }
    // I() reads a whole number while V() keeps the fraction. A tax of 718 604 × 0,32 = 229 953,28
    // reads 229 953 through I(), and a tax of 0,5 stays 0,5 through V(). Use V() where a stray
    // fraction must make the test fail.
    int I(const char *navn) { return (*this)[navn].I(); }
    long double V(const char *navn) { return (*this)[navn].Verdi(); }
    bool synlig(const char *navn) { return (*this)[navn].Visible; }
    // Gives access to the single steps of the pass, for tests that plant an intermediate value
    // which a full beregn() would overwrite.
    GevinstBeregning &b() { return *beregning; }
    void beregn() { beregning->Beregn(); }
    // Heir by law and ten years of ownership.
    void arvOgEietid()
    {
        kryss("cbKjoperArveberettiget");
        kryss("cbSelgerEidI10Ar");
    }
};

QString mellomrom(const char *s)
{
    // The underscore stands for the no-break space, so "800_000" becomes the 800 000 of the form's
    // hints. The expected texts can therefore not contain a real underscore.
    QString t = QString::fromUtf8(s);
    t.replace(QLatin1Char('_'), nbsp);
    return t;
}

} // namespace

// ---------------------------------------------------------------------------
// Value sums and consideration percentages

TEST(GevinstVerdisummer, EmptyFormGivesZerosEmptyHintsAndTheZeroBasisMessage)
{
    // With no values typed, the percentages have a basis of 0 to divide by. The pass must still
    // finish: they stay 0, their hints stay empty, and the status line tells why.
    Skjema s;
    s.beregn();
    for (const char *n : {"edtSumVerdiAlmLandbruk", "edtA1", "edtB1", "edtSumVerdier", "edtSumOppgjort", "lb2"})
        EXPECT_EQ(s.V(n), 0) << n;
    for (const char *n : {"lbInfoVederlag1", "lbInfoVederlag2", "lbInfoVederlag3"}) {
        EXPECT_EQ(s.V(n), 0) << n;
        EXPECT_TRUE(s[n].Hint.isEmpty()) << n;
    }
    // The status line is the only sign that the zeros come from a missing basis and not from a
    // real result, so its exact text is tested. WorkedExample below checks that it is empty when
    // the basis is there.
    EXPECT_EQ(s.b().statuslinje(), QString::fromUtf8("Feil: Eiendom, løsøre og fordring er til sammen lik 0"));
    EXPECT_EQ(s.I("edtOverdragelsesAar"), 2020);
}

TEST(GevinstVerdisummer, SumsReadHalfToEvenAndReplaceTypedTotals)
{
    Skjema s;
    // The two halves are exact in binary, so they are true ties: 2,5 reads 2 and 3,5 reads 4,
    // together 6, where rounding half up would give 3 + 4 = 7. The typed 999999 in the two totals
    // must be gone after the pass.
    s.sett({
        {"edtVerdiJord1", 2.5}, // reads 2
        {"edtVerdiJord2", 3.5}, // reads 4
        {"edtKostprisSkog1", 1000},
        {"edtVerdiAnnenSkattepliktigEiend1", 500},
        {"edtKostprisAnnenSkattepliktigEiend2", 70},
        {"edtA1", 999999},
        {"edtB1", 999999},
    });
    s.beregn();
    EXPECT_EQ(s.V("edtSumVerdiAlmLandbruk"), 6);
    EXPECT_EQ(s.V("edtSumKostprisAlmLandbruk"), 1000);
    // The farm's 6 plus the other property's 500. The cost side below is likewise 1 000 for the
    // forest plus 70 for property 2, although that property has no value typed.
    EXPECT_EQ(s.V("edtA1"), 506);
    EXPECT_EQ(s.V("edtB1"), 1070);
}

TEST(GevinstVerdisummer, IkkeNaeringMovesTheRowButKeepsTheTotal)
{
    Skjema s;
    s.sett({{"edtVerdiJord1", 1000000},
            {"edtVerdiAnnenSkattepliktigEiend1", 300000},
            {"edtVerdiAnnenSkattepliktigEiend2", 200000}});
    s.beregn();
    // Without the tick both properties count as business and stand in column H: 300 000 + 200 000.
    EXPECT_EQ(s.V("lbH1"), 500000);
    EXPECT_EQ(s.V("lbI1"), 0);
    EXPECT_EQ(s.V("lbG1"), 1500000);
    // The tick moves property 2's 200 000 from H to I. The total in G must not change, since it is
    // the basis that the consideration is divided by.
    s.kryss("cbIkkeNaringAnnenSkattepliktigEiend2");
    s.beregn();
    EXPECT_EQ(s.V("lbH1"), 300000);
    EXPECT_EQ(s.V("lbI1"), 200000);
    EXPECT_EQ(s.V("lbG1"), 1500000);
}

TEST(GevinstVerdisummer, SettlementAboveTheValuesShowsNei)
{
    // Settled 150 000 against values of 100 000 leaves nothing to show as a remainder, so lb2 gets
    // the word "Nei". With 40 000 settled it shows 100 000 - 40 000 = 60 000, which also proves
    // that the word is replaced on the next pass.
    Skjema s;
    s.sett({{"edtVerdiJord1", 100000}, {"edtA6", 150000}});
    s.beregn();
    EXPECT_EQ(s["lb2"].Text(), QStringLiteral("Nei"));
    s.sett("edtA6", 40000);
    s.beregn();
    EXPECT_EQ(s.V("lb2"), 60000);
}

TEST(GevinstVerdisummer, LifeAnnuityTotalsAreExactAbove16777216)
{
    // Single precision holds whole numbers exactly only up to 2^24 = 16 777 216. The middle case
    // has two parts that both fit, so it fails only if the addition itself is done in single
    // precision.
    struct Tilfelle {
        long double kar;
        long double annen1;
        long double forventet;
    };
    // Through single precision the first gave 16 777 216 and the last
    // 20 000 000.
    for (const Tilfelle &t :
         {Tilfelle{16777217, 0, 16777217}, Tilfelle{10000000, 6777217, 16777217}, Tilfelle{20000001, 0, 20000001}}) {
        Skjema s;
        s.sett({{"edtVerdiKarBolig", t.kar}, {"edtKarAnnenSkattepliktigEiend1", t.annen1}, {"edtKapBoDelsum", t.kar}});
        s.beregn();
        EXPECT_EQ(s.V("edtKarTotalt"), t.forventet);
        // Only the subtotal of the residence right is typed, so its total equals that subtotal
        // even where the annuity total also has a part for other property.
        EXPECT_EQ(s.V("edtKapBoTotalt"), t.kar);
    }
}

TEST(GevinstVerdisummer, TheSmallerOfAnnuityDwellingAndResidenceRightIsDeducted)
{
    Skjema s;
    // The lesser of the two is found per column: the farm takes min(300 000, 200 000) = 200 000
    // and the other property min(50 000, 80 000) = 50 000, together 250 000. Taking the minimum of
    // the two totals, 350 000 and 280 000, would give 280 000 instead.
    s.sett({{"edtVerdiJord1", 2000000},
            {"edtVerdiKarBolig", 300000},
            {"edtKapBoDelsum", 200000},
            {"edtKarAnnenSkattepliktigEiend1", 50000},
            {"edtKapBoAnnenSkattepliktigEiend1", 80000}});
    s.beregn();
    EXPECT_EQ(s.V("lbA2"), 200000);
    EXPECT_EQ(s.V("lbH2"), 50000);
    EXPECT_EQ(s.V("lbG2"), 250000);
    // The farm's value after the deduction: 2 000 000 + 300 000 - 200 000. The part of the annuity
    // dwelling above the residence right stays in.
    EXPECT_EQ(s.V("lbA3"), 2100000);
}

TEST(GevinstVerdisummer, PercentagesAndTheirHints)
{
    Skjema s;
    // The åsete deduction of 100 000 is left out of the consideration: 800 000 of 1 000 000 is 80
    // %, while counting it would give 90 %.
    s.sett({{"edtVerdiJord1", 1000000}, {"edtAasete", 100000}, {"edtA6", 800000}});
    s.beregn();
    for (const char *n : {"lbInfoVederlag1", "lbInfoVederlag2", "lbInfoVederlag3"})
        EXPECT_DOUBLE_EQ(s[n].R(), 80.0) << n;
    EXPECT_EQ(s["lbInfoVederlag1"].Hint,
              mellomrom("Vederlaget på 800_000 kr utgjør 80,00% av samlet verdi (1_000_000)."));

    // The latent tax counts in the 2014 percentage only, the annuity in
    // neither of the later two beyond the residence rights.
    s.sett({{"edtLatentSkatt", 100000}, {"edtA6", 700000}});
    s.beregn();
    // The second percentage sees the 700 000 in cash only. The third adds the latent tax: (700 000
    // + 100 000) / 1 000 000 = 80 %.
    EXPECT_DOUBLE_EQ(s["lbInfoVederlag2"].R(), 70.0);
    EXPECT_DOUBLE_EQ(s["lbInfoVederlag3"].R(), 80.0);
}

// ---------------------------------------------------------------------------
// Distribution grid

TEST(GevinstFordeling, WorkedExample)
{
    Skjema s;
    // The values add up to 2 500 000, so 1 000 000 in cash is 40 % of each: farm 800 000,
    // livestock 40 000, machines 120 000, stock 40 000. Column B holds the movables together, 200
    // 000, and must not be added to C, D and E again.
    s.sett({{"edtVerdiJord1", 2000000}, {"edtA2", 100000}, {"edtA3", 300000}, {"edtA4", 100000}, {"edtA6", 1000000}});
    s.beregn();
    // Rows 5 and 8 are equal here because cash is the only amount settled. Row 8 sums the rows
    // above it, so any further debt or tax would show up there as a difference.
    const std::pair<const char *, int> celler[] = {
        {"lbA5", 800000}, {"lbB5", 200000}, {"lbC5", 40000}, {"lbD5", 120000}, {"lbE5", 40000}, {"lbG5", 1000000},
        {"lbA8", 800000}, {"lbB8", 200000}, {"lbC8", 40000}, {"lbD8", 120000}, {"lbE8", 40000}, {"lbG8", 1000000},
    };
    for (const auto &[navn, verdi] : celler)
        EXPECT_EQ(s.I(navn), verdi) << navn;
    EXPECT_TRUE(s.b().statuslinje().isEmpty());
}

TEST(GevinstFordeling, CellsAreWholeKronerThatAddUpToTheAmount)
{
    // Two equal columns: each takes half of the amount, the krone left over
    // goes to the first, so that the row adds up as the screen shows it.
    struct Tilfelle {
        long double belop;
        int a, f;
    };
    // With a consideration of 3 the two halves are 1,5 and 1,5, and the cells become 2 and 1.
    // Rounding the cells on their own would give 2 and 2, one krone more than was paid.
    for (const Tilfelle &t : {Tilfelle{1, 1, 0}, Tilfelle{3, 2, 1}, Tilfelle{5, 3, 2}, Tilfelle{7, 4, 3}}) {
        Skjema s;
        s.sett({{"edtVerdiJord1", 100}, {"edtA5", 100}, {"edtA6", t.belop}});
        s.beregn();
        EXPECT_EQ(s.V("lbA5"), t.a) << double(t.belop);
        EXPECT_EQ(s.V("lbA8"), t.a) << double(t.belop);
        EXPECT_EQ(s.V("lbF8"), t.f) << double(t.belop);
        EXPECT_EQ(s.V("lbA8") + s.V("lbF8"), s.V("lbG8"));
    }
    // Three columns and the movables split again: every row of cells adds up
    // to its amount, and livestock, machines and stock to the movables.
    Skjema s;
    // The basis is 3 000 in three equal columns, so 2 000 gives 666,67 to each and the rounding
    // has a remainder to place. The movables' share is then split once more by 333, 333 and 334,
    // which needs a remainder of its own.
    s.sett({{"edtVerdiJord1", 1000},
            {"edtVerdiAnnenSkattepliktigEiend1", 1000},
            {"edtA2", 333},
            {"edtA3", 333},
            {"edtA4", 334},
            {"edtA6", 2000},
            {"edtA7", 1000},
            {"edtLatentSkatt", 100}});
    s.beregn();
    for (const char *rad : {"5", "6", "7", "_LatentSkatt", "8"}) {
        SCOPED_TRACE(rad);
        // The cell names are put together from column and row, for example "lb" + "A" +
        // "_LatentSkatt". The temporary string lives until s.V has returned, so the pointer may be
        // used in the call.
        const auto c = [&](const char *x) { return s.V((std::string("lb") + x + rad).c_str()); };
        for (const char *x : {"A", "H", "B", "C", "D", "E"})
            EXPECT_EQ(c(x), std::nearbyint(c(x))) << x;
        // Column B enters this sum once, as the total of C, D and E. Adding those three as well
        // would count the movables twice.
        EXPECT_EQ(c("A") + c("H") + c("I") + c("B") + c("F"), c("G"));
        EXPECT_EQ(c("C") + c("D") + c("E"), c("B"));
    }
}

TEST(GevinstFordeling, ZeroBasisCountsTheCellsAsZeroAndShowsDashes)
{
    Skjema s;
    // The first pass fills the cells with real numbers, 1 000 000 + 50 000 = 1 050 000 in the
    // farm's sum, so that the next pass has something old to clear.
    s.sett({{"edtVerdiJord1", 2000000}, {"edtA6", 1000000}, {"edtLatentSkatt", 50000}});
    s.beregn();
    ASSERT_EQ(s.I("lbA8"), 1050000);

    // Values that cancel out: the earlier pass's cells must not stay in use.
    s.sett("edtVerdiAnnenSkattepliktigEiend1", -2000000);
    s.beregn();
    EXPECT_EQ(s.b().statuslinje(), QString::fromUtf8("Feil: Eiendom, løsøre og fordring er til sammen lik 0"));
    // The cells show a dash but must read as 0, because the later steps add and subtract them as
    // numbers.
    for (const char *n : {"lbA5", "lbH6", "lbI7", "lbB_LatentSkatt", "lbF5", "lbA_LatentSkatt"}) {
        EXPECT_EQ(s[n].Text(), QStringLiteral("-")) << n;
        EXPECT_EQ(s.V(n), 0) << n;
    }
    EXPECT_EQ(s.V("lbA8"), 0);
    EXPECT_EQ(s.V("lbA10_Pos"), 0);
    EXPECT_EQ(s.V("edtSumAndelVederlagAlmLandbruk"), 0);

    // The state must be reversible: once the basis is back, the message goes away and the dashes
    // give way to the same cells as in the first pass.
    s.sett("edtVerdiAnnenSkattepliktigEiend1", 0);
    s.beregn();
    EXPECT_TRUE(s.b().statuslinje().isEmpty());
    EXPECT_EQ(s.I("lbA8"), 1050000);
}

TEST(GevinstFordeling, ResidenceRightAboveTheAnnuityShowsTheWarning)
{
    Skjema s;
    s.sett({{"edtVerdiJord1", 1000000}, {"edtVerdiKarBolig", 300000}, {"edtKapBoDelsum", 200000}, {"edtA9", 150000}});
    s.beregn();
    // The annuity of 150 000 less the residence right of 200 000. The negative figure is what
    // brings up the warning button, and with 250 000 it becomes 50 000 and the button is hidden
    // again.
    EXPECT_EQ(s.V("lbA_KarPos"), -50000);
    EXPECT_TRUE(s.synlig("btnKapKarFeil"));
    s.sett("edtA9", 250000);
    s.beregn();
    EXPECT_EQ(s.V("lbA_KarPos"), 50000);
    EXPECT_EQ(s.V("lbG8"), 50000);
    EXPECT_FALSE(s.synlig("btnKapKarFeil"));
}

// ---------------------------------------------------------------------------
// The 75 % rule and gain and loss per column

TEST(GevinstRegel75, WorkedExampleMovesTheExcessToOtherValues)
{
    Skjema s;
    s.arvOgEietid();
    // The basis is 1 300 000 and 1 040 000 of it is 80 %, so the farm gets 800 000 and the other
    // values 240 000. The farm's limit is 75 % of 1 000 000 = 750 000. The excess of 50 000 fits
    // in the other column, as 240 000 + 50 000 = 290 000 is within its 300 000.
    s.sett({{"edtVerdiJord1", 1000000}, {"edtKostprisJord1", 500000}, {"edtA5", 300000}, {"edtA6", 1040000}});
    s.beregn();
    EXPECT_EQ(s.I("lbA8"), 800000);
    EXPECT_EQ(s.I("lbF8"), 240000);
    EXPECT_DOUBLE_EQ(s["lbAndelFastEiendomNy"].R(), 80.0);
    EXPECT_EQ(s.V("lbA10_Fordeling"), -50000);
    EXPECT_EQ(s.V("lbF10_Fordeling"), 50000);
    // The gain is taken after the move: 800 000 - 50 000 - 500 000 = 250 000. Using the first
    // distribution would give 300 000.
    EXPECT_EQ(s.V("lbA10_Pos"), 250000);
    EXPECT_TRUE(s.synlig("btnGevinstAlmLandbr"));
}

TEST(GevinstRegel75, NothingMovesWhenAColumnCannotTakeItsShare)
{
    // In the first case 960 000 of 1 200 000 is 80 %, and the other column holds 160 000 of its
    // 200 000. With the farm's 50 000 it would reach 210 000, above its value. In the last case
    // 975 000 of 1 300 000 is 75 %, so there is no excess to move.
    struct Tilfelle {
        bool arving;
        long double a5, a6;
    };
    // The F test fails; the buyer is no heir; exactly 75 %.
    for (const Tilfelle &t :
         {Tilfelle{true, 200000, 960000}, Tilfelle{false, 300000, 1040000}, Tilfelle{true, 300000, 975000}}) {
        Skjema s;
        s.kryss("cbKjoperArveberettiget", t.arving);
        s.kryss("cbSelgerEidI10Ar");
        s.sett({{"edtVerdiJord1", 1000000}, {"edtA5", t.a5}, {"edtA6", t.a6}});
        s.beregn();
        // All nine columns must be 0, because a move that is half done, out of the farm but not
        // into another column, would change the total consideration.
        for (const char *x : {"A", "H", "I", "B", "C", "D", "E", "F", "G"})
            EXPECT_EQ(s.V((std::string("lb") + x + "10_Fordeling").c_str()), 0) << x << " " << double(t.a6);
    }
}

TEST(GevinstRegel75, SeventyFivePercentOfTheBasisRoundsHalfToEven)
{
    Skjema s;
    s.arvOgEietid();
    s.sett({
        {"edtVerdiJord1", 1000006}, // 75 %: 750 004,5, which rounds to 750 004
        {"edtA5", 300000},
        {"edtA6", 1040000},
    });
    s.beregn();
    // The farm's share is checked first, as the move is derived from it: 800 001 - 750 004 = 49
    // 997. Rounding the limit half up to 750 005 would give 49 996.
    ASSERT_EQ(s.I("lbA8"), 800001);
    EXPECT_EQ(s.V("lbA10_Fordeling"), -49997);
}

TEST(GevinstRegel75, ColumnGainsAreExactAbove16777216)
{
    // Through single precision these gave 16 777 216 and 20 000 004.
    Skjema s;
    s.sett({{"edtVerdiJord1", 16777217}, {"edtA6", 16777217}});
    s.beregn();
    EXPECT_EQ(s.V("lbA10_Pos"), 16777217);
    EXPECT_EQ(s.V("lbG10_Pos"), 16777217);

    Skjema t;
    // A loss is stored as a positive number in the _Neg cell, 40 000 004 - 20 000 001 = 20 000
    // 003, and the _Pos cell of the same column stays 0.
    t.sett({{"edtVerdiAnnenSkattepliktigEiend1", 20000001},
            {"edtKostprisAnnenSkattepliktigEiend1", 40000004},
            {"edtA6", 20000001}});
    t.beregn();
    EXPECT_EQ(t.V("lbH10_Neg"), 20000003);
    EXPECT_EQ(t.V("lbG10_Neg"), 20000003);
    EXPECT_EQ(t.V("lbH10_Pos"), 0);
}

TEST(GevinstRegel75, LivestockAndStockOffsetEachOther)
{
    // The smaller of the livestock's gain and the stock's loss moves to the other column, so the
    // two can be set against each other there. A loss of 10 000 moves to the livestock's 30 000,
    // while against a loss of 40 000 it is the gain that moves to the stock.
    struct Tilfelle {
        long double statusLager; // stock's book value against a consideration of 100 000
        int cPos, cNeg, ePos, eNeg;
        const char *cPosTekst, *eNegTekst;
    };
    // Livestock: consideration 100 000, book value 70 000, a gain of 30 000.
    const Tilfelle tilfeller[] = {
        {110000, 30000, 10000, 0, 0, nullptr, "   <--"},  // stock loss 10 000
        {140000, 0, 0, 30000, 40000, "    -->", nullptr}, // stock loss 40 000
        {130000, 0, 0, 30000, 30000, "    -->", nullptr}, // equal: towards stock
    };
    for (const Tilfelle &t : tilfeller) {
        Skjema s;
        s.sett({{"edtA2", 100000}, {"edtA4", 100000}, {"edtA6", 200000}, {"edtB2", 70000}, {"edtB4", t.statusLager}});
        s.beregn();
        EXPECT_EQ(s.V("lbC10_Pos"), t.cPos);
        EXPECT_EQ(s.V("lbC10_Neg"), t.cNeg);
        EXPECT_EQ(s.V("lbE10_Pos"), t.ePos);
        EXPECT_EQ(s.V("lbE10_Neg"), t.eNeg);
        // The cell that was emptied shows an arrow towards the column its amount went to. The
        // checks above also show that a cell with an arrow reads as 0, so the sums are not
        // disturbed by the text.
        if (t.cPosTekst)
            EXPECT_EQ(s["lbC10_Pos"].Text(), QLatin1String(t.cPosTekst));
        if (t.eNegTekst)
            EXPECT_EQ(s["lbE10_Neg"].Text(), QLatin1String(t.eNegTekst));
    }
}

// ---------------------------------------------------------------------------
// Tax status and consideration per row

TEST(GevinstSkattestatus, NoHeirIsTaxableWithTheResidencePanel)
{
    Skjema s;
    s.kryss("cbSelgerEidI10Ar");
    // 70 % is below the limit and the ten years are ticked, so the missing heir alone makes the
    // farm taxable.
    s.sett({{"edtVerdiJord1", 1000000}, {"edtA6", 700000}});
    s.beregn();
    EXPECT_TRUE(s.synlig("lbSkattepliktigUtenMuligheter"));
    EXPECT_FALSE(s.synlig("lbFritattForSkatteplikt"));
    EXPECT_EQ(s["edtSkattetekst"].Text(),
              QString::fromUtf8("Overdragelse av fast eiendom alm. landbruk er skattepliktig!"));
    EXPECT_TRUE(s.synlig("panAnalyseBotid"));
    EXPECT_FALSE(s.synlig("panAnalyseInfo"));
    // The caption stays the statement the (empty) tick answers.
    EXPECT_FALSE(s["cbKjoperArveberettiget"].Checked());
    EXPECT_EQ(s["cbKjoperArveberettiget"].Caption(), QStringLiteral("Arveberettiget etter lov"));

    // Above 75 %: unticked, and the caption still asks the same question.
    s.sett("edtA6", 900000);
    s.beregn();
    EXPECT_FALSE(s["cb75pst"].Checked());
    EXPECT_EQ(s["cb75pst"].Caption(), QStringLiteral("Vederlaget er under 75%"));
}

TEST(GevinstSkattestatus, ExactlySeventyFiveIsExempt)
{
    Skjema s;
    s.arvOgEietid();
    // Exactly 75 % belongs to the exempt side. The comparison must include the limit, although the
    // caption says "under 75%".
    s.sett({{"edtVerdiJord1", 1000000}, {"edtA6", 750000}});
    s.beregn();
    EXPECT_TRUE(s.synlig("lbFritattForSkatteplikt"));
    EXPECT_FALSE(s.synlig("lbSkattepliktigUtenMuligheter"));
    EXPECT_TRUE(s["cb75pst"].Checked());
    EXPECT_EQ(s["cb75pst"].Caption(), QStringLiteral("Vederlaget er under 75%"));
    EXPECT_FALSE(s.synlig("panAnalyseBotid"));
}

TEST(GevinstSkattestatus, RedistributionMakesTheFarmExemptAndSpreadsItsShare)
{
    Skjema s;
    s.arvOgEietid();
    s.kryss("cbBotidEgenBolig");
    s.kryss("cbBotidEgenHytte");
    // The farm has the same figures as the worked example of the 75 % rule, 800 000 reduced to 750
    // 000, but in two rows. The reduced sum is spread by value: 600 000 / 1 000 000 gives 450 000
    // and 400 000 / 1 000 000 gives 300 000.
    s.sett({{"edtVerdiJord1", 600000}, {"edtVerdiJord2", 400000}, {"edtA5", 300000}, {"edtA6", 1040000}});
    s.beregn();
    EXPECT_TRUE(s.synlig("lbSkattefrittVedFordeling"));
    EXPECT_TRUE(s["cb75pst"].Checked());
    EXPECT_EQ(s["cb75pst"].Caption(), QStringLiteral("Vederlag alm.landbruk er 75%"));
    EXPECT_TRUE(s.synlig("btnVederlagsfordeling2"));
    EXPECT_FALSE(s.synlig("panAnalyseBotid"));
    // The two residence ticks were set before the pass and must be cleared by it. Their panel is
    // hidden once the farm is exempt, so a tick left behind would act without the user seeing it.
    EXPECT_FALSE(s["cbBotidEgenBolig"].Checked());
    EXPECT_FALSE(s["cbBotidEgenHytte"].Checked());
    EXPECT_EQ(s.V("edtSumAndelVederlagAlmLandbruk"), 750000);
    EXPECT_EQ(s.I("edtAndelVederlagJord1"), 450000);
    EXPECT_EQ(s.I("edtAndelVederlagJord2"), 300000);
    EXPECT_TRUE(s["edtSkattetekst"].Text().startsWith(
        QStringLiteral("Overdragelse av fast eiendom alm. landbruk er fritatt for skatteplikt etter")));
}

TEST(GevinstSkattestatus, PercentagesRoundHalfToEven)
{
    struct Tilfelle {
        double p14;
        bool under100;
        bool alternativ2;
    };
    for (const Tilfelle &t : {Tilfelle{99.5, false, false}, Tilfelle{98.5, true, true}, Tilfelle{99.4, true, true}}) {
        Skjema s;
        s.arvOgEietid();
        s.sett({{"edtVerdiJord1", 1000000}, {"edtA6", 900000}});
        // The steps are called one at a time because Verdisummer() computes the percentage itself.
        // The value under test is planted after it and before the steps that read it.
        s.b().Verdisummer();
        s.sett("lbInfoVederlag3", t.p14);
        s.b().Fordeling();
        s.b().Regel75();
        s.b().Skattestatus();
        // 99,5 rounds to 100 and is no longer under 100, while 98,5 and 99,4 round to 98 and 99
        // and are. The same rounding decides further down whether the second alternative can be
        // chosen.
        EXPECT_EQ(s["cb100pst"].Checked(), t.under100) << t.p14;
        s.b().Oppregulering();
        s.b().GevinstPerRad();
        s.b().Valg2014();
        EXPECT_EQ(s["rbIkkeHaGevinst"].Enabled, t.alternativ2) << t.p14;
        EXPECT_EQ(s.synlig("lbIkkeHaGevinstInfo"), !t.alternativ2) << t.p14;
    }
    struct Differanse {
        double p;
        int forventet;
    };
    // The difference is the rounded percentage less 75, taken of 1 000 000. 80,5 rounds to 80 and
    // gives 5 % = 50 000, where half up would give 60 000. 81,5 rounds to 82 and gives 70 000.
    for (const Differanse &d : {Differanse{80.4, 50000}, Differanse{80.5, 50000}, Differanse{81.5, 70000}}) {
        Skjema s;
        s.sett("edtVerdiJord1", 1000000);
        s.b().Verdisummer();
        s.sett("lbInfoVederlag2", d.p);
        s.b().Fordeling();
        s.b().Regel75();
        s.b().Skattestatus();
        EXPECT_EQ(s.V("lbDifferanseSkattefritt"), d.forventet) << d.p;
    }
}

TEST(GevinstSkattestatus, NoFarmValueGivesNoRowShares)
{
    Skjema s;
    // The farm rows have no value to share by, so a distribution by value would divide by 0. The
    // farm's sum must be 0 before the rows are reached.
    s.sett({{"edtVerdiAnnenSkattepliktigEiend1", 500000}, {"edtA6", 500000}, {"edtA9", 100000}});
    s.beregn();
    // The annuity stands in the farm column's consideration and is taken
    // out again.
    EXPECT_EQ(s.V("lbA8"), 100000);
    EXPECT_EQ(s.V("edtSumAndelVederlagAlmLandbruk"), 0);
    EXPECT_EQ(s.V("edtAndelVederlagJord1"), 0);
    EXPECT_EQ(s.V("edtAndelVederlagAnnenSkattepliktigEiend1"), 500000);
}

// ---------------------------------------------------------------------------
// Indexation

TEST(GevinstOppregulering, Routines)
{
    // Both the first and the last year count: 2020 - 1990 + 1 = 31 years, and the 31st root of 300
    // 000 / 100 000 is 1,036074. With 30 years the result would be about 3,73 %.
    EXPECT_NEAR(AarligVekstProsent(2020, 1990, 300000, 100000), 3.6074, 0.0001);

    struct Tilfelle {
        bool synlig;
        int aar, kjop, vederlag, kost;
        int forventet;
        const char *tekst; // start of the text; nullptr: empty
    };
    // The growth is applied up to and including 2004, here 15 years: 100 000 × 1,036074^15 = 170
    // 163. In the third case the transfer is in 2004 itself, so all 20 years count and the cost
    // reaches the full 400 000. Bought in 1999, or with a cost above the consideration, the cost
    // is returned as it stands.
    const Tilfelle tilfeller[] = {
        {true, 2020, 1990, 300000, 100000, 170163, "Kostprisen fra 1990 skal oppreguleres med 3,61 % hvert år"},
        {false, 2020, 1990, 300000, 100000, 0, nullptr},
        {true, 2004, 1985, 400000, 100000, 400000, "Kostprisen fra 1985"},
        {true, 2020, 1999, 300000, 100000, 100000, "Det er ikke anledning til å oppregulere kostpris"},
        {true, 2020, 1990, 100000, 150000, 150000, nullptr},
        {true, 2020, 0, 300000, 100000, 0, nullptr},
        {true, 0, 1990, 300000, 100000, 0, nullptr},
        {true, 2020, 1990, 300000, 0, 0, nullptr},
        {true, 2020, 1990, 300000, -100000, 0, nullptr}, // no real root
    };
    for (const Tilfelle &t : tilfeller) {
        EXPECT_EQ(OppregulertKostpris(t.synlig, t.aar, t.kjop, t.vederlag, t.kost), t.forventet) << t.kjop;
        // The text is tested with the same arguments as the amount, since the two can part: with a
        // cost of 150 000 above the consideration there is an amount but no text, and for 1999 the
        // text tells why nothing is added.
        const QString tekst = OppreguleringsTekst(t.synlig, t.aar, t.kjop, t.vederlag, t.kost);
        if (t.tekst)
            EXPECT_TRUE(tekst.startsWith(QString::fromUtf8(t.tekst))) << tekst.toStdString();
        else
            EXPECT_TRUE(tekst.isEmpty()) << tekst.toStdString();
    }
    // The added amount is the indexed cost less the historical one, 170 163 - 100 000 = 70 163.
    // The line breaks are part of the expected text.
    EXPECT_EQ(OppreguleringsTekst(true, 2020, 1990, 300000, 100000),
              mellomrom("Kostprisen fra 1990 skal oppreguleres med 3,61 % hvert år fram til 2004.\r\n"
                        "Historisk kostpris (kr 100_000) skal oppreguleres med kr 70_163.\r\n\r\n"
                        "Les mer om vedtaket i Biblioteket, under \"Faglige kompliserte emner\"."));
}

TEST(GevinstOppregulering, RowsAreIndexedAndTheirGainUsesTheLargerCost)
{
    Skjema s;
    s.sett({{"edtVerdiJord1", 300000},
            {"edtKostprisJord1", 100000},
            {"edtKjopsarJord1", 1990},
            {"edtVerdiJord2", 300000},
            {"edtKostprisJord2", 100000},
            {"edtKjopsarJord2", 1990}});
    // Visibility is input here, not only display: a row whose indexation field is hidden is not
    // indexed. The second row is otherwise the same as the first, so its gain is 300 000 - 100 000
    // = 200 000 against 129 837.
    s["edtOppreguleringJord2"].Visible = false;
    s.sett("edtA6", 600000);
    s.beregn();
    EXPECT_EQ(s.V("edtOppreguleringJord1"), 170163);
    EXPECT_TRUE(s.synlig("btnOppreguleringJord1"));
    EXPECT_TRUE(s["btnOppreguleringJord1"].Hint.startsWith(QStringLiteral("Kostprisen fra 1990")));
    EXPECT_EQ(s.V("edtGevinstJord1"), 300000 - 170163);
    EXPECT_EQ(s.V("edtOppreguleringJord2"), 0);
    EXPECT_FALSE(s.synlig("btnOppreguleringJord2"));
    EXPECT_EQ(s.V("edtGevinstJord2"), 200000);
}

TEST(GevinstOppregulering, FourDecimalsRoundHalfToEven)
{
    // The fractions 1/32 and 3/32 are exact in binary, so the ties are real: 312,5 goes down to
    // 312 and 937,5 up to 938, both to the even number.
    EXPECT_EQ(tilFireDesimaler(0.03125L), 312); // 312,5 ten-thousandths
    EXPECT_EQ(tilFireDesimaler(0.09375L), 938);
    EXPECT_EQ(tilFireDesimaler(-0.03125L), -312);
    // The result does not fit in 32 bits, so the whole chain from the function's return type on
    // must use a wider integer.
    EXPECT_EQ(tilFireDesimaler(1234567), 12345670000);
}

// ---------------------------------------------------------------------------
// Gain per row and the ten-year rule

TEST(GevinstPerRad, CostIsTheLargerOfCostAndIndexedCost)
{
    Skjema s;
    // The consideration per row is typed directly, since only this step runs. The farm row gives 1
    // 000 - max(100, 250) - 50 = 700. The negative costs of the two other rows count as 0 and so
    // do not raise the gain above the consideration.
    s.sett({{"edtAndelVederlagJord1", 1000},
            {"edtKostprisJord1", 100},
            {"edtOppreguleringJord1", 250},
            {"edtPakostningerJord1", 50},
            {"edtAndelVederlagMelkekvote", 1000},
            {"edtKostprisMelkekvote", -100},
            {"edtAndelVederlagAnnenSkattepliktigEiend1", 1000},
            {"edtKostprisAnnenSkattepliktigEiend1", -100}});
    s.b().GevinstPerRad();
    EXPECT_EQ(s.V("edtGevinstJord1"), 700);
    EXPECT_EQ(s.V("edtGevinstMelkekvote"), 1000);
    EXPECT_EQ(s.V("edtGevinstAnnenSkattepliktigEiend1"), 1000);
    // The farm's sum takes the first two rows, 700 + 1 000. The other taxable property has a gain
    // of 1 000 too but is not part of it.
    EXPECT_EQ(s.V("edtSumGevinstAlmLandbruk"), 1700);
}

TEST(GevinstPerRad, TenYearRule)
{
    struct Tilfelle {
        bool arving;
        double vederlag2;
        long double kjopsar;
        int reduksjon;
    };
    // Years of ownership count both ends: 2014 to 2020 is 7 years, two more than five, so 2/5 of
    // 100 000 is exempt. 2015 gives 6 years and 1/5. 2011 gives 10 years, where the period is
    // over, and 2021 lies after the transfer, so neither gives a reduction.
    const Tilfelle tilfeller[] = {
        {true, 75.0, 2014, 40000}, {true, 75.01, 2014, 0}, {false, 75.0, 2014, 0},
        {true, 60.0, 2015, 20000}, {true, 60.0, 2011, 0},  {true, 60.0, 2021, 0},
    };
    for (const Tilfelle &t : tilfeller) {
        Skjema s;
        s.kryss("cbKjoperArveberettiget", t.arving);
        s.sett({{"lbInfoVederlag2", t.vederlag2},
                {"edtOverdragelsesAar", 2020},
                {"edtKjopsarSkog2", t.kjopsar},
                {"edtAndelVederlagSkog2", 100000}});
        s.b().GevinstPerRad();
        EXPECT_EQ(s.V("edtReduksjonSkog2"), t.reduksjon) << double(t.kjopsar) << " " << t.vederlag2;
        EXPECT_EQ(s.V("edtGevinstSkog2"), 100000 - t.reduksjon);
        // The button and its hint explain a reduction, so they must follow it both ways: shown
        // with a text when there is one, hidden and empty when there is none.
        EXPECT_EQ(s.synlig("btnReduksjonSkog2"), t.reduksjon != 0);
        EXPECT_EQ(s["btnReduksjonSkog2"].Hint.isEmpty(), t.reduksjon == 0);
    }
    EXPECT_EQ(TiAarsRegelTekst(true, 7, 100000),
              mellomrom("Utdrag fra Skatteloven § 9-3 sjette ledd (10-årsregelen):\r\n"
                        "\"Gjenstår det ved realisasjonen mindre enn fem år av fristen, fritas en femtedel av\r\n"
                        "gevinsten for skattlegging for hvert år eieren har eid eiendommen mer enn fem år.\"\r\n\r\n"
                        "Du har oppgitt en eietid på 7 år.  (Dvs 3 år igjen av fristen).\r\n"
                        "Gevinsten er derfor redusert med 40_000 kr.  (2/5 av 100_000 kr)"));
    // A loss is not reduced, as that would take away part of it. The next line has 8 years, so 3/5
    // of 7 = 4,2 is rounded to whole kroner.
    EXPECT_EQ(TiAarsReduksjon(true, 9, -5000), 0);
    EXPECT_EQ(TiAarsReduksjon(true, 8, 7), 4); // 4,2
}

TEST(GevinstPerRad, OwnHomeAndFirstCabinOnly)
{
    Skjema s;
    s.kryss("cbKjoperArveberettiget");
    s.kryss("cbBotidEgenBolig");
    s.kryss("cbBotidEgenHytte");
    s.sett({{"lbInfoVederlag2", 60}, {"edtOverdragelsesAar", 2020}});
    // All four rows have the same share and year, so a difference in the result can only come from
    // the residence ticks. Without exemption a row gives 50 000 less 2/5 = 30 000.
    for (const char *rad : {"EgenBolig", "EgenHytte1", "EgenHytte2", "EgenHytte3"}) {
        s.sett((std::string("edtAndelVederlag") + rad).c_str(), 50000);
        s.sett((std::string("edtKjopsar") + rad).c_str(), 2014);
    }
    s.b().GevinstPerRad();
    EXPECT_EQ(s.V("edtGevinstEgenBolig"), 0);
    // An exempt gain is written as "0", while a row without any gain is left empty as tested
    // below. The value is 0 in both cases, so only the text tells them apart.
    EXPECT_EQ(s["edtGevinstEgenBolig"].Text().trimmed(), QStringLiteral("0"));
    EXPECT_FALSE(s.synlig("btnReduksjonEgenBolig"));
    EXPECT_EQ(s.V("edtGevinstEgenHytte1"), 0);
    EXPECT_FALSE(s.synlig("btnReduksjonEgenHytte1"));
    EXPECT_EQ(s.V("edtGevinstEgenHytte2"), 30000);
    EXPECT_EQ(s.V("edtGevinstEgenHytte3"), 30000);
    EXPECT_TRUE(s.synlig("btnReduksjonEgenHytte2"));
    EXPECT_EQ(s.V("edtSumGevinstAlmLandbruk"), 60000);

    // A gain of 0 shows empty.
    s.sett("edtAndelVederlagEgenBolig", 0);
    s.b().GevinstPerRad();
    EXPECT_TRUE(s["edtGevinstEgenBolig"].Text().trimmed().isEmpty());
}

TEST(GevinstPerRad, MovablesAndTotals)
{
    Skjema s;
    // The cash equals the sum of the values, 1 500 000, so each row's share is its own value and
    // the gains can be read off: livestock 100 000 - 60 000, machines 300 000 - 500 000, stock 0.
    s.sett({{"edtVerdiJord1", 1000000},
            {"edtKostprisJord1", 400000},
            {"edtA2", 100000},
            {"edtA3", 300000},
            {"edtA4", 100000},
            {"edtA6", 1500000},
            {"edtB2", 60000},
            {"edtB3", 500000},
            {"edtB4", 100000}});
    s.beregn();
    EXPECT_EQ(s.V("edtVerdiMaskiner"), 300000);
    EXPECT_EQ(s.V("edtVerdiLosoreTotalt"), 500000);
    EXPECT_EQ(s.V("edtAndelVederlagMaskiner"), 300000);
    EXPECT_EQ(s.V("edtKostprisMaskiner"), 500000);
    EXPECT_EQ(s.V("edtGevinstMaskiner"), -200000);
    EXPECT_EQ(s.V("edtGevinstBuskap"), 40000);
    // The grid's sum does take in the machines' loss, 40 000 - 200 000 = -160 000. It is the total
    // box further down that leaves the loss out, so the two figures differ on purpose.
    EXPECT_EQ(s.V("edtGevinstLosoreTotalt"), -160000);
    EXPECT_EQ(s.V("edtTotalsumAlmLandbr"), 600000);
    // The machines' loss of 200 000 is not deductible: the box counts the
    // livestock's gain only, as the seller's row does.
    EXPECT_EQ(s.V("edtTotalsumLosore"), 40000);
    EXPECT_EQ(s.V("edtTotalsumSamlet"), 640000);
    EXPECT_EQ(s.V("lbG_SkattepliktigGevinst_Old"), 640000);
    EXPECT_EQ(s["edtTotalsumSamlet"].FontColor, 0);

    s.sett("edtKostprisJord1", 1200000);
    s.beregn();
    // The farm now loses 200 000 and the livestock gains 40 000. This is a sale at full price, so
    // the farm's loss counts and the total becomes negative, which the font colour marks.
    EXPECT_EQ(s.V("edtTotalsumSamlet"), -160000);
    EXPECT_EQ(s["edtTotalsumSamlet"].FontColor, 0x0000FF);
}

TEST(GevinstPerRad, TotalsFollowTheChoiceAndTheExemption)
{
    // Heir, owned, 70 %: exempt; the second alternative is possible.
    Skjema s;
    s.arvOgEietid();
    // 770 000 of 1 100 000 is 70 %. The farm's gain of 700 000 is exempt and shows 0 in the box,
    // but the exemption does not reach the other property, whose 70 000 stays until the second
    // alternative is chosen.
    s.sett({{"edtVerdiJord1", 1000000}, {"edtVerdiAnnenSkattepliktigEiend1", 100000}, {"edtA6", 770000}});
    s.beregn();
    ASSERT_TRUE(s.synlig("lbFritattForSkatteplikt"));
    EXPECT_EQ(s.V("edtTotalsumAlmLandbr"), 0);
    EXPECT_EQ(s.V("edtTotalsumAnnenSkPl"), 70000);
    s.kryss("rbIkkeHaGevinst");
    s.beregn();
    EXPECT_TRUE(s["rbIkkeHaGevinst"].Checked());
    EXPECT_EQ(s.V("edtTotalsumAnnenSkPl"), 0);
    EXPECT_EQ(s.V("edtTotalsumSamlet"), 0);
}

// ---------------------------------------------------------------------------
// The 2014 alternatives

TEST(GevinstValg2014, NotPossibleWithoutAnHeir)
{
    Skjema s;
    s.kryss("cbSelgerEidI10Ar");
    // 880 000 of 1 100 000 is 80 %, so the farm gets 800 000 and the livestock 80 000. The second
    // alternative is closed, and its row must read 0 instead of showing figures for a choice that
    // cannot be made.
    s.sett({{"edtVerdiJord1", 1000000},
            {"edtKostprisJord1", 200000},
            {"edtA2", 100000},
            {"edtA6", 880000},
            {"edtOverdragelsesomkostninger", 11000}});
    s.beregn();
    EXPECT_FALSE(s["rbIkkeHaGevinst"].Enabled);
    EXPECT_FALSE(s.synlig("panIkkeHaGevinst"));
    EXPECT_TRUE(s.synlig("lbIkkeHaGevinstInfo"));
    for (const char *n : {"lbA_SkattepliktigGevinst_New", "lbG_SkattepliktigGevinst_New", "lbA_KjAvskrGrl_New",
                          "lbB_KjAvskrGrl_New", "lbG_KjIkkeAvskrKostpris_New"})
        EXPECT_EQ(s.V(n), 0) << n;
    // The consideration per column plus the costs (all to the farm here).
    EXPECT_EQ(s.V("lbA_KjAvskrGrl_Old"), 800000 + 11000);
    EXPECT_EQ(s.V("lbB_KjAvskrGrl_Old"), 80000);
    EXPECT_EQ(s.V("lbB_KjIkkeAvskrKostpris_Old"), 0);
    EXPECT_EQ(s.V("lbA_SkattepliktigGevinst_Old"), 600000);
    EXPECT_EQ(s.V("lbG_KjAvskrGrl_Old"), 891000);
}

TEST(GevinstValg2014, CostSharesAboveSeventyFive)
{
    Skjema s;
    s.kryss("cbKjoperArveberettiget");
    s.sett({{"edtVerdiJord1", 3000000},
            {"edtKostprisJord1", 1000000},
            {"edtVerdiAnnenSkattepliktigEiend1", 1000000},
            {"edtKostprisAnnenSkattepliktigEiend1", 500000},
            {"edtA6", 3600000},
            {"edtOverdragelsesomkostninger", 100000}});
    s.beregn();
    // Checked first because the test is about consideration above 75 %: 3 600 000 / 4 000 000. The
    // costs of 100 000 are split by value, 3 to 1, giving 75 000 and 25 000.
    ASSERT_DOUBLE_EQ(s["lbInfoVederlag3"].R(), 90.0);
    EXPECT_TRUE(s["rbIkkeHaGevinst"].Enabled);
    EXPECT_EQ(s.V("lbA_KjAvskrGrl_Old"), 2700000 + 75000);
    EXPECT_EQ(s.V("lbH_KjAvskrGrl_Old"), 900000 + 25000);
    // In the second alternative the seller's cost takes the place of the consideration, while the
    // share of the transfer costs is the same in both.
    EXPECT_EQ(s.V("lbA_KjAvskrGrl_New"), 1000000 + 75000);
    EXPECT_EQ(s.V("lbH_KjAvskrGrl_New"), 500000 + 25000);
    EXPECT_EQ(s.V("lbF_KjAvskrGrl_Old"), 0);
}

TEST(GevinstValg2014, AtMostSeventyFiveWithAnnuityAndRowsNotDepreciable)
{
    Skjema s;
    s.kryss("cbKjoperArveberettiget");
    s.sett({{"edtVerdiJord1", 1000000}, {"edtVerdiJord2", 1000000}});
    s.kryss("cbIkkeAvskrivbarJord2");
    // Cash and annuity make 1 200 000 of 2 000 000, which is 60 %. The farm's total below is 1 350
    // 000, equal to 75 % of 2 000 000 - 200 000. The two rows have the same value, so the row
    // ticked as not depreciable takes half, 675 000.
    s.sett({{"edtA6", 1000000}, {"edtA9", 200000}});
    s.beregn();
    ASSERT_DOUBLE_EQ(s["lbInfoVederlag3"].R(), 60.0);
    for (const char *n :
         {"lbA_KjAvskrGrl_Old", "lbA_KjAvskrGrl_New", "lbA_KjIkkeAvskrKostpris_Old", "lbA_KjIkkeAvskrKostpris_New"})
        EXPECT_EQ(s.V(n), 675000) << n;

    // With both rows ticked the whole amount moves to the part that is not depreciable. The two
    // parts together stay 1 350 000, so a tick moves an amount and does not change it.
    s.kryss("cbIkkeAvskrivbarJord1");
    s.beregn();
    EXPECT_EQ(s.V("lbA_KjAvskrGrl_Old"), 0);
    EXPECT_EQ(s.V("lbA_KjIkkeAvskrKostpris_Old"), 1350000);
}

TEST(GevinstValg2014, SellersGainPerColumn)
{
    Skjema s;
    s.arvOgEietid();
    s.sett({
        {"edtVerdiJord1", 1000000},
        {"edtA6", 700000},
        {"edtKostprisAnnenSkattepliktigEiend1", -5000}, // H gain without business property
    });
    s.beregn();
    ASSERT_TRUE(s.synlig("lbFritattForSkatteplikt"));
    EXPECT_GT(s.V("lbA10_Pos"), 0);
    EXPECT_EQ(s.V("lbA_SkattepliktigGevinst_Old"), 0);
    // The column subtracts the negative cost and gets a gain of 5 000, but the row counts a
    // negative cost as 0. The taxable figure must follow the row, so it stays 0.
    EXPECT_EQ(s.V("lbH10_Pos"), 5000);
    EXPECT_EQ(s.V("lbH_SkattepliktigGevinst_Old"), 0);
}

// The seller's taxable gain per column, the row's total, the box "Samlet
// gevinst/tap" and the seller's tax (32 %), worked out by hand. A loss the
// form calls not deductible lowers none of them: a machinery loss, a net
// loss of livestock and stock (they offset each other), and on a gift sale
// (a consideration below the value) any loss of the farm, the livestock or
// the stock. The consideration is split over the values in proportion.
struct TapTilfelle {
    // The table below fills the fields by position. Moving a field here, or adding one in the
    // middle, shifts the numbers of each case, and the compiler may accept it since most
    // neighbours have the same type.
    const char *navn;
    bool arvOgEietid;
    long double jord, jordKost;       // edtVerdiJord1, edtKostprisJord1
    long double buskap, buskapStatus; // edtA2, edtB2
    long double maskin, maskinStatus; // edtA3, edtB3
    long double lager, lagerStatus;   // edtA4, edtB4
    long double kontant;              // edtA6
    int A, C, D, E, G;                // lbX_SkattepliktigGevinst_Old (B = C + D + E)
    int boksAlm, boksLosore;          // edtTotalsumAlmLandbr, edtTotalsumLosore
    int skatt;                        // lbOppsummeringArv4
};

const TapTilfelle tapTilfeller[] = {
    // 1 300 000 for 1 300 000: farm 1 000 000 - 400 000 = 600 000; livestock
    // 200 000 - 81 396 = 118 604; machines 100 000 - 102 325 = -2 325 stays
    // out. G = 718 604, tax 718 604 x 0,32 = 229 953.
    {"maskintap", false, 1000000, 400000, 200000, 81396, 100000, 102325, 0, 0, 1300000, //
     600000, 118604, 0, 0, 718604, 600000, 118604, 229953},
    // 1 250 000 for 1 250 000: livestock 200 000 - 170 000 = 30 000, stock
    // 50 000 - 60 000 = -10 000; net 20 000 in the livestock column.
    // G = 600 000 + 20 000 = 620 000, tax 198 400.
    {"buskapsgevinst, lagertap, netto gevinst", false, 1000000, 400000, 200000, 170000, 0, 0, 50000, 60000, 1250000,
     600000, 20000, 0, 0, 620000, 600000, 20000, 198400},
    // Stock 50 000 - 100 000 = -50 000 against livestock 30 000: net loss
    // 20 000 stays out. G = 600 000, tax 192 000.
    {"buskapsgevinst, lagertap, netto tap", false, 1000000, 400000, 200000, 170000, 0, 0, 50000, 100000, 1250000,
     600000, 0, 0, 0, 600000, 600000, 0, 192000},
    // Heir, ten years, 770 000 for 1 100 000 (70 %): the farm is exempt (its
    // 700 000 - 400 000 = 300 000 shows 0 in the box); stock 70 000 -
    // 100 000 = -30 000 stays out. G = 0, tax 0.
    {"fritatt gard med lagertap", true, 1000000, 400000, 0, 0, 0, 0, 100000, 100000, 770000, //
     0, 0, 0, 0, 0, 0, 0, 0},
    // Gift sale, 960 000 for 1 200 000 (80 %): farm 800 000 - 1 200 000 =
    // -400 000 stays out; livestock 160 000 - 50 000 = 110 000. G = 110 000,
    // tax 35 200.
    {"gavesalg 80 % med tap paa garden", false, 1000000, 1200000, 200000, 50000, 0, 0, 0, 0, 960000, //
     0, 110000, 0, 0, 110000, 0, 110000, 35200},
    // Gift sale, 1 200 000 for 1 500 000 (80 %): farm 800 000 - 400 000 =
    // 400 000; livestock 200 000 - 340 000 = -140 000 does not lower the
    // stock's 200 000 - 100 000 = 100 000. G = 500 000, tax 160 000.
    {"gavesalg 80 % med tap paa buskap", false, 1000000, 400000, 250000, 340000, 0, 0, 250000, 100000, 1200000, 400000,
     0, 0, 100000, 500000, 400000, 100000, 160000},
    // The same at full price: farm 600 000; livestock 250 000 - 340 000 =
    // -90 000 offsets stock 250 000 - 100 000 = 150 000: 60 000.
    // G = 660 000, tax 211 200.
    {"fullpris med tap paa buskap", false, 1000000, 400000, 250000, 340000, 0, 0, 250000, 100000, 1500000, //
     600000, 0, 0, 60000, 660000, 600000, 60000, 211200},
    // 1 600 000 for 1 600 000: farm 1 500 000 - 500 000 = 1 000 000;
    // livestock 100 000 - 110 000 = -10 000 stays out. G = 1 000 000,
    // tax 320 000.
    {"gevinst 1 000 000 med buskapstap", false, 1500000, 500000, 100000, 110000, 0, 0, 0, 0, 1600000, //
     1000000, 0, 0, 0, 1000000, 1000000, 0, 320000},
};

// The case's fields on the form, calculated.
void beregnTilfelle(Skjema &s, const TapTilfelle &t)
{
    // The ticks are set only when the case asks for them. A fresh Skjema per case is what keeps
    // them from carrying over to the next one.
    if (t.arvOgEietid)
        s.arvOgEietid();
    s.sett({{"edtVerdiJord1", t.jord},
            {"edtKostprisJord1", t.jordKost},
            {"edtA2", t.buskap},
            {"edtB2", t.buskapStatus},
            {"edtA3", t.maskin},
            {"edtB3", t.maskinStatus},
            {"edtA4", t.lager},
            {"edtB4", t.lagerStatus},
            {"edtA6", t.kontant}});
    s.beregn();
}

TEST(GevinstValg2014, LossesTheFormCallsNotDeductibleLowerNeitherTheGainNorTheBox)
{
    for (const TapTilfelle &t : tapTilfeller) {
        SCOPED_TRACE(t.navn);
        Skjema s;
        beregnTilfelle(s, t);
        EXPECT_EQ(s.I("lbA_SkattepliktigGevinst_Old"), t.A);
        EXPECT_EQ(s.I("lbC_SkattepliktigGevinst_Old"), t.C);
        EXPECT_EQ(s.I("lbD_SkattepliktigGevinst_Old"), t.D);
        EXPECT_EQ(s.I("lbE_SkattepliktigGevinst_Old"), t.E);
        // No expected value of its own is kept for the movables: column B must be the sum of its
        // three parts after the losses have been left out.
        EXPECT_EQ(s.I("lbB_SkattepliktigGevinst_Old"), t.C + t.D + t.E);
        EXPECT_EQ(s.I("lbG_SkattepliktigGevinst_Old"), t.G);
        // The box gives the same seller's total as the row.
        EXPECT_EQ(s.I("edtTotalsumAlmLandbr"), t.boksAlm);
        EXPECT_EQ(s.I("edtTotalsumAnnenSkPl"), 0);
        EXPECT_EQ(s.I("edtTotalsumLosore"), t.boksLosore);
        EXPECT_EQ(s.I("edtTotalsumAnnet"), 0);
        // Row and box are reached by different ways, one per column and one per group of rows, so
        // this is the check that both treat the refused losses alike.
        EXPECT_EQ(s.I("edtTotalsumSamlet"), t.G);
        EXPECT_EQ(s["edtTotalsumSamlet"].FontColor, 0);
        EXPECT_EQ(s.I("lbOppsummeringArv4"), t.skatt);
        // I() rounds, so a small negative tax could pass as 0 above. The unrounded value is tested
        // as well.
        EXPECT_GE(s.V("lbOppsummeringArv4"), 0);
    }
}

TEST(GevinstValg2014, AFarmLossAtFullPriceIsDeductibleInRowAndBox)
{
    // Not a gift sale: the farm's loss is an ordinary one, in both places.
    Skjema g;
    // The counterpart of the gift sale cases above: the consideration equals the value, so 1 000
    // 000 - 1 200 000 is deducted and the total is allowed to be negative.
    g.sett({{"edtVerdiJord1", 1000000}, {"edtKostprisJord1", 1200000}, {"edtA6", 1000000}});
    g.beregn();
    EXPECT_EQ(g.I("lbA_SkattepliktigGevinst_Old"), -200000);
    EXPECT_EQ(g.I("lbG_SkattepliktigGevinst_Old"), -200000);
    EXPECT_EQ(g.I("edtTotalsumSamlet"), -200000);
    EXPECT_EQ(g["edtTotalsumSamlet"].FontColor, 0x0000FF);
}

// Other taxable property worked out by hand: farm 1 000 000 (cost 400 000),
// property 1 in business 600 000 and property 2 outside business 400 000,
// tax 32 %. Each property's gain follows its row (its share of the
// consideration less its cost and improvement costs); a loss on it counts,
// except on a gift sale. The row "Selgers sk.pl. gevinst", the box "Samlet
// gevinst/tap", the tax and post B7b of calculations 6 and 11 give the same
// figure; where every loss counts, B7a + B7b is the properties'
// consideration.
struct AnnenTilfelle {
    // Filled by position like the table before. Costs are given per property, because a loss on
    // one may be refused while the gain on the other is taxed.
    const char *navn;
    bool arving;                   // heir by law
    bool alternativ2;              // "Selger vil ikke ha inntekstoppgjør"
    long double kontant;           // edtA6
    long double kost1, pakost1;    // property 1 (business)
    long double kost2, pakost2;    // property 2 (outside business)
    int H, I;                      // lbH/lbI_SkattepliktigGevinst (chosen alternative)
    int G;                         // row total and "Samlet gevinst/tap"
    int boksAnnen;                 // edtTotalsumAnnenSkPl
    int skatt;                     // lbOppsummeringArv4
    int B7a;                       // the properties' cost and improvement costs
};

const AnnenTilfelle annenTilfeller[] = {
    // Full price: 600 000 - 700 000 = -100 000 and 400 000 - 100 000 =
    // 300 000; farm 600 000. G = 800 000, tax 256 000.
    {"naeringstap", false, false, 2000000, 700000, 0, 100000, 0, //
     -100000, 300000, 800000, 200000, 256000, 800000},
    // Improvement 50 000 on property 2: 400 000 - 150 000 = 250 000;
    // property 1 600 000 - 500 000 = 100 000. G = 950 000, tax 304 000.
    {"paakostning", false, false, 2000000, 500000, 0, 100000, 50000, //
     100000, 250000, 950000, 350000, 304000, 650000},
    // Both: 600 000 - 720 000 = -120 000 and 250 000. G = 730 000,
    // tax 233 600.
    {"naeringstap og paakostninger", false, false, 2000000, 700000, 20000, 100000, 50000, //
     -120000, 250000, 730000, 130000, 233600, 870000},
    // Gift sale at 80 %: property 1 gets 480 000, a loss of 220 000 that does
    // not count; property 2 320 000 - 100 000 = 220 000; farm 800 000 -
    // 400 000 = 400 000. G = 620 000, tax 198 400.
    {"gavesalg 80 % med naeringstap", false, false, 1600000, 700000, 0, 100000, 0, //
     0, 220000, 620000, 220000, 198400, 800000},
    // Heir, 70 %, second alternative: the farm is exempt and only property 2
    // outside business is taxed: 280 000 - 150 000 = 130 000. Tax 41 600.
    {"arving, alternativ 2, paakostning", true, true, 1400000, 700000, 0, 100000, 50000, //
     0, 130000, 130000, 130000, 41600, 850000},
};

TEST(GevinstValg2014, OtherTaxablePropertyTakesOneFigureFromItsRows)
{
    for (const AnnenTilfelle &t : annenTilfeller) {
        SCOPED_TRACE(t.navn);
        Skjema s;
        // The seller has owned it all for ten years; the buyer is an heir or not.
        s.kryss("cbSelgerEidI10Ar");
        s.kryss("cbKjoperArveberettiget", t.arving);
        s.kryss("cbIkkeNaringAnnenSkattepliktigEiend2");
        s.sett({{"edtVerdiJord1", 1000000},
                {"edtKostprisJord1", 400000},
                {"edtVerdiAnnenSkattepliktigEiend1", 600000},
                {"edtKostprisAnnenSkattepliktigEiend1", t.kost1},
                {"edtPakostningerAnnenSkattepliktigEiend1", t.pakost1},
                {"edtVerdiAnnenSkattepliktigEiend2", 400000},
                {"edtKostprisAnnenSkattepliktigEiend2", t.kost2},
                {"edtPakostningerAnnenSkattepliktigEiend2", t.pakost2},
                {"edtA6", t.kontant}});
        // Both buttons are set, so that the choice does not depend on whether ticking one also
        // clears the other.
        if (t.alternativ2) {
            s.kryss("rbSelgerTarGevinsten", false);
            s.kryss("rbIkkeHaGevinst");
        }
        s.beregn();
        // A second alternative that is not possible falls back to the first during the pass.
        // Without this stop the test would go on to read the row of an alternative that was not in
        // use.
        ASSERT_EQ(s["rbIkkeHaGevinst"].Checked(), t.alternativ2);
        const char *alt = t.alternativ2 ? "_New" : "_Old";
        // Reads the row of the chosen alternative only. The box and the tax below exist once and
        // follow the choice, so they must match this row and not the other.
        const auto rad = [&](const char *x) {
            return s.I((std::string("lb") + x + "_SkattepliktigGevinst" + alt).c_str());
        };
        EXPECT_EQ(rad("H"), t.H);
        EXPECT_EQ(rad("I"), t.I);
        EXPECT_EQ(rad("G"), t.G);
        EXPECT_EQ(s.I("edtTotalsumAnnenSkPl"), t.boksAnnen);
        EXPECT_EQ(s.I("edtTotalsumSamlet"), t.G);
        EXPECT_EQ(s.I("lbOppsummeringArv4"), t.skatt);

        // The figures travel as they do between the calculations: the form is written out as
        // lines, and the two cost price variants read those lines into registers of their own. An
        // error in writing or in reading therefore shows up here.
        KalkFil fil;
        fil.fill(s.reg, 7);
        for (const kostpris::Variant v : {kostpris::Variant::Kostpris, kostpris::Variant::Oppstart}) {
            KontrollRegister r;
            kostpris::LagRegister(r, v);
            kostpris::LesGevinstberegning(r, fil.file.lines, v, [] { return kostpris::Importside::Arv75pst; });
            // The import starts at alternative 2, and the number of alternatives depends on the
            // variant. The imported posts must be the same in all of them, as they come from one
            // and the same file.
            for (int a = 2; a <= kostpris::antallAlternativer(v); ++a) {
                EXPECT_EQ(r[QStringLiteral("edtImportAlt%1PostB7b").arg(a)].I(), t.boksAnnen) << a;
                EXPECT_EQ(r[QStringLiteral("edtImportAlt%1PostB7a").arg(a)].I(), t.B7a) << a;
            }
        }
    }
}

// Calculations 6 and 11 read this calculation's file: for the movables they
// take the gain it taxes (post D10b), never a loss it refuses, and the
// buyer's cost price of the movables (D10) is the seller's values plus it.
TEST(GevinstValg2014, CostPriceAndOpeningValuesImportTheTaxedGainOfTheMovables)
{
    for (const TapTilfelle &t : tapTilfeller) {
        SCOPED_TRACE(t.navn);
        Skjema s;
        beregnTilfelle(s, t);
        KalkFil fil;
        fil.fill(s.reg, 7);
        // The book values of all three movables count, also where the loss is refused. In the
        // first case this is 81 396 + 102 325 = 183 721, and with the taxed gain of 118 604 the
        // cost price becomes 302 325.
        const int status = int(t.buskapStatus + t.maskinStatus + t.lagerStatus);
        const int skattlagt = t.C + t.D + t.E;
        for (const kostpris::Variant v : {kostpris::Variant::Kostpris, kostpris::Variant::Oppstart}) {
            KontrollRegister r;
            kostpris::LagRegister(r, v);
            kostpris::LesGevinstberegning(r, fil.file.lines, v, [] { return kostpris::Importside::Arv75pst; });
            for (int alt = 2; alt <= kostpris::antallAlternativer(v); ++alt) {
                EXPECT_EQ(r[QStringLiteral("edtImportAlt%1PostD10a").arg(alt)].I(), status) << alt;
                EXPECT_EQ(r[QStringLiteral("edtImportAlt%1PostD10b").arg(alt)].I(), skattlagt) << alt;
            }
            // Adopted on page 2: section I's line 10 adds them up.
            for (const kostpris::Post &p : kostpris::Poster())
                if (p.alt == 2)
                    r[p.verdiNavn()].SetVerdi(r[p.importNavn()].Verdi());
            // Must come after the loop above, since it carries the adopted values on to page 1,
            // and before SeksjonI, which adds them up there.
            kostpris::FyllSide1(r, true, kostpris::Importside::Arv75pst);
            kostpris::SeksjonI(r);
            EXPECT_EQ(r[QStringLiteral("orid_35603_1")].I(), skattlagt);
            EXPECT_EQ(r[QStringLiteral("orid_35604_1")].I(), status + skattlagt);
        }
    }
}

// ---------------------------------------------------------------------------
// Summary

TEST(GevinstOppsummering, WorkedExample)
{
    Skjema s;
    // The summary's input is typed directly, as only this step runs. Tax: 500 000 × 32 % = 160
    // 000. The seller's side adds the costs of 50 000 and the latent tax of 20 000, giving 230
    // 000.
    s.sett({{"lbG_KjAvskrGrl_Old", 1000000},
            {"lbG_SkattepliktigGevinst_Old", 500000},
            {"edtOverdragelsesomkostninger", 50000},
            {"edtLatentSkatt", 20000}});
    s.b().Oppsummering();
    EXPECT_EQ(s.b().Avk, 5);
    EXPECT_EQ(s.b().Skatt, 32);
    EXPECT_EQ(s.V("lbOppsum1"), 50000);
    EXPECT_EQ(s.I("lbOppsummeringArv4"), 160000);
    EXPECT_EQ(s.I("lbOppsummeringArv5"), 230000);
    // 256 000 equals 1 000 000 × 32 % × 20 / (20 + 5), where 5 is the required return. The net
    // value further down is this less the costs: 256 000 - 230 000 = 26 000.
    EXPECT_EQ(s.I("lbOppsummeringArv6"), 256000);
    EXPECT_EQ(s.I("lbOppsummeringArv7"), 230000);
    EXPECT_EQ(s.V("lbOppsummeringArvSum"), 26000);
    EXPECT_TRUE(s["cbSelgerTarGevinsten"].Checked());
    EXPECT_FALSE(s["cbIkkeHaGevinst"].Checked());

    // A typed cost stays; 0 follows the transfer costs again.
    s.sett("lbOppsum1", 12000);
    s.b().Oppsummering();
    EXPECT_EQ(s.V("lbOppsum1"), 12000);
    // 0 does not count as a typed cost but as "not typed", so a user who wants no costs at all
    // cannot say so in this field while transfer costs are given.
    s.sett("lbOppsum1", 0);
    s.b().Oppsummering();
    EXPECT_EQ(s.V("lbOppsum1"), 50000);
}

TEST(GevinstOppsummering, NetValueReadsTheCostsHalfToEven)
{
    // Tax rate 50 %: the seller's tax on a gain of 1 or 3 is 0,5 or 1,5.
    for (const auto &[gevinst, netto] : {std::pair{1, 0}, std::pair{3, -2}, std::pair{5, -2}}) {
        Skjema s;
        s.sett({{"lbOppsumSkatt", 50}, {"lbG_SkattepliktigGevinst_Old", gevinst}});
        s.b().Oppsummering();
        EXPECT_EQ(s.V("lbOppsummeringArv7"), gevinst / 2.0L);
        EXPECT_EQ(s.V("lbOppsummeringArvSum"), netto) << gevinst;
    }
}

TEST(GevinstOppsummering, SecondAlternativeUsesItsTotalsWhenPossible)
{
    Skjema s;
    s.kryss("cbKjoperArveberettiget");
    // An heir and 80 % make the second alternative possible. Both are set by hand because the
    // steps that would derive them are not run.
    s.sett("lbInfoVederlag3", 80);
    s.kryss("rbIkkeHaGevinst");
    s.sett({{"lbG_KjAvskrGrl_Old", 1000000},
            {"lbG_KjAvskrGrl_New", 500000},
            {"lbG_SkattepliktigGevinst_Old", 500000},
            {"lbG_SkattepliktigGevinst_New", 100000}});
    s.b().Oppsummering();
    // Taken from the _New totals: 100 000 × 32 % = 32 000, and 500 000 × 32 % × 20 / 25 = 128 000.
    // The _Old totals would give 160 000 and 256 000.
    EXPECT_EQ(s.I("lbOppsummeringArv4"), 32000);
    EXPECT_EQ(s.I("lbOppsummeringArv6"), 128000);
    EXPECT_TRUE(s["cbIkkeHaGevinst"].Checked());
    EXPECT_FALSE(s["cbSelgerTarGevinsten"].Checked());
}

TEST(GevinstOppsummering, ImpossibleSecondAlternativeFallsBackToTheFirst)
{
    Skjema s;
    s.kryss("cbSelgerEidI10Ar");
    s.sett({{"edtVerdiJord1", 1000000}, {"edtA6", 1000000}});
    // The choice is made before the pass, as when a form is changed after the alternative was
    // ticked. The buyer is no heir, so the pass must both close the button and move the tick, or
    // the totals would follow a choice that is not open.
    s.kryss("rbIkkeHaGevinst");
    s.beregn();
    EXPECT_FALSE(s["rbIkkeHaGevinst"].Enabled);
    EXPECT_FALSE(s["rbIkkeHaGevinst"].Checked());
    EXPECT_TRUE(s["rbSelgerTarGevinsten"].Checked());
    EXPECT_TRUE(s["cbSelgerTarGevinsten"].Checked());
    EXPECT_FALSE(s["cbIkkeHaGevinst"].Checked());
    EXPECT_EQ(s.V("edtTotalsumAlmLandbr"), 1000000);
    EXPECT_EQ(s.I("lbOppsummeringArv4"), 320000);
}

TEST(GevinstOppsummering, RequiredReturnOfMinusTwentyIsGuarded)
{
    Skjema s;
    s.sett({{"edtVerdiJord1", 1000000},
            {"edtA6", 1000000},
            {"edtOverdragelsesomkostninger", 30000},
            {"lbOppsumAvkastning", -20}});
    // An old print line is planted to show that the pass still clears the printout in this case
    // and does not stop at the division.
    s["PRINT_GT"].Lines << QStringLiteral("gammel");
    ASSERT_NO_THROW(s.beregn());
    EXPECT_EQ(s.V("lbOppsummeringArv6"), 0);
    EXPECT_EQ(s.V("lbOppsummeringArvSum"), -s.I("lbOppsummeringArv7"));
    EXPECT_TRUE(s["PRINT_GT"].Lines.isEmpty());
    EXPECT_TRUE(s["cbSelgerTarGevinsten"].Checked());
}

// ---------------------------------------------------------------------------
// One object of the grid

TEST(GevinstObjekt, ShareIndexationGainAndOnlyTheFirstCabinExempt)
{
    Skjema s;
    // beregnObjekt takes the farm's sums from the register, so a pass has to have filled them
    // first. Here they are typed in, with a share of 800 000 / 1 000 000 = 80 %.
    s.sett({{"edtSumVerdiAlmLandbruk", 1000000},
            {"edtSumAndelVederlagAlmLandbruk", 800000},
            {"edtOverdragelsesAar", 2020}});
    s.kryss("cbBotidEgenHytte");

    tb::Verdier2020 jord;
    jord.NARINGSTYPE = 0;
    jord.KOSTPRISOPPGAVE = QString::fromUtf8("1a) Jord, grøfter mv");
    jord.FULLVERDI = 375000; // share 300 000
    jord.SALDOVERDI = 100000;
    jord.BYGGEAAR = QStringLiteral("1990");
    jord.PAAKAASTNING = 10000;
    const ObjektGevinst j = beregnObjekt(s.reg, jord, false);
    EXPECT_EQ(j.andelVederlag, 300000);
    EXPECT_EQ(j.oppregulering, 170163);
    EXPECT_FALSE(j.oppreguleringsTekst.isEmpty());
    // The same order as in the form's rows: the larger of cost and indexed cost is deducted, then
    // the improvement costs: 300 000 - 170 163 - 10 000 = 119 837.
    EXPECT_EQ(j.gevinst, 300000 - 170163 - 10000);

    // The share is rounded half to even: 1/2 of 5 and of 7.
    {
        Skjema t;
        t.sett("edtSumVerdiAlmLandbruk", 2);
        tb::Verdier2020 halv;
        halv.FULLVERDI = 1;
        t.sett("edtSumAndelVederlagAlmLandbruk", 5);
        EXPECT_EQ(beregnObjekt(t.reg, halv, false).andelVederlag, 2);
        t.sett("edtSumAndelVederlagAlmLandbruk", 7);
        EXPECT_EQ(beregnObjekt(t.reg, halv, false).andelVederlag, 4);
    }

    tb::Verdier2020 hytte;
    hytte.NARINGSTYPE = 1;
    hytte.KOSTPRISOPPGAVE = QStringLiteral("4) Utleiehytter mv.");
    hytte.FULLVERDI = 100000;
    // The last argument says whether this is the first cabin. The object cannot tell by itself, so
    // whoever goes through the list must pass true for one cabin only. The tick for the own cabin
    // is needed as well.
    const ObjektGevinst forste = beregnObjekt(s.reg, hytte, true);
    EXPECT_TRUE(forste.fritatt);
    EXPECT_EQ(forste.gevinst, 0);
    const ObjektGevinst andre = beregnObjekt(s.reg, hytte, false);
    EXPECT_FALSE(andre.fritatt);
    EXPECT_EQ(andre.gevinst, 80000);
    // The older post text the main program still writes is the same post.
    hytte.KOSTPRISOPPGAVE = QStringLiteral("4) Hytter mv.");
    EXPECT_TRUE(beregnObjekt(s.reg, hytte, true).fritatt);

    tb::Verdier2020 fjos;
    fjos.NARINGSTYPE = 0;
    fjos.FULLVERDI = 125000;
    fjos.SALDOVERDI = 20000;
    fjos.BYGGEAAR = QStringLiteral("1980");
    // The ten-year rule reduces farm and forest objects only, as the rows.
    s.kryss("cbKjoperArveberettiget");
    s.sett({{"lbInfoVederlag2", 70},
            {"edtSumVerdiAnnenSkattepliktigEiend", 100000},
            {"edtSumAndelVederlagAnnenSkattepliktigEiend", 100000}});
    tb::Verdier2020 annen;
    annen.NARINGSTYPE = 2;
    annen.KOSTPRISOPPGAVE = QStringLiteral("1) Annen fast eiendom (ikke jord/skog) 1");
    annen.FULLVERDI = 100000;
    annen.BYGGEAAR = QStringLiteral("2013");
    const ObjektGevinst a = beregnObjekt(s.reg, annen, false);
    // The year 2013 gives 8 years of ownership and the conditions of the ten-year rule are met,
    // yet the gain of 100 000 is left whole because the object is of type 2. The cabin with the
    // same year is reduced just below.
    EXPECT_EQ(a.gevinst, 100000);
    EXPECT_TRUE(a.tiAarsTekst.isEmpty());
    hytte.BYGGEAAR = QStringLiteral("2013");
    EXPECT_EQ(beregnObjekt(s.reg, hytte, false).gevinst, 32000); // 3/5 of 80 000 off

    for (const char *post : {"4a) Husdyrbygg (over 20 år)", "4a) Husdyrbygg"}) {
        // Both spellings of the post must be recognised as the one without indexation. The share
        // is 80 % of 125 000 = 100 000, less 20 000. An unrecognised text would index the cost
        // from 1980 and lower the gain.
        fjos.KOSTPRISOPPGAVE = QString::fromUtf8(post);
        const ObjektGevinst f = beregnObjekt(s.reg, fjos, false);
        EXPECT_FALSE(f.visOppregulering) << post;
        EXPECT_EQ(f.oppregulering, 0) << post;
        EXPECT_EQ(f.gevinst, 80000) << post;
    }
}

// ---------------------------------------------------------------------------
// A realistic farm through a whole pass: the calculation file as the main
// program writes it, loaded, calculated and written, line by line against
// the expected file. Set TB_SKRIV_FORVENTET=1 to write the expected files
// anew (and read them through before committing).

namespace {

QString fixtur(const QString &navn)
{
    return QStringLiteral(TB_SOURCE_DIR "/tests/kalk/fixtures/gevinst/") + navn;
}

QStringList beregnFil(const QString &inn, Skjema &s)
{
    KalkFil fil;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void. After a failed load the pass still runs, and the comparison of the lines then fails
    // too.
    EXPECT_TRUE(fil.load(fixtur(inn)));
    LesKomponentverdier(s.reg, fil.linjer(s.reg));
    s.beregn();
    // Written back into the file object that was loaded, after the pass, so the lines hold the
    // calculated values and not those of the input.
    fil.fill(s.reg, 7);
    return fil.file.lines;
}

void sammenlign(const QStringList &linjer, const QString &forventet)
{
    // With the variable set, the expected file is overwritten and then compared with itself, so
    // the test passes whatever the result is. A run in this mode checks nothing but the writing.
    if (qEnvironmentVariableIsSet("TB_SKRIV_FORVENTET"))
        ASSERT_TRUE(tb::TextFile::writeLines(fixtur(forventet), linjer));
    const QStringList f = tb::TextFile::readLines(fixtur(forventet));
    // Stops here when the lengths differ, since the loop below uses the expected file's length to
    // index both lists.
    ASSERT_EQ(linjer.size(), f.size());
    for (int i = 0; i < f.size(); ++i)
        EXPECT_EQ(linjer[i], f[i]) << "line " << i + 1;
}

} // namespace

TEST(GevinstHeleKalkylen, FarmOwnedTenYearsOrMoreIsExempt)
{
    Skjema s;
    const QStringList linjer = beregnFil(QStringLiteral("Kalk7_eldre_inn.txt"), s);
    // Values 10 820 000 less the residence right 400 000; settled
    // 7 850 000 less the same: 71,5 % (2014), 69,1 % (2005).
    EXPECT_NEAR(s["lbInfoVederlag3"].R(), 7450000.0 / 10420000 * 100, 1e-9);
    EXPECT_TRUE(s.synlig("lbFritattForSkatteplikt"));
    // The farm is exempt, but the other property is not: its gain of 733 685 - 700 000 = 33 685 is
    // still shown in its row.
    EXPECT_EQ(s.V("edtTotalsumAlmLandbr"), 0);
    // Other property: 1 100 000 of a basis of 10 820 000 - 400 000 takes
    // 6 950 000 × 1,1/10,42 = 733 685 of cash, debt and latent tax.
    EXPECT_EQ(s.I("lbH8"), 733685);
    EXPECT_EQ(s.V("edtGevinstAnnenSkattepliktigEiend1"), 733685 - 700000);
    sammenlign(linjer, QStringLiteral("Kalk7_eldre_forventet.txt"));
}

TEST(GevinstHeleKalkylen, FarmOwnedEightYearsIsTaxableWithTheTenYearRule)
{
    Skjema s;
    const QStringList linjer = beregnFil(QStringLiteral("Kalk7_kortere_inn.txt"), s);
    EXPECT_TRUE(s.synlig("lbSkattepliktigUtenMuligheter"));
    EXPECT_EQ(s.I("edtOverdragelsesAar"), 2020);
    // Eight years: three fifths of each positive gain are exempt.
    const int gevinst = s.I("edtAndelVederlagJord1") - 350000;
    // The reduction is computed from the gain before the rule and rounded half to even, as
    // nearbyint does in the default rounding mode.
    EXPECT_EQ(s.V("edtReduksjonJord1"), std::nearbyint(gevinst * 0.6L));
    EXPECT_EQ(s.V("edtGevinstEgenBolig"), 0); // "Egen bolig" ticked
    sammenlign(linjer, QStringLiteral("Kalk7_kortere_forventet.txt"));
}

TEST(GevinstHeleKalkylen, PropertyValueFileGetsTheGainsOfTheGrid)
{
    // The case folder: the property value file beside the Kalkyler folder.
    QTemporaryDir dir;
    // The test saves into this folder, so it works on a copy. Saving next to the fixture itself
    // would change the source tree.
    ASSERT_TRUE(QFile::copy(fixtur(QStringLiteral("SentralVerdierEiendom_eldre.csv")),
                            dir.path() + QStringLiteral("/SentralVerdierEiendom.csv")));
    // QFile::copy takes the file's permissions along. From a source tree that is read-only the
    // copy could not be written, and Lagre would fail.
    QFile::setPermissions(dir.path() + QStringLiteral("/SentralVerdierEiendom.csv"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Skjema s;
    SentralVerdier verdier;
    verdier.settMappe(dir.path());
    // The property values go into the register before the calculation file is loaded, because the
    // form's improvement costs come from them.
    ASSERT_TRUE(verdier.Les(s.reg));
    // The form's improvement costs come from the objects (the cowshed's).
    EXPECT_EQ(s.V("edtPakostningerDriftsbygninger"), 80000);
    beregnFil(QStringLiteral("Kalk7_eldre_inn.txt"), s);
    // Must follow the pass, as the objects' shares are taken from the sums it leaves in the
    // register. The list is then rebuilt and saved, in this order, so that the file gets the new
    // gains.
    beregnObjekter(s.reg, verdier.FVerdierList);
    verdier.ByggSentralVerdiListe(s.reg);
    ASSERT_TRUE(verdier.Lagre(s.reg));

    // The objects stand for the static rows one to one, so their gains are
    // the rows' gains before the ten-year rule (none here).
    const QList<tb::Verdier2020> &l = verdier.FVerdierList;
    ASSERT_EQ(l.size(), 9);
    EXPECT_EQ(l[0].BESKRIVELSE, QStringLiteral("Innmark Haugen"));
    EXPECT_EQ(l[0].GEVINST, s.I("edtGevinstJord1"));
    EXPECT_EQ(l[1].GEVINST, s.I("edtGevinstJord2"));
    // The objects are found by ID and not by position, as the list has more objects than the rows
    // compared here. The size check above makes sure that the first two can be indexed.
    for (const tb::Verdier2020 &v : l) {
        if (v.ID == 5) // the older post text of the cowshed is "4a) Husdyrbygg (over 20 år)"
            EXPECT_EQ(v.GEVINST, s.I("edtGevinstDriftsbygninger"));
        if (v.ID == 8)
            EXPECT_EQ(v.GEVINST, s.I("edtGevinstEgenHytte1"));
        if (v.ID == 9)
            EXPECT_EQ(v.GEVINST, s.I("edtGevinstAnnenSkattepliktigEiend1"));
    }
    // The file is read back from the disk, so the comparison covers what was really saved and not
    // only the list in memory.
    sammenlign(tb::TextFile::readLines(dir.path() + QStringLiteral("/SentralVerdierEiendom.csv")),
               QStringLiteral("SentralVerdierEiendom_eldre_forventet.csv"));
}
