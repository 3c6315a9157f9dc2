/*
 * Calculates a cost-price statement on a register of named controls, where figures are read,
 * combined and written back by name. BeregnKostpris runs the passes in a fixed order, and later
 * passes read fields that earlier ones stored, so the register is the shared state between them.
 * LesGevinstberegning fills the import fields from the lines of a gain calculation, and
 * OverforForslag and OverforRader copy those imports into the value fields that the passes use.
 * The static tables tie posts, rows and sums to control names. LagRegister creates the controls,
 * and the variant decides which of them exist.
 */
#include "KostprisModell.h"

#include "KalkFil.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tb::kalk::kostpris {

namespace {

using R_ = const KontrollRegister &;

// Adds in int and throws std::overflow_error when the result does not fit, since signed overflow
// is undefined in C++ and could otherwise yield a wrong amount without notice.
int plus(int a, int b)
{
    int s = 0;
    if (__builtin_add_overflow(a, b, &s))
        throw std::overflow_error("integer overflow");
    return s;
}

int minus(int a, int b)
{
    int s = 0;
    if (__builtin_sub_overflow(a, b, &s))
        throw std::overflow_error("integer overflow");
    return s;
}

int ifPositive(int a)
{
    return a > 0 ? a : 0;
}

// Gives the size of a negative amount and 0 for the rest: -300 gives 300, 300 gives 0. The
// negation goes through minus because the smallest int has no positive counterpart, and that case
// must throw.
int ifNegative(int a)
{
    return a < 0 ? minus(0, a) : 0;
}

// Gives the number as int, so that callers can combine amounts with the checked plus and minus.
int I(R_ r, const QString &n)
{
    return r[n].I();
}

// Gives the number as long double, used for shares and column sums so that the divisions are not
// cut to whole numbers.
long double R(R_ r, const QString &n)
{
    return r[n].R();
}

long double S(R_ r, const QString &n)
{
    return r[n].Verdi();
}

// The register is const here, yet its controls can be changed: operator[] on a const register
// still hands out a Kontroll that accepts writes. A const register parameter therefore does not
// mean that a function only reads.
void set(R_ r, const QString &n, long double v)
{
    r[n].SetVerdi(v);
}

// A share read as a double, divided by 100.
long double andel(R_ r, const QString &n)
{
    return R(r, n) / 100;
}

// Builds the name of a group total, so 'A' and "Verdi" give IIIA_SUM_Verdi. The group letter stays
// a capital here, also for group B, unlike in some names from Rad::kol.
QString grpSum(char g, const char *kol)
{
    return QStringLiteral("III") + QLatin1Char(g) + QStringLiteral("_SUM_") + QLatin1String(kol);
}

// Both ends are included: prefix "VII" from 5 to 8 gives VII5, VII6, VII7 and VII8. A start above
// the end gives an empty list.
QStringList fraTil(const QString &prefiks, int fra, int til)
{
    QStringList l;
    for (int i = fra; i <= til; ++i)
        l << prefiks + QString::number(i);
    return l;
}

// Fordeling puts these three captions back at the start of each run, so the texts of the
// inheritance branch do not linger after a change of side.
const QString StandardImport = QStringLiteral("Verdi (takst) fra Gevinstberegning");
const QString StandardVerdi = QStringLiteral("Detaljfordeling av\r\nfullverdi");
const QString StandardAndel = QStringLiteral("Andel %");

// Turns the button and its label on when there is a difference and off when it is 0. The caption
// carries the size without a sign; the direction lies in forLite, which the caller derives from
// its own sign convention. A difference of -1500 with forLite set reads "For lite: 1 500".
void varsel(R_ r, const QString &knapp, const QString &etikett, long long differanse, bool forLite)
{
    r[knapp].Enabled = differanse != 0;
    Kontroll &l = r[etikett];
    l.Visible = differanse != 0;
    l.SetCaption((forLite ? QStringLiteral("For lite: ") : QStringLiteral("For mye: ")) +
                 Tusenskille(std::llabs(differanse)));
}

} // namespace

// ManglerData leaves the switch and shares the final return with any value outside the
// enumerators. With no default label, a compiler can warn when a new enumerator is not handled.
QString sideNavn(Importside side)
{
    switch (side) {
    case Importside::FriHandel:
        return QStringLiteral("tsFriHandel");
    case Importside::Arv75pst:
        return QStringLiteral("tsArv75pst");
    case Importside::Arv100pst:
        return QStringLiteral("tsArv100pst");
    case Importside::ArvIkkebotid:
        return QStringLiteral("tsArvIkkebotid");
    case Importside::ManglerData:
        break;
    }
    return QStringLiteral("tsManglerData");
}

// The result is the number used in Post::alt and in the control names. 0 matches no post, so with
// ManglerData NullstillAndreSider clears the values of every alternative the variant has.
int alternativ(Importside side)
{
    switch (side) {
    case Importside::FriHandel:
        return 1;
    case Importside::Arv75pst:
        return 2;
    case Importside::Arv100pst:
        return 3;
    case Importside::ArvIkkebotid:
        return 4;
    case Importside::ManglerData:
        break;
    }
    return 0;
}

// Loops over posts must stop at this number, because ModellKontroller creates no controls for
// alternative 4 outside Kostpris.
int antallAlternativer(Variant v)
{
    return v == Variant::Kostpris ? 4 : 3;
}

// Alternative 3 with code B6a gives edtImportAlt3PostB6a. The lambda imp in LesGevinstberegning
// builds the same pattern on its own, so the two must change together.
QString Post::importNavn() const
{
    return QStringLiteral("edtImportAlt%1Post%2").arg(alt).arg(kode);
}

// Names the field whose amount FyllSide1 carries to side 1, as opposed to the import field, which
// only holds the proposal.
QString Post::verdiNavn() const
{
    return QStringLiteral("edtVerdiAlt%1Post%2").arg(alt).arg(kode);
}

QString Post::infoNavn() const
{
    return QStringLiteral("btnInfoAlt%1Post%2").arg(alt).arg(kode);
}

// Ties each post of an alternative to the side 1 field it feeds. Several alternatives share a
// target: A2 goes to orid_35588_1 in alternatives 2, 3 and 4. Only one alternative may therefore
// be carried over at a time. The table is built on the first call and then reused.
const std::vector<Post> &Poster()
{
    static const std::vector<Post> p = [] {
        std::vector<Post> v = {
            {1, QStringLiteral("E1"), QStringLiteral("orid_13374_1")},
            {1, QStringLiteral("E2"), QStringLiteral("orid_13388_1")},
            {1, QStringLiteral("E4"), QStringLiteral("orid_13390_1")},
            {1, QStringLiteral("E5"), QStringLiteral("orid_24443_1")},
            {1, QStringLiteral("E6"), QStringLiteral("orid_24444_1")},
            {2, QStringLiteral("A1"), QStringLiteral("orid_35586_1")},
            {2, QStringLiteral("A2"), QStringLiteral("orid_35588_1")},
            {2, QStringLiteral("A3"), QStringLiteral("orid_35589_1")},
            {2, QStringLiteral("A4"), QStringLiteral("orid_35591_1")},
            {2, QStringLiteral("B7a"), QStringLiteral("orid_35597_1")},
            {2, QStringLiteral("B7b"), QStringLiteral("orid_35598_1")},
            {2, QStringLiteral("D10a"), QStringLiteral("orid_35602_1")},
            {2, QStringLiteral("D10b"), QStringLiteral("orid_35603_1")},
        };
        // Alternatives 3 and 4 have the same eight posts and the same targets, and differ only in
        // the number that goes into their control names.
        for (int alt : {3, 4}) {
            v.push_back({alt, QStringLiteral("A2"), QStringLiteral("orid_35588_1")});
            v.push_back({alt, QStringLiteral("B6a"), QStringLiteral("orid_35594_1")});
            v.push_back({alt, QStringLiteral("B6b"), QStringLiteral("orid_35595_1")});
            v.push_back({alt, QStringLiteral("B7a"), QStringLiteral("orid_35597_1")});
            v.push_back({alt, QStringLiteral("B7b"), QStringLiteral("orid_35598_1")});
            v.push_back({alt, QStringLiteral("C8"), QStringLiteral("orid_35600_1")});
            v.push_back({alt, QStringLiteral("D10a"), QStringLiteral("orid_35602_1")});
            v.push_back({alt, QStringLiteral("D10b"), QStringLiteral("orid_35603_1")});
        }
        return v;
    }();
    return p;
}

