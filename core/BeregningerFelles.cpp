/*
 * Works out the duty basis in two parts, g1 and g2, from the value per buyer. Estates reduce g1
 * according to the heirs and flags; other transfers split the whole value between the parts.
 * Rounding waits until the end.
 */
#include "BeregningerFelles.h"

#include <cmath>
#include <cstdint>

namespace {

// Cut toward zero to whole thousands, then never below 0.
double wholeThousands(long double x)
{
    const long double r = std::trunc(x / 1000.0L) * 1000.0L;
    return r < 0 ? 0.0 : double(r);
}

} // namespace

void Dokumentavgiftsgrunnlag(int TypeSkifte, int Verdi, int AntKjopere, int AntArvinger, bool Aasete, bool Utarving,
                             bool Livsarving, double &Grunnlag, double &Grunnlag1, double &Grunnlag2)
{
    using real = long double;
    const real verdi = Verdi;
    real f = Aasete ? 0.25L : 0.0L;
    real g1 = 0;
    real g2 = 0;
    const bool estate = TypeSkifte == 0 || TypeSkifte == 1;

    if (estate) {
        if (AntArvinger != 0) {
            const real arvinger = AntArvinger;
            real share = AntKjopere == 0 ? 0.0L : verdi / real(AntKjopere);
            real heirShare = verdi / arvinger;
            if (TypeSkifte == 1) {
                if (Utarving)
                    f = 0;
                if (f > 0) {
                    share = (1 - f) * share;
                    heirShare = (1 - f) * heirShare;
                }
                // 1,200,000 with one buyer, three heirs and Aasete: 900,000 - 300,000 = 600,000.
                // More buyers than heirs would go negative, hence the floor.
                g1 = share - heirShare;
                if (g1 < 0)
                    g1 = 0;
            } else if (Utarving && Livsarving) {
                // No reduction at all; no buyer gives no basis.
                g1 = AntKjopere == 0 ? 0.0L : verdi / real(AntKjopere);
            } else if (Utarving) {
                g1 = share - share / 4 / arvinger;
            } else {
                if (f > 0)
                    share = (1 - f) * share;
                // The same figures here: 900,000 - 112,500 = 787,500, later cut to 787,000.
                g1 = share - share * 3 / 8 / arvinger;
            }
            g2 = AntKjopere == 2 ? verdi / 2 : 0.0L;
        }
    } else if (AntKjopere != 0) {
        g1 = verdi / real(AntKjopere);
        // Multiplied in 64 bits, as a large value times the buyers can exceed an int.
        const std::int64_t rest = std::int64_t(Verdi) * (std::int64_t(AntKjopere) - 1);
        g2 = real(rest) / real(AntKjopere);
    }

    // The unrounded sum is cut, so it can exceed the cut parts: 1,001,500 for two buyers gives
    // 1,001,000, but 500,000 for each part.
    Grunnlag = wholeThousands(g1 + g2);
    Grunnlag1 = wholeThousands(g1);
    Grunnlag2 = wholeThousands(g2);
    // Set after the rounding, which would turn -1 into 0.
    if (estate && AntArvinger == 0)
        Grunnlag = -1;
}
