#include "Eierandeler.h"

#include "Konvertering.h"

#include <numeric>
#include <optional>
#include <utility>

namespace {

using Brok = std::pair<qint64, qint64>;

// "3/4", " 1 / 2 " or "1"; nothing for any other text.
std::optional<Brok> lesBrok(const QString &tekst)
{
    const QString t = QString(tekst).remove(QLatin1Char(' '));
    const QStringList deler = t.split(QLatin1Char('/'));
    if (deler.isEmpty() || deler.size() > 2)
        return std::nullopt;
    bool ok1 = false, ok2 = true;
    const qint64 teller = deler.at(0).toLongLong(&ok1);
    const qint64 nevner = deler.size() == 2 ? deler.at(1).toLongLong(&ok2) : 1;
    // A share is a part of the whole: at most 1.
    if (!ok1 || !ok2 || teller <= 0 || nevner <= 0 || teller > nevner || nevner > 1000000)
        return std::nullopt;
    return Brok{teller, nevner};
}

QString skriv(Brok b)
{
    const qint64 g = std::gcd(b.first, b.second);
    return QString::number(b.first / g) + QLatin1Char('/') + QString::number(b.second / g);
}

bool hel(const QString &andel)
{
    const auto b = lesBrok(andel);
    return andel.trimmed().isEmpty() || (b && b->first == b->second);
}

// "Haugen nordre (Gnr. 45, Bnr. 2)"; the numbers alone for a row without a name.
QString eiendomNavn(const QString &rad)
{
    QStringList nr;
    const std::pair<const char *, int> deler[] = {{"Gnr. ", 1}, {"Bnr. ", 2}, {"Fnr. ", 3}, {"Snr. ", 4}};
    for (const auto &[tittel, i] : deler) {
        const QString d = ItemPart(rad, i).trimmed();
        if (!d.isEmpty())
            nr << QLatin1String(tittel) + d;
    }
    const QString navn = ItemPart(rad, 0).trimmed();
    if (nr.isEmpty())
        return navn;
    return navn.isEmpty() ? nr.join(QStringLiteral(", ")) : navn + QStringLiteral(" (") + nr.join(", ") + u')';
}

} // namespace

bool Eierandeler::LesBrok(const QString &andel, long long &teller, long long &nevner)
{
    const auto b = lesBrok(andel);
    if (!b)
        return false;
    teller = b->first;
    nevner = b->second;
    return true;
}

QString Eierandeler::AvAndel(const QString &a, const QString &b)
{
    if (hel(b))
        return a.trimmed().isEmpty() ? b.trimmed() : a.trimmed();
    if (hel(a))
        return b.trimmed();
    const auto x = lesBrok(a), y = lesBrok(b);
    if (x && y)
        return skriv({x->first * y->first, x->second * y->second});
    return a.trimmed() + QStringLiteral(" av ") + b.trimmed();
}

namespace {

// The share the owner holds of each row's property.
QStringList perEiendom(const QString &a, const QStringList &eiendommer, bool alene)
{
    QStringList andeler;
    for (const QString &rad : eiendommer) {
        const QString radAndel = ItemPart(rad, 5).trimmed();
        // A sole owner holds what the row gives; the typed share stands
        // where the row gives none.
        andeler << (alene ? (radAndel.isEmpty() ? a : radAndel) : Eierandeler::AvAndel(a, radAndel));
    }
    return andeler;
}

// The one share that holds for every property, empty when they differ.
QString felles(const QStringList &andeler)
{
    return !andeler.isEmpty() && andeler.count(andeler.first()) == andeler.size() ? andeler.first() : QString();
}

} // namespace

QString Eierandeler::Kort(const QString &andel, const QStringList &eiendommer, bool alene, bool nynorsk)
{
    const QString a = andel.trimmed();
    if (a.isEmpty())
        return QString();
    const QString en = eiendommer.isEmpty() ? a : felles(perEiendom(a, eiendommer, alene));
    if (!en.isEmpty())
        return en;
    const QString hver = nynorsk ? QStringLiteral("parten i kvar eigedom") : QStringLiteral("andelen i hver eiendom");
    return alene ? hver : a + QStringLiteral(" av ") + hver;
}

QString Eierandeler::Tekst(const QString &andel, const QStringList &eiendommer, bool alene, bool nynorsk)
{
    const QString a = andel.trimmed();
    if (a.isEmpty())
        return QString();
    const QString ledetekst = nynorsk ? QStringLiteral(", ideell part ") : QStringLiteral(", ideell andel ");
    if (eiendommer.isEmpty())
        return ledetekst + a;

    const QStringList andeler = perEiendom(a, eiendommer, alene);
    const QString en = felles(andeler);
    if (!en.isEmpty()) {
        // A sole owner's typed share that no row bears out is left to the rows.
        if (alene && en != a)
            return QString();
        return ledetekst + en;
    }
    if (alene)
        return QString();
    QStringList deler;
    for (qsizetype i = 0; i < eiendommer.size(); ++i)
        deler << andeler.at(i) + QStringLiteral(" i ") + eiendomNavn(eiendommer.at(i));
    const QString siste = deler.takeLast();
    return ledetekst + deler.join(QStringLiteral(", ")) + QStringLiteral(" og ") + siste;
}
