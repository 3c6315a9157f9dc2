/*
 * Turns a list of tax positions into nominal tax, present value and a signed sum, and works out
 * untaxed timber income year by year. Percentages are stored as whole numbers of ten-thousandths
 * and computed as floating point; fra and til convert between the two. Both beregn methods work on
 * local copies and store them at the end, so an overflow exception leaves the earlier results in
 * place.
 */
#include "LatentSkattBeregning.h"

#include "CheckedMath.h"

#include <algorithm>
#include <cmath>

namespace tb {

VerdierLatentSkatt VerdierLatentSkatt::standard()
{
    VerdierLatentSkatt v;
    for (int i = 0; i < Linjer; ++i) {
        v.AntAar[i] = 5;
        v.NeddiskontPst[i] = 50000;
        // With four decimals held in the integer, 220000 is 22 percent, 354000 is 35.4 and 384000
        // is 38.4; the 50000 above is 5 percent.
        v.SkattPst[i] = i == 7 ? 220000 : i >= 9 ? 354000 : 384000;
    }
    return v;
}

std::int64_t tilFastPst(long double prosent)
{
    const long double r = std::nearbyint(prosent * 10000.0L);
    // Negated so that NaN, which fails both comparisons, throws too.
    if (!(r >= -9.2e18L && r <= 9.2e18L))
        throw EIntOverflow();
    return static_cast<std::int64_t>(r);
}

QString LatentSkattBeregning::ledetekst(int i)
{
    static const char16_t *const tekster[Linjer] = {
        u"Rettigheter ved reglene om skj.fr.",
        u"Negativ beregnet personinntekt",
        u"Negativ saldo",
        u"Tom positiv saldo",
        u"Positiv gevinst og tapskonto",
        u"Negativ gevinst og tapskonto",
        u"Betinget avsatte gevinster",
        u"Skattemessig underskudd",
        u"Andre skatteposisjoner",
        u"T\u00f8mmerkonto",
        u"Over-/underheng fra skogbruk",
    };
    return i >= 0 && i < Linjer ? QString::fromUtf16(tekster[i]) : QString();
}

int LatentSkattBeregning::fortegn(int i)
{
    return (i == 1 || i == 2 || i == 5 || i == 7) ? -1 : 1;
}

const std::array<int, LatentSkattBeregning::Linjer> &LatentSkattBeregning::visningsrekkefolge()
{
    static const std::array<int, Linjer> r{0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8};
    return r;
}

void LatentSkattBeregning::fra(const VerdierLatentSkatt &v)
{
    for (int i = 0; i < Linjer; ++i) {
        Linje &l = linjer[i];
        l.verdi = v.Verdi[i];
        l.skattPst = fraFastPst(v.SkattPst[i]);
        l.antAar = v.AntAar[i];
        l.neddiskontPst = fraFastPst(v.NeddiskontPst[i]);
        l.nominell = v.SkattNominell[i];
        l.naverdi = v.LatentSkattNV[i];
    }
    sum = v.SUM_LatentSkattNV;
}

void LatentSkattBeregning::til(VerdierLatentSkatt &v) const
{
    // Filled in a copy because the conversions can throw; v then keeps its old values.
    VerdierLatentSkatt r = v;
    for (int i = 0; i < Linjer; ++i) {
        const Linje &l = linjer[i];
        r.Verdi[i] = l.verdi;
        r.SkattPst[i] = tilFastPst(l.skattPst);
        r.AntAar[i] = roundToInt32(l.antAar);
        r.NeddiskontPst[i] = tilFastPst(l.neddiskontPst);
        r.SkattNominell[i] = roundToInt32(l.nominell);
        r.LatentSkattNV[i] = roundToInt32(l.naverdi);
    }
    r.SUM_LatentSkattNV = sum;
    v = r;
}

long double LatentSkattBeregning::nominellSkatt(std::int32_t verdi, long double skattPst)
{
    return skattPst / 100.0L * static_cast<long double>(verdi);
}

long double LatentSkattBeregning::naverdi(long double nominell, long double antAar, long double neddiskontPst)
{
    // The year count is rounded only for this test: 0.5 gives 0, but 0.6 passes and is used
    // unrounded below.
    if (std::nearbyint(antAar) < 1 || neddiskontPst <= 0)
        return 0;
    const long double r = neddiskontPst / 100.0L;
    const long double n = antAar;
    const long double p = std::pow(1.0L + r, n);
    // Present value of 1 a year for n years: 5 years at 5 percent gives about 4.3295, so 10000 in
    // tax is 2000 a year and worth about 8658.95.
    const long double a = (p - 1.0L) / (r * p);
    const long double nKroner = roundToInt32(nominell);
    return nKroner / n * a;
}

void LatentSkattBeregning::beregn()
{
    std::array<Linje, Linjer> ny = linjer;
    std::int32_t s = 0;
    for (int i = 0; i < Linjer; ++i) {
        Linje &l = ny[i];
        l.nominell = nominellSkatt(l.verdi, l.skattPst);
        l.naverdi = naverdi(l.nominell, l.antAar, l.neddiskontPst);
        // Rounded per line, so the sum agrees with the lines as til stores them.
        const std::int32_t nv = roundToInt32(l.naverdi);
        s = fortegn(i) < 0 ? checkedSub(s, nv) : checkedAdd(s, nv);
    }
    linjer = ny;
    sum = s;
}

void Tommerkonto::beregn()
{
    const std::int64_t T = tunbytteAar, F = forsteHeleEieaar, S = oppstartsaar;
    std::array<std::int32_t, 4> u{};
    bool null = false;
    if (F >= T - 8 && S >= T - 3) {
        const std::int64_t y = std::clamp<std::int64_t>(T - std::max(F, S) + 1, 0, 5);
        std::int64_t d = std::clamp<std::int64_t>(S - F + 1, 0, 5);
        for (int k = 4; k >= 1; --k) {
            if (y < k + 1)
                continue;
            // The divisor grows by one for each year handled. With T 2024, F 2020, S 2022 and
            // incomes 1200 and 900, y and d start at 3: k = 2 gives 900 - 900/3 = 600, then k = 1
            // divides by 4 and gives 1200 - (225 + 300) = 675.
            std::int64_t D = std::min<std::int64_t>(5, d);
            if (D <= 0) {
                D = 1;
                null = true;
            }
            std::int32_t liknet = 0;
            for (int eldre = 4; eldre >= k; --eldre) {
                if (y < eldre + 1)
                    continue;
                const long double del = static_cast<long double>(faktiskInntekt[eldre - 1]) / D;
                liknet = checkedAdd(liknet, roundToInt32(del));
            }
            u[k - 1] = checkedSub(faktiskInntekt[k - 1], liknet);
            ++d;
        }
    } else {
        // An income of 1000 in each year gives 800, 600, 400 and 200, in all 2000.
        static const long double andel[4] = {0.8L, 0.6L, 0.4L, 0.2L};
        for (int k = 0; k < 4; ++k)
            u[k] = roundToInt32(andel[k] * static_cast<long double>(faktiskInntekt[k]));
    }
    std::int32_t sum = 0;
    for (int k = 3; k >= 0; --k)
        sum = checkedAdd(sum, u[k]);
    ubeskattet = u;
    overUnderheng = sum;
    divisorNull = null;
}

} // namespace tb