// Holds the target of each entry in Poster, without repeats. FyllSide1 zeroes these fields first,
// so a post with a new target needs that target here too, or the amount of a former alternative
// would stay in it.
const QStringList &Side1Inndata()
{
    static const QStringList l = {
        QStringLiteral("orid_35586_1"), QStringLiteral("orid_35588_1"), QStringLiteral("orid_35589_1"),
        QStringLiteral("orid_35591_1"), QStringLiteral("orid_35594_1"), QStringLiteral("orid_35595_1"),
        QStringLiteral("orid_35597_1"), QStringLiteral("orid_35598_1"), QStringLiteral("orid_35600_1"),
        QStringLiteral("orid_35602_1"), QStringLiteral("orid_35603_1"), QStringLiteral("orid_13374_1"),
        QStringLiteral("orid_13388_1"), QStringLiteral("orid_13390_1"), QStringLiteral("orid_24443_1"),
        QStringLiteral("orid_24444_1")};
    return l;
}

QString Rad::prefiks() const
{
    return QStringLiteral("III") + QLatin1Char(gruppe) + QString::number(nr);
}

// Group B writes three of its columns with a small letter: row 16 gives IIIb16_Andel but
// IIIB16_Verdi. The names are exact keys, so the difference in case must be kept, and column names
// should be built here rather than by hand.
QString Rad::kol(const QString &kolonne) const
{
    const bool liten = gruppe == 'B' && (kolonne == QLatin1String("Andel") || kolonne == QLatin1String("Verdi75") ||
                                         kolonne == QLatin1String("AndelUten"));
    return QStringLiteral("III") + QLatin1Char(liten ? 'b' : gruppe) + QString::number(nr) + QLatin1Char('_') + kolonne;
}

// Thirty rows in all: A36 to A54, B16 to B23 and C10 to C12. The passes walk this list, and
// Radkilder has one entry for each of these rows.
const std::vector<Rad> &Rader()
{
    static const std::vector<Rad> r = [] {
        std::vector<Rad> v;
        for (int i = 36; i <= 54; ++i)
            v.push_back({'A', i});
        for (int i = 16; i <= 23; ++i)
            v.push_back({'B', i});
        for (int i = 10; i <= 12; ++i)
            v.push_back({'C', i});
        return v;
    }();
    return r;
}

// Group C lacks Verdi75, AndelUten and OverskytendeKarrett. Code that touches those columns has to
// skip group C first, as Fordeling does, since ModellKontroller creates no such controls for it.
QStringList Kolonner(char gruppe)
{
    if (gruppe == 'C')
        return {QStringLiteral("Import"), QStringLiteral("Verdi"), QStringLiteral("Andel"),
                QStringLiteral("AndelOmkostninger"), QStringLiteral("VerdiFordeltUten")};
    return {QStringLiteral("Import"),
            QStringLiteral("Verdi"),
            QStringLiteral("Andel"),
            QStringLiteral("Verdi75"),
            QStringLiteral("AndelUten"),
            QStringLiteral("AndelOmkostninger"),
            QStringLiteral("OverskytendeKarrett"),
            QStringLiteral("VerdiFordeltUten")};
}

// For each row with a choice of balance group, gives the items of its combo box and the field that
// receives the amount for each choice. An empty field name means that the row does not offer that
// group; IIIA49, for one, has no Saldo D.
const std::vector<Saldorad> &Saldorader()
{
    static const std::vector<Saldorad> s = [] {
        // These texts are compared letter by letter in Saldogrupper. A change in one place only
        // would leave the choice without a target, and its amount would be carried nowhere.
        const QString h20 = QStringLiteral("Saldo H (>20 \u00e5r)");
        const QString hu20 = QStringLiteral("Saldo H (<20 \u00e5r)");
        const QString j = QStringLiteral("Saldo J");
        const QString d = QStringLiteral("Saldo D");
        const QStringList alle = {QString(), h20, hu20, j, d};
        std::vector<Saldorad> v = {
            {QStringLiteral("IIIA47"), {QString(), h20}, QStringLiteral("IIIA55"), {}, {}, {}},
            {QStringLiteral("IIIA48"), {QString(), h20}, QStringLiteral("IIIA56"), {}, {}, {}},
            {QStringLiteral("IIIA49"),
             {QString(), h20, hu20, j},
             QStringLiteral("IIIA57"),
             QStringLiteral("IIIA63"),
             QStringLiteral("IIIA68"),
             {}},
            {QStringLiteral("IIIA50"),
             {QString(), h20, j, d},
             QStringLiteral("IIIA58"),
             {},
             QStringLiteral("IIIA69"),
             QStringLiteral("IIIA74")},
        };
        // Adds a row that offers all four groups. The call for row 52 of group A yields the
        // targets IIIA60, IIIA65, IIIA71 and IIIA76.
        const auto fire = [&](char g, int rad, int h, int hu, int jj, int dd) {
            const QString p = QStringLiteral("III") + QLatin1Char(g);
            v.push_back({p + QString::number(rad), alle, p + QString::number(h), p + QString::number(hu),
                         p + QString::number(jj), p + QString::number(dd)});
        };
        for (int i = 0; i < 4; ++i)
            fire('A', 51 + i, 59 + i, 64 + i, 70 + i, 75 + i);
        for (int i = 0; i < 3; ++i)
            fire('B', 21 + i, 24 + i, 27 + i, 30 + i, 33 + i);
        for (int i = 0; i < 3; ++i)
            fire('C', 10 + i, 13 + i, 16 + i, 19 + i, 22 + i);
        return v;
    }();
    return s;
}

// Lists each total with the names of its terms. Case matters: the total VIA has the terms VIa22 to
// VIa28. Vc leaves out the numbers 23, 29 and 32, and Va runs to 127 in Kostpris but stops at 112
// otherwise.
std::vector<Sum> Summer(Variant v)
{
    std::vector<Sum> s = {
        {QStringLiteral("Va"), fraTil(QStringLiteral("Va"), 97, v == Variant::Kostpris ? 127 : 112)},
        {QStringLiteral("Vb"), fraTil(QStringLiteral("Vb"), 19, 36)},
        {QStringLiteral("Vc"), fraTil(QStringLiteral("Vc"), 20, 22) + fraTil(QStringLiteral("Vc"), 24, 28) +
                                   fraTil(QStringLiteral("Vc"), 30, 31) + fraTil(QStringLiteral("Vc"), 33, 36)},
        {QStringLiteral("VIA"), fraTil(QStringLiteral("VIa"), 22, 28)},
        {QStringLiteral("VIB"), {QStringLiteral("VIb7"), QStringLiteral("VIb8")}},
        {QStringLiteral("VII"), fraTil(QStringLiteral("VII"), 5, 8)},
    };
    // These totals exist only in Kostpris. They are summed like the others but do not enter the
    // control total of sides 3 and 4 or section II.
    if (v == Variant::Kostpris) {
        s.push_back({QStringLiteral("VIIIAa"), {QStringLiteral("VIIIAa1"), QStringLiteral("VIIIAa2")}});
        s.push_back({QStringLiteral("VIIIAb"), {QStringLiteral("VIIIAb1"), QStringLiteral("VIIIAb2")}});
        s.push_back({QStringLiteral("VIIIAc"),
                     {QStringLiteral("VIIIAc1"), QStringLiteral("VIIIAc2"), QStringLiteral("VIIIAc3")}});
        s.push_back({QStringLiteral("VIIIBa"), fraTil(QStringLiteral("VIIIBa"), 1, 5)});
        s.push_back({QStringLiteral("VIIIBb"), fraTil(QStringLiteral("VIIIBb"), 1, 5)});
        s.push_back({QStringLiteral("VIIIBc"), fraTil(QStringLiteral("VIIIBc"), 1, 5)});
    }
    return s;
}

