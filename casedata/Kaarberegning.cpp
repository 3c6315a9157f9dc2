/*
 * Turns yearly annuity amounts into capital values by way of two text tables. A person's age gives
 * a base age, the first table turns that and the sex into remaining years, and the second turns
 * the years into a factor. The higher factor of holder and spouse multiplies both yearly amounts,
 * and the second product is then reduced by the tax rate. A missing, short or unreadable table is
 * reported by an exception at lookup, not while loading.
 */
#include "Kaarberegning.h"

#include "CheckedMath.h"
#include "HtmlMal.h"
#include "FileSystem.h"
#include "Paths.h"
#include "TextFile.h"
#include "Konvertering.h"

#include <QFileInfo>

#include <cmath>

namespace tb {

EKaarTabell::EKaarTabell(const QString &melding)
    : std::runtime_error(melding.toStdString())
{}

// A missing file only leaves its flag false here; linje() raises the error once a row is needed.
KaarTabeller KaarTabeller::les(const QString &tabellMappe)
{
    KaarTabeller t;
    const QString a = Paths::in(tabellMappe, Paths::LifeYearsFile);
    const QString f = Paths::in(tabellMappe, Paths::CapitalisationFactorsFile);
    t.harAarIgjen = QFileInfo(a).isFile();
    t.harFaktor = QFileInfo(f).isFile();
    if (t.harAarIgjen)
        t.aarIgjen = TextFile::readLines(a);
    if (t.harFaktor)
        t.faktor = TextFile::readLines(f);
    return t;
}

namespace {

// nr counts from zero while the message shows it counted from one. The range check also catches
// negative rows, such as the -1 that zero remaining years gives in faktorTekst().
QString linje(const QStringList &tabell, bool finnes, const QString &fil, int nr)
{
    if (!finnes)
        throw EKaarTabell(QStringLiteral("Finner ikke tabellen %1.\nKårverdien kan ikke beregnes.").arg(fil));
    if (nr < 0 || nr >= tabell.size())
        throw EKaarTabell(QStringLiteral("Tabellen %1 er for kort (mangler linje %2).\nKårverdien kan ikke beregnes.")
                              .arg(fil)
                              .arg(nr + 1));
    return tabell.at(nr);
}

[[noreturn]] void ugyldig(const QString &fil, int nr)
{
    throw EKaarTabell(QStringLiteral("Tabellen %1 har et ugyldig tall på linje %2.\nKårverdien kan ikke beregnes.")
                          .arg(fil)
                          .arg(nr + 1));
}

} // namespace

// The row index is one above the age: 62 reads index 63, the 64th line of the file.
int KaarTabeller::gjenlevendeAar(int alder, bool mann) const
{
    const int nr = alder + 1;
    const QString l = linje(aarIgjen, harAarIgjen, Paths::LifeYearsFile, nr);
    int aar = 0;
    if (!TryStrToInt(ItemPart(l, mann ? 1 : 2).trimmed(), aar))
        ugyldig(Paths::LifeYearsFile, nr);
    return aar;
}

// Years count from one, so 20 years reads index 19. The text is returned as the table has it,
// after a trial parse has shown that beregn() can read it.
QString KaarTabeller::faktorTekst(int aar) const
{
    const int nr = aar - 1;
    const QString t = ItemPart(linje(faktor, harFaktor, Paths::CapitalisationFactorsFile, nr), 1).trimmed();
    bool ok = false;
    tilTall(t, &ok);
    if (!ok)
        ugyldig(Paths::CapitalisationFactorsFile, nr);
    return t;
}

// "12,5" gives heltall 12, brok 5 and skala 10, hence 12.5. A point, a blank or a second comma
// makes the text invalid; invalid or empty text gives 0, which beregn() uses as "no factor".
long double KaarTabeller::tilTall(const QString &tekst, bool *ok)
{
    // Digits with at most one decimal comma, read in extended precision.
    long double heltall = 0, brok = 0, skala = 1;
    bool komma = false, siffer = false, gyldig = !tekst.isEmpty();
    qsizetype i = 0;
    bool negativ = false;
    if (i < tekst.size() && (tekst[i] == u'-' || tekst[i] == u'+')) {
        negativ = tekst[i] == u'-';
        ++i;
    }
    for (; i < tekst.size() && gyldig; ++i) {
        const QChar c = tekst.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            siffer = true;
            if (komma) {
                brok = brok * 10 + (c.unicode() - '0');
                skala *= 10;
            } else {
                heltall = heltall * 10 + (c.unicode() - '0');
            }
        } else if (c == u',' && !komma) {
            komma = true;
        } else {
            gyldig = false;
        }
    }
    gyldig = gyldig && siffer;
    if (ok)
        *ok = gyldig;
    if (!gyldig)
        return 0;
    const long double v = heltall + brok / skala;
    return negativ ? -v : v;
}

