/*
 * Sorts property objects, sums their full values by kind and splits a cost price over them in
 * proportion. settObjekter must run before Beregn, which reads the sorted list and, for
 * inheritance under 75 %, the sums by kind. Beregn first makes one row per object of kinds 0 to 2,
 * fills it by the rule of the variant, and then deals the rows out to three panels with their sums
 * and memo lines. Amounts stay long double until a rounding step, and divisions are guarded
 * against a zero divisor.
 */
#include "ObjektFordeling.h"

#include "CheckedMath.h"
#include "KalkFormat.h"

#include <utility>

namespace tb::kalk {

namespace {

// Objects of other kinds stay in the list but get no row, as there are just three panels.
bool iPanel(const Verdier2020 &v)
{
    return v.NARINGSTYPE >= 0 && v.NARINGSTYPE <= 2;
}

// A percentage, so 25 of 200 gives 12.5. A zero divisor gives 0, which leaves the row without a
// share.
long double andelAv(long double teller, long double nevner)
{
    return nevner == 0 ? 0 : teller / nevner * 100;
}

// Weights that split one amount over several objects by their full values
// (equally when they have none); w[i] is 0 for objects outside the set.
std::vector<long double> vekter(const std::vector<Verdier2020> &objekter, const std::vector<bool> &iSett)
{
    // Full values 300 and 100 give the weights 0.75 and 0.25; two objects without value get 0.5
    // each. antall cannot be 0 where it divides, since the object at hand has been counted.
    long double sum = 0;
    int antall = 0;
    for (size_t i = 0; i < objekter.size(); ++i)
        if (iSett[i]) {
            sum += objekter[i].FULLVERDI;
            ++antall;
        }
    std::vector<long double> w(objekter.size(), 0);
    for (size_t i = 0; i < objekter.size(); ++i)
        if (iSett[i])
            w[i] = sum != 0 ? objekter[i].FULLVERDI / sum : 1.0L / antall;
    return w;
}

} // namespace

QList<Verdier2020> ObjektFordeling::SorterVerdier(QList<Verdier2020> l)
{
    // An exchange sort on a copy, with the keys tested in order of importance. Objects equal in
    // all three keys may change places.
    for (qsizetype i = 0; i + 1 < l.size(); ++i)
        for (qsizetype j = i + 1; j < l.size(); ++j) {
            if (l[j].NARINGSTYPE < l[i].NARINGSTYPE)
                std::swap(l[i], l[j]);
            if (l[j].NARINGSTYPE == l[i].NARINGSTYPE && l[j].KOSTPRISOPPGAVE < l[i].KOSTPRISOPPGAVE)
                std::swap(l[i], l[j]);
            if (l[j].NARINGSTYPE == l[i].NARINGSTYPE && l[j].KOSTPRISOPPGAVE == l[i].KOSTPRISOPPGAVE &&
                l[i].FULLVERDI < l[j].FULLVERDI)
                std::swap(l[i], l[j]);
        }
    return l;
}

// kar gathers the kår dwellings of kind 0 only, so FSumJordUtenKaar is the farm sum without them:
// 1000 in all with a dwelling of 300 leaves 700.
void ObjektFordeling::settObjekter(const QList<Verdier2020> &liste)
{
    FVerdierList = SorterVerdier(liste);
    FSumJord = FSumSkog = FSumAnnen = FSumJordUtenKaar = 0;
    std::int32_t kar = 0;
    for (const Verdier2020 &v : std::as_const(FVerdierList)) {
        if (v.NARINGSTYPE == 0) {
            FSumJord = checkedAdd(FSumJord, v.FULLVERDI);
            if (v.KOSTPRISOPPGAVE == KarboligPost)
                kar = checkedAdd(kar, v.FULLVERDI);
        } else if (v.NARINGSTYPE == 1) {
            FSumSkog = checkedAdd(FSumSkog, v.FULLVERDI);
        } else if (v.NARINGSTYPE == 2) {
            FSumAnnen = checkedAdd(FSumAnnen, v.FULLVERDI);
        }
    }
    FSumJordUtenKaar = checkedSub(FSumJord, kar);
}

// Values 600, 200 and 200 with costs of 50 put 200 / 1000 * 50 = 10 on other property.
std::int32_t ObjektFordeling::kostnadAnnen(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t a2)
{
    const std::int32_t sum = checkedAdd(checkedAdd(a, b), c);
    if (sum == 0)
        return 0;
    return roundToInt32(static_cast<long double>(c) / sum * a2);
}

void ObjektFordeling::Beregn(FordelingsVariant variant, const Fordelingsgrunnlag &g)
{
    std::vector<Verdier2020> obj;
    for (const Verdier2020 &v : std::as_const(FVerdierList))
        if (iPanel(v))
            obj.push_back(v);
    const size_t n = obj.size();
    auto erKar = [&](size_t i) { return obj[i].KOSTPRISOPPGAVE == KarboligPost; };
    // kc is the cost part of kind 2. In the inheritance variants the rest, a2 - kc, falls on kinds
    // 0 and 1.
    const std::int32_t kc = kostnadAnnen(g.sumVerdiA, g.sumVerdiB, g.sumVerdiC, g.a2);

    std::vector<ObjektRad> rader(n);
    for (size_t i = 0; i < n; ++i) {
        ObjektRad &r = rader[i];
        r.objekt = obj[i];
        if (obj[i].BESKRIVELSE.isEmpty()) {
            r.ledetekst = obj[i].KOSTPRISOPPGAVE;
        } else {
            r.ledetekst = obj[i].BESKRIVELSE;
            r.hint = obj[i].KOSTPRISOPPGAVE;
        }
    }

    switch (variant) {
    case FordelingsVariant::FriHandel: {
        // The kår dwellings share the dwelling's value net of the residence
        // right; the divisor is what the rows themselves hold.
        std::vector<bool> kar(n);
        bool noenKar = false;
        long double g2 = 0;
        // The kår dwellings enter the divisor once, as a41Temp. A field of 600, a kår dwelling of
        // 400 with a41Temp 200 and e7 1000 give the divisor 800, shares of 75 % and 25 %, and
        // final values of 750 and 250.
        for (size_t i = 0; i < n; ++i) {
            kar[i] = erKar(i);
            noenKar = noenKar || kar[i];
            if (!kar[i])
                g2 += obj[i].FULLVERDI;
        }
        if (noenKar)
            g2 += g.a41Temp;
        const std::vector<long double> w = vekter(obj, kar);
        for (size_t i = 0; i < n; ++i) {
            ObjektRad &r = rader[i];
            r.verdi = obj[i].FULLVERDI;
            r.andel = andelAv(kar[i] ? g.a41Temp * w[i] : obj[i].FULLVERDI, g2);
            r.endelig = roundHalfEven(r.andel / 100 * g.e7);
        }
        break;
    }
    case FordelingsVariant::Arv75: {
        std::vector<bool> kar0(n);
        for (size_t i = 0; i < n; ++i)
            kar0[i] = obj[i].NARINGSTYPE == 0 && erKar(i);
        const std::vector<long double> w = vekter(obj, kar0);
        // A negative net value is turned into the positive excess ne, to be taken from the other
        // rows. A net of -300 gives ne 300 and a 75 % value of 0 for the kår dwelling.
        const std::int32_t netto = g.nettoKarverdi;
        const std::int32_t ne = netto < 0 ? -netto : 0;
        const long double sAB = static_cast<long double>(FSumJord) + FSumSkog;
        const long double uAB = static_cast<long double>(FSumJordUtenKaar) + FSumSkog;
        for (size_t i = 0; i < n; ++i) {
            ObjektRad &r = rader[i];
            const Verdier2020 &o = obj[i];
            r.verdi = o.FULLVERDI;
            // Other property stands outside the 75 % rule: it shares kc and the two B7 amounts by
            // its part of FSumAnnen.
            if (o.NARINGSTYPE == 2) {
                r.andel = andelAv(o.FULLVERDI, FSumAnnen);
                r.omkostninger = roundHalfEven(r.andel / 100 * kc);
                r.overskytende = 0;
                r.endelig = r.omkostninger + r.andel / 100 * (static_cast<long double>(g.alt2B7a) + g.alt2B7b);
                continue;
            }
            // andel counts the kår dwelling in the divisor and andelUten leaves it out. Costs
            // follow the first when a41Verdi75 is not 0, otherwise the second, so the kår dwelling
            // then carries none.
            r.andel = andelAv(o.FULLVERDI, sAB);
            r.andelUten = kar0[i] ? 0 : andelAv(o.FULLVERDI, uAB);
            r.verdi75 = kar0[i] ? (netto > 0 ? netto * w[i] : 0) : o.FULLVERDI * 0.75L;
            const long double fordel = g.a41Verdi75 != 0 ? r.andel : r.andelUten;
            r.omkostninger = roundHalfEven(fordel / 100 * checkedSub(g.a2, kc));
            r.overskytende = roundHalfEven(r.andelUten * (static_cast<long double>(ne) + g.a3x75) / 100);
            r.endelig = r.omkostninger + r.verdi75 - r.overskytende;
        }
        break;
    }
    case FordelingsVariant::Arv100: {
        long double sumAB = 0, sumC = 0;
        for (size_t i = 0; i < n; ++i) {
            ObjektRad &r = rader[i];
            const Verdier2020 &o = obj[i];
            r.boligMedFritak = g.botidEgenBolig && o.KOSTPRISOPPGAVE == VaningshusPost;
            // An exempt dwelling enters with its full value, while its separate status and gain
            // cells stay 0.
            if (r.boligMedFritak) {
                r.statusGevinst = o.FULLVERDI;
            } else {
                const bool tatt = g.selgerTarGevinsten || (o.NARINGSTYPE == 2 && o.IKKENARING);
                r.status = o.SALDOVERDI;
                r.gevinst = g.selgerTarGevinsten ? o.GEVINST : 0;
                r.statusGevinst = static_cast<long double>(o.SALDOVERDI) + (tatt ? o.GEVINST : 0);
            }
            (o.NARINGSTYPE == 2 ? sumC : sumAB) += r.statusGevinst;
        }
        // Shares of what each row carries, the gain only where it is taken.
        const long double mAB = static_cast<long double>(g.c9) - g.b7 - kc;
        // The two pools add up to c9: with c9 1000, b7 100 and kc 20, other property shares 120
        // and farm and forest share 880.
        const long double mC = static_cast<long double>(kc) + g.b7;
        for (size_t i = 0; i < n; ++i) {
            ObjektRad &r = rader[i];
            const bool annen = obj[i].NARINGSTYPE == 2;
            r.andel = andelAv(r.statusGevinst, annen ? sumC : sumAB);
            r.omkostninger = r.andel / 100 * (annen ? kc : static_cast<long double>(g.a2) - kc);
            r.endelig = r.andel / 100 * (annen ? mC : mAB);
        }
        break;
    }
    case FordelingsVariant::Ingen:
        break;
    }

    // Panels are built afresh on each call, so nothing is left from an earlier variant.
    for (int kind = 0; kind < 3; ++kind) {
        ObjektPanel &p = FPaneler[kind];
        p = ObjektPanel();
        p.naringstype = kind;
        for (size_t i = 0; i < n; ++i) {
            if (obj[i].NARINGSTYPE != kind)
                continue;
            // Without a variant no row is made, yet its place is kept.
            ++p.plasser;
            if (variant == FordelingsVariant::Ingen)
                continue;
            const ObjektRad &r = rader[i];
            p.rader.push_back(r);
            // Rounded before adding, so the sum matches whole figures in the rows: 10.4 twice
            // gives 20, not 21.
            p.sumVerdi += roundHalfEven(r.verdi);
            p.sumStatus += r.status;
            p.sumGevinst += r.gevinst;
            p.sumStatusGevinst += roundHalfEven(r.statusGevinst);
            p.sumEndelig += roundHalfEven(r.endelig);
            // The four memo lists grow together, so the same index means the same object in each.
            p.beskrivelse << r.ledetekst;
            p.verdi << FormatN0(double(roundHalfEven(r.endelig)));
            p.konto << r.objekt.REGNSKAPSKONTO;
            p.saldo << r.objekt.SALDOGRUPPE;
        }
    }
}

} // namespace tb::kalk