// Puts a no-break space between groups of three digits, counted from the right: 1234567 becomes 1
// 234 567. Zero gives an empty text.
QString Tusenskille(long long verdi)
{
    if (verdi == 0)
        return QString();
    const bool negativ = verdi < 0;
    // The sign is kept apart while grouping. Counted as a character, it would make -123456 come
    // out with a space between the minus and the first digit.
    QString siffer = QString::number(negativ ? -verdi : verdi);
    for (qsizetype i = siffer.size() - 3; i > 0; i -= 3)
        siffer.insert(i, QChar(0x00A0));
    return negativ ? QLatin1Char('-') + siffer : siffer;
}

// A button is shown when its post has an imported amount, and enabled when the value field differs
// from it. Import 500 with value 500 gives a visible but disabled button; import 500 with value
// 450 gives an enabled one.
void InfoKnapper(R_ r, Variant v)
{
    const int n = antallAlternativer(v);
    for (const Post &p : Poster())
        if (p.alt <= n)
            r[p.infoNavn()].Visible = I(r, p.importNavn()) != 0;
    for (const Post &p : Poster())
        if (p.alt <= n)
            r[p.infoNavn()].Enabled = I(r, p.importNavn()) != I(r, p.verdiNavn());
}

// Clears the value fields of the alternatives that are not active. The import fields are left
// alone, so OverforForslag can bring the proposals back.
void NullstillAndreSider(R_ r, Importside aktiv, Variant v)
{
    const int n = antallAlternativer(v);
    for (const Post &p : Poster())
        if (p.alt <= n && p.alt != alternativ(aktiv))
            set(r, p.verdiNavn(), 0);
}

// Returns whether side 1 was filled from the active alternative. When it returns false no field
// has been touched, and the section sums are then worked out from what side 1 already holds.
bool FyllSide1(R_ r, bool informasjonSynlig, Importside aktiv)
{
    if (!informasjonSynlig || aktiv == Importside::ManglerData)
        return false;
    // The alternatives feed different fields. Without this reset, a change from alternative 2 to 1
    // would leave the old A1 amount in orid_35586_1, and SeksjonI would count it along with the
    // new figures.
    for (const QString &n : Side1Inndata())
        set(r, n, 0);
    for (const Post &p : Poster())
        if (p.alt == alternativ(aktiv))
            set(r, p.side1, S(r, p.verdiNavn()));
    return true;
}

// cbNarstaende decides, and the opposite box is made to follow it. Clearing it also empties the
// relationship text, so checking it again starts with a blank field.
void Narstaende(R_ r)
{
    const bool nar = r[QStringLiteral("cbNarstaende")].Checked();
    r[QStringLiteral("cbIkkeNarstaende")].SetChecked(!nar);
    r[QStringLiteral("lbSlektskap")].Visible = nar;
    r[QStringLiteral("Slektskap")].Visible = nar;
    if (r[QStringLiteral("cbIkkeNarstaende")].Checked())
        r[QStringLiteral("Slektskap")].SetText(QString());
}

// The order of the lines matters, because the totals read fields written just above them.
// Intermediate amounts are stored and then read back as whole numbers, so a total is built from
// the stored fields and not from unrounded products.
void SeksjonI(R_ r)
{
    const auto i = [&](const char *n) { return I(r, QLatin1String(n)); };
    const auto s = [&](const char *n, long double v) { set(r, QLatin1String(n), v); };
    s("orid_35587_1", 0.75L * i("orid_35586_1"));
    s("orid_35590_1", 0.75L * i("orid_35589_1"));
    s("orid_35592_1", 0.75L * i("orid_35591_1"));
    // Example: orid_35586_1 = 1000, orid_35588_1 = 40, orid_35589_1 = 200 and orid_35591_1 = 100.
    // The three reduced amounts are 750, 150 and 75, and the result is 750 + 40 - 150 - 75 = 565.
    s("orid_35593_1", minus(minus(plus(i("orid_35587_1"), i("orid_35588_1")), i("orid_35590_1")), i("orid_35592_1")));
    s("orid_35596_1", plus(i("orid_35594_1"), i("orid_35595_1")));
    s("orid_35599_1", plus(i("orid_35597_1"), i("orid_35598_1")));
    s("orid_35601_1", plus(plus(plus(i("orid_35593_1"), i("orid_35596_1")), i("orid_35599_1")), i("orid_35600_1")));
    s("orid_35604_1", plus(i("orid_35602_1"), i("orid_35603_1")));
    s("orid_13389_1", minus(i("orid_13374_1"), i("orid_13388_1")));
    // Example: 900 less 100 gives 800 on the line above; adding 50 and taking off 200 and 150
    // leaves 500. Fordeling spreads this amount over the rows for FriHandel.
    s("orid_13391_1", minus(minus(plus(i("orid_13389_1"), i("orid_13390_1")), i("orid_24443_1")), i("orid_24444_1")));
    // Once FyllSide1 has filled the side, one of these two terms is 0, since alternative 1 feeds
    // only the second and the other alternatives only the first.
    s("orid_35605_1", plus(i("orid_35601_1"), i("orid_13391_1")));
    s("orid_35606_1", plus(i("orid_35604_1"), i("orid_13388_1")));
}

// Takes 75 % of the IIIA41 value and subtracts orid_35592_1, so SeksjonI must have run. The net
// amount is stored with its sign, because Fordeling treats a negative one as an excess to be
// spread over other rows.
void Karverdi(R_ r, Variant v)
{
    set(r, QStringLiteral("edtKarboligRedusert"), 0.75L * I(r, QStringLiteral("IIIA41_Verdi")));
    set(r, QStringLiteral("edtKarrett"), I(r, QStringLiteral("orid_35592_1")));
    set(r, QStringLiteral("edtNettoKarverdi"),
        S(r, QStringLiteral("edtKarboligRedusert")) - S(r, QStringLiteral("edtKarrett")));
    // Only a positive net amount reduces the full value. A value of 1000 gives 750; against 900
    // the net is -150 and the full value stays as it was, while against 600 it drops by 150.
    const long double netto = S(r, QStringLiteral("edtNettoKarverdi"));
    set(r, QStringLiteral("edtFullverdiUtenKar"), S(r, QStringLiteral("orid_35593_1")) - (netto > 0 ? netto : 0));
    if (v == Variant::Kostpris) {
        set(r, QStringLiteral("orid_24445_1"), I(r, QStringLiteral("edtKarboligRedusert")));
        set(r, QStringLiteral("orid_24446_1"), I(r, QStringLiteral("edtKarrett")));
    }
}