std::int32_t Kaarberegning::endeligTotal() const
{
    return checkedAdd(endeligBo, endeligAnnet);
}

// Ages up to 61 count as 62 unless saerligGrunn is set: 55 gives 62, or 55 with it.
int Kaarberegning::basisAlder(const std::optional<int> &alder, bool saerligGrunn)
{
    if (alder && *alder >= 0 && (*alder > 61 || saerligGrunn))
        return *alder;
    return 62;
}

namespace {

void slaOpp(Kaarberegning::Person &p, const KaarTabeller &t)
{
    // No factor belongs to a person without a readable birth date, or whose
    // age the tables do not cover: that person's factor is empty (0).
    if (!p.alder || *p.alder < 0) {
        p.basisAlder.clear();
        p.aarIgjen.clear();
        p.faktor.clear();
        return;
    }
    const int basis = Kaarberegning::basisAlder(p.alder, p.saerligGrunn);
    p.basisAlder = QString::number(basis);
    if (basis < 0 || basis > 105) {
        p.aarIgjen.clear();
        p.faktor.clear();
        return;
    }
    const int aar = t.gjenlevendeAar(basis, p.mann);
    p.aarIgjen = QString::number(aar);
    p.faktor = t.faktorTekst(aar);
}

} // namespace

void Kaarberegning::beregn(const KaarTabeller &tabeller)
{
    // Works on a copy, so an exception from a table lookup leaves the earlier results whole.
    Kaarberegning ny = *this;
    slaOpp(ny.innehaver, tabeller);
    long double kandidat = 0;
    if (ny.medEktefelle) {
        slaOpp(ny.ektefelle, tabeller);
        kandidat = KaarTabeller::tilTall(ny.ektefelle.faktor);
    }
    const long double egen = KaarTabeller::tilTall(ny.innehaver.faktor);
    ny.ektefellensFaktor = ny.medEktefelle;
    // Strictly greater, so with equal factors the spouse's is the one marked as used.
    if (egen > kandidat) {
        kandidat = egen;
        ny.ektefellensFaktor = false;
    }
    ny.faktorBrukt = kandidat;
    ny.totalBo = roundToInt32(static_cast<long double>(ny.aarligBo) * kandidat);
    const std::int32_t annet = roundToInt32(static_cast<long double>(ny.aarligAnnet) * kandidat);
    // Rounded once before and once after the tax reduction: 10000 a year at factor 12,5 gives
    // 125000, and a rate of 28 leaves 90000.
    ny.totalAnnet = roundToInt32(static_cast<long double>(annet) * (100 - ny.skattesats) / 100.0L);
    *this = ny;
}

void Kaarberegning::brukBeregnede()
{
    endeligBo = totalBo;
    endeligAnnet = totalAnnet;
}

// Fifteen significant digits hide the binary tail of the factor, and 'g' drops trailing zeros:
// 12.50 shows as "12,5".
QString Kaarberegning::faktorVist(long double f)
{
    QString s = QString::number(static_cast<double>(f), 'g', 15);
    return s.replace(u'.', u',');
}

QString Kaarberegning::fyllMal(const QString &mal, const std::function<QString(const QString &)> &tag)
{
    return fyllHtmlMal(mal, tag, false);
}

} // namespace tb
