#pragma once

// The calculation pass of the taxable-gain form (calculation 7) on its
// control register: value sums and consideration percentages, the
// distribution grid, the 75 % rule, the tax status, indexed cost prices,
// gain per asset row with the ten-year rule, the seller's choice under the
// 2014 rules and the summary of costs against tax reductions. It runs
// without a screen; the window shows the register and then rebuilds its
// grid, lays out its rows and writes its files.
//
// Every read of an amount rounds half to even (Kontroll::I) unless the
// code says stored value; results are stored unrounded; quotients and
// products are taken in long double.

#include "KalkKontroller.h"

#include "VerdierEiendom.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace tb::kalk {

// ---------------------------------------------------------------------------
// Plain routines of the calculation

// The year of a transfer date "dd.mm.yyyy": its last four characters as a
// number, the current year when they are not one.
int overdragelsesAar(const QString &dato);

// Average yearly growth in per cent from the cost price to the
// consideration over the years of ownership (both years counted).
double AarligVekstProsent(int overdragelsesAar, int kjopsAar, int vederlag, int kostpris);
// The cost price indexed up to 2004 (0 when not visible).
int OppregulertKostpris(bool synlig, int overdragelsesAar, int kjopsAar, int vederlag, int kostpris);
// The explanation of the indexation; empty when there is none.
QString OppreguleringsTekst(bool synlig, int overdragelsesAar, int kjopsAar, int vederlag, int kostpris);

// The reduction of a gain by the ten-year rule: a fifth for every year of
// ownership beyond five, for 6 to 9 years, when the rule applies.
int TiAarsReduksjon(bool regel, int aar, int gevinst);
// The explanation of that reduction; empty when there is none.
QString TiAarsRegelTekst(bool regel, int aar, int gevinst);

// A fixed-point amount with four decimals (ten-thousandths), as the buyer's
// bases are kept; a floating value is rounded half to even.
std::int64_t tilFireDesimaler(long double v);
inline long double fraFireDesimaler(std::int64_t v)
{
    return static_cast<long double>(v) / 10000.0L;
}

// Whole kroner for shares of a whole amount, so that the cells shown add up
// to it: every share rounded down and the kroner left to the largest
// remainders (the first on a tie). Shares that do not add up to the amount
// are each rounded half to even.
std::vector<std::int64_t> heleKroner(std::int64_t belop, const std::vector<long double> &andeler);

// ---------------------------------------------------------------------------
// One property value object of the form's grid

struct ObjektGevinst {
    int andelVederlag = 0;         // column 2
    bool visOppregulering = false; // column 5 and its help button shown
    int oppregulering = 0;         // column 5
    QString oppreguleringsTekst;
    bool fritatt = false; // own home or first cabin: the gain shows "0"
    int gevinst = 0;      // column 7, the object's GEVINST
    QString tiAarsTekst;
};

// The grid's figures of one object from the register (after a pass):
// forsteHytte says whether the object is the first "4) Utleiehytter mv."
// object of the list, the one that the "Egen hytte 1" row stands for; only
// that cabin is exempt when "Egen hytte 1" is ticked, as on the static rows.
ObjektGevinst beregnObjekt(const KontrollRegister &reg, const Verdier2020 &objekt, bool forsteHytte);
// Every object's GEVINST as the grid stores it, kinds 0, 1 and 2 in list
// order; the first cabin of the list is the exempt one. Objects of another
// kind keep theirs.
void beregnObjekter(const KontrollRegister &reg, QList<Verdier2020> &liste);

// ---------------------------------------------------------------------------
// The pass

class GevinstBeregning {
public:
    explicit GevinstBeregning(KontrollRegister &reg);

    // Runs every stage in order, up to emptying the report memos; the
    // window then rebuilds its grid, lays out the rows and writes the files.
    void Beregn();

    // The form's status bar after the pass (empty, or the zero-basis error).
    QString statuslinje() const { return FStatuslinje; }

    // The required return and the average tax rate in whole per cent, as
    // the last pass read them.
    int Avk = 0;
    int Skatt = 0;

    // Stages, in the order Beregn runs them.
    void Verdisummer();
    void Fordeling();
    void Regel75();
    void Skattestatus();
    void Oppregulering();
    void GevinstPerRad();
    void Valg2014();
    void Oppsummering();

private:
    Kontroll &k(const QString &navn) const;
    Kontroll &k(const QString &prefiks, const QString &rad) const { return k(prefiks + rad); }
    int I(const QString &navn) const { return k(navn).I(); }
    long double V(const QString &navn) const { return k(navn).Verdi(); }
    void Sett(const QString &navn, long double v);
    bool Checked(const QString &navn) const { return k(navn).Checked(); }
    bool Synlig(const QString &navn) const { return k(navn).Visible; }
    void SettSynlig(const QString &navn, bool v) { k(navn).Visible = v; }
    // The seller has chosen the second alternative and it is possible.
    bool alternativ2() const;
    bool alternativ2Mulig() const;
    // A gift sale: the consideration under the 2014 rules, rounded, is below
    // the value.
    bool gavesalg() const;
    // The seller's gain on the other taxable property used in business
    // (naering) or not, from its rows: their gains after improvement costs,
    // a loss included except on a gift sale; 0 when there is no such value.
    std::int64_t annenGevinst(bool naering) const;
    // Splits column B's cell of a grid row over C, D and E.
    void fordelLosore(const QString &rad);

    KontrollRegister &FReg;
    QHash<QString, Kontroll *> FNavn;

    // Working values of the first stage.
    std::int64_t FullAlm = 0, Naering = 0, IkkeNaering = 0, Total = 0, L = 0, U = 0;
    std::int64_t DAlm = 0, D1 = 0, D2 = 0, K = 0;

    QString FStatuslinje;
};

} // namespace tb::kalk