// Writes the group totals that Importvarsler, Andeler, KostnadC and Fordeling read, so it has to
// come before them whenever a row has changed.
void GruppeSummer(R_ r)
{
    for (char g : {'A', 'B', 'C'}) {
        long double imp = 0, ver = 0;
        for (const Rad &rad : Rader()) {
            if (rad.gruppe != g)
                continue;
            imp += R(r, rad.kol(QStringLiteral("Import")));
            ver += R(r, rad.kol(QStringLiteral("Verdi")));
        }
        set(r, grpSum(g, "Import"), imp);
        set(r, grpSum(g, "Verdi"), ver);
    }
}

void Importvarsler(R_ r)
{
    for (char g : {'A', 'B', 'C'}) {
        // The first operand is widened before the subtraction, so two int amounts of opposite sign
        // cannot overflow. Import 500 against value 450 gives 50, reported as "For lite".
        const long long d = (long long)I(r, grpSum(g, "Import")) - I(r, grpSum(g, "Verdi"));
        varsel(r, QStringLiteral("btnImportWarning") + QLatin1Char(g),
               QStringLiteral("lbImportWarning") + QLatin1Char(g), d, d > 0);
    }
}

// Groups A and B share one base while C has its own. With A = 600 and B = 200, a row of 200 in
// either group gets 25 %, and a row of 50 out of C = 100 gets 50 %. An empty base gives 0 and
// avoids a division by zero.
void Andeler(R_ r)
{
    const int ab = plus(I(r, grpSum('A', "Verdi")), I(r, grpSum('B', "Verdi")));
    const int c = I(r, grpSum('C', "Verdi"));
    for (const Rad &rad : Rader()) {
        const int d = rad.gruppe == 'C' ? c : ab;
        set(r, rad.kol(QStringLiteral("Andel")), d != 0 ? R(r, rad.kol(QStringLiteral("Verdi"))) / d * 100 : 0);
    }
}

// Finds the part of orid_35588_1 that falls on group C, by its weight among all three groups.
// Costs of 900 with A = 500, B = 100 and C = 300 give 300. The caller leaves the remainder to A
// and B.
int KostnadC(R_ r)
{
    const int a = I(r, grpSum('A', "Verdi"));
    const int b = I(r, grpSum('B', "Verdi"));
    const int c = I(r, grpSum('C', "Verdi"));
    const int alle = plus(plus(a, b), c);
    // Nothing on side 2 yet: group C bears no costs.
    if (alle == 0)
        return 0;
    // nearbyint follows the current rounding mode, by default to the nearest whole number with
    // halves going to the even one: 12.5 becomes 12.
    const long double kc = std::nearbyint(I(r, QStringLiteral("orid_35588_1")) * ((long double)c / alle));
    // The range is checked before the cast, because converting a floating value outside int is
    // undefined. Amounts with mixed signs can make the quotient large even when each amount fits.
    if (kc > 2147483647.0L || kc < -2147483648.0L)
        throw std::overflow_error("integer overflow");
    return int(kc);
}

// Spreads the side 1 amounts over the rows and puts the result in VerdiFordeltUten, by a method
// chosen from the active side. It relies on the group totals, SeksjonI and Karverdi being up to
// date, and on Andeler for the Andel column in the Arv75pst branch.
void Fordeling(R_ r, Importside aktiv, Variant v)
{
    const QString lbImport = QStringLiteral("lbImport"), lbVerdi = QStringLiteral("lbVerdi"),
                  lbAndel = QStringLiteral("lbAndel");
    r[lbImport].SetCaption(StandardImport);
    r[lbVerdi].SetCaption(StandardVerdi);
    r[lbAndel].SetCaption(StandardAndel);
    const auto kol = [](const Rad &rad, const char *k) { return rad.kol(QLatin1String(k)); };
    const int A = I(r, grpSum('A', "Verdi")), B = I(r, grpSum('B', "Verdi")), C = I(r, grpSum('C', "Verdi"));
    const QString karVerdi = QStringLiteral("IIIA41_Verdi");

    if (aktiv == Importside::FriHandel) {
        // In Kostpris the result column of IIIA41 doubles as working space: it holds the reduced
        // value until the last loop of this branch overwrites it. The other variant has a separate
        // field for this.
        const QString tmp = v == Variant::Kostpris ? QStringLiteral("IIIA41_VerdiFordeltUten")
                                                   : QStringLiteral("IIIA41_VerdiFordeltUten_TEMP");
        set(r, tmp, ifPositive(minus(I(r, karVerdi), I(r, QStringLiteral("orid_24444_1")))));
        // The total counts IIIA41 at its reduced value, and all three groups share it. With A =
        // 1000, B and C = 0, IIIA41 = 300 and orid_24444_1 = 100, the reduced value is 200 and the
        // total 900. A row of 450 then gets 50 %, and half of orid_13391_1.
        const int G = minus(plus(plus(plus(A, B), C), I(r, tmp)), I(r, karVerdi));
        for (const Rad &rad : Rader())
            set(r, kol(rad, "Andel"), G != 0 ? R(r, rad.erKarbolig() ? tmp : kol(rad, "Verdi")) / G * 100 : 0);
        const int e7 = I(r, QStringLiteral("orid_13391_1"));
        for (const Rad &rad : Rader())
            set(r, kol(rad, "VerdiFordeltUten"), andel(r, kol(rad, "Andel")) * e7);
        return;
    }

    // ArvIkkebotid follows this method only in Kostpris. In another variant it goes on to the
    // plain copy at the end of the function.
    const bool arvTrerInn =
        aktiv == Importside::Arv100pst || (aktiv == Importside::ArvIkkebotid && v == Variant::Kostpris);
    if (arvTrerInn) {
        r[lbImport].SetCaption(QStringLiteral("Statusverdi + gevinst\r\n(fra Gevinstberegning)"));
        r[lbVerdi].SetCaption(QStringLiteral("Statusverdi + gevinst\r\n(i Kostprisoppgave)"));
        r[lbAndel].SetCaption(QStringLiteral("Andel\r\n(grl. omk.)"));
        // The button names depend on the variant because ModellKontroller creates btnKarBolig and
        // btnVisDetaljer for Kostpris and IIIA41_Button otherwise.
        if (v == Variant::Kostpris) {
            r[QStringLiteral("btnKarBolig")].Visible = false;
            r[QStringLiteral("panKarverdi")].Visible = false;
            r[QStringLiteral("btnVisDetaljer")].Visible = false;
        } else {
            r[QStringLiteral("IIIA41_Button")].Visible = false;
            r[QStringLiteral("panKarverdi")].Visible = false;
        }
        Andeler(r);
        // This method does not use the two columns. They are zeroed so that figures from an
        // earlier Arv75pst run do not remain in view.
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                continue;
            set(r, kol(rad, "Verdi75"), 0);
            set(r, kol(rad, "AndelUten"), 0);
        }
        const int kc = KostnadC(r);
        const int b7 = I(r, QStringLiteral("orid_35599_1"));
        // The two amounts add up to orid_35601_1. With 1000 there, 200 in orid_35599_1 and a cost
        // part of 50 for group C, A and B share 750 and C gets 250.
        const int mAB = minus(minus(I(r, QStringLiteral("orid_35601_1")), b7), kc);
        const int mC = plus(kc, b7);
        for (const Rad &rad : Rader())
            set(r, kol(rad, "VerdiFordeltUten"), andel(r, kol(rad, "Andel")) * (rad.gruppe == 'C' ? mC : mAB));
        return;
    }

    if (aktiv == Importside::Arv75pst) {
        const int kar = I(r, karVerdi);
        const int ab = plus(A, B);
        // The base of A and B without IIIA41. With A + B = 1000 and IIIA41 = 200 it is 800, so a
        // row of 400 gets 50 % in AndelUten. When IIIA41 is all there is the base is 0, and the
        // loop below writes 0 instead of dividing.
        const int H = minus(ab, kar);
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                continue;
            set(r, kol(rad, "AndelUten"), ab == kar || rad.erKarbolig() ? 0 : R(r, kol(rad, "Verdi")) / H * 100);
        }
        const int netto = I(r, QStringLiteral("edtNettoKarverdi"));
        // Rows count at 75 % of their value, except the erKarbolig row, which counts at its net
        // amount from Karverdi, or at 0 when that is negative.
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                continue;
            set(r, kol(rad, "Verdi75"), rad.erKarbolig() ? ifPositive(netto) : S(r, kol(rad, "Verdi")) * 0.75L);
        }
        const int kc = KostnadC(r);
        const int kab = minus(I(r, QStringLiteral("orid_35588_1")), kc);
        // Decides whether IIIA41 bears a part of the costs. If nothing is left of its value,
        // AndelUten is used: its own share there is 0, and the other rows of A and B divide the
        // whole amount between them.
        const bool karVerdi75 = I(r, QStringLiteral("IIIA41_Verdi75")) != 0;
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                set(r, kol(rad, "AndelOmkostninger"), andel(r, kol(rad, "Andel")) * kc);
            else
                set(r, kol(rad, "AndelOmkostninger"), andel(r, kol(rad, karVerdi75 ? "Andel" : "AndelUten")) * kab);
        }
        // The part of the deduction that IIIA41 could not absorb. A net amount of -150 gives 150
        // to be taken from the other rows; a positive one gives 0.
        const int x = ifNegative(netto);
        const int k3 = I(r, QStringLiteral("orid_35590_1"));
        // With a net amount of -150 and orid_35590_1 = 100, 250 is spread by AndelUten, and a row
        // with 50 % bears 125. When IIIA41 still has value the net amount is positive, so x is 0
        // and only orid_35590_1 is spread, by Andel.
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                continue;
            set(r, kol(rad, "OverskytendeKarrett"),
                karVerdi75 ? andel(r, kol(rad, "Andel")) * k3 + andel(r, kol(rad, "AndelUten")) * x
                           : andel(r, kol(rad, "AndelUten")) * plus(x, k3));
        }
        const int b7 = I(r, QStringLiteral("orid_35599_1"));
        // Puts the parts together. An A or B row with 300 in Verdi75, 20 in costs and 50 in excess
        // ends at 270. A C row gets its share of orid_35599_1 plus its costs. The columns read
        // here must have been written by the loops above.
        for (const Rad &rad : Rader()) {
            if (rad.gruppe == 'C')
                set(r, kol(rad, "VerdiFordeltUten"),
                    andel(r, kol(rad, "Andel")) * b7 + S(r, kol(rad, "AndelOmkostninger")));
            else
                set(r, kol(rad, "VerdiFordeltUten"),
                    S(r, kol(rad, "Verdi75")) + S(r, kol(rad, "AndelOmkostninger")) -
                        S(r, kol(rad, "OverskytendeKarrett")));
        }
        return;
    }

    // No rule applies, either because data are missing or because the variant has none for the
    // side, so each row keeps its own value.
    for (const Rad &rad : Rader())
        set(r, kol(rad, "VerdiFordeltUten"), I(r, kol(rad, "Verdi")));
}

