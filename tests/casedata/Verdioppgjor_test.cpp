// The numbers of the values page and of the transfer-cost dialog, without a
// window: the settlement, its keys, the costs and their keys.

#include "CheckedMath.h"
#include "HtmlMal.h"
#include "Omkostningsberegning.h"
#include "SentralData.h"
#include "Verdioppgjor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tb;
using S = VerdierFastEiendomOld;

namespace {

// Whole per cent, handed to beregn, settAasetePst and lesProsent alike. The expected amounts below
// are worked out from it, so a new rate means new figures in nearly every settlement test.
constexpr int Sats = 25;

// Sets one slot and leaves the rest at the defaults. Several tests rely on those defaults: åsete
// right on, standard deduction on and one buyer, which is why 3'000'000 yields a deduction of
// 750'000 without further setup.
Verdioppgjor medJord(long double jord)
{
    Verdioppgjor m;
    m.plasser[S::Jord1].verdi = jord;
    return m;
}

} // namespace

// ---------------------------------------------------------------------------
// Settlement

TEST(Verdioppgjor, AaseteDeductionPerBuyerAndOtherProperty)
{
    // kjopereIndeks counts from zero, so 0 is one buyer and 1 is two. fullVerdi stays 1'200'000 in
    // each row because ikkeAasete only affects the base of the deduction: 25 % of 1'000'000 is
    // 250'000, halved for two buyers, while 25 % of 1'200'000 is 300'000.
    struct Tilfelle {
        bool aasete;
        int kjopereIndeks;
        bool ikkeAasete;
        long double fullVerdi, aaseteavslag;
    } tilfeller[] = {
        {true, 0, true, 1'200'000, 250'000},  // the other property is left out of the base
        {true, 1, true, 1'200'000, 125'000},  // two buyers share it
        {true, 0, false, 1'200'000, 300'000}, // the other property counts
        {false, 0, true, 1'200'000, 0},       // no åsete right
    };
    for (const Tilfelle &t : tilfeller) {
        Verdioppgjor m = medJord(1'000'000);
        m.plasser[S::AnnenSkattepliktigEiend1].verdi = 200'000;
        m.plasser[S::AnnenSkattepliktigEiend1].ikkeAasete = t.ikkeAasete;
        m.aasete = t.aasete;
        m.antKjopereIndeks = t.kjopereIndeks;
        m.beregn(Sats);
        EXPECT_EQ(m.fullVerdi, t.fullVerdi);
        EXPECT_EQ(m.aaseteavslag, t.aaseteavslag);
        // The standard deduction: the contract column follows.
        EXPECT_EQ(m.aaseteKontrakt, t.aaseteavslag);
        EXPECT_EQ(m.sumOppgjort, m.sumKontrakt);
        EXPECT_EQ(m.differanse, m.diffKontrakt);
    }
}

TEST(Verdioppgjor, SumsDifferenceAndControlSums)
{
    // Land and the four kinds of movables add up to 3'800'000, but the deduction is taken from the
    // real property alone: 25 % of 3'000'000 is 750'000.
    Verdioppgjor m = medJord(3'000'000);
    m.maskiner = 400'000;
    m.buskap = 250'000;
    m.varelager = 100'000;
    m.andreVerdier = 50'000;
    m.kontant = 500'000;
    m.gjeld = 1'200'000;
    m.gjeldSelger = 300'000;
    m.kaar1 = 180'000;
    m.kaar2 = 20'000;
    m.latentSkatt = 100'000;
    m.omkostninger = 99'999; // not part of the settlement
    m.diffArv = 200'000;
    m.diffGave = 50'000;
    m.saldoMaskiner = 120'000;
    // A cost price on a slot without a value. It feeds saldoFastEiendom and, with the 120'000 for
    // machinery, saldoSum, but adds nothing to sumVerdier.
    m.plasser[S::Driftsbygninger].kostpris = 800'000;
    m.beregn(Sats);
    EXPECT_EQ(m.sumVerdier, 3'800'000);
    EXPECT_EQ(m.aaseteavslag, 750'000);
    EXPECT_EQ(m.sumOppgjort, 750'000 + 500'000 + 1'200'000 + 300'000 + 180'000 + 20'000 + 100'000);
    EXPECT_EQ(m.differanse, 3'800'000 - 3'050'000);
    EXPECT_FALSE(m.differanseNei);
    // The 750'000 here is the difference, 3'800'000 less 3'050'000, and not the deduction, which
    // happens to be the same amount. Inheritance and gift are taken from it, leaving 500'000 still
    // to be placed.
    EXPECT_EQ(m.kontrollsum, 750'000 - 200'000 - 50'000);
    EXPECT_EQ(m.saldoFastEiendom, 800'000);
    EXPECT_EQ(m.saldoSum, 920'000);
    EXPECT_TRUE(m.visArvEllerGave);
    // (3 050 000 - 750 000) / 3 800 000
    EXPECT_NEAR(double(m.vederlagPst), 60.526315789, 1e-6);
    EXPECT_TRUE(m.under75);
}

TEST(Verdioppgjor, NegativeAndZeroDifference)
{
    Verdioppgjor m = medJord(1'000'000);
    // Without the åsete right the cash is the whole settlement, so 1'100'000 against 1'000'000
    // gives a negative difference in both columns.
    m.aasete = false;
    m.kontant = 1'100'000;
    m.diffArv = 30'000;
    m.diffGave = 5'000;
    m.beregn(Sats);
    EXPECT_TRUE(m.differanseNei);
    EXPECT_TRUE(m.diffKontraktNei);
    EXPECT_FALSE(m.visArvEllerGave);
    // A negative difference counts as 0 in the control sum: 0 less 30'000 less 5'000. Had the real
    // difference of -100'000 been used, the result would be -135'000.
    EXPECT_EQ(m.kontrollsum, -35'000);

    // The same object is calculated again, so beregn must clear the flags from the previous run. A
    // difference of exactly 0 is not negative, yet it leaves nothing to show as inheritance or
    // gift.
    m.kontant = 1'000'000;
    m.beregn(Sats);
    EXPECT_FALSE(m.differanseNei);
    EXPECT_EQ(m.differanse, 0);
    EXPECT_FALSE(m.visArvEllerGave);
}

TEST(Verdioppgjor, SeventyFivePerCentOnBothSides)
{
    // The åsete deduction is part of the settlement but is subtracted before the percentage is
    // taken, so the cash alone decides: 750'000 of 1'000'000 is exactly 75 % and still counts as
    // under, while 750'100 is 75.01 % and counts as over.
    struct Tilfelle {
        long double kontant;
        bool under;
        const char *tekst;
    } tilfeller[] = {
        {750'000, true, "Vederlaget er under 75%"},
        {750'100, false, "Vederlaget er over 75%"},
        {749'999, true, "Vederlaget er under 75%"},
    };
    for (const Tilfelle &t : tilfeller) {
        Verdioppgjor m = medJord(1'000'000);
        m.kontant = t.kontant;
        m.beregn(Sats);
        EXPECT_EQ(m.under75, t.under) << double(t.kontant);
        EXPECT_EQ(m.tekst75(), QString::fromUtf8(t.tekst));
    }
    // With no values the total is 0, and the percentage must come out as 0 instead of a division
    // by zero. That 0 then falls on the under side.
    Verdioppgjor tom;
    tom.beregn(Sats);
    EXPECT_EQ(tom.vederlagPst, 0);
    EXPECT_TRUE(tom.under75);
}

TEST(Verdioppgjor, HalvesGoToTheEvenNeighbour)
{
    SentralData si(QString{});
    // 1 000 002 × 25 % = 250 000,5 → 250 000; 1 000 006 → 250 001,5 → 250 002.
    for (auto [jord, avslag] : {std::pair{1'000'002, 250'000}, std::pair{1'000'006, 250'002}}) {
        // The two amounts are needed together: rounding halves up would give 250'001 for the
        // first, and cutting the decimals would give 250'001 for the second. The rounding is
        // checked on the stored texts, after skriv.
        Verdioppgjor m = medJord(jord);
        m.beregn(Sats);
        m.skriv(si);
        EXPECT_EQ(si.value(QStringLiteral("502")), QString::number(avslag));
        EXPECT_EQ(si.value(QStringLiteral("500")), QString::number(jord - avslag));
    }
}

TEST(Verdioppgjor, ContractPercentageAndCopyBack)
{
    Verdioppgjor m = medJord(2'000'000);
    // With the standard deduction off, the contract column may differ from the main column.
    // settAasetePst then brings aaseteKontrakt up to date without another beregn: 12.5 % of
    // 2'000'000 is 250'000.
    m.standardAasete = false;
    m.beregn(Sats);
    m.settAasetePst(*Verdioppgjor::lesProsent(QStringLiteral("12,5"), Sats), Sats);
    EXPECT_EQ(m.aaseteKontrakt, 250'000);
    EXPECT_NEAR(double(m.aasetePst), 12.5, 1e-9);
    EXPECT_EQ(m.aaseteavslag, 500'000); // the main column keeps the standard deduction
    // Text that is not a number at all falls back to the rate, unlike the numbers below, which
    // give an empty optional. A caller has to check for the empty result before dereferencing.
    EXPECT_EQ(Verdioppgjor::lesProsent(QStringLiteral("tolv"), Sats), 25);
    // A number that is no percentage is refused, not turned into the rate.
    for (const char *nei : {"-5", "100,5", "1e30", "nan", "inf", "-inf"})
        EXPECT_FALSE(Verdioppgjor::lesProsent(QString::fromLatin1(nei), Sats).has_value()) << nei;
    // Zero is a valid percentage and must not be confused with an empty result or with the
    // fallback to the rate.
    EXPECT_EQ(Verdioppgjor::lesProsent(QStringLiteral("0"), Sats), 0);
    EXPECT_EQ(Verdioppgjor::lesProsent(QStringLiteral(" 7,5 % "), Sats), 7.5L);

    // The copied cash is rounded to whole kroner, and kopierTilbake recalculates by itself:
    // sumKontrakt is right with no beregn in between. It uses the contract deduction of 250'000,
    // not the standard 500'000.
    m.kopierTilbake(123'456.4L, 0, 0, 0, 10'000, 0, Sats);
    EXPECT_EQ(m.kontant, 123'456);
    EXPECT_EQ(m.diffArvCopy, 10'000);
    EXPECT_EQ(m.sumKontrakt, 250'000 + 123'456);
}

TEST(Verdioppgjor, OverflowLeavesTheModelAsItWas)
{
    Verdioppgjor m = medJord(1'000'000);
    m.kontant = 100'000;
    m.beregn(Sats);
    // Taken after a successful beregn, so it holds real results to compare with once the failing
    // calculation has thrown.
    const Verdioppgjor foer = m;
    Verdioppgjor ny = m;
    // Each amount fits in a signed 32-bit integer, whose maximum is 2'147'483'647, but their sum
    // does not. The exception therefore comes from the addition, and the results must still be the
    // earlier ones: beregn may not store partial results on the way.
    ny.buskap = 2'000'000'000;
    ny.maskiner = 2'000'000'000;
    EXPECT_THROW(ny.beregn(Sats), EIntOverflow);
    EXPECT_EQ(ny.sumVerdier, foer.sumVerdier);
    EXPECT_EQ(ny.differanse, foer.differanse);
    EXPECT_EQ(ny.vederlagPst, foer.vederlagPst);
    // A typed amount beyond 32 bits is refused the same way.
    ny = m;
    ny.gjeld = 9'999'999'999.0L;
    EXPECT_THROW(ny.beregn(Sats), EIntOverflow);
    EXPECT_EQ(ny.sumOppgjort, foer.sumOppgjort);
}

// ---------------------------------------------------------------------------
// Keys

TEST(Verdioppgjor, AaseteKeysDefaultsAndRules)
{
    SentralData si(QString{});
    // Nothing is stored yet, so les must supply the defaults for both flags.
    Verdioppgjor m;
    m.les(si);
    EXPECT_TRUE(m.aasete);
    EXPECT_TRUE(m.standardAasete);
    // Key 352 holds the åsete right and 525 the standard deduction. Without the right, les
    // overrides a stored False in 525, and skriv then stores the corrected True. Only when 352 is
    // True is the False in 525 respected.
    si.setValue(QStringLiteral("352"), QStringLiteral("False"));
    si.setValue(QStringLiteral("525"), QStringLiteral("False"));
    m.les(si);
    EXPECT_FALSE(m.aasete);
    EXPECT_TRUE(m.standardAasete); // no åsete right: the standard deduction
    m.skriv(si);
    EXPECT_EQ(si.value(QStringLiteral("352")), QStringLiteral("False"));
    EXPECT_EQ(si.value(QStringLiteral("525")), QStringLiteral("True"));
    si.setValue(QStringLiteral("352"), QStringLiteral("True"));
    si.setValue(QStringLiteral("525"), QStringLiteral("False"));
    m.les(si);
    EXPECT_FALSE(m.standardAasete);
}

TEST(Verdioppgjor, OldSlotKeysAreReadAndWrittenUnderBoth)
{
    SentralData si(QString{});
    si.setValue(QStringLiteral("501"), QStringLiteral("999999")); // not the slots' sum
    // The numbered keys are the old names of slots: 588 is read into Jord1, 587 into
    // Driftsbygninger and 595 into AnnenSkattepliktigEiend1. Their sum, 1'050'000, replaces the
    // stored total in 501.
    si.setValue(QStringLiteral("588"), QStringLiteral("700000"));
    si.setValue(QStringLiteral("587"), QStringLiteral("300000"));
    si.setValue(QStringLiteral("595"), QStringLiteral("50000"));
    si.setValue(QStringLiteral("SI.Kjopsar.Driftsbygninger"), QStringLiteral("1998"));
    // Text with trailing letters is rejected as a whole: buskap becomes 0, not 12.
    si.setValue(QStringLiteral("503"), QStringLiteral("12x")); // not a whole number
    Verdioppgjor m;
    m.les(si);
    m.beregn(Sats);
    EXPECT_EQ(m.fullVerdi, 1'050'000);
    EXPECT_EQ(m.buskap, 0);
    // Four different amounts make it visible which of them enter key 520: 10 + 20 + 30 is 60, with
    // the 40 left out.
    m.buskap = 10;
    m.maskiner = 20;
    m.varelager = 30;
    m.andreVerdier = 40;
    // More cash than the total of all values, which forces a negative difference. Keys 516 and 528
    // are then stored as 0, never with a minus sign.
    m.kontant = 5'000'000;
    m.beregn(Sats);
    m.skriv(si);
    EXPECT_EQ(si.value(QStringLiteral("SI.Verdi.Jord1")), QStringLiteral("700000"));
    EXPECT_EQ(si.value(QStringLiteral("SI.Verdi.Driftsbygninger")), QStringLiteral("300000"));
    EXPECT_EQ(si.value(QStringLiteral("SI.Verdi.AnnenSkattepliktigEiend1")), QStringLiteral("50000"));
    EXPECT_EQ(si.value(QStringLiteral("SI.Kjopsar.Driftsbygninger")), QStringLiteral("1998"));
    EXPECT_EQ(si.value(QStringLiteral("501")), QStringLiteral("1050000"));
    EXPECT_EQ(si.value(QStringLiteral("520")), QStringLiteral("60")); // "506" not included
    EXPECT_EQ(si.value(QStringLiteral("516")), QStringLiteral("0"));  // negative difference
    EXPECT_EQ(si.value(QStringLiteral("528")), QStringLiteral("0"));
}

TEST(Verdioppgjor, LatentTaxRecordWithDefaultsAndPercentTexts)
{
    SentralData si(QString{});
    si.setValue(QStringLiteral("SI.VerdierLatentSkatt.SkattPst03"), QStringLiteral("27,25"));
    si.setValue(QStringLiteral("SI.VerdierLatentSkatt.NeddiskontPst01"), QStringLiteral("abc"));
    Verdioppgjor m;
    m.les(si);
    // Percentages are held as integers in ten-thousandths of a per cent: 5 % is 50'000 and 27,25 %
    // is 272'500. Key suffixes count from 01 and arrays from 0, so SkattPst03 is index 2. The
    // unreadable "abc" gives the default of 5 %.
    EXPECT_EQ(m.latent.AntAar[0], 5);
    EXPECT_EQ(m.latent.NeddiskontPst[0], 50'000);
    EXPECT_EQ(m.latent.SkattPst[2], 272'500);
    EXPECT_EQ(m.latent.SkattPst[7], 220'000);
    m.skriv(si);
    // Writing turns the integers back into text with a decimal comma and no trailing zeros, and it
    // stores the defaults for entries that had no key.
    EXPECT_EQ(si.value(QStringLiteral("SI.VerdierLatentSkatt.SkattPst01")), QStringLiteral("38,4"));
    EXPECT_EQ(si.value(QStringLiteral("SI.VerdierLatentSkatt.SkattPst03")), QStringLiteral("27,25"));
    EXPECT_EQ(si.value(QStringLiteral("SI.VerdierLatentSkatt.SkattPst10")), QStringLiteral("35,4"));
    EXPECT_EQ(si.value(QStringLiteral("SI.VerdierLatentSkatt.NeddiskontPst11")), QStringLiteral("5"));
}

// ---------------------------------------------------------------------------
// Transfer costs

namespace {

// Rates and value only; loans, heirs and advisers stay at their defaults. Type 0 is undivided
// estate, 1 is the estate of a deceased person and 2 is "Annet", which takes the full value as
// basis without any reduction for heirs.
Omkostningsberegning kostnader(int verdi, int type = 2)
{
    Omkostningsberegning o;
    o.dokAvgSats = 2.5;
    o.tingGebyr = 585;
    o.pantGebyr = 525;
    o.fullverdiIndeks = 1;
    o.fullVerdi = verdi;
    o.type = type;
    return o;
}

} // namespace

TEST(Omkostningsberegning, DocumentDutyAtTheEdgesOfTheBasis)
{
    // The basis is cut down to whole thousands before the duty of 2.5 % is taken, so 10'999 gives
    // 10'000 and 250. A basis of 9'000 would give 225 but is charged nothing, and 9'999 ends there
    // too because the cut comes first.
    struct Tilfelle {
        int verdi;
        double grunnlag;
        int avgift;
    } tilfeller[] = {
        {2'000'000, 2'000'000, 50'000},
        {9'999, 9'000, 0},
        {10'000, 10'000, 250},
        {10'999, 10'000, 250},
        {9'000, 9'000, 0},
        {1'000, 1'000, 0},
        {0, 0, 0},
        {2'000'399, 2'000'000, 50'000},
    };
    for (const Tilfelle &t : tilfeller) {
        Omkostningsberegning o = kostnader(t.verdi);
        o.beregn();
        EXPECT_EQ(o.grunnlag, t.grunnlag) << t.verdi;
        EXPECT_EQ(o.dokumentavgift, t.avgift) << t.verdi;
    }
    // Basis 609 000 (undivided estate, two heirs, åsete): 15 225 cut to 15 220.
    Omkostningsberegning o = kostnader(1'000'000, 0);
    o.aasete = true;
    o.antArvinger = 2;
    o.beregn();
    EXPECT_EQ(o.grunnlag, 609'000);
    EXPECT_EQ(o.dokumentavgift, 15'220);
}

TEST(Omkostningsberegning, FeesAndSums)
{
    Omkostningsberegning o = kostnader(2'000'000);
    // The number of mortgages is multiplied by the mortgage fee, 3 × 525, while kjop uses the deed
    // fee of 585. Public charges come to 52'745, and the advisers' 37'500 brings the total to
    // 90'245.
    o.antPant = 3;
    o.antKjop = 1;
    o.radgiver = 25'000;
    o.advokat = 12'500;
    o.beregn();
    EXPECT_EQ(o.tingSkjote, 585);
    EXPECT_EQ(o.pant, 1'575);
    EXPECT_EQ(o.kjop, 585);
    EXPECT_EQ(o.sumAvg, 50'000 + 585 + 1'575 + 585);
    EXPECT_EQ(o.sum, o.sumAvg + 37'500);
    EXPECT_EQ(o.omkUtenDokavg, o.sum);
    // The flag lowers only omkUtenDokavg, here to 40'245. The sum itself keeps the duty.
    o.trekkDokavg = true;
    o.beregn();
    EXPECT_EQ(o.omkUtenDokavg, o.sum - 50'000);
}

TEST(Omkostningsberegning, EstateWithoutHeirsIsAnErrorButFeesCount)
{
    // No number of heirs is set, so the basis cannot be worked out. beregn reports this through
    // grunnlagFeil instead of throwing, sets the duty to 0 and still adds up the fees: 585 + 525.
    Omkostningsberegning o = kostnader(1'000'000, 1);
    o.antPant = 1;
    o.beregn();
    EXPECT_TRUE(o.grunnlagFeil);
    EXPECT_EQ(o.dokumentavgift, 0);
    EXPECT_EQ(o.sum, 585 + 525);
    SentralData si(QString{});
    o.skriv(si);
    EXPECT_EQ(si.value(QStringLiteral("562")), QStringLiteral("0"));
    EXPECT_EQ(si.value(QStringLiteral("563")), QStringLiteral("0"));
}

TEST(Omkostningsberegning, DeedFeeWithoutFullValue)
{
    // tingSkjote is both input and result of beregn. With no full value, a fee of 0 stays 0,
    // whereas an earlier non-zero fee is replaced by the current rate.
    Omkostningsberegning o = kostnader(0);
    o.beregn();
    EXPECT_EQ(o.tingSkjote, 0);
    EXPECT_TRUE(o.visInfoTinglys());
    o.tingSkjote = 480; // an old fee
    o.beregn();
    EXPECT_EQ(o.tingSkjote, 585);
    o.fullVerdi = 1;
    // Cleared so that the 585 must come from the full value, now 1, and not from the fee left by
    // the previous run.
    o.tingSkjote = 0;
    o.beregn();
    EXPECT_EQ(o.tingSkjote, 585);
    EXPECT_FALSE(o.visInfoTinglys());
}

TEST(Omkostningsberegning, VisibilityRules)
{
    // These rules read the fields directly, so no beregn is needed after a change. Index 1 means
    // two buyers, which raises the warning for type 0 but not for type 2.
    Omkostningsberegning o = kostnader(1'000'000, 0);
    o.antKjopereIndeks = 1;
    EXPECT_TRUE(o.visAntKjopereVarsel());
    o.type = 2;
    EXPECT_FALSE(o.visAntKjopereVarsel());
    EXPECT_FALSE(o.visTillegg());
    o.type = 0;
    o.utarving = true;
    EXPECT_TRUE(o.visLivsarving());
    o.type = 1;
    EXPECT_FALSE(o.visLivsarving());
}

TEST(Omkostningsberegning, KeysAndTheFullValueChoice)
{
    SentralData si(QString{});
    Omkostningsberegning o;
    // Set before les, which needs the page's value when it picks the full value. A stored 556
    // alone does not replace it; the choice text for a specified value must be stored too, and
    // then 800'000 applies.
    o.sideFullverdi = 1'500'000;
    o.les(si); // nothing stored: "Annet", one buyer, the page's value
    EXPECT_EQ(o.type, 2);
    EXPECT_EQ(o.antKjopereIndeks, 0);
    EXPECT_EQ(o.fullVerdi, 1'500'000);
    si.setValue(QStringLiteral("556"), QStringLiteral("800000"));
    o.les(si);
    EXPECT_EQ(o.fullVerdi, 1'500'000);
    si.setValue(QStringLiteral("SI.VerdierOmkostninger.GrunnlagFullverdi"), QStringLiteral("Annen, spesifisert verdi"));
    si.setValue(QStringLiteral("553"), QString::fromUtf8("Skifte (dødsbo)"));
    // Stored as the number of buyers but held as an index, so "2" becomes 1.
    si.setValue(QStringLiteral("557"), QStringLiteral("2"));
    si.setValue(QStringLiteral("561"), QStringLiteral("True"));
    o.les(si);
    EXPECT_EQ(o.fullVerdi, 800'000);
    EXPECT_EQ(o.type, 1);
    EXPECT_EQ(o.antKjopereIndeks, 1);
    EXPECT_TRUE(o.visTrekkDokavg);
    o.antArvinger = 3;
    o.beregn();
    // A fresh store, so the list of lines shows exactly which keys skriv writes and in what order,
    // with nothing left over from the input.
    SentralData ut(QString{});
    o.skriv(ut);
    QStringList noekler;
    for (const QString &l : ut.lines())
        noekler << l.section(u'=', 0, 0);
    EXPECT_EQ(noekler,
              (QStringList{"SI.VerdierOmkostninger.GrunnlagFullverdi", "553", "554", "555", "556", "557", "558", "559",
                           "560", "561", "562", "563", "564", "565", "566", "567", "568", "569", "570"}));
    EXPECT_EQ(ut.value(QStringLiteral("553")), QString::fromUtf8("Skifte (dødsbo)"));
}

TEST(Omkostningsberegning, OverflowLeavesTheModelAsItWas)
{
    Omkostningsberegning o = kostnader(1'000'000);
    o.beregn();
    Omkostningsberegning ny = o;
    // Only 647 remains below the 32-bit limit, so the 10'000 for the lawyer overflows the sum. The
    // second case overflows in a product instead, 99 × 100'000'000, and pant must keep its earlier
    // value.
    ny.radgiver = 2'147'483'000;
    ny.advokat = 10'000;
    EXPECT_THROW(ny.beregn(), EIntOverflow);
    EXPECT_EQ(ny.sum, o.sum);
    ny = o;
    ny.pantGebyr = 100'000'000;
    ny.antPant = 99;
    EXPECT_THROW(ny.beregn(), EIntOverflow);
    EXPECT_EQ(ny.pant, o.pant);
}

TEST(Omkostningsberegning, RatesFileOr525)
{
    QTemporaryDir dir;
    Omkostningsberegning o;
    // The file does not exist yet, and lesSatser must then settle on 525 for both fees without
    // failing.
    o.lesSatser(dir.path() + QStringLiteral("/Satser.txt"));
    EXPECT_EQ(o.tingGebyr, 525);
    EXPECT_EQ(o.pantGebyr, 525);
    QFile f(dir.path() + QStringLiteral("/Satser.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One readable and one unreadable rate, with Windows line endings: each line is judged on its
    // own, so the bad Pant gives 525 while Ting is still taken as 585.
    f.write("Ting=585\r\nPant=x\r\n");
    // Closing flushes the buffered text to disk; lesSatser opens the file by name and could
    // otherwise find it empty.
    f.close();
    o.lesSatser(f.fileName());
    EXPECT_EQ(o.tingGebyr, 585);
    EXPECT_EQ(o.pantGebyr, 525);
}

// ---------------------------------------------------------------------------
// Report template

TEST(HtmlMal, EscapesValuesAndKeepsOrDropsSections)
{
    // B sits both inside A and on its own, so the inner ENDIF must close only B and leave the rest
    // of A in place.
    const QString mal = QStringLiteral("<p><#SI_NAVN></p><#IF A>a<#IF B>b<#ENDIF><#ENDIF><#IF B>c<#ENDIF>"
                                       "<#UKJENT x=1>.");
    // Answers for conditions are comparisons as text: "1==1" keeps the section and "1==0" drops
    // it. An unknown name gets an empty string, which removes the tag from the output.
    auto tag = [](const QString &t) -> QString {
        if (t == u"SI_NAVN")
            return QStringLiteral("Hansen & S\u00f8nn <AS>");
        if (t == u"A")
            return QStringLiteral("1==1");
        if (t == u"B")
            return QStringLiteral("1==0");
        return QString();
    };
    // Only inserted values are escaped; the template's own paragraph tags pass through unchanged.
    EXPECT_EQ(fyllHtmlMal(mal, tag), QStringLiteral("<p>Hansen &amp; S\u00f8nn &lt;AS&gt;</p>a."));
}
