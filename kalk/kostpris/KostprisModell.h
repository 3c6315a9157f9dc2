#pragma once

// The arithmetic of the cost-price statement RF-1013 over a form's control
// register: section I, the distribution of the cost price over the property
// rows (the 75 % rule included), the movables sums, section II and the
// checks that mark figures which do not agree. The cost-price form and the
// opening-values form both run it; Variant says where they differ.
//
// Reading a number edit: I() rounds half to even to 32 bits, R() gives the
// double; results are stored unrounded. Whole-krone arithmetic on I() terms
// raises std::overflow_error beyond 32 bits.

#include "KalkKontroller.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tb::kalk::kostpris {

enum class Variant {
    Kostpris, // the cost-price statement
    Oppstart, // the opening values in the new accounts
};

// The pages of the import page control pcImport.
enum class Importside { ManglerData, FriHandel, Arv75pst, Arv100pst, ArvIkkebotid };

// "tsManglerData", "tsFriHandel", "tsArv75pst", "tsArv100pst", "tsArvIkkebotid".
QString sideNavn(Importside side);
// The alternative a page holds (1 to 4); 0 for the missing-data page.
int alternativ(Importside side);
// The number of alternatives of a variant (4 or 3).
int antallAlternativer(Variant v);

// One post of an import page: edtImportAlt<k>Post<kode>, edtVerdiAlt<k>Post<kode>,
// btnInfoAlt<k>Post<kode>, and the side-1 input it fills.
struct Post {
    int alt;
    QString kode;
    QString side1;
    QString importNavn() const;
    QString verdiNavn() const;
    QString infoNavn() const;
};
// The posts of alternatives 1 to 4, in page and post order.
const std::vector<Post> &Poster();
// The sixteen side-1 inputs of section I.
const QStringList &Side1Inndata();
// The inputs that hold a taxed gain or a deducted loss: the only amounts
// that may be below 0.
const QStringList &InndataMedFortegn();

// One property row of side 2 (section III): group 'A', 'B' or 'C'.
struct Rad {
    char gruppe;
    int nr;
    QString prefiks() const; // "IIIA36"
    // The control of a column: "IIIA36_Verdi"; in group B the columns Andel,
    // Verdi75 and AndelUten are spelled with a small b ("IIIb16_Andel").
    QString kol(const QString &kolonne) const;
    bool erKarbolig() const { return gruppe == 'A' && nr == 41; }
};
// The 30 rows: A36 to A54, B16 to B23, C10 to C12.
const std::vector<Rad> &Rader();
// The columns of a group: all eight for A and B; Import, Verdi, Andel,
// AndelOmkostninger and VerdiFordeltUten for C.
QStringList Kolonner(char gruppe);

// A row that can be depreciated: its combo box cb<row>_Saldogruppe, its items
// (the first empty) and the controls of its depreciation-group columns
// (empty where the row has no such column).
struct Saldorad {
    QString rad;
    QStringList items;
    QString hOver20, hUnder20, j, d;
    QString comboNavn() const { return QStringLiteral("cb") + rad + QStringLiteral("_Saldogruppe"); }
};
const std::vector<Saldorad> &Saldorader();

// The terms of the sums of sides 3 and 4 and of section VIII.
struct Sum {
    QString navn;
    QStringList ledd;
};
std::vector<Sum> Summer(Variant v);

// "For lite: " / "For mye: " texts: the absolute difference with "###,###,###"
// (U+00A0 between thousands, no decimals, 0 as an empty text).
QString Tusenskille(long long verdi);

// Every control the model reads or writes, with its kind, in a fitting
// component order; a form's layout must hold each of them with that kind.
struct Modellkontroll {
    Kontrolltype type;
    QString navn;
};
std::vector<Modellkontroll> ModellKontroller(Variant v);
// A register of just those controls (tests, headless use); the combo boxes
// get their items.
void LagRegister(KontrollRegister &r, Variant v);

// The steps of the recalculation, in the order Beregn runs them.
void InfoKnapper(const KontrollRegister &r, Variant v);
void NullstillAndreSider(const KontrollRegister &r, Importside aktiv, Variant v);
// Locks and fills (true) or frees (false) the side-1 inputs; the form shows
// the lock (read-only, out of the tab order, button-face colour).
bool FyllSide1(const KontrollRegister &r, bool informasjonSynlig, Importside aktiv);
void Narstaende(const KontrollRegister &r);
void SeksjonI(const KontrollRegister &r);
void Karverdi(const KontrollRegister &r, Variant v);
void GruppeSummer(const KontrollRegister &r);
void Importvarsler(const KontrollRegister &r);
void Andeler(const KontrollRegister &r);
// The group-C part of the costs of taking over; 0 when side 2 is empty.
int KostnadC(const KontrollRegister &r);
void Fordeling(const KontrollRegister &r, Importside aktiv, Variant v);
void SluttSummer(const KontrollRegister &r);
void LosoreSummer(const KontrollRegister &r, Variant v);
void KontrollSide34(const KontrollRegister &r);
void SeksjonII(const KontrollRegister &r);
void Saldogrupper(const KontrollRegister &r);

// The whole recalculation of the cost-price statement; returns whether the
// side-1 inputs are locked.
bool BeregnKostpris(const KontrollRegister &r, Importside aktiv, bool informasjonSynlig);

// The import page chosen by the options of the taxable-gain calculation
// (the cost-price form's page choice).
Importside VelgImportside(bool arving, bool tiAar, bool under75, bool gevinstFinnes);

// Steps 2 to 7 of the import of the taxable-gain calculation's lines: the
// option controls (whose click runs the form's page choice), the suggestions
// of the alternatives and, by the page aktivSide() gives after the options,
// the property rows' _Import.
void LesGevinstberegning(const KontrollRegister &r, const QStringList &linjer, Variant v,
                         const std::function<Importside()> &aktivSide);
// The transfer buttons: every alternative's value edit takes its suggestion
// rounded half to even; every row's _Verdi takes its _Import unchanged.
void OverforForslag(const KontrollRegister &r, Variant v);
void OverforRader(const KontrollRegister &r);

} // namespace tb::kalk::kostpris