// Totals the distributed column for each group after Fordeling has written it; SeksjonII takes II1
// to II3 from these fields.
void SluttSummer(R_ r)
{
    for (char g : {'A', 'B', 'C'}) {
        long double s = 0;
        for (const Rad &rad : Rader())
            if (rad.gruppe == g)
                s += R(r, rad.kol(QStringLiteral("VerdiFordeltUten")));
        set(r, grpSum(g, "VerdiFordeltUten"), s);
    }
}

// Stores the totals listed in Summer. KontrollSide34 and SeksjonII read six of them by name, so
// this has to run first.
void LosoreSummer(R_ r, Variant v)
{
    for (const Sum &s : Summer(v)) {
        long double t = 0;
        for (const QString &n : s.ledd)
            t += R(r, n);
        set(r, s.navn, t);
    }
}

// Compares the sum of sides 3 and 4 with orid_35606_1. Each figure is kept in two controls, ending
// in _1 and _2, which must receive the same amount and the same warning.
void KontrollSide34(R_ r)
{
    const auto i = [&](const char *n) { return I(r, QLatin1String(n)); };
    const int s3 = plus(plus(i("Va"), i("Vb")), i("Vc"));
    set(r, QStringLiteral("edtTotalsumSide3_1"), s3);
    set(r, QStringLiteral("edtTotalsumSide3_2"), s3);
    const int s4 = plus(plus(i("VIA"), i("VIB")), i("VII"));
    set(r, QStringLiteral("edtTotalsumSide4_1"), s4);
    set(r, QStringLiteral("edtTotalsumSide4_2"), s4);
    const int t = plus(i("edtTotalsumSide3_1"), i("edtTotalsumSide4_1"));
    set(r, QStringLiteral("edtTotalsumSide34_1"), t);
    set(r, QStringLiteral("edtTotalsumSide34_2"), t);
    set(r, QStringLiteral("edtKontrollfeltSide34_1"), i("orid_35606_1"));
    set(r, QStringLiteral("edtKontrollfeltSide34_2"), i("orid_35606_1"));
    // Here the difference is total less control figure, so a negative one means too little: 950
    // against 1000 gives -50 and "For lite: 50". Importvarsler uses the opposite sign.
    const long long d = (long long)i("edtTotalsumSide34_1") - i("edtKontrollfeltSide34_1");
    varsel(r, QStringLiteral("btnKontrollfeltSide34_1"), QStringLiteral("lbWarningSide34_1"), d, d < 0);
    varsel(r, QStringLiteral("btnKontrollfeltSide34_2"), QStringLiteral("lbWarningSide34_2"), d, d < 0);
}

// Gathers the summary: II4 is the sum of the three row groups and II11 that of the six movable
// totals. Each is compared with its side 1 counterpart, and a button is enabled only when the two
// differ.
void SeksjonII(R_ r)
{
    set(r, QStringLiteral("II1"), I(r, QStringLiteral("IIIA_SUM_VerdiFordeltUten")));
    set(r, QStringLiteral("II2"), I(r, QStringLiteral("IIIB_SUM_VerdiFordeltUten")));
    set(r, QStringLiteral("II3"), I(r, QStringLiteral("IIIC_SUM_VerdiFordeltUten")));
    set(r, QStringLiteral("II4"),
        S(r, QStringLiteral("II1")) + S(r, QStringLiteral("II2")) + S(r, QStringLiteral("II3")));
    // The position in this array decides the field: Va goes to II5, Vb to II6 and so on, up to VII
    // in II10. Reordering it would move amounts between fields.
    const char *losore[] = {"Va", "Vb", "Vc", "VIA", "VIB", "VII"};
    long double sum = 0;
    for (int k = 0; k < 6; ++k) {
        const QString ii = QStringLiteral("II") + QString::number(5 + k);
        set(r, ii, R(r, QLatin1String(losore[k])));
        // Reads the stored field back, so II11 adds up what II5 to II10 actually hold.
        sum += S(r, ii);
    }
    set(r, QStringLiteral("II11"), sum);

    Kontroll &b05 = r[QStringLiteral("btn35605")];
    b05.Enabled = I(r, QStringLiteral("II4")) != I(r, QStringLiteral("orid_35605_1"));
    r[QStringLiteral("btn35606")].Enabled = I(r, QStringLiteral("II11")) != I(r, QStringLiteral("orid_35606_1"));
    set(r, QStringLiteral("edtTotalsumPostIII"), I(r, QStringLiteral("II4")));
    set(r, QStringLiteral("edtKontrollfeltPostIII"), I(r, QStringLiteral("orid_35605_1")));
    r[QStringLiteral("btnKontrollfeltPostIII")].Enabled = b05.Enabled;
}

