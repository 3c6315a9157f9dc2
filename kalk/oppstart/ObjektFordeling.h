#pragma once

// The cost price of fixed property distributed over the case's property
// value objects, one row per object grouped by kind, in three variants by how
// the farm changed hands. The figures of the opening-values calculation that
// the rows use come in as Fordelingsgrunnlag; each variant's rows add up to
// the cost price it distributes (its basis).

#include "VerdierEiendom.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace tb::kalk {

enum class FordelingsVariant {
    Ingen,     // the gain calculation is missing: no rows
    FriHandel, // free sale
    Arv75,     // inheritance, consideration under 75 %
    Arv100,    // inheritance, the seller's input values taken over
};

inline const QString KarboligPost = QStringLiteral("2b) K\u00e5rbolig");
inline const QString VaningshusPost = QStringLiteral("2a) V\u00e5ningshus");

// The figures of the calculation read by the rows (I: whole, R: number).
struct Fordelingsgrunnlag {
    std::int32_t sumVerdiA = 0, sumVerdiB = 0, sumVerdiC = 0; // I(IIIx_SUM_Verdi)
    std::int32_t a41Verdi = 0;                                // I(IIIA41_Verdi)
    std::int32_t a41Verdi75 = 0;                              // I(IIIA41_Verdi75)
    long double a41Temp = 0;                                  // R(IIIA41_VerdiFordeltUten_TEMP)
    std::int32_t nettoKarverdi = 0;                           // I(edtNettoKarverdi)
    std::int32_t a2 = 0;                                      // I(orid_35588_1)
    std::int32_t a3x75 = 0;                                   // I(orid_35590_1)
    std::int32_t b7 = 0;                                      // I(orid_35599_1)
    std::int32_t c9 = 0;                                      // I(orid_35601_1)
    long double e7 = 0;                                       // R(orid_13391_1)
    std::int32_t alt2B7a = 0, alt2B7b = 0;                    // I(edtImportAlt2PostB7a/b)
    bool botidEgenBolig = false;                              // cbAlt3BotidEgenBolig
    bool selgerTarGevinsten = false;                          // rbSelgerTarGevinsten
};

struct ObjektRad {
    Verdier2020 objekt;
    QString ledetekst; // the description, else the post text
    QString hint;      // the post text when the description is shown
    // Cells; a cell of 0 shows empty.
    long double verdi = 0;         // FULLVERDI (free sale, under 75 %)
    long double andel = 0;         // share S (%)
    long double andelUten = 0;     // share U without the kår dwelling (%)
    long double verdi75 = 0;       // 75 % value
    long double omkostninger = 0;  // share of the take-over costs
    long double overskytende = 0;  // excess kår right
    long double endelig = 0;       // final cost price
    long double status = 0;        // input values: Statusverdi
    long double gevinst = 0;       //   Gevinst (the gain taken)
    long double statusGevinst = 0; //   Status+Gevinst
    bool boligMedFritak = false;   // dwelling whose gain is tax-free: its cells carry the hint
};

struct ObjektPanel {
    int naringstype = 0;
    std::vector<ObjektRad> rader;
    int plasser = 0; // row places of the panel (rows made or not)
    // Running sums of the sum row.
    long double sumVerdi = 0, sumStatus = 0, sumGevinst = 0, sumStatusGevinst = 0, sumEndelig = 0;
    // The memo lines of the kind, one per row.
    QStringList beskrivelse, verdi, konto, saldo;
};

class ObjektFordeling {
public:
    // Kinds ascending, post texts ascending (by character codes), larger
    // full values first within a post.
    static QList<Verdier2020> SorterVerdier(QList<Verdier2020> liste);

    // Loads, sorts and sums the objects (the kinds 0 to 2 only are summed).
    void settObjekter(const QList<Verdier2020> &liste);
    const QList<Verdier2020> &objekter() const { return FVerdierList; }

    // Builds the three panels of the variant.
    void Beregn(FordelingsVariant variant, const Fordelingsgrunnlag &g);
    const std::array<ObjektPanel, 3> &paneler() const { return FPaneler; }

    // The take-over costs' part on other real property: 0 when there is no
    // value to share them by.
    static std::int32_t kostnadAnnen(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t a2);

    std::int32_t FSumJord = 0, FSumSkog = 0, FSumAnnen = 0, FSumJordUtenKaar = 0;

private:
    QList<Verdier2020> FVerdierList;
    std::array<ObjektPanel, 3> FPaneler;
};

} // namespace tb::kalk
