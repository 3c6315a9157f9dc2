/*
 * Calculates the gain on the transfer of a farm, and the figures that follow from it, over a
 * register of named controls. Plain functions hold the arithmetic, such as whole-krone splitting,
 * cost indexation and the ten-year reduction, and Beregn runs eight steps that read inputs from
 * controls and write results back to them. A step depends on controls filled by the steps before
 * it, and on totals such as FullAlm, Naering, IkkeNaering, Total, L, U and K that Verdisummer
 * leaves in members. beregnObjekter does the same kind of gain calculation for the grid's objects,
 * using sums that a pass has left in the register.
 */
#include "GevinstBeregning.h"

#include "CheckedMath.h"
#include "Optimalisering2020Kontroller.h"
#include "Konvertering.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tb::kalk {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Font colours as VCL colour values.
constexpr int clBlack = 0;
// VCL colours keep red in the lowest byte and blue in the third, so this value is red and not
// blue.
constexpr int clRed = 0x0000FF;

// The columns of the buyer's rows, in the order they are written.
const char *const BaseKolonner[] = {"A", "H", "I", "B", "C", "D", "E", "F"};

QString f0(long double v)
{
    return FormatNorsk(double(v), 0, true);
}

// Base^exponent by repeated squaring, in extended precision.
long double heltallsPotens(long double base, int eksponent)
{
    unsigned y = unsigned(std::abs(eksponent));
    long double b = base;
    long double r = 1.0L;
    // Trace for exponent 5: r takes b and y becomes 4, two squarings make b the fourth power with
    // y at 1, and the last round gives r the fifth power. Exponent 0 skips the loop and gives 1.
    while (y > 0) {
        while ((y & 1u) == 0) {
            y >>= 1;
            b *= b;
        }
        --y;
        r *= b;
    }
    return eksponent < 0 ? 1.0L / r : r;
}

// Narrows a 64-bit result and throws when it does not fit, instead of letting the amount wrap
// around to a wrong sign.
std::int32_t tilInt(std::int64_t v)
{
    if (v > INT32_MAX || v < INT32_MIN)
        throw EIntOverflow();
    return std::int32_t(v);
}

bool erIkkeOppregulertPost(const QString &post)
{
    // The match is on the exact text, so a post that differs by a single space would be indexed.
    // The caller passes the text through gjeldendePost first, which lets older texts meet the same
    // entries.
    static const QStringList poster = {
        QStringLiteral("1b) Melkekvote"),
        QStringLiteral("2a) V\u00e5ningshus"),
        QStringLiteral("3a) Fast vannledning til driftsbygninger"),
        QStringLiteral("3b) Nedgravd del av vanningsanlegg"),
        QStringLiteral("3c) Annet avskrivbart anlegg"),
        QStringLiteral("4a) Husdyrbygg (over 20 \u00e5r)"),
        QStringLiteral("4b) Driftsbygning 1"),
        QStringLiteral("4c) Fast teknisk utstyr i driftsbygning 1"),
        QStringLiteral("4d) Driftsbygning 2"),
        QStringLiteral("4e) Fast teknisk utstyr i driftsbygning 2"),
        QStringLiteral("6) Driftsbygning 1"),
        QStringLiteral("7) Driftsbygning 2"),
        QStringLiteral("8) Fast teknisk utstyr i driftsbygning"),
        QStringLiteral("1) Annen fast eiendom (ikke jord/skog) 1"),
        QStringLiteral("2) Annen fast eiendom (ikke jord/skog) 2"),
        QStringLiteral("3) Annen fast eiendom (ikke jord/skog) 3"),
    };
    return poster.contains(post);
}

} // namespace

// ---------------------------------------------------------------------------
// Rows, in the order the calculation runs over them

namespace {

// The list is built at the first call and kept in a static, so the returned reference stays valid;
// GevinstPerRad takes its address to loop over both kinds of rows.
const QStringList &gevinstLandbruksrader()
{
    static const QStringList rader = landbruksRader();
    return rader;
}

const QStringList &gevinstAnnenRader()
{
    static const QStringList rader = annenEiendomRader();
    return rader;
}

const QStringList &gevinstOppreguleringsrader()
{
    static const QStringList rader = oppreguleringsRader();
    return rader;
}

} // namespace

// ---------------------------------------------------------------------------
// Plain routines

std::vector<std::int64_t> heleKroner(std::int64_t belop, const std::vector<long double> &andeler)
{
    // Splits an amount by largest remainder: the shares are floored, and the kroner still missing
    // go one by one to the shares with the largest fractions. For 10 split as 3.33, 3.33 and 3.34
    // the floors add up to 9, one krone is left, and the third share gets it: 3, 3, 4.
    const std::size_t n = andeler.size();
    std::vector<std::int64_t> ut(n);
    std::vector<long double> rest(n);
    long double sum = 0;
    std::int64_t gulv = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Floor rather than truncation, so that a negative share also leaves a remainder from 0 up
        // to 1: -2.4 becomes -3 with 0.6 left over. Truncation would give -2 with a negative
        // remainder and upset the ranking.
        const long double f = std::floor(andeler[i]);
        ut[i] = static_cast<std::int64_t>(f);
        rest[i] = andeler[i] - f;
        gulv += ut[i];
        sum += andeler[i];
    }
    const std::int64_t igjen = belop - gulv;
    // Shares that do not add up to the amount cannot be made to do so by handing out single
    // kroner. They are then rounded one by one, and the result may differ from the amount: shares
    // of 0 and 0 for an amount of 5 stay 0 and 0. The bounds on igjen also keep the loop below
    // inside the vector.
    if (std::fabs(sum - static_cast<long double>(belop)) > 0.001L || igjen < 0 ||
        igjen > static_cast<std::int64_t>(n)) {
        for (std::size_t i = 0; i < n; ++i)
            ut[i] = static_cast<std::int64_t>(std::nearbyint(andeler[i]));
        return ut;
    }
    std::vector<std::size_t> orden(n);
    for (std::size_t i = 0; i < n; ++i)
        orden[i] = i;
    // The stable sort leaves equal fractions in the caller's order, so the outcome is repeatable:
    // 1 split as 0.5 and 0.5 gives 1 and 0.
    std::stable_sort(orden.begin(), orden.end(), [&](std::size_t a, std::size_t b) { return rest[a] > rest[b]; });
    for (std::int64_t i = 0; i < igjen; ++i)
        ++ut[orden[std::size_t(i)]];
    return ut;
}

int overdragelsesAar(const QString &dato)
{
    // The year is taken from the last four characters, so "01.07.2020" gives 2020. A date with a
    // two-digit year such as "31.12.99" leaves "2.99", which is no whole number, and Aar() is used
    // instead.
    int aar = 0;
    if (TryStrToInt(dato.right(4).trimmed(), aar))
        return aar;
    return Aar();
}

double AarligVekstProsent(int overdragelsesAar, int kjopsAar, int vederlag, int kostpris)
{
    // Both the year of purchase and the year of transfer count: bought in 2000 and transferred in
    // 2001 gives 2. A transfer year before the purchase year ends at 0 and thereby at no growth.
    int n = overdragelsesAar - kjopsAar + 1;
    if (n < 0)
        n = 0;
    // Purchase year 0 stands for an unknown year. The tests on n and kostpris also protect the two
    // divisions below.
    if (!(kjopsAar < 2005 && kjopsAar != 0 && n != 0 && kostpris != 0))
        return 0;
    // The growth is the yearly rate that takes the cost to the consideration in n years. Cost 100,
    // consideration 121 and n = 2 give a ratio of 1.21, a root of 1.1 and a result of 10 percent.
    const long double grunntall = static_cast<long double>(vederlag) / kostpris;
    long double rot;
    // A single year needs no root, so a negative ratio is accepted here. With more years a
    // negative base and a fractional exponent would make pow return NaN, which the next branch
    // avoids.
    if (n == 1)
        rot = grunntall;
    else if (grunntall < 0)
        return 0; // no real root: no growth
    else
        rot = std::pow(grunntall, 1.0L / n);
    return double((rot - 1.0L) * 100.0L);
}

int OppregulertKostpris(bool synlig, int overdragelsesAar, int kjopsAar, int vederlag, int kostpris)
{
    if (!synlig)
        return 0;
    // A cost at or above the consideration, or a purchase in 1999 or later, comes back unchanged
    // and not as 0.
    if (kostpris >= vederlag || kjopsAar >= 1999)
        return kostpris;
    const double r = AarligVekstProsent(overdragelsesAar, kjopsAar, vederlag, kostpris);
    // The number of years the growth is applied, up to 2005. Bought in 1998 for 100 000 and
    // transferred in 2007 for 200 000, the yearly rate is the tenth root of 2, about 7.18 percent;
    // seven years of it give 162 450.
    const int m = std::max(0, 2005 - kjopsAar);
    double resultat = 0;
    // Without growth or a known year the result stays 0. That is harmless to the gain for an
    // ordinary cost, because beregnObjekt and GevinstPerRad take the larger of the cost and this
    // figure.
    if (m > 0 && r > 0 && kjopsAar > 0)
        resultat = double(kostpris * heltallsPotens(1.0L + r / 100.0L, m));
    return roundToInt32(resultat);
}

QString OppreguleringsTekst(bool synlig, int overdragelsesAar, int kjopsAar, int vederlag, int kostpris)
{
    if (!synlig)
        return {};
    // The rate and the amount come from the same functions and arguments as the figure itself, so
    // the text cannot quote other numbers. An empty text also has a meaning: Oppregulering hides
    // the row's button when there is nothing to explain.
    const double r = AarligVekstProsent(overdragelsesAar, kjopsAar, vederlag, kostpris);
    const int e = OppregulertKostpris(synlig, overdragelsesAar, kjopsAar, vederlag, kostpris);
    const QString les = QStringLiteral("Les mer om vedtaket i Biblioteket, under \"Faglige kompliserte emner\".");
    if (kjopsAar < 1999 && kjopsAar != 0 && r > 0 && e != 0)
        return QStringLiteral("Kostprisen fra %1 skal oppreguleres med %2 % hvert \u00e5r fram til 2004.")
                   .arg(kjopsAar)
                   .arg(FormatNorsk(r, 2, false)) +
               Crlf +
               QStringLiteral("Historisk kostpris (kr %1) skal oppreguleres med kr %2.")
                   .arg(f0(kostpris), f0(static_cast<long double>(e) - kostpris)) +
               Crlf + Crlf + les;
    // From 1999 on the text explains why nothing is added, so the button stays in view for these
    // purchases too. An older purchase without growth falls through to the empty text.
    if (kjopsAar >= 1999)
        return QStringLiteral("Det er ikke anledning til \u00e5 oppregulere kostpris fra 1.1.1999 og senere.") + Crlf +
               Crlf + les;
    return {};
}