// Carries the distributed amount of a row to the field of its chosen balance group. The targets
// are zeroed first; otherwise a change from Saldo J to Saldo D would leave the amount in both. For
// IIIA52, Saldo J writes to IIIA71.
void Saldogrupper(R_ r)
{
    for (const Saldorad &s : Saldorader())
        for (const QString &n : {s.hOver20, s.hUnder20, s.j, s.d})
            if (!n.isEmpty())
                set(r, n, 0);
    for (const Saldorad &s : Saldorader()) {
        const QString valgt = r[s.comboNavn()].ChosenItem();
        QString mal;
        if (valgt == QStringLiteral("Saldo H (>20 \u00e5r)"))
            mal = s.hOver20;
        else if (valgt == QStringLiteral("Saldo H (<20 \u00e5r)"))
            mal = s.hUnder20;
        else if (valgt == QLatin1String("Saldo J"))
            mal = s.j;
        else if (valgt == QLatin1String("Saldo D"))
            mal = s.d;
        // The blank item, or a group the row does not offer, gives no target, and the amount is
        // then carried nowhere.
        if (!mal.isEmpty())
            set(r, mal, I(r, s.rad + QStringLiteral("_VerdiFordeltUten")));
    }
}

// Runs the whole calculation for Kostpris and returns whether side 1 was filled from the active
// alternative. Side 1 must be filled before SeksjonI sums it, Karverdi needs that result, and
// Fordeling needs both Karverdi and the group totals. SeksjonII and Saldogrupper come last because
// they read the distributed amounts.
bool BeregnKostpris(R_ r, Importside aktiv, bool informasjonSynlig)
{
    const Variant v = Variant::Kostpris;
    InfoKnapper(r, v);
    NullstillAndreSider(r, aktiv, v);
    const bool last = FyllSide1(r, informasjonSynlig, aktiv);
    Narstaende(r);
    SeksjonI(r);
    Karverdi(r, v);
    GruppeSummer(r);
    Importvarsler(r);
    Andeler(r);
    Fordeling(r, aktiv, v);
    SluttSummer(r);
    LosoreSummer(r, v);
    KontrollSide34(r);
    SeksjonII(r);
    Saldogrupper(r);
    return last;
}

// The tests run from the most general to the most specific. tiAar counts only for an heir, and
// under75 only for an heir with tiAar set, so a buyer who is not an heir gets FriHandel whatever
// those two say.
Importside VelgImportside(bool arving, bool tiAar, bool under75, bool gevinstFinnes)
{
    if (!gevinstFinnes)
        return Importside::ManglerData;
    if (!arving)
        return Importside::FriHandel;
    if (!tiAar)
        return Importside::ArvIkkebotid;
    return under75 ? Importside::Arv75pst : Importside::Arv100pst;
}

namespace {

// The suffixes of the gain calculation's rows that make up a property row.
struct Radkilde {
    // The key of the row without a column; LesGevinstberegning adds "_Import" to it and picks out
    // special rows by comparing it.
    const char *rad;
    QStringList suffikser;
};

// A row with several suffixes receives their sum: IIIB16 adds Skog1, Skog2 and Skog3. The suffix
// is joined to edtVerdi, edtKostpris or edtGevinst, depending on the rule in force.
const std::vector<Radkilde> &Radkilder()
{
    static const std::vector<Radkilde> k = {
        {"IIIA36", {"Jord1", "Jord2", "Jord3"}},
        {"IIIA37", {"Melkekvote"}},
        {"IIIA38", {"AnnetP1c"}},
        {"IIIA39", {"Festeavgift"}},
        {"IIIA40", {"EgenBolig"}},
        {"IIIA41", {"KarBolig"}},
        {"IIIA42", {"IkkeAvskivbar"}},
        {"IIIA43", {"AndreBoliger1", "AndreBoliger2", "AndreBoliger3"}},
        {"IIIA44", {"BygningIkkeIBruk"}},
        {"IIIA45", {"VannBolig"}},
        {"IIIA46", {"AnnetP2g"}},
        {"IIIA47", {"VannDrift"}},
        {"IIIA48", {"NedgravdVanningsanlegg"}},
        {"IIIA49", {"FasteTeknInst"}},
        {"IIIA50", {"Driftsbygninger"}},
        {"IIIA51", {"AnnetP4b"}},
        {"IIIA52", {"AnnetP4c"}},
        {"IIIA53", {"AnnetP4d"}},
        {"IIIA54", {"AnnetP4e"}},
        {"IIIB16", {"Skog1", "Skog2", "Skog3"}},
        {"IIIB17", {"FestegrunnSkog"}},
        {"IIIB18", {"SkogAnnetP3"}},
        {"IIIB19", {"EgenHytte1", "EgenHytte2", "EgenHytte3"}},
        {"IIIB20", {"Skoghusvar"}},
        {"IIIB21", {"DriftsbygnSkog"}},
        {"IIIB22", {"SkogAnnetP7"}},
        {"IIIB23", {"SkogAnnetP8"}},
        {"IIIC10", {"AnnenSkattepliktigEiend1"}},
        {"IIIC11", {"AnnenSkattepliktigEiend2"}},
        {"IIIC12", {"AnnenSkattepliktigEiend3"}},
    };
    return k;
}

} // namespace

