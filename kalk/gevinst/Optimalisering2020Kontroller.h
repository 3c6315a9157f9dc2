#pragma once

// The named controls of the taxable-gain form (calculation 7) in component
// order, with their report Tags, decimals and visibility as designed, and
// the table of its static asset rows. The names are the keys of Kalk7.txt.

#include "KalkKontroller.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tb::kalk {

// One static asset row: a suffix, its caption, its group (0 Jord, 1 Skog,
// 2 Annen), its cost-price post and occurrence (1-3 where a post has
// several rows, else 0), whether it has an indexed cost price, and the hint
// of its cost-price edit.
struct GevinstRad {
    QString suffix;
    QString tekst;
    int gruppe;
    QString post;
    int forekomst;
    bool harOppregulering;
    QString kostprisHint;
};

// The 38 rows in layout order: 35 Jord and Skog rows, then 3 Annen rows.
const std::vector<GevinstRad> &gevinstRader();
// The row of a suffix; nullptr when there is none.
const GevinstRad *gevinstRad(const QString &suffix);

// Suffix lists: the 35 agricultural rows, the 3 other-property rows, the 22
// rows with an indexed cost price (all in layout order).
QStringList landbruksRader();
QStringList annenEiendomRader();
QStringList oppreguleringsRader();

// The prefixes of a row's controls, in component order.
inline const QStringList RadPrefikser{
    QStringLiteral("lb"),
    QStringLiteral("edtVerdi"),
    QStringLiteral("edtAndelVederlag"),
    QStringLiteral("edtKostpris"),
    QStringLiteral("edtKjopsar"),
    QStringLiteral("edtOppregulering"),
    QStringLiteral("btnOppregulering"),
    QStringLiteral("edtPakostninger"),
    QStringLiteral("edtReduksjon"),
    QStringLiteral("edtGevinst"),
    QStringLiteral("btnReduksjon"),
    QStringLiteral("cbIkkeNaring"),
    QStringLiteral("cbIkkeAasete"),
    QStringLiteral("cbIkkeAvskrivbar"),
};

// Columns of the consideration grid and of the 2014 alternatives, in screen
// order (B, the movables together, lies in hidden panels).
inline const QStringList GridKolonner{
    QStringLiteral("A"), QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("D"),
    QStringLiteral("C"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"),
};

// The movables rows (`edtVerdi` + suffix and so on).
inline const QStringList LosoreRader{
    QStringLiteral("Maskiner"),
    QStringLiteral("Buskap"),
    QStringLiteral("Varelager"),
    QStringLiteral("Annet"),
};

// The eight report memos the property value grid fills.
inline const QStringList PrintMemoer{
    QStringLiteral("PRINT_Beskrivelse"), QStringLiteral("PRINT_Verdi"),    QStringLiteral("PRINT_AndelVederlag"),
    QStringLiteral("PRINT_Kostpris"),    QStringLiteral("PRINT_Kjopsaar"), QStringLiteral("PRINT_NyKostpris"),
    QStringLiteral("PRINT_Paakostning"), QStringLiteral("PRINT_GT"),
};

// The report's totals of its table of gain and loss per asset: the sums of
// the consideration, status, gain and loss cells it prints above them.
inline const QStringList RapportSummer{
    QStringLiteral("PRINT_SumVederlag"),
    QStringLiteral("PRINT_SumStatus"),
    QStringLiteral("PRINT_SumGevinst"),
    QStringLiteral("PRINT_SumTap"),
};

// The rest of that table: the own gain and loss of livestock and stock
// before they offset each other, and the taxable gain of every asset and in
// all under the chosen alternative.
inline const QStringList RapportEiendeler{
    QStringLiteral("PRINT_GevinstC"),       QStringLiteral("PRINT_TapC"),
    QStringLiteral("PRINT_GevinstE"),       QStringLiteral("PRINT_TapE"),
    QStringLiteral("PRINT_SkattepliktigA"), QStringLiteral("PRINT_SkattepliktigH"),
    QStringLiteral("PRINT_SkattepliktigI"), QStringLiteral("PRINT_SkattepliktigD"),
    QStringLiteral("PRINT_SkattepliktigC"), QStringLiteral("PRINT_SkattepliktigE"),
    QStringLiteral("PRINT_SkattepliktigF"), QStringLiteral("PRINT_SkattepliktigG"),
};

// Adds every named control of the form in component order, with its
// designed state: rbSelgerTarGevinsten checked, lbOppsumAvkastning 5 and
// lbOppsumSkatt 32, the transfer date's blank mask. The two radio buttons
// `rbSelgerTarGevinsten` and `rbIkkeHaGevinst` form one group: checking one
// clears the other (their OnClick does it; a window that adds to OnClick
// keeps the old handler).
void leggTilOptimalisering2020Kontroller(KontrollRegister &kontroller);

// Event lists of the form (names, component order).
// Numeric edits whose exit recalculates when their whole value changed.
QStringList sjekkOgBeregnFelter();
// The 38 improvement-cost edits (`edtPakostninger` + suffix).
QStringList pakostningFelter();
// Edits whose exit recalculates unconditionally.
QStringList beregnVedForlatFelter();
// Check boxes, radio buttons and radio groups whose click recalculates.
QStringList beregnVedKlikkFelter();

} // namespace tb::kalk