int TiAarsReduksjon(bool regel, int aar, int gevinst)
{
    // A loss is not reduced, and outside the years 6 to 9 the reduction is 0.
    if (!regel || aar < 6 || aar > 9 || gevinst <= 0)
        return 0;
    // One fifth for each year beyond five: at 8 years a gain of 100 000 is reduced by 3/5, which
    // is 60 000. The 5.0L makes the fraction a floating-point one; whole-number division would
    // give 0 for years 6 to 9.
    return roundToInt32((aar - 5) / 5.0L * gevinst);
}

QString TiAarsRegelTekst(bool regel, int aar, int gevinst)
{
    // The same test as in TiAarsReduksjon, so a text appears exactly when the rule applies. The
    // empty text is what hides the row's button in GevinstPerRad.
    if (!regel || aar < 6 || aar > 9 || gevinst <= 0)
        return {};
    return QStringLiteral("Utdrag fra Skatteloven \u00a7 9-3 sjette ledd (10-\u00e5rsregelen):") + Crlf +
           QStringLiteral("\"Gjenst\u00e5r det ved realisasjonen mindre enn fem \u00e5r av fristen, fritas en "
                          "femtedel av") +
           Crlf +
           QStringLiteral("gevinsten for skattlegging for hvert \u00e5r eieren har eid eiendommen mer enn fem "
                          "\u00e5r.\"") +
           Crlf + Crlf +
           QStringLiteral("Du har oppgitt en eietid p\u00e5 %1 \u00e5r.  (Dvs %2 \u00e5r igjen av fristen).")
               .arg(aar)
               .arg(10 - aar) +
           Crlf +
           QStringLiteral("Gevinsten er derfor redusert med %1 kr.  (%2/5 av %3 kr)")
               .arg(f0(TiAarsReduksjon(regel, aar, gevinst)))
               .arg(aar - 5)
               .arg(f0(gevinst));
}

// Fixed point with four decimals: 1.23456 is stored as 12346. Sums of such numbers are exact
// integer sums, and the 64-bit type is needed since an amount of 300 000 already becomes 3 000 000
// 000, beyond 32 bits.
std::int64_t tilFireDesimaler(long double v)
{
    return std::int64_t(std::nearbyint(v * 10000.0L));
}

// ---------------------------------------------------------------------------
// One object of the grid

ObjektGevinst beregnObjekt(const KontrollRegister &reg, const Verdier2020 &o, bool forsteHytte)
{
    ObjektGevinst r;
    // The transfer year, the value and consideration sums and lbInfoVederlag2 are results of
    // Beregn, so a pass must have run on the register before the objects are calculated.
    const int aar = reg[QStringLiteral("edtOverdragelsesAar")].I();
    const bool landbruk = o.NARINGSTYPE == VerdierEiendom::Jordbruk || o.NARINGSTYPE == VerdierEiendom::Skogbruk;
    const bool annen = o.NARINGSTYPE == VerdierEiendom::Annet;

    // Share of the consideration.
    if (landbruk || annen) {
        const QString sum = landbruk ? QStringLiteral("AlmLandbruk") : QStringLiteral("AnnenSkattepliktigEiend");
        // The object takes its part of the consideration in proportion to its value. A value of
        // 500 000 out of 2 000 000, with 1 600 000 to share, gives 400 000. A value sum of 0 skips
        // the division.
        const int sumVerdi = reg[QStringLiteral("edtSumVerdi") + sum].I();
        if (sumVerdi != 0)
            r.andelVederlag = roundToInt32(static_cast<long double>(o.FULLVERDI) / sumVerdi *
                                           reg[QStringLiteral("edtSumAndelVederlag") + sum].I());
    }

    // An older post text counts as the post it stands for.
    const QString post = VerdierEiendom::gjeldendePost(o.NARINGSTYPE, o.KOSTPRISOPPGAVE);

    // Indexed cost price.
    int kjopsAar = 0;
    // The year field serves as the year of purchase. When it is not a number it becomes 0, which
    // gives no indexation, and an ownership time of some two thousand years, so the ten-year
    // reduction falls away as well.
    if (!TryStrToInt(o.BYGGEAAR.trimmed(), kjopsAar))
        kjopsAar = 0;
    // Indexation concerns farm and forest posts outside the list above; for other objects the two
    // fields keep what they start with.
    if (landbruk && !erIkkeOppregulertPost(post)) {
        r.visOppregulering = true;
        r.oppregulering = OppregulertKostpris(true, aar, kjopsAar, r.andelVederlag, o.SALDOVERDI);
        r.oppreguleringsTekst = OppreguleringsTekst(true, aar, kjopsAar, r.andelVederlag, o.SALDOVERDI);
    }

    // Gain.
    const bool egenBolig =
        post == QStringLiteral("2a) V\u00e5ningshus") && reg[QStringLiteral("cbBotidEgenBolig")].Checked();
    const bool egenHytte = post == QStringLiteral("4) Utleiehytter mv.") && forsteHytte &&
                           reg[QStringLiteral("cbBotidEgenHytte")].Checked();
    // The return comes before the gain is worked out, while the share and the indexation already
    // stand in the result. For the cabin the caller decides which object is the first; this
    // function sees one object at a time.
    if (egenBolig || egenHytte) {
        r.fritatt = true;
        return r;
    }
    // The indexed cost counts when it is the higher one. With a share of 400 000, a cost of 100
    // 000 indexed to 162 450 and improvements of 20 000, the base is 217 550. The first cast makes
    // the whole subtraction run in 64 bits, and tilInt checks the result.
    const std::int32_t base =
        tilInt(std::int64_t(r.andelVederlag) - std::max(o.SALDOVERDI, r.oppregulering) - o.PAAKAASTNING);
    // The ten-year rule is one of farm and forest property, as on the
    // static rows: other property keeps its whole gain.
    const bool regel = landbruk && reg[QStringLiteral("cbKjoperArveberettiget")].Checked() &&
                       reg[QStringLiteral("lbInfoVederlag2")].R() <= 75;
    // Both end years count, as in AarligVekstProsent: bought in 2013 and transferred in 2020 is 8
    // years. A base of 100 000 is then reduced by 60 000 and leaves a gain of 40 000.
    const int eietid = aar - kjopsAar + 1;
    const int reduksjon = TiAarsReduksjon(regel, eietid, base);
    r.tiAarsTekst = TiAarsRegelTekst(regel, eietid, base);
    r.gevinst = tilInt(std::int64_t(base) - reduksjon);
    return r;
}

void beregnObjekter(const KontrollRegister &reg, QList<Verdier2020> &liste)
{
    const QString hytte = QStringLiteral("4) Utleiehytter mv.");
    bool forsteHytteSett = false;
    // The objects are taken kind by kind, whatever the order of the list. Objects of a kind
    // outside these three are skipped and keep the gain they had.
    for (int type : {VerdierEiendom::Jordbruk, VerdierEiendom::Skogbruk, VerdierEiendom::Annet}) {
        for (Verdier2020 &o : liste) {
            if (o.NARINGSTYPE != type)
                continue;
            const bool erHytte = type == VerdierEiendom::Skogbruk &&
                                 VerdierEiendom::gjeldendePost(o.NARINGSTYPE, o.KOSTPRISOPPGAVE) == hytte;
            // The flag is raised after the call, so the first cabin is calculated with true and
            // the following ones with false. Raising it earlier would take the exemption from the
            // first cabin too.
            o.GEVINST = beregnObjekt(reg, o, erHytte && !forsteHytteSett).gevinst;
            forsteHytteSett = forsteHytteSett || erHytte;
        }
    }
}

// ---------------------------------------------------------------------------
// The pass

GevinstBeregning::GevinstBeregning(KontrollRegister &reg)
    : FReg(reg)
{
    // The index holds plain pointers to controls the register owns, so the register and its
    // controls must outlive this object.
    for (const auto &kontroll : reg.all())
        FNavn.insert(kontroll->name(), kontroll.get());
}

Kontroll &GevinstBeregning::k(const QString &navn) const
{
    // A control added after the index was built is still found through the register. An unknown
    // name throws, which ends the pass with the earlier steps already written to their controls.
    Kontroll *kontroll = FNavn.value(navn);
    if (!kontroll) {
        kontroll = FReg.find(navn);
        if (!kontroll)
            throw std::out_of_range("no control " + navn.toStdString());
    }
    return *kontroll;
}

void GevinstBeregning::Sett(const QString &navn, long double v)
{
    Kontroll &kontroll = k(navn);
    // A number label keeps a double.
    kontroll.SetVerdi(kontroll.type() == Kontrolltype::NumberLabel ? static_cast<long double>(double(v)) : v);
}

void GevinstBeregning::Beregn()
{
    // The order is fixed by what each step reads. Fordeling uses the totals of Verdisummer,
    // Regel75 uses rows 3 and 8 of the grid, Skattestatus asks whether lbA10_Fordeling was filled,
    // Oppregulering needs the row shares from Skattestatus, GevinstPerRad needs the indexed costs,
    // Valg2014 needs the sum of the gains, and Oppsummering reads the rows Valg2014 writes.
    Verdisummer();
    Fordeling();
    Regel75();
    Skattestatus();
    Oppregulering();
    GevinstPerRad();
    Valg2014();
    Oppsummering();
}