// Fills the import fields and check boxes from the gain calculation and leaves the amounts in the
// value fields alone. The radio buttons and check boxes are set first, since the formulas, and
// possibly the callback that names the active side, depend on them.
void LesGevinstberegning(R_ r, const QStringList &linjer, Variant v, const std::function<Importside()> &aktivSide)
{
    const KalkLinjer fil(linjer, {});
    // A text that lesHeltall rejects counts as 0, so a figure that cannot be read does not stop
    // the import.
    const auto N = [&](const QString &navn) {
        int n = 0;
        return lesHeltall(fil.value(navn), &n) ? n : 0;
    };
    const auto Nc = [&](const char *navn) { return N(QLatin1String(navn)); };
    const auto B = [&](const QString &navn) { return fil.value(navn).toUpper() == QLatin1String("TRUE"); };
    const auto sett = [&](const QString &navn, int verdi) { set(r, navn, verdi); };
    const auto imp = [](int alt, const char *kode) {
        return QStringLiteral("edtImportAlt%1Post%2").arg(alt).arg(QLatin1String(kode));
    };

    // The two radio buttons form one group: checking one clears the other.
    Kontroll &tar = r[QStringLiteral("rbSelgerTarGevinsten")];
    Kontroll &ikke = r[QStringLiteral("rbIkkeHaGevinst")];
    tar.SetChecked(B(QStringLiteral("cbSelgerTarGevinsten")));
    if (tar.Checked())
        ikke.SetChecked(false);
    // Handled last, so if the data have TRUE for both buttons, this one stays checked and the
    // other is cleared.
    ikke.SetChecked(B(QStringLiteral("rbIkkeHaGevinst")));
    if (ikke.Checked())
        tar.SetChecked(false);
    r[QStringLiteral("cbArving")].SetChecked(B(QStringLiteral("cbKjoperArveberettiget")));
    // An heir by law is a close relative of the seller: the case answers the
    // form's question, and names the relationship unless the user has.
    if (r[QStringLiteral("cbArving")].Checked()) {
        r[QStringLiteral("cbNarstaende")].SetChecked(true);
        r[QStringLiteral("cbIkkeNarstaende")].SetChecked(false);
        Kontroll &slektskap = r[QStringLiteral("Slektskap")];
        if (slektskap.Text().trimmed().isEmpty())
            slektskap.SetText(QStringLiteral("Arveberettiget etter lov"));
    }
    r[QStringLiteral("cb10aar")].SetChecked(B(QStringLiteral("cbSelgerEidI10Ar")));
    r[QStringLiteral("cb75pst")].SetChecked(B(QStringLiteral("cb75pst")));
    // Chooses between the figures ending in _Old and _New further down. It reads the button at the
    // time of the call, so the buttons must be settled before the first use.
    const auto g = [&] { return tar.Checked(); };

    // The transfer costs are taken out here because they come in separately as E4, which SeksjonI
    // adds again. With 700 + 300 and costs of 50, E1 is 950 and E4 is 50.
    sett(imp(1, "E1"),
         minus(plus(Nc("lbG_KjAvskrGrl_Old"), Nc("lbG_KjIkkeAvskrKostpris_Old")), Nc("edtOverdragelsesomkostninger")));
    sett(imp(1, "E2"), plus(Nc("lbB_KjAvskrGrl_Old"), Nc("lbB_KjIkkeAvskrKostpris_Old")));
    sett(imp(1, "E4"), Nc("edtOverdragelsesomkostninger"));
    // E6 must be written before E5, which reads it back from the register: edtA9 = 300 and E6 =
    // 100 give E5 = 200.
    sett(imp(1, "E6"), Nc("edtKapBoTotalt"));
    sett(imp(1, "E5"), minus(Nc("edtA9"), I(r, imp(1, "E6"))));

    sett(imp(2, "A1"), Nc("edtSumVerdiAlmLandbruk"));
    sett(imp(2, "A2"), Nc("edtOverdragelsesomkostninger"));
    sett(imp(2, "A4"), Nc("edtKapBoTotalt"));
    // Takes E6 from alternative 1, which comes from the same source figure as A4, so A3 and A4
    // together make up edtA9.
    sett(imp(2, "A3"), minus(Nc("edtA9"), I(r, imp(1, "E6"))));
    const auto d10a = [&] {
        return g() ? Nc("lbB9") : plus(Nc("lbB_KjAvskrGrl_New"), Nc("lbB_KjIkkeAvskrKostpris_New"));
    };
    // The movables' gain as the gain calculation taxes it (a loss it does
    // not deduct is not carried over).
    const auto d10b = [&] {
        return g() ? Nc("lbB_SkattepliktigGevinst_Old") : Nc("lbB_SkattepliktigGevinst_New");
    };
    // The seller's input value of the other property is its cost price with
    // the improvement costs; the gain the gain calculation taxes on it is
    // reckoned after them, so that the two add up to the consideration.
    const auto b7a = [&] {
        int sum = plus(Nc("lbH9"), Nc("lbI9"));
        // Adds the improvement costs of up to three properties; those without a readable figure
        // add 0.
        for (int i = 1; i <= 3; ++i)
            sum = plus(sum, N(QStringLiteral("edtPakostningerAnnenSkattepliktigEiend%1").arg(i)));
        return sum;
    };
    const auto b7b = [&] {
        return g() ? plus(Nc("lbH_SkattepliktigGevinst_Old"), Nc("lbI_SkattepliktigGevinst_Old"))
                   : Nc("lbI_SkattepliktigGevinst_New");
    };
    sett(imp(2, "D10a"), d10a());
    sett(imp(2, "D10b"), d10b());
    sett(imp(2, "B7a"), b7a());
    sett(imp(2, "B7b"), b7b());

    for (int alt = 3; alt <= antallAlternativer(v); ++alt) {
        sett(imp(alt, "A2"), Nc("edtOverdragelsesomkostninger"));
        Kontroll &bo = r[QStringLiteral("cbAlt%1BotidEgenBolig").arg(alt)];
        bo.SetChecked(B(QStringLiteral("cbBotidEgenBolig")));
        // With the box checked, the dwelling is moved from cost to value: its cost leaves B6a and
        // its value enters C8. With lbA9 = 1000, a cost of 300 and a value of 450, B6a is 700 and
        // C8 is 450.
        if (bo.Checked()) {
            sett(imp(alt, "B6a"), minus(Nc("lbA9"), Nc("edtKostprisEgenBolig")));
            sett(imp(alt, "C8"), Nc("edtVerdiEgenBolig"));
        } else {
            sett(imp(alt, "B6a"), Nc("lbA9"));
            // Written out as 0 so that an amount from an earlier import does not remain.
            sett(imp(alt, "C8"), 0);
        }
        sett(imp(alt, "B6b"), g() ? Nc("lbA_SkattepliktigGevinst_Old") : Nc("lbA_SkattepliktigGevinst_New"));
        sett(imp(alt, "B7a"), b7a());
        sett(imp(alt, "B7b"), b7b());
        sett(imp(alt, "D10a"), d10a());
        sett(imp(alt, "D10b"), d10b());
    }

    // Asked only now, after the check boxes have been set, so a callback that looks at them sees
    // the new case. An empty callback counts as missing data, and the row imports below are then
    // left untouched.
    const Importside side = aktivSide ? aktivSide() : Importside::ManglerData;
    // Under this rule the rows take their edtVerdi figures; under the next one they take cost
    // price, with the gain added where it applies. A side with neither rule changes no rows.
    const bool verdiRegel = side == Importside::FriHandel || side == Importside::Arv75pst;
    const bool kostRegel =
        side == Importside::Arv100pst || (side == Importside::ArvIkkebotid && v == Variant::Kostpris);
    if (!verdiRegel && !kostRegel)
        return;
    for (const Radkilde &k : Radkilder()) {
        const QString rad = QLatin1String(k.rad);
        int sum = 0;
        if (verdiRegel) {
            // Under the value rule this row takes one ready total instead of the sum over its
            // suffix.
            if (rad == QLatin1String("IIIA41"))
                sum = Nc("edtKarTotalt");
            else
                for (const QString &s : k.suffikser)
                    sum = plus(sum, N(QStringLiteral("edtVerdi") + s));
        } else if (rad == QLatin1String("IIIA40") &&
                   r[side == Importside::ArvIkkebotid ? QStringLiteral("cbAlt4BotidEgenBolig")
                                                      : QStringLiteral("cbAlt3BotidEgenBolig")]
                       .Checked()) {
            // The dwelling comes in at its value, without cost or gain, matching what C8 received
            // for the same check box.
            sum = Nc("edtVerdiEgenBolig");
        } else {
            bool medGevinst = g();
            // A row in group C can include its gain even when the radio button says otherwise,
            // through its own check box. The row number less 9 gives the number of that box:
            // IIIC10 uses 1 and IIIC12 uses 3.
            if (rad.startsWith(QLatin1String("IIIC")))
                medGevinst = medGevinst ||
                             B(QStringLiteral("cbIkkeNaringAnnenSkattepliktigEiend%1").arg(rad.right(2).toInt() - 9));
            for (const QString &s : k.suffikser) {
                sum = plus(sum, N(QStringLiteral("edtKostpris") + s));
                if (medGevinst)
                    sum = plus(sum, N(QStringLiteral("edtGevinst") + s));
            }
        }
        sett(rad + QStringLiteral("_Import"), sum);
    }
}

