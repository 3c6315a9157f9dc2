#pragma once

// The latent tax of the values page: eleven tax positions, each with its
// nominal tax, its present value over a number of years at a discount rate,
// and their signed sum; and the timber account's over-/underheng from the
// forestry income of the last four years. Extended precision, halves to the
// even neighbour, 32-bit sums checked (tb::EIntOverflow). No window.

#include <QString>

#include <array>
#include <cstdint>

namespace tb {

// The values page's latent tax table; index 0 is line 01, index 10 line 11.
// Percentages are fixed-point with four decimals (ten-thousandths).
struct VerdierLatentSkatt {
    static constexpr int Linjer = 11;
    std::array<std::int32_t, Linjer> Verdi{};
    std::array<std::int32_t, Linjer> AntAar{};
    std::array<std::int32_t, Linjer> SkattNominell{};
    std::array<std::int32_t, Linjer> LatentSkattNV{};
    std::int32_t SUM_LatentSkattNV = 0;
    std::array<std::int64_t, Linjer> NeddiskontPst{}; // ten-thousandths of a percent
    std::array<std::int64_t, Linjer> SkattPst{};

    // The values page's defaults (5 years, 5,00 %, 38,40 / 22,00 / 35,40 %).
    static VerdierLatentSkatt standard();

    bool operator==(const VerdierLatentSkatt &) const = default;
};

// Fixed-point percentage from a number, four decimals, a half to even.
std::int64_t tilFastPst(long double prosent);
inline long double fraFastPst(std::int64_t fast)
{
    return static_cast<long double>(fast) / 10000.0L;
}

class LatentSkattBeregning {
public:
    static constexpr int Linjer = VerdierLatentSkatt::Linjer;

    // The label of line i (0-based) and the sign it enters the sum with.
    static QString ledetekst(int i);
    static int fortegn(int i);
    // The lines in the order shown (line 09 last).
    static const std::array<int, Linjer> &visningsrekkefolge();

    struct Linje {
        std::int32_t verdi = 0;
        long double skattPst = 0;
        long double antAar = 0;
        long double neddiskontPst = 0;
        // Results: exact values, shown without decimals.
        long double nominell = 0;
        long double naverdi = 0;
    };
    std::array<Linje, Linjer> linjer{};
    std::int32_t sum = 0;

    void fra(const VerdierLatentSkatt &v);
    // Copies every field back (percentages to four decimals).
    void til(VerdierLatentSkatt &v) const;

    // Recomputes every line and the sum. On an overflow raises
    // tb::EIntOverflow and leaves the results as they were.
    void beregn();

    // One line's results.
    static long double nominellSkatt(std::int32_t verdi, long double skattPst);
    static long double naverdi(long double nominell, long double antAar, long double neddiskontPst);
};

// The timber account ("Beregning av over-/underheng").
struct Tommerkonto {
    std::int32_t tunbytteAar = 2018;
    std::int32_t forsteHeleEieaar = 2000;
    std::int32_t oppstartsaar = 2000;
    // Index 0 is row 1 (newest) ... index 3 row 4 (oldest), like the keys.
    std::array<std::int32_t, 4> faktiskInntekt{};

    // Results.
    std::array<std::int32_t, 4> ubeskattet{};
    std::int32_t overUnderheng = 0;
    // The averaging would have divided by 0 (a first year of averaging
    // before the first whole year of ownership); the divisor was taken as 1.
    bool divisorNull = false;

    // Raises tb::EIntOverflow and leaves the results as they were.
    void beregn();
};

} // namespace tb