// Value sums, the general information and the three consideration
// percentages.
void GevinstBeregning::Verdisummer()
{
    Sett(QStringLiteral("edtOverdragelsesAar"),
         overdragelsesAar(k(QStringLiteral("edtOverdragelsestidspunkt")).Text()));

    // The rows are read as int, and adding them in 64 bits keeps the running sum from overflowing.
    std::int64_t sumVerdiAlm = 0, sumKostprisAlm = 0, sumVerdiAnnen = 0, sumKostprisAnnen = 0;
    for (const QString &rad : gevinstLandbruksrader())
        sumVerdiAlm += k(QStringLiteral("edtVerdi"), rad).I();
    for (const QString &rad : gevinstAnnenRader())
        sumVerdiAnnen += k(QStringLiteral("edtVerdi"), rad).I();
    Sett(QStringLiteral("edtSumVerdiAlmLandbruk"), sumVerdiAlm);
    Sett(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend"), sumVerdiAnnen);
    for (const QString &rad : gevinstLandbruksrader())
        sumKostprisAlm += k(QStringLiteral("edtKostpris"), rad).I();
    for (const QString &rad : gevinstAnnenRader())
        sumKostprisAnnen += k(QStringLiteral("edtKostpris"), rad).I();
    Sett(QStringLiteral("edtSumKostprisAlmLandbruk"), sumKostprisAlm);
    Sett(QStringLiteral("edtSumKostprisAnnenSkattepliktigEiend"), sumKostprisAnnen);

    Sett(QStringLiteral("edtA1"), std::int64_t(I(QStringLiteral("edtSumVerdiAlmLandbruk"))) +
                                      I(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend")));
    Sett(QStringLiteral("edtB1"), std::int64_t(I(QStringLiteral("edtSumKostprisAlmLandbruk"))) +
                                      I(QStringLiteral("edtSumKostprisAnnenSkattepliktigEiend")));

    FullAlm = I(QStringLiteral("edtSumVerdiAlmLandbruk"));
    Naering = 0;
    IkkeNaering = 0;
    for (const QString &rad : gevinstAnnenRader()) {
        const int verdi = k(QStringLiteral("edtVerdi"), rad).I();
        if (Checked(QStringLiteral("cbIkkeNaring") + rad))
            IkkeNaering += verdi;
        else
            Naering += verdi;
    }
    Total = FullAlm + Naering + IkkeNaering;
    L = std::int64_t(I(QStringLiteral("edtA2"))) + I(QStringLiteral("edtA3")) + I(QStringLiteral("edtA4"));
    U = I(QStringLiteral("edtA5"));

    const std::int64_t aasete = I(QStringLiteral("edtAasete"));
    const std::int64_t latent = I(QStringLiteral("edtLatentSkatt"));
    // What remains of the values when the settlement amounts are taken off. Values of 3 000 000
    // against settlements of 2 400 000 leave 600 000; against 3 100 000 the result is -100 000 and
    // the label says "Nei".
    const std::int64_t forskudd = Total + L + U - aasete - I(QStringLiteral("edtA6")) - I(QStringLiteral("edtA7")) -
                                  I(QStringLiteral("edtA8")) - I(QStringLiteral("edtA9")) - latent;
    if (forskudd < 0) {
        // The stored value stays; only the text says that there is none.
        k(QStringLiteral("lb2")).SetText(QStringLiteral("Nei"));
    } else {
        Sett(QStringLiteral("lb2"), forskudd);
    }

    std::int64_t sumVerdier = 0;
    // edtA1 was set from the property sums above, so this sum has to come after them.
    for (const char *a : {"edtA1", "edtA2", "edtA3", "edtA4", "edtA5"})
        sumVerdier += I(QLatin1String(a));
    Sett(QStringLiteral("edtSumVerdier"), sumVerdier);
    std::int64_t sumOppgjort = 0;
    for (const char *a : {"edtAasete", "edtA6", "edtA7", "edtA8", "edtA9", "edtLatentSkatt"})
        sumOppgjort += I(QLatin1String(a));
    Sett(QStringLiteral("edtSumOppgjort"), sumOppgjort);

    // Life-annuity dwellings and capitalised residence rights; the totals
    // are exact (no single-precision step).
    Sett(QStringLiteral("edtKarDelsum"), I(QStringLiteral("edtVerdiKarBolig")));
    std::int64_t karTotalt = I(QStringLiteral("edtKarDelsum"));
    std::int64_t kapBoTotalt = I(QStringLiteral("edtKapBoDelsum"));
    for (int i = 1; i <= 3; ++i) {
        karTotalt += I(QStringLiteral("edtKarAnnenSkattepliktigEiend%1").arg(i));
        kapBoTotalt += I(QStringLiteral("edtKapBoAnnenSkattepliktigEiend%1").arg(i));
    }
    Sett(QStringLiteral("edtKarTotalt"), karTotalt);
    Sett(QStringLiteral("edtKapBoTotalt"), kapBoTotalt);

    // The smaller of the two amounts is the part that has a counterpart on both sides: 300 000
    // against 250 000 gives 250 000. The parts add up to K, which is taken off both the
    // consideration and the values in the percentages below.
    DAlm = std::min(I(QStringLiteral("edtKarDelsum")), I(QStringLiteral("edtKapBoDelsum")));
    D1 = std::min(I(QStringLiteral("edtKarAnnenSkattepliktigEiend1")),
                  I(QStringLiteral("edtKapBoAnnenSkattepliktigEiend1")));
    D2 = std::min(I(QStringLiteral("edtKarAnnenSkattepliktigEiend2")),
                  I(QStringLiteral("edtKapBoAnnenSkattepliktigEiend2")));
    K = DAlm + D1 + D2;

    // The label gets its number before the hint is built, because the hint quotes the label's
    // caption. With a denominator of 0 the percentage is 0 and the old hint is removed, so that it
    // does not describe an earlier pass.
    const auto prosent = [this](const QString &navn, std::int64_t teller, std::int64_t nevner) {
        Kontroll &label = k(navn);
        if (nevner != 0) {
            Sett(navn, static_cast<long double>(teller) / nevner * 100);
            label.Hint =
                QStringLiteral("Vederlaget p\u00e5 %1 kr utgj\u00f8r %2% av samlet verdi (%3).")
                    .arg(Tusenskille(double(teller), false), label.Caption(), Tusenskille(double(nevner), false));
        } else {
            Sett(navn, 0);
            label.Hint.clear();
        }
    };
    const std::int64_t sv = I(QStringLiteral("edtSumVerdier"));
    const std::int64_t so = I(QStringLiteral("edtSumOppgjort"));
    const std::int64_t a9 = I(QStringLiteral("edtA9"));
    const std::int64_t aas = I(QStringLiteral("edtAasete"));
    const std::int64_t lat = I(QStringLiteral("edtLatentSkatt"));
    // The three percentages differ in what they leave out. With settlements of 2 000 000,
    // edtAasete 200 000, K 100 000, latent tax 50 000 and values of 2 500 000, the second is 1 650
    // 000 / 2 400 000 = 68.75 and the third, which keeps the latent tax in, is 1 700 000 / 2 400
    // 000 = 70.83. The second governs the ten-year rule; the third governs the tax status and the
    // test for a gift sale.
    prosent(QStringLiteral("lbInfoVederlag1"), so - aas - a9 - lat, sv);
    prosent(QStringLiteral("lbInfoVederlag2"), so - aas - K - lat, sv - K);
    prosent(QStringLiteral("lbInfoVederlag3"), so - aas - K, sv - K);
}

// The distribution grid of the consideration.
void GevinstBeregning::Fordeling()
{
    Sett(QStringLiteral("lbA1"), FullAlm);
    Sett(QStringLiteral("lbH1"), Naering);
    Sett(QStringLiteral("lbI1"), IkkeNaering);
    Sett(QStringLiteral("lbC1"), I(QStringLiteral("edtA2")));
    Sett(QStringLiteral("lbD1"), I(QStringLiteral("edtA3")));
    Sett(QStringLiteral("lbE1"), I(QStringLiteral("edtA4")));
    Sett(QStringLiteral("lbF1"), U);
    Sett(QStringLiteral("lbG1"), Total + L + U);

    Sett(QStringLiteral("lbA2"), DAlm);
    Sett(QStringLiteral("lbH2"), D1);
    Sett(QStringLiteral("lbI2"), D2);
    Sett(QStringLiteral("lbG2"), K);

    const std::int64_t BA = FullAlm - I(QStringLiteral("lbA2"));
    const std::int64_t BH = Naering - I(QStringLiteral("lbH2"));
    const std::int64_t BI = IkkeNaering - I(QStringLiteral("lbI2"));
    Sett(QStringLiteral("lbA3"), BA);
    Sett(QStringLiteral("lbH3"), BH);
    Sett(QStringLiteral("lbI3"), BI);
    for (const char *x : {"C", "D", "E", "F"})
        Sett(QStringLiteral("lb") + QLatin1String(x) + u'3', I(QStringLiteral("lb") + QLatin1String(x) + u'1'));
    Sett(QStringLiteral("lbG3"), std::int64_t(I(QStringLiteral("lbG1"))) - I(QStringLiteral("lbG2")));

    // The amounts are spread over the values after the parts of K are taken off. Movables and
    // other values have no such deduction and enter in full.
    const std::int64_t basis = BA + BH + BI + L + U;
    const QString rader[] = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                             QStringLiteral("_LatentSkatt")};
    const QString belop[] = {QStringLiteral("edtA6"), QStringLiteral("edtA7"), QStringLiteral("edtA8"),
                             QStringLiteral("edtLatentSkatt")};
    if (basis != 0) {
        // Whole kroner that add up to the amount across the row.
        for (int r = 0; r < 4; ++r) {
            // An amount of 1 000 000 on a basis of 3 000 000, with 2 000 000 in A and 1 000 000 in
            // B, gives 666 666.67 and 333 333.33. The floors lack one krone, which goes to A: 666
            // 667 and 333 333. C, D and E are absent from the list because they are parts of B and
            // would be counted twice.
            const long double P = I(belop[r]);
            const long double b = basis;
            const std::vector<std::int64_t> celler =
                heleKroner(I(belop[r]), {P * (BA / b), P * (BH / b), P * (BI / b), P * (L / b), P * (U / b)});
            int i = 0;
            for (const char *x : {"A", "H", "I", "B", "F"})
                Sett(QStringLiteral("lb") + QLatin1String(x) + rader[r], celler[std::size_t(i++)]);
        }
        FStatuslinje.clear();
    } else {
        // The cells count as 0 (no value of an earlier pass stays in use)
        // and show "-".
        for (int r = 0; r < 4; ++r) {
            for (const char *x : {"A", "H", "I", "B", "F"}) {
                Kontroll &celle = k(QStringLiteral("lb") + QLatin1String(x) + rader[r]);
                celle.SetVerdi(0);
                celle.SetText(QStringLiteral("-"));
            }
        }
        FStatuslinje = QStringLiteral("Feil: Eiendom, l\u00f8s\u00f8re og fordring er til sammen lik 0");
    }

    // Runs after both branches, since it divides the cell that either of them has put in column B
    // of the row.
    for (int r = 0; r < 4; ++r)
        fordelLosore(rader[r]);

    Sett(QStringLiteral("lbG5"), I(QStringLiteral("edtA6")));
    Sett(QStringLiteral("lbG6"), I(QStringLiteral("edtA7")));
    Sett(QStringLiteral("lbG7"), I(QStringLiteral("edtA8")));
    Sett(QStringLiteral("lbG_LatentSkatt"), I(QStringLiteral("edtLatentSkatt")));

    const std::int64_t dAlm = std::min(I(QStringLiteral("edtKarDelsum")), I(QStringLiteral("edtKapBoDelsum")));
    const std::int64_t d1 = std::min(I(QStringLiteral("edtKarAnnenSkattepliktigEiend1")),
                                     I(QStringLiteral("edtKapBoAnnenSkattepliktigEiend1")));
    const std::int64_t d2 = std::min(I(QStringLiteral("edtKarAnnenSkattepliktigEiend2")),
                                     I(QStringLiteral("edtKapBoAnnenSkattepliktigEiend2")));
    // What edtA9 holds beyond the three common parts. With 200 000 entered and parts of 250 000
    // the result is -50 000, and the button for the mismatch comes into view.
    Sett(QStringLiteral("lbA_KarPos"), I(QStringLiteral("edtA9")) - dAlm - d1 - d2);
    Sett(QStringLiteral("lbG_KarPos"), I(QStringLiteral("lbA_KarPos")));
    SettSynlig(QStringLiteral("btnKapKarFeil"), I(QStringLiteral("lbA_KarPos")) < 0);

    // Column A carries lbA_KarPos in addition to the four spread rows; the other columns in the
    // loop below do not have such a row.
    Sett(QStringLiteral("lbA8"), std::int64_t(I(QStringLiteral("lbA5"))) + I(QStringLiteral("lbA6")) +
                                     I(QStringLiteral("lbA7")) + I(QStringLiteral("lbA_KarPos")) +
                                     I(QStringLiteral("lbA_LatentSkatt")));
    for (const char *x : {"H", "I", "B", "C", "D", "E", "F"}) {
        const QString c = QStringLiteral("lb") + QLatin1String(x);
        Sett(c + QStringLiteral("8"), std::int64_t(I(c + QStringLiteral("5"))) + I(c + QStringLiteral("6")) +
                                          I(c + QStringLiteral("7")) + I(c + QStringLiteral("_LatentSkatt")));
    }
    Sett(QStringLiteral("lbG8"), std::int64_t(I(QStringLiteral("edtA6"))) + I(QStringLiteral("edtA7")) +
                                     I(QStringLiteral("edtA8")) + I(QStringLiteral("lbG_KarPos")) +
                                     I(QStringLiteral("edtLatentSkatt")));

    // The redistribution row is emptied in each pass. Regel75 fills it just when its conditions
    // hold, while later steps add it without asking, so a figure from an earlier pass would
    // otherwise be counted.
    for (const char *x : {"A", "H", "I", "B", "C", "D", "E", "F", "G"})
        Sett(QStringLiteral("lb") + QLatin1String(x) + QStringLiteral("10_Fordeling"), 0);
}

// The 75 % rule and the seller's gain and loss per column.
void GevinstBeregning::Regel75()
{
    // The farm's share of the consideration is measured twice, against the gross value and against
    // the value in row 3. The test below uses the second one.
    const int a8 = I(QStringLiteral("lbA8"));
    Sett(QStringLiteral("lbAndelFastEiendom"), FullAlm != 0 ? a8 / static_cast<long double>(FullAlm) * 100 : 0);
    const int a3 = I(QStringLiteral("lbA3"));
    Sett(QStringLiteral("lbAndelFastEiendomNy"), a3 != 0 ? a8 / static_cast<long double>(a3) * 100 : 0);

    if (Checked(QStringLiteral("cbKjoperArveberettiget")) && Checked(QStringLiteral("cbSelgerEidI10Ar")) &&
        k(QStringLiteral("lbAndelFastEiendomNy")).R() > 75) {
        // The amount above 75 percent of the net farm value. With 1 000 000 in row 3 and 900 000
        // in row 8 the share is 90 percent, the limit 750 000 and the excess 150 000. As the limit
        // is rounded to whole kroner, the excess is whole too and can be split without a
        // remainder.
        const std::int64_t R = roundToInt32(I(QStringLiteral("lbA3")) * 0.75L);
        const long double excess = std::int64_t(I(QStringLiteral("lbA8"))) - R;
        const std::int64_t f1 = I(QStringLiteral("lbF1"));
        // The excess is offered to the other columns in proportion to their values, the farm left
        // out.
        const std::int64_t S = f1 + Naering + IkkeNaering + L;
        Sett(QStringLiteral("lbHAndel"), Naering != 0 && S != 0 ? Naering / static_cast<long double>(S) * 100 : 0);
        Sett(QStringLiteral("lbIAndel"),
             IkkeNaering != 0 && S != 0 ? IkkeNaering / static_cast<long double>(S) * 100 : 0);
        Sett(QStringLiteral("lbAndelB"), L != 0 && S != 0 ? L / static_cast<long double>(S) * 100 : 0);
        const long double hAndel = k(QStringLiteral("lbHAndel")).R();
        const long double iAndel = k(QStringLiteral("lbIAndel")).R();
        const long double bAndel = k(QStringLiteral("lbAndelB")).R();
        // The last share is what is left of 100 and not a quotient of its own, so the four shares
        // add up to 100. heleKroner needs that, as it falls back to separate rounding when the
        // parts miss the amount by more than 0.001.
        Sett(QStringLiteral("lbAndelF"), f1 != 0 ? 100 - hAndel - iAndel - bAndel : 0);
        const long double fAndel = k(QStringLiteral("lbAndelF")).R();

        const bool noenAndel = I(QStringLiteral("lbHAndel")) > 0 || I(QStringLiteral("lbIAndel")) > 0 ||
                               I(QStringLiteral("lbAndelB")) > 0 || I(QStringLiteral("lbAndelF")) > 0;
        // All or nothing: each receiving column must have room for its row 8 and its part of the
        // excess within its own value. With an excess of 150 000 and a share of 40 percent, H
        // takes 60 000; if lbH8 is 500 000, Naering must be at least 560 000. If one column lacks
        // room nothing moves, the row stays 0, and Skattestatus treats the sale as not
        // redistributed.
        if (noenAndel && Naering >= hAndel / 100 * excess + I(QStringLiteral("lbH8")) &&
            IkkeNaering >= iAndel / 100 * excess + I(QStringLiteral("lbI8")) &&
            L >= bAndel / 100 * excess + I(QStringLiteral("lbB8")) &&
            f1 >= fAndel / 100 * excess + I(QStringLiteral("lbF8"))) {
            // Whole kroner: what column A gives up, the others take.
            const std::vector<std::int64_t> flytt =
                heleKroner(std::int64_t(excess), {hAndel / 100 * excess, iAndel / 100 * excess,
                                                  bAndel / 100 * excess, fAndel / 100 * excess});
            // A gives up exactly what H, I, B and F receive, so the total in G is 0. C, D and E
            // start at 0 and get their parts of B from fordelLosore below.
            Sett(QStringLiteral("lbA10_Fordeling"), -excess);
            Sett(QStringLiteral("lbH10_Fordeling"), flytt[0]);
            Sett(QStringLiteral("lbI10_Fordeling"), flytt[1]);
            Sett(QStringLiteral("lbB10_Fordeling"), flytt[2]);
            Sett(QStringLiteral("lbC10_Fordeling"), 0);
            Sett(QStringLiteral("lbD10_Fordeling"), 0);
            Sett(QStringLiteral("lbE10_Fordeling"), 0);
            Sett(QStringLiteral("lbF10_Fordeling"), flytt[3]);
            Sett(QStringLiteral("lbG10_Fordeling"), 0);
            if (L != 0)
                fordelLosore(QStringLiteral("10_Fordeling"));
        }
    }

    // Status of the seller.
    Sett(QStringLiteral("lbA9"), I(QStringLiteral("edtSumKostprisAlmLandbruk")));
    std::int64_t h9 = 0, i9 = 0;
    for (const QString &rad : gevinstAnnenRader()) {
        const int kostpris = k(QStringLiteral("edtKostpris"), rad).I();
        if (Checked(QStringLiteral("cbIkkeNaring") + rad))
            i9 += kostpris;
        else
            h9 += kostpris;
    }
    Sett(QStringLiteral("lbH9"), h9);
    Sett(QStringLiteral("lbI9"), i9);
    const std::int64_t b2 = I(QStringLiteral("edtB2")), b3 = I(QStringLiteral("edtB3")),
                       b4 = I(QStringLiteral("edtB4"));
    Sett(QStringLiteral("lbB9"), b2 + b3 + b4);
    Sett(QStringLiteral("lbC9"), b2);
    Sett(QStringLiteral("lbD9"), b3);
    Sett(QStringLiteral("lbE9"), b4);
    Sett(QStringLiteral("lbF9"), I(QStringLiteral("edtB5")));
    Sett(QStringLiteral("lbG9"), std::int64_t(I(QStringLiteral("edtB1"))) + b2 + b3 + b4 + I(QStringLiteral("edtB5")));

    Sett(QStringLiteral("lbA_KarNeg"), I(QStringLiteral("lbA_KarPos")));
    Sett(QStringLiteral("lbG_KarNeg"), I(QStringLiteral("lbG_KarPos")));

    // Gain or loss per column, exact (no single-precision step).
    static const char *const kolonner[] = {"A", "H", "I", "B", "C", "D", "E", "F", "G"};
    // The results are worked out for the whole row before anything is written, from rows 8, 9 and
    // the redistribution. Row 8 of 900 000, a cost of 500 000 and -150 000 moved give 250 000.
    std::int64_t resultat[9];
    for (int i = 0; i < 9; ++i) {
        const QString c = QStringLiteral("lb") + QLatin1String(kolonner[i]);
        std::int64_t v = std::int64_t(I(c + QStringLiteral("8"))) - I(c + QStringLiteral("9")) +
                         I(c + QStringLiteral("10_Fordeling"));
        // Indexes 0 and 8 are A and G, the columns whose row 8 includes lbA_KarPos; it is taken
        // off again here so that it does not count as gain.
        if (i == 0 || i == 8)
            v -= I(c + QStringLiteral("_KarNeg"));
        resultat[i] = v;
    }
    // A result ends in one of the two rows and the other gets 0: -30 000 is written as 0 in the
    // Pos row and 30 000 in the Neg row.
    for (int i = 0; i < 9; ++i)
        Sett(QStringLiteral("lb") + QLatin1String(kolonner[i]) + QStringLiteral("10_Pos"),
             std::max<std::int64_t>(0, resultat[i]));
    for (int i = 0; i < 9; ++i)
        Sett(QStringLiteral("lb") + QLatin1String(kolonner[i]) + QStringLiteral("10_Neg"),
             -std::min<std::int64_t>(0, resultat[i]));

    // Livestock and stock offset each other.
    const QString cPos = QStringLiteral("lbC10_Pos"), cNeg = QStringLiteral("lbC10_Neg");
    const QString ePos = QStringLiteral("lbE10_Pos"), eNeg = QStringLiteral("lbE10_Neg");
    const QString venstre = QStringLiteral("   <--"), hoyre = QStringLiteral("    -->");
    // The smaller amount moves to the column that has the larger one, and an arrow left in its old
    // cell points there. A livestock gain of 50 000 and a stock loss of 20 000 give C both 50 000
    // in Pos and 20 000 in Neg. With a loss of 80 000 the gain moves instead, and E shows 50 000
    // and 80 000. Valg2014 nets the two cells of a column.
    if (I(cPos) > 0 && I(eNeg) > 0) {
        if (I(cPos) > I(eNeg)) {
            Sett(cNeg, I(eNeg));
            Sett(eNeg, 0);
            k(eNeg).SetText(venstre);
        } else {
            Sett(ePos, I(cPos));
            Sett(cPos, 0);
            k(cPos).SetText(hoyre);
        }
    } else if (I(ePos) > 0 && I(cNeg) > 0) {
        if (I(ePos) > I(cNeg)) {
            Sett(eNeg, I(cNeg));
            Sett(cNeg, 0);
            k(cNeg).SetText(hoyre);
        } else {
            Sett(cPos, I(ePos));
            Sett(ePos, 0);
            k(ePos).SetText(venstre);
        }
    }

    SettSynlig(QStringLiteral("btnGevinstAlmLandbr"), I(QStringLiteral("lbA10_Pos")) > 0);
}

// Column B's cell of a grid row over livestock, machines and stock by their
// values, in whole kroner that add up to it; 0 without movables.
void GevinstBeregning::fordelLosore(const QString &rad)
{
    const QString C = QStringLiteral("lbC") + rad, D = QStringLiteral("lbD") + rad, E = QStringLiteral("lbE") + rad;
    // Without movables there is nothing to divide by, and the three cells are set to 0 rather than
    // left from an earlier pass.
    if (L == 0) {
        Sett(C, 0);
        Sett(D, 0);
        Sett(E, 0);
        return;
    }
    const int b = I(QStringLiteral("lbB") + rad);
    const long double l = static_cast<long double>(L);
    // Livestock of 200 000 and machines of 100 000 with a B cell of 100 000 give 66 667, 33 333
    // and 0. The row's B cell must be set before the call.
    const std::vector<std::int64_t> celler = heleKroner(
        b, {I(QStringLiteral("edtA2")) / l * b, I(QStringLiteral("edtA3")) / l * b, I(QStringLiteral("edtA4")) / l * b});
    Sett(C, celler[0]);
    Sett(D, celler[1]);
    Sett(E, celler[2]);
}

// Tax status texts and the consideration per asset row.
void GevinstBeregning::Skattestatus()
{
    const bool arving = Checked(QStringLiteral("cbKjoperArveberettiget"));
    const bool eid = Checked(QStringLiteral("cbSelgerEidI10Ar"));
    const double p14 = k(QStringLiteral("lbInfoVederlag3")).R();
    // A figure in the farm's redistribution cell is the sign that Regel75 moved something.
    const bool fordelt = I(QStringLiteral("lbA10_Fordeling")) != 0;

    const QString etterFordeling = QStringLiteral("lbSkattefrittVedFordeling");
    const QString medMuligheter = QStringLiteral("lbSkattepliktigMedMuligheter");
    const QString fritatt = QStringLiteral("lbFritattForSkatteplikt");
    const QString utenMuligheter = QStringLiteral("lbSkattepliktigUtenMuligheter");
    // The conditions exclude one another and cover the cases, so one of the four labels is shown.
    // Their visibility is also used as state: GevinstPerRad and Valg2014 ask which label is
    // visible to decide whether the farm's gain is exempt.
    SettSynlig(etterFordeling, arving && eid && p14 > 75 && fordelt);
    SettSynlig(medMuligheter, arving && eid && p14 > 75 && !fordelt);
    SettSynlig(fritatt, arving && eid && p14 <= 75);
    SettSynlig(utenMuligheter, !(arving && eid));

    QString tekst;
    for (const QString &label : {etterFordeling, medMuligheter, fritatt, utenMuligheter}) {
        if (Synlig(label)) {
            tekst = k(label).Caption();
            break;
        }
    }
    k(QStringLiteral("edtSkattetekst")).SetText(tekst);

    // The tick is also set when the percentage is above 75 but the excess has been moved to other
    // columns.
    k(QStringLiteral("cb75pst")).SetChecked(!(p14 > 75) || Synlig(etterFordeling));
    k(QStringLiteral("cb100pst")).SetChecked(std::nearbyint(p14) < 100);
    SettSynlig(QStringLiteral("btnVederlagsfordeling2"), Synlig(etterFordeling));

    // Each caption is the statement its tick answers, ticked or not; the
    // other two keep theirs.
    k(QStringLiteral("cb75pst"))
        .SetCaption(Synlig(etterFordeling) ? QStringLiteral("Vederlag alm.landbruk er 75%")
                                           : QStringLiteral("Vederlaget er under 75%"));

    SettSynlig(QStringLiteral("lbInfoVederlag3Ledetekst"), true);
    SettSynlig(QStringLiteral("lbInfoVederlag3"), true);
    SettSynlig(QStringLiteral("lbInfoVederlag3Pst"), true);

    SettSynlig(QStringLiteral("panAnalyseInfo"), Synlig(medMuligheter));
    SettSynlig(QStringLiteral("panAnalyseBotid"), Synlig(medMuligheter) || Synlig(utenMuligheter));
    // A tick on the hidden panel would go on exempting the home or the cabin in GevinstPerRad
    // without the user seeing why, so both are cleared here, before that step reads them.
    if (!Synlig(QStringLiteral("panAnalyseBotid"))) {
        k(QStringLiteral("cbBotidEgenBolig")).SetChecked(false);
        k(QStringLiteral("cbBotidEgenHytte")).SetChecked(false);
    }

    for (const char *rad : {"EgenBolig", "Driftsbygninger", "DriftsbygnSkog", "FasteTeknInst", "Melkekvote"})
        SettSynlig(QStringLiteral("edtKjopsar") + QLatin1String(rad), !Checked(QStringLiteral("cbSelgerEidI10Ar")));

    Sett(QStringLiteral("lbPstVederlag"), k(QStringLiteral("lbInfoVederlag2")).R());
    // The percentage is read back as a whole number. At 80 percent and a Total of 2 000 000 the
    // difference is 1 600 000 - 1 500 000 = 100 000 above the limit; below 75 it turns negative.
    const long double p = I(QStringLiteral("lbPstVederlag"));
    Sett(QStringLiteral("lbDifferanseSkattefritt"), p / 100 * Total - Total * 0.75L);

    // The farm's consideration after redistribution and without lbA_KarPos: 900 000 less 150 000
    // moved gives 750 000 to share among the farm's rows.
    Sett(QStringLiteral("edtSumAndelVederlagAlmLandbruk"), std::int64_t(I(QStringLiteral("lbA8"))) +
                                                               I(QStringLiteral("lbA10_Fordeling")) -
                                                               I(QStringLiteral("lbA_KarPos")));
    // The rows share the amount in proportion to their values, as beregnObjekt does for the
    // objects. A value sum of 0 writes 0 to the rows, which clears the shares of an earlier pass.
    const int sumVerdiAlm = I(QStringLiteral("edtSumVerdiAlmLandbruk"));
    for (const QString &rad : gevinstLandbruksrader()) {
        if (sumVerdiAlm != 0)
            Sett(QStringLiteral("edtAndelVederlag") + rad, k(QStringLiteral("edtVerdi"), rad).I() /
                                                               static_cast<long double>(sumVerdiAlm) *
                                                               I(QStringLiteral("edtSumAndelVederlagAlmLandbruk")));
        else
            Sett(QStringLiteral("edtAndelVederlag") + rad, 0);
    }

    // Property in and outside business is shared out as one amount here; the tick on a row does
    // not affect its share.
    Sett(QStringLiteral("edtSumAndelVederlagAnnenSkattepliktigEiend"),
         std::int64_t(I(QStringLiteral("lbH8"))) + I(QStringLiteral("lbI8")) + I(QStringLiteral("lbH10_Fordeling")) +
             I(QStringLiteral("lbI10_Fordeling")));
    const int sumVerdiAnnen = I(QStringLiteral("edtSumVerdiAnnenSkattepliktigEiend"));
    for (const QString &rad : gevinstAnnenRader()) {
        if (sumVerdiAnnen != 0)
            Sett(QStringLiteral("edtAndelVederlag") + rad,
                 k(QStringLiteral("edtVerdi"), rad).I() / static_cast<long double>(sumVerdiAnnen) *
                     I(QStringLiteral("edtSumAndelVederlagAnnenSkattepliktigEiend")));
        else
            Sett(QStringLiteral("edtAndelVederlag") + rad, 0);
    }
}

// Indexation of cost prices before 1999.
void GevinstBeregning::Oppregulering()
{
    // The visibility of the row's edit is an input: for a hidden edit both functions get false and
    // give 0 and an empty text, so the row is not indexed and its button goes away. The amount
    // loop and the text loop fetch the same arguments, which keeps the two in agreement.
    const auto argumenter = [this](const QString &rad, bool &synlig, int &aar, int &kjop, int &vederlag, int &kost) {
        synlig = Synlig(QStringLiteral("edtOppregulering") + rad);
        aar = I(QStringLiteral("edtOverdragelsesAar"));
        kjop = k(QStringLiteral("edtKjopsar"), rad).I();
        vederlag = k(QStringLiteral("edtAndelVederlag"), rad).I();
        kost = k(QStringLiteral("edtKostpris"), rad).I();
    };
    bool synlig;
    int aar, kjop, vederlag, kost;
    for (const QString &rad : gevinstOppreguleringsrader()) {
        argumenter(rad, synlig, aar, kjop, vederlag, kost);
        Sett(QStringLiteral("edtOppregulering") + rad, OppregulertKostpris(synlig, aar, kjop, vederlag, kost));
    }
    for (const QString &rad : gevinstOppreguleringsrader()) {
        argumenter(rad, synlig, aar, kjop, vederlag, kost);
        k(QStringLiteral("btnOppregulering"), rad).Hint = OppreguleringsTekst(synlig, aar, kjop, vederlag, kost);
    }
    for (const QString &rad : gevinstOppreguleringsrader()) {
        Kontroll &knapp = k(QStringLiteral("btnOppregulering"), rad);
        // No explanation means no button.
        knapp.Visible = !knapp.Hint.isEmpty();
    }
}

bool GevinstBeregning::alternativ2Mulig() const
{
    return Checked(QStringLiteral("cbKjoperArveberettiget")) && gavesalg();
}

bool GevinstBeregning::gavesalg() const
{
    // Rounded to whole percent before the comparison: 99.4 is a gift sale, 99.6 is not. cb100pst
    // in Skattestatus is set by the same test.
    return std::nearbyint(k(QStringLiteral("lbInfoVederlag3")).R()) < 100;
}

std::int64_t GevinstBeregning::annenGevinst(bool naering) const
{
    // A group without any value counts as 0 even if its rows hold costs, which would otherwise
    // come out as a loss.
    if ((naering ? Naering : IkkeNaering) == 0)
        return 0;
    const bool gave = gavesalg();
    std::int64_t sum = 0;
    for (const QString &rad : gevinstAnnenRader()) {
        // A ticked row is outside business, so equality with the wanted group means that the row
        // belongs to the other one.
        if (Checked(QStringLiteral("cbIkkeNaring") + rad) == naering)
            continue;
        const std::int64_t g = k(QStringLiteral("edtGevinst"), rad).I();
        // On a gift sale losses are dropped row by row and not from the sum: gains of 50 000 and
        // -20 000 give 50 000, while an ordinary sale gives 30 000.
        sum += gave ? std::max<std::int64_t>(0, g) : g;
    }
    return sum;
}

bool GevinstBeregning::alternativ2() const
{
    // A choice that is not possible counts as the first alternative.
    return Checked(QStringLiteral("rbIkkeHaGevinst")) && alternativ2Mulig();
}

// Gain per asset row, the ten-year rule and the totals of the 2005 rules.
void GevinstBeregning::GevinstPerRad()
{
    const QStringList &oppregulert = gevinstOppreguleringsrader();
    for (const QStringList *rader : {&gevinstLandbruksrader(), &gevinstAnnenRader()}) {
        for (const QString &rad : *rader) {
            const int kostpris = k(QStringLiteral("edtKostpris"), rad).I();
            // For rows that can be indexed the higher of the cost and the indexed cost is
            // deducted. For the other rows a negative cost counts as 0, so that it cannot add to
            // the gain.
            const int kost = oppregulert.contains(rad)
                                 ? std::max(kostpris, k(QStringLiteral("edtOppregulering"), rad).I())
                                 : std::max(kostpris, 0);
            Sett(QStringLiteral("edtGevinst") + rad,
                 std::int64_t(k(QStringLiteral("edtAndelVederlag"), rad).I()) -
                     (std::int64_t(kost) + k(QStringLiteral("edtPakostninger"), rad).I()));
        }
    }

    // The limit is tested on the second percentage, the one without latent tax, and exactly 75 is
    // still inside the rule. beregnObjekt applies the same two conditions.
    const bool regel =
        Checked(QStringLiteral("cbKjoperArveberettiget")) && k(QStringLiteral("lbInfoVederlag2")).R() <= 75;
    const int aar = I(QStringLiteral("edtOverdragelsesAar"));
    // A purchase year of 0 gives a time far above 9 years and thereby no reduction.
    const auto eietid = [&](const QString &rad) { return aar - k(QStringLiteral("edtKjopsar"), rad).I() + 1; };
    // The order of the loops matters. Reductions and texts are both worked out from the gain
    // before reduction, and the reduction is subtracted further down. Subtracting first would make
    // the text quote the reduced gain and a smaller reduction.
    for (const QString &rad : gevinstLandbruksrader())
        Sett(QStringLiteral("edtReduksjon") + rad,
             TiAarsReduksjon(regel, eietid(rad), k(QStringLiteral("edtGevinst"), rad).I()));
    for (const QString &rad : gevinstLandbruksrader())
        k(QStringLiteral("btnReduksjon"), rad).Hint =
            TiAarsRegelTekst(regel, eietid(rad), k(QStringLiteral("edtGevinst"), rad).I());
    const bool egenBolig = Checked(QStringLiteral("cbBotidEgenBolig"));
    const bool egenHytte = Checked(QStringLiteral("cbBotidEgenHytte"));
    // An exempt home or cabin has no gain left to reduce, so its button is hidden even though the
    // text was made.
    for (const QString &rad : gevinstLandbruksrader()) {
        Kontroll &knapp = k(QStringLiteral("btnReduksjon"), rad);
        bool vis = !knapp.Hint.isEmpty();
        if (rad == QLatin1String("EgenBolig"))
            vis = vis && !egenBolig;
        else if (rad == QLatin1String("EgenHytte1"))
            vis = vis && !egenHytte;
        knapp.Visible = vis;
    }
    // From here on edtGevinst holds the gain after the ten-year rule: 100 000 with a reduction of
    // 60 000 becomes 40 000.
    for (const QString &rad : gevinstLandbruksrader())
        Sett(QStringLiteral("edtGevinst") + rad,
             std::int64_t(k(QStringLiteral("edtGevinst"), rad).I()) - k(QStringLiteral("edtReduksjon"), rad).I());

    // Own home and first cabin.
    const auto fritak = [this](const QString &gevinst, bool avkrysset) {
        Kontroll &g = k(gevinst);
        // The gain is tested before it is set to 0 at the end of the lambda; after that the test
        // would be false for every exempt row.
        g.VisNull = avkrysset && g.I() != 0;
        g.Vis();
        if (avkrysset)
            g.SetVerdi(0);
    };
    fritak(QStringLiteral("edtGevinstEgenBolig"), egenBolig);
    fritak(QStringLiteral("edtGevinstEgenHytte1"), egenHytte);

    // The sums come after the reduction and the exemptions, so an exempt home or cabin adds
    // nothing to them.
    std::int64_t sumAlm = 0, sumAnnen = 0;
    for (const QString &rad : gevinstLandbruksrader())
        sumAlm += k(QStringLiteral("edtGevinst"), rad).I();
    for (const QString &rad : gevinstAnnenRader())
        sumAnnen += k(QStringLiteral("edtGevinst"), rad).I();
    Sett(QStringLiteral("edtSumGevinstAlmLandbruk"), sumAlm);
    Sett(QStringLiteral("edtSumGevinstAnnenSkattepliktigEiend"), sumAnnen);

    // Movables, copied from the grid.
    struct Losore {
        const char *rad;
        const char *kolonne;
    };
    static const Losore losore[] = {
        {"Maskiner", "D"}, {"Buskap", "C"}, {"Varelager", "E"}, {"LosoreTotalt", "B"}, {"Annet", "F"},
    };
    // The movables as a whole take their value from L, because Fordeling fills no B cell in row 1;
    // the other rows copy their column's cell.
    for (const Losore &l : losore) {
        const QString rad = QLatin1String(l.rad);
        if (rad == QLatin1String("LosoreTotalt"))
            Sett(QStringLiteral("edtVerdi") + rad, L);
        else
            Sett(QStringLiteral("edtVerdi") + rad, I(QStringLiteral("lb") + QLatin1String(l.kolonne) + u'1'));
    }
    // The redistributed amount belongs to the consideration: an asset that took over part of the
    // farm's excess shows it here and in its gain below.
    for (const Losore &l : losore) {
        const QString c = QStringLiteral("lb") + QLatin1String(l.kolonne);
        Sett(QStringLiteral("edtAndelVederlag") + QLatin1String(l.rad),
             std::int64_t(I(c + QStringLiteral("8"))) + I(c + QStringLiteral("10_Fordeling")));
    }
    for (const Losore &l : losore)
        Sett(QStringLiteral("edtKostpris") + QLatin1String(l.rad),
             I(QStringLiteral("lb") + QLatin1String(l.kolonne) + u'9'));
    for (const Losore &l : losore) {
        const QString rad = QLatin1String(l.rad);
        Sett(QStringLiteral("edtGevinst") + rad,
             std::int64_t(k(QStringLiteral("edtAndelVederlag"), rad).I()) - k(QStringLiteral("edtKostpris"), rad).I());
    }

    // "Samlet gevinst/tap": the seller's gain and loss as the chosen
    // alternative taxes them, so that the box and the row "Selgers sk.pl.
    // gevinst" agree. Livestock and stock offset each other and their net
    // loss stays out, a loss on machines or other values stays out, and on a
    // gift sale no loss of the farm, the livestock, the stock or a property
    // counts. Under the second alternative only the gain on property outside
    // business is taxed.
    if (alternativ2()) {
        for (const char *t : {"edtTotalsumAlmLandbr", "edtTotalsumLosore", "edtTotalsumAnnet"})
            Sett(QLatin1String(t), 0);
        Sett(QStringLiteral("edtTotalsumAnnenSkPl"), annenGevinst(false));
    } else {
        const bool gave = gavesalg();
        const auto gevinst = [&](const char *rad) -> std::int64_t {
            return std::max<std::int64_t>(0, I(QStringLiteral("edtGevinst") + QLatin1String(rad)));
        };
        const std::int64_t buskap = I(QStringLiteral("edtGevinstBuskap"));
        const std::int64_t lager = I(QStringLiteral("edtGevinstVarelager"));
        // For livestock at 50 000 and stock at -80 000 a gift sale gives 50 000, since the loss is
        // dropped by itself. An ordinary sale nets them to -30 000 and stops at 0.
        const std::int64_t dyrOgLager =
            gave ? gevinst("Buskap") + gevinst("Varelager") : std::max<std::int64_t>(0, buskap + lager);
        // On an ordinary sale the farm's sum may be negative and then lowers the total; on a gift
        // sale it stops at 0.
        std::int64_t alm = I(QStringLiteral("edtSumGevinstAlmLandbruk"));
        if (gave)
            alm = std::max<std::int64_t>(0, alm);
        Sett(QStringLiteral("edtTotalsumAlmLandbr"), alm);
        Sett(QStringLiteral("edtTotalsumAnnenSkPl"), annenGevinst(true) + annenGevinst(false));
        Sett(QStringLiteral("edtTotalsumLosore"), dyrOgLager + gevinst("Maskiner"));
        Sett(QStringLiteral("edtTotalsumAnnet"), gevinst("Annet"));
    }
    // An exempt sale removes the farm's part under either alternative, so this follows both
    // branches and comes before the total is added up.
    if (Synlig(QStringLiteral("lbFritattForSkatteplikt")) || Synlig(QStringLiteral("lbSkattefrittVedFordeling")))
        Sett(QStringLiteral("edtTotalsumAlmLandbr"), 0);
    const std::int64_t samlet = std::int64_t(I(QStringLiteral("edtTotalsumAlmLandbr"))) +
                                I(QStringLiteral("edtTotalsumAnnenSkPl")) + I(QStringLiteral("edtTotalsumLosore")) +
                                I(QStringLiteral("edtTotalsumAnnet"));
    Sett(QStringLiteral("edtTotalsumSamlet"), samlet);
    k(QStringLiteral("edtTotalsumSamlet")).FontColor = samlet < 0 ? clRed : clBlack;
}

// The seller's taxable gain and the buyer's bases under the 2014 rules.
void GevinstBeregning::Valg2014()
{
    const bool fritatt =
        Synlig(QStringLiteral("lbFritattForSkatteplikt")) || Synlig(QStringLiteral("lbSkattefrittVedFordeling"));
    using Navn = QString (*)(const char *, const char *);
    // Builds the control names, for example lbA_SkattepliktigGevinst_Old. Neither lambda captures
    // anything, so both convert to the function pointer type and can be looped over or chosen by a
    // condition further down. The Old names belong to the first alternative and the New names to
    // the second.
    const Navn gml = [](const char *x, const char *rad) {
        return QStringLiteral("lb") + QLatin1String(x) + QLatin1Char('_') + QLatin1String(rad) + QStringLiteral("_Old");
    };
    const Navn ny = [](const char *x, const char *rad) {
        return QStringLiteral("lb") + QLatin1String(x) + QLatin1Char('_') + QLatin1String(rad) + QStringLiteral("_New");
    };
    const char *const SG = "SkattepliktigGevinst";

    // 1. The seller's taxable gain (stored values). A loss the form calls
    // not deductible never lowers it: livestock and stock offset each other
    // and their net loss stays out, a machinery loss stays out, and on a gift
    // sale no loss of the farm, the livestock or the stock counts.
    const bool gave = gavesalg();
    // An exempt farm has no taxable gain. Otherwise the figure comes from the grid's gain row or
    // from the sum over the farm's rows, depending on the ticks.
    long double a;
    if (fritatt)
        a = 0;
    else if (Checked(QStringLiteral("cbKjoperArveberettiget")) && Checked(QStringLiteral("cbSelgerEidI10Ar")) &&
             Checked(QStringLiteral("cb75pst")))
        a = V(QStringLiteral("lbA10_Pos"));
    else
        a = V(QStringLiteral("edtSumGevinstAlmLandbruk"));
    if (gave)
        a = std::max(0.0L, a);
    Sett(gml("A", SG), a);
    Sett(ny("A", SG), 0);
    // Other taxable property from its rows, as the box takes it.
    Sett(gml("H", SG), annenGevinst(true));
    Sett(ny("H", SG), 0);
    // Property outside business is taxed under both alternatives, so its gain is the one copied to
    // the New row; the other columns there get 0.
    Sett(gml("I", SG), annenGevinst(false));
    Sett(ny("I", SG), V(gml("I", SG)));
    Sett(ny("B", SG), 0);
    // On a gift sale each column's own gain, before the offset moved a loss
    // into it.
    const auto egenGevinst = [&](const char *x) -> long double {
        const QString c = QStringLiteral("lb") + QLatin1String(x);
        return std::max<std::int64_t>(0, std::int64_t(I(c + QStringLiteral("8"))) - I(c + QStringLiteral("9")) +
                                             I(c + QStringLiteral("10_Fordeling")));
    };
    const auto netto = [&](const char *x) {
        const QString c = QStringLiteral("lb") + QLatin1String(x);
        return std::max(0.0L, V(c + QStringLiteral("10_Pos")) - V(c + QStringLiteral("10_Neg")));
    };
    // With a livestock gain of 50 000 and a stock loss of 20 000, a gift sale taxes the full 50
    // 000 in C, while an ordinary sale taxes the net 30 000. In both cases E gives 0.
    Sett(gml("C", SG), gave ? egenGevinst("C") : netto("C"));
    Sett(ny("C", SG), 0);
    Sett(gml("D", SG), V(QStringLiteral("lbD10_Pos")));
    Sett(ny("D", SG), 0);
    Sett(gml("E", SG), gave ? egenGevinst("E") : netto("E"));
    Sett(ny("E", SG), 0);
    Sett(gml("F", SG), V(QStringLiteral("lbF10_Pos")));
    Sett(ny("F", SG), 0);
    // The movables are the three cells shown, so the row adds up.
    Sett(gml("B", SG), V(gml("C", SG)) + V(gml("D", SG)) + V(gml("E", SG)));
    // C, D and E are already inside B and are left out of the total. B must therefore be set
    // before this loop.
    for (const Navn navn : {gml, ny}) {
        long double g = 0;
        for (const char *x : {"A", "H", "I", "B", "F"})
            g += V(navn(x, SG));
        Sett(navn("G", SG), g);
    }
    SettSynlig(QStringLiteral("btnIGevinstAnnenIkkeNaring"), V(ny("I", SG)) != 0);

    // 2. Is the second alternative possible?
    enum class Tilfelle { Under75, Over75, IkkeMulig };
    Tilfelle tilfelle;
    const bool mulig = alternativ2Mulig();
    // The choice is opened and closed by the same test that alternativ2() uses, so the radio
    // button and the calculation follow the same rule.
    k(QStringLiteral("rbIkkeHaGevinst")).Enabled = mulig;
    SettSynlig(QStringLiteral("panIkkeHaGevinst"), mulig);
    SettSynlig(QStringLiteral("lbIkkeHaGevinstInfo"), !mulig);
    if (mulig) {
        // The split at 75 uses the third percentage, like the tax status, and exactly 75 belongs
        // to the lower case.
        tilfelle = k(QStringLiteral("lbInfoVederlag3")).R() <= 75 ? Tilfelle::Under75 : Tilfelle::Over75;
    } else {
        tilfelle = Tilfelle::IkkeMulig;
        for (const char *x : {"A", "H", "I", "B", "C", "D", "E", "F", "G"})
            Sett(ny(x, SG), 0);
        // A choice that is no longer possible falls back to the first
        // alternative, so that the summary, the report and the calculations
        // that read the file all see the same choice.
        if (Checked(QStringLiteral("rbIkkeHaGevinst"))) {
            // GevinstPerRad has already run with the old tick in place, but its totals still
            // agree, because alternativ2() counts an impossible choice as the first alternative.
            k(QStringLiteral("rbSelgerTarGevinsten")).SetChecked(true);
            k(QStringLiteral("rbIkkeHaGevinst")).SetChecked(false);
        }
    }

    // 3. Bases, fixed point with four decimals.
    const std::int64_t kostnader = I(QStringLiteral("edtOverdragelsesomkostninger"));
    // The transfer costs are spread by value: costs of 30 000, with 2 000 000 of a Total of 3 000
    // 000 in the farm, give the farm 20 000. Without property values the share is 0 here, and the
    // farm's own share below takes the whole amount, so the costs are not lost.
    const auto andel = [&](std::int64_t verdi) -> long double {
        return Total != 0 ? static_cast<long double>(kostnader) * verdi / Total : 0.0L;
    };
    // The farm's cost share, all costs when there is no property value.
    const long double gardAndel = Total != 0 ? andel(FullAlm) : static_cast<long double>(kostnader);
    // The groups round differently. Business rows are turned into four decimals one at a time and
    // then added; the rows outside business are added first and rounded once. With three rows that
    // each carry a third of a krone in costs, the first way gives 0.9999 and the second 1.0000, so
    // merging the two branches would change figures.
    const auto annenSum = [&](const char *prefiks, bool naering) -> std::int64_t {
        if (naering) {
            std::int64_t sum = 0;
            for (const QString &rad : gevinstAnnenRader()) {
                if (Checked(QStringLiteral("cbIkkeNaring") + rad))
                    continue;
                sum += tilFireDesimaler(k(QLatin1String(prefiks), rad).I());
                if (Total != 0)
                    sum += tilFireDesimaler(andel(k(QStringLiteral("edtVerdi"), rad).I()));
            }
            return sum;
        }
        long double sum = 0;
        for (const QString &rad : gevinstAnnenRader()) {
            if (!Checked(QStringLiteral("cbIkkeNaring") + rad))
                continue;
            sum += k(QLatin1String(prefiks), rad).I();
            if (Total != 0)
                sum += andel(k(QStringLiteral("edtVerdi"), rad).I());
        }
        return tilFireDesimaler(sum);
    };
    // The rows of one group without transfer costs; the caller adds the group's share of the costs
    // in one amount.
    const auto radSum = [&](const char *prefiks, bool naering) -> std::int64_t {
        std::int64_t sum = 0;
        for (const QString &rad : gevinstAnnenRader())
            if (Checked(QStringLiteral("cbIkkeNaring") + rad) != naering)
                sum += k(QLatin1String(prefiks), rad).I();
        return sum;
    };
    // The column's consideration after redistribution.
    const auto grid = [&](const char *x) -> std::int64_t {
        const QString c = QStringLiteral("lb") + QLatin1String(x);
        return std::int64_t(I(c + QStringLiteral("8"))) + I(c + QStringLiteral("10_Fordeling"));
    };
    const char *andelVederlag = "edtAndelVederlag";
    const char *kostprisAnnen = "edtKostpris";

    // The index order must be the same here, in BaseKolonner and in avskrivbar, because the
    // buyer's rows combine the three by position. Both arrays start at 0, and entries a case does
    // not fill stay 0.
    std::int64_t gmlBase[8] = {}, nyBase[8] = {}; // A H I B C D E F
    const std::int64_t b2 = I(QStringLiteral("edtB2")), b3 = I(QStringLiteral("edtB3"));
    const std::int64_t b4 = I(QStringLiteral("edtB4")), b5 = I(QStringLiteral("edtB5"));
    const std::int64_t sumAndelAlm = I(QStringLiteral("edtSumAndelVederlagAlmLandbruk"));
    switch (tilfelle) {
    case Tilfelle::Under75:
        // The farm's base is 75 percent of the net value and not the consideration paid. A net
        // value of 1 000 000, no lbA_KarPos and a cost share of 20 000 give 770 000, stored as 7
        // 700 000 000. The farm's base is the same under both alternatives.
        gmlBase[0] =
            tilFireDesimaler(0.75L * I(QStringLiteral("lbA3")) - 0.75L * I(QStringLiteral("lbA_KarPos")) + gardAndel);
        gmlBase[1] = tilFireDesimaler(grid("H") + andel(Naering));
        gmlBase[2] = tilFireDesimaler(grid("I") + andel(IkkeNaering));
        nyBase[0] = gmlBase[0];
        // Under the second alternative business property and movables enter at the seller's cost,
        // while property outside business, whose gain is still taxed, enters at its consideration.
        nyBase[1] = annenSum(kostprisAnnen, true);
        nyBase[2] = annenSum(andelVederlag, false);
        nyBase[3] = tilFireDesimaler(b2 + b3 + b4);
        nyBase[4] = tilFireDesimaler(b2);
        nyBase[5] = tilFireDesimaler(b3);
        nyBase[6] = tilFireDesimaler(b4);
        nyBase[7] = tilFireDesimaler(b5);
        break;
    case Tilfelle::Over75:
        // Above 75 percent the farm enters at its consideration, or at the seller's cost under the
        // second alternative, with its share of the transfer costs added in both.
        gmlBase[0] = tilFireDesimaler(sumAndelAlm + gardAndel);
        gmlBase[1] = tilFireDesimaler(radSum(andelVederlag, true) + andel(Naering));
        gmlBase[2] = tilFireDesimaler(radSum(andelVederlag, false) + andel(IkkeNaering));
        nyBase[0] = tilFireDesimaler(I(QStringLiteral("edtSumKostprisAlmLandbruk")) + gardAndel);
        nyBase[1] = annenSum(kostprisAnnen, true);
        nyBase[2] = annenSum(andelVederlag, false);
        nyBase[3] = tilFireDesimaler(I(QStringLiteral("edtKostprisLosoreTotalt")));
        nyBase[4] = tilFireDesimaler(I(QStringLiteral("edtKostprisBuskap")));
        nyBase[5] = tilFireDesimaler(I(QStringLiteral("edtKostprisMaskiner")));
        nyBase[6] = tilFireDesimaler(I(QStringLiteral("edtKostprisVarelager")));
        nyBase[7] = tilFireDesimaler(b5);
        break;
    case Tilfelle::IkkeMulig:
        // The bases of the second alternative are left at 0, so the buyer's New rows come out as 0
        // as well.
        gmlBase[0] = tilFireDesimaler(sumAndelAlm + gardAndel);
        gmlBase[1] = annenSum(andelVederlag, true);
        gmlBase[2] = annenSum(andelVederlag, false);
        break;
    }
    if (tilfelle == Tilfelle::IkkeMulig) {
        // These edits were filled by GevinstPerRad from row 8 plus the redistribution, the same
        // sum grid() makes in the other branch.
        gmlBase[3] = tilFireDesimaler(I(QStringLiteral("edtAndelVederlagLosoreTotalt")));
        gmlBase[4] = tilFireDesimaler(I(QStringLiteral("edtAndelVederlagBuskap")));
        gmlBase[5] = tilFireDesimaler(I(QStringLiteral("edtAndelVederlagMaskiner")));
        gmlBase[6] = tilFireDesimaler(I(QStringLiteral("edtAndelVederlagVarelager")));
        gmlBase[7] = tilFireDesimaler(I(QStringLiteral("edtAndelVederlagAnnet")));
    } else {
        for (int i = 3; i < 8; ++i)
            gmlBase[i] = tilFireDesimaler(grid(BaseKolonner[i]));
    }

    // 4. Depreciable shares.
    double avskrivbar[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    const int sumVerdiAlm = I(QStringLiteral("edtSumVerdiAlmLandbruk"));
    // The farm's depreciable share is the value of the rows without a tick in cbIkkeAvskrivbar
    // over the whole value: 1 500 000 of 2 000 000 gives 0.75. With no values it stays at the 0
    // set above, and the farm's base then goes wholly to the part that cannot be depreciated.
    if (sumVerdiAlm != 0) {
        std::int64_t sum = 0;
        for (const QString &rad : gevinstLandbruksrader())
            if (!Checked(QStringLiteral("cbIkkeAvskrivbar") + rad))
                sum += tilFireDesimaler(k(QStringLiteral("edtVerdi"), rad).Verdi());
        avskrivbar[0] = double(fraFireDesimaler(sum) / sumVerdiAlm);
    }
    const int sumKostprisAnnen = I(QStringLiteral("edtSumKostprisAnnenSkattepliktigEiend"));
    if (sumKostprisAnnen != 0) {
        std::int64_t h = 0, i = 0;
        for (const QString &rad : gevinstAnnenRader()) {
            if (Checked(QStringLiteral("cbIkkeAvskrivbar") + rad))
                continue;
            (Checked(QStringLiteral("cbIkkeNaring") + rad) ? i : h) += k(QStringLiteral("edtKostpris"), rad).I();
        }
        avskrivbar[1] = double(static_cast<long double>(h) / sumKostprisAnnen);
        avskrivbar[2] = double(static_cast<long double>(i) / sumKostprisAnnen);
    }

    // 5. The buyer's rows.
    for (int alt = 0; alt < 2; ++alt) {
        const Navn navn = alt == 0 ? gml : ny;
        const std::int64_t *base = alt == 0 ? gmlBase : nyBase;
        for (int i = 0; i < 8; ++i) {
            // The base is divided in two parts that add up to it again. A base of 770 000 with a
            // share of 0.75 gives 577 500 to depreciate and 192 500 that cannot be.
            const long double b = fraFireDesimaler(base[i]);
            Sett(navn(BaseKolonner[i], "KjAvskrGrl"), b * avskrivbar[i]);
            Sett(navn(BaseKolonner[i], "KjIkkeAvskrKostpris"), b * (1 - static_cast<long double>(avskrivbar[i])));
        }
        for (const char *rad : {"KjAvskrGrl", "KjIkkeAvskrKostpris"}) {
            long double g = 0;
            // As in the gain row, the total takes B and leaves out its parts C, D and E.
            for (const char *x : {"A", "H", "I", "B", "F"})
                g += V(navn(x, rad));
            Sett(navn("G", rad), g);
        }
    }
}

// Summary of costs against tax reductions.
void GevinstBeregning::Oppsummering()
{
    Avk = I(QStringLiteral("lbOppsumAvkastning"));
    Skatt = I(QStringLiteral("lbOppsumSkatt"));
    // Filled from the transfer costs when it reads as 0; another figure already in the cell is
    // kept.
    if (I(QStringLiteral("lbOppsum1")) == 0)
        Sett(QStringLiteral("lbOppsum1"), V(QStringLiteral("edtOverdragelsesomkostninger")));
    Sett(QStringLiteral("lbOppsummeringLatentSkatt"), I(QStringLiteral("edtLatentSkatt")));

    const bool alt2 = alternativ2();
    // The tax is taken on the total gain of the chosen alternative: a gain of 200 000 at 30
    // percent gives 60 000.
    const long double G =
        I(alt2 ? QStringLiteral("lbG_SkattepliktigGevinst_New") : QStringLiteral("lbG_SkattepliktigGevinst_Old"));
    Sett(QStringLiteral("lbOppsummeringArv4"), G * (Skatt / 100.0L));
    Sett(QStringLiteral("lbOppsummeringArv5"), (static_cast<long double>(double(V(QStringLiteral("lbOppsum1")))) +
                                                V(QStringLiteral("lbOppsummeringLatentSkatt"))) +
                                                   V(QStringLiteral("lbOppsummeringArv4")));
    // The present value of the tax saved by depreciating a fifth of the remaining balance each
    // year, written as a closed sum: the first year's saving over the required return plus 0.2. A
    // base of 577 500, a tax of 30 percent and a return of 10 percent give 115 500 * 0.3 / 0.3 =
    // 115 500.
    const long double B = I(alt2 ? QStringLiteral("lbG_KjAvskrGrl_New") : QStringLiteral("lbG_KjAvskrGrl_Old"));
    const long double divisor = Avk / 100.0L + 0.2L;
    // A required return of -20 % leaves no present value to compute.
    Sett(QStringLiteral("lbOppsummeringArv6"), divisor != 0 ? (B / 5) * (Skatt / 100.0L) / divisor : 0.0L);
    Sett(QStringLiteral("lbOppsummeringArv7"), V(QStringLiteral("lbOppsummeringArv5")));
    // Savings less costs, so a negative figure means that the transfer costs and taxes outweigh
    // the value of the depreciation.
    Sett(QStringLiteral("lbOppsummeringArvSum"),
         std::int64_t(I(QStringLiteral("lbOppsummeringArv6"))) - I(QStringLiteral("lbOppsummeringArv7")));

    // Copied after Valg2014, which may have moved the choice back to the first alternative.
    k(QStringLiteral("cbSelgerTarGevinsten")).SetChecked(Checked(QStringLiteral("rbSelgerTarGevinsten")));
    k(QStringLiteral("cbIkkeHaGevinst")).SetChecked(Checked(QStringLiteral("rbIkkeHaGevinst")));

    // The report's table of gain and loss per asset prints these columns
    // (B, the movables together, is its three rows): each asset's own
    // result, before livestock and stock offset each other, and its taxable
    // gain under the chosen alternative. Its totals add up its lines.
    static const char *const rapportKolonner[] = {"A", "H", "I", "D", "C", "E", "F"};
    std::int64_t vederlag = 0, status = 0, gevinst = 0, tap = 0;
    const QString valgt = alt2 ? QStringLiteral("_SkattepliktigGevinst_New") : QStringLiteral("_SkattepliktigGevinst_Old");
    for (const char *x : rapportKolonner) {
        const QString c = QStringLiteral("lb") + QLatin1String(x);
        // Worked out again from rows 8 and 9 and the redistribution, since the Pos and Neg cells
        // of C and E may have been changed by the offset in Regel75.
        std::int64_t v = std::int64_t(I(c + QStringLiteral("8"))) - I(c + QStringLiteral("9")) +
                         I(c + QStringLiteral("10_Fordeling"));
        if (*x == 'A')
            v -= I(QStringLiteral("lbA_KarNeg"));
        vederlag += I(c + QStringLiteral("8"));
        status += I(c + QStringLiteral("9"));
        // Gains and losses are gathered separately and not netted: columns with 250 000, 50 000
        // and -20 000 give 300 000 in gain and 20 000 in loss.
        gevinst += std::max<std::int64_t>(0, v);
        tap += std::max<std::int64_t>(0, -v);
        if (*x == 'C' || *x == 'E') {
            Sett(QStringLiteral("PRINT_Gevinst") + QLatin1Char(*x), std::max<std::int64_t>(0, v));
            Sett(QStringLiteral("PRINT_Tap") + QLatin1Char(*x), std::max<std::int64_t>(0, -v));
        }
        Sett(QStringLiteral("PRINT_Skattepliktig") + QLatin1Char(*x), I(c + valgt));
    }
    Sett(QStringLiteral("PRINT_SkattepliktigG"), I(QStringLiteral("lbG") + valgt));
    // The positions in RapportSummer decide which control gets which total: consideration, status,
    // gain, loss.
    Sett(RapportSummer[0], vederlag);
    Sett(RapportSummer[1], status);
    Sett(RapportSummer[2], gevinst);
    Sett(RapportSummer[3], tap);

    // The report's text columns are emptied in each pass, so lines put there earlier do not
    // survive a recalculation.
    for (const char *memo : {"PRINT_Beskrivelse", "PRINT_Verdi", "PRINT_AndelVederlag", "PRINT_Kostpris",
                             "PRINT_Kjopsaar", "PRINT_NyKostpris", "PRINT_Paakostning", "PRINT_GT"})
        k(QLatin1String(memo)).Lines.clear();
}

} // namespace tb::kalk