// Copies the proposals for all alternatives of the variant, not just the active one. The next
// NullstillAndreSider clears the values of those not in use.
void OverforForslag(R_ r, Variant v)
{
    for (const Post &p : Poster())
        if (p.alt <= antallAlternativer(v))
            set(r, p.verdiNavn(), I(r, p.importNavn()));
}

// Replaces the row values with the imported ones, which brings together the two group sums that
// Importvarsler compares. Amounts already entered in the rows are lost.
void OverforRader(R_ r)
{
    for (const Rad &rad : Rader())
        set(r, rad.kol(QStringLiteral("Verdi")), S(r, rad.kol(QStringLiteral("Import"))));
}

} // namespace tb::kalk::kostpris

namespace tb::kalk::kostpris {

// Lists the controls the calculation looks up by name, for the given variant. A pass that starts
// to use a new name needs it here, and a name added under one variant must not be used in another.
std::vector<Modellkontroll> ModellKontroller(Variant v)
{
    std::vector<Modellkontroll> k;
    const auto add = [&](Kontrolltype t, const QString &n) { k.push_back({t, n}); };
    const auto tall = [&](const QString &n) { add(Kontrolltype::NumberEdit, n); };
    const bool kostpris = v == Variant::Kostpris;

    add(Kontrolltype::RadioButton, QStringLiteral("rbSelgerTarGevinsten"));
    add(Kontrolltype::RadioButton, QStringLiteral("rbIkkeHaGevinst"));
    for (const char *n : {"cbArving", "cb10aar", "cb75pst", "cbNarstaende", "cbIkkeNarstaende"})
        add(Kontrolltype::CheckBox, QLatin1String(n));
    add(Kontrolltype::Label, QStringLiteral("lbSlektskap"));
    add(Kontrolltype::Edit, QStringLiteral("Slektskap"));
    for (int alt = 3; alt <= antallAlternativer(v); ++alt)
        add(Kontrolltype::CheckBox, QStringLiteral("cbAlt%1BotidEgenBolig").arg(alt));
    for (const Post &p : Poster()) {
        if (p.alt > antallAlternativer(v))
            continue;
        tall(p.importNavn());
        tall(p.verdiNavn());
        add(Kontrolltype::Button, p.infoNavn());
    }
    for (const char *n :
         {"orid_35586_1", "orid_35587_1", "orid_35588_1", "orid_35589_1", "orid_35590_1", "orid_35591_1",
          "orid_35592_1", "orid_35593_1", "orid_35594_1", "orid_35595_1", "orid_35596_1", "orid_35597_1",
          "orid_35598_1", "orid_35599_1", "orid_35600_1", "orid_35601_1", "orid_35602_1", "orid_35603_1",
          "orid_35604_1", "orid_13374_1", "orid_13388_1", "orid_13389_1", "orid_13390_1", "orid_13391_1",
          "orid_24443_1", "orid_24444_1", "orid_35605_1", "orid_35606_1"})
        tall(QLatin1String(n));
    if (kostpris) {
        tall(QStringLiteral("orid_24445_1"));
        tall(QStringLiteral("orid_24446_1"));
    }
    add(Kontrolltype::Button, QStringLiteral("btn35605"));
    add(Kontrolltype::Button, QStringLiteral("btn35606"));
    for (const char *n : {"edtKarboligRedusert", "edtKarrett", "edtNettoKarverdi", "edtFullverdiUtenKar"})
        tall(QLatin1String(n));
    add(Kontrolltype::GroupBox, QStringLiteral("panKarverdi"));
    if (kostpris) {
        add(Kontrolltype::Button, QStringLiteral("btnKarBolig"));
        add(Kontrolltype::Button, QStringLiteral("btnVisDetaljer"));
    } else {
        add(Kontrolltype::Button, QStringLiteral("IIIA41_Button"));
    }
    for (const char *n : {"lbImport", "lbVerdi", "lbAndel"})
        add(Kontrolltype::Label, QLatin1String(n));
    // Names come from Rad::kol and Kolonner, the same source the passes use, so the small letter
    // in group B and the shorter column set of group C follow along.
    for (const Rad &rad : Rader())
        for (const QString &c : Kolonner(rad.gruppe))
            tall(rad.kol(c));
    // Working space for the FriHandel branch of Fordeling, needed only where the result column of
    // IIIA41 is not used for it.
    if (!kostpris)
        tall(QStringLiteral("IIIA41_VerdiFordeltUten_TEMP"));
    for (char g : {'A', 'B', 'C'}) {
        for (const char *c : {"Import", "Verdi", "VerdiFordeltUten"})
            tall(grpSum(g, c));
        add(Kontrolltype::Button, QStringLiteral("btnImportWarning") + QLatin1Char(g));
        add(Kontrolltype::Label, QStringLiteral("lbImportWarning") + QLatin1Char(g));
    }
    tall(QStringLiteral("edtTotalsumPostIII"));
    tall(QStringLiteral("edtKontrollfeltPostIII"));
    add(Kontrolltype::Button, QStringLiteral("btnKontrollfeltPostIII"));
    // The balance group fields exist only in Kostpris, so Saldogrupper can be run only on a
    // register of that variant.
    if (kostpris) {
        for (const Saldorad &s : Saldorader()) {
            add(Kontrolltype::CxComboBox, s.comboNavn());
            for (const QString &n : {s.hOver20, s.hUnder20, s.j, s.d})
                if (!n.isEmpty())
                    tall(n);
        }
    }
    // Terms and totals are taken from Summer, so a term added there gets its control without a
    // change here.
    for (const Sum &s : Summer(v)) {
        for (const QString &n : s.ledd)
            tall(n);
        tall(s.navn);
    }
    for (const char *n : {"edtTotalsumSide3_1", "edtTotalsumSide4_1", "edtTotalsumSide34_1", "edtKontrollfeltSide34_1",
                          "edtTotalsumSide3_2", "edtTotalsumSide4_2", "edtTotalsumSide34_2", "edtKontrollfeltSide34_2"})
        tall(QLatin1String(n));
    for (const char *n : {"btnKontrollfeltSide34_1", "btnKontrollfeltSide34_2"})
        add(Kontrolltype::Button, QLatin1String(n));
    for (const char *n : {"lbWarningSide34_1", "lbWarningSide34_2"})
        add(Kontrolltype::Label, QLatin1String(n));
    for (int i = 1; i <= 11; ++i)
        tall(QStringLiteral("II") + QString::number(i));
    return k;
}

// Names the fields that may hold a negative amount. They are the posts whose code ends in b, such
// as B7b, in both import and value form, together with the three side 1 fields they feed. A code
// such as B7a does not match.
const QStringList &InndataMedFortegn()
{
    static const QStringList n = [] {
        QStringList l{QStringLiteral("orid_35595_1"), QStringLiteral("orid_35598_1"), QStringLiteral("orid_35603_1")};
        for (const Post &p : Poster())
            if (p.kode.endsWith(QLatin1Char('b')))
                l << p.importNavn() << p.verdiNavn();
        return l;
    }();
    return n;
}

void LagRegister(KontrollRegister &r, Variant v)
{
    for (const Modellkontroll &m : ModellKontroller(v))
        r.add(m.type, m.navn);
    // Uses find and not operator[], because the list also names alternative 4, which is not in the
    // register outside Kostpris; such names are skipped.
    for (const QString &n : InndataMedFortegn())
        if (Kontroll *k = r.find(n))
            k->Regel = Inndata::BelopMedFortegn;
    // The combo boxes were created only for Kostpris. Their items come from the same table that
    // Saldogrupper uses to find the target of a choice.
    if (v == Variant::Kostpris)
        for (const Saldorad &s : Saldorader())
            r[s.comboNavn()].Items = s.items;
}

} // namespace tb::kalk::kostpris
